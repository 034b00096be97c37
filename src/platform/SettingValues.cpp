/*
 * Reads settings from an INI file and falls back to the caller's default when a value does not fit
 * its key. Both readers fetch through Found, then either clear the key's entry in the told map or
 * report the refused value. That map shares one mutex with the reporter and keeps a bad value that
 * is read repeatedly from being reported each time. Until a reporter is set, refusals pass
 * silently.
 */
#include "platform/SettingValues.h"

#include <map>
#include <mutex>
#include <optional>
#include <tuple>

#include "PubDef/Common/SysUtils.h"
#include "platform/IniFile.h"

namespace {

struct TReports {
    std::mutex mutex;
    TRefusedSettingReporter reporter;
    // File, section, key -> the refused value told last.
    std::map<std::tuple<std::string, std::string, std::string>, std::string> told;
};

TReports& Reports() {
    static TReports r;
    return r;
}

// The value found in place of what the key holds, and what runs instead: told once.
void Refused(const IniFile& ini, const TSettingKey& key, const std::string& found, const std::string& used) {
    TRefusedSettingReporter reporter;
    {
        TReports& r = Reports();
        std::lock_guard lock(r.mutex);
        // Leaves before told is touched, so an unreported value is not marked as told.
        if (!r.reporter) return;
        // A new entry starts empty and found is not blank here, so a first refusal always differs
        // from it.
        std::string& last = r.told[{ini.FileName(), key.Section, key.Key}];
        if (last == found) return;
        last = found;
        // Copied so that the call below runs after the lock is released; a reporter that itself
        // reads a setting would otherwise lock the same mutex twice.
        reporter = r.reporter;
    }
    reporter({ini.FileName(), key.Section, key.Key, found, key.HoldsText(), used});
}

// A usable value (or none): a refused value found again later is told again.
void Usable(const IniFile& ini, const TSettingKey& key) {
    TReports& r = Reports();
    std::lock_guard lock(r.mutex);
    r.told.erase({ini.FileName(), key.Section, key.Key});
}

// The key's value as the file has it; nothing for a missing key. A missing key is read with
// its default, so that a file left alone knows which default its reads gave.
std::optional<std::string> Found(const IniFile& ini, const TSettingKey& key, std::string_view def) {
    if (!ini.KeyExists(key.Section, key.Key)) {
        ini.ReadString(key.Section, key.Key, def);
        return std::nullopt;
    }
    return ini.ReadString(key.Section, key.Key, def);
}

bool Blank(const std::string& value) { return Trim(value).empty(); }

std::optional<int64_t> NumberOf(const TSettingKey& key, std::string_view value) {
    const std::optional<int64_t> n = TryStrToInt64(Trim(value));
    // ReadSetting casts this result to int, so the range of a key read there must lie within int.
    if (!n || !key.Range.HoldsWhole(*n)) return std::nullopt;
    return n;
}

}  // namespace

TSettingKey TSettingKey::Number(std::string section, std::string key, TFieldRange range) {
    return {std::move(section), std::move(key), range, {}};
}

TSettingKey TSettingKey::Choice(std::string section, std::string key, std::vector<std::string> choices) {
    return {std::move(section), std::move(key), TFieldRange{}, std::move(choices)};
}

bool TSettingKey::Holds(std::string_view value) const {
    // An empty choice list is what marks a number key.
    if (Choices.empty()) return NumberOf(*this, value).has_value();
    const std::string text = Trim(value);
    for (const std::string& c : Choices)
        if (c == text) return true;
    return false;
}

std::string TSettingKey::HoldsText() const {
    if (Choices.empty()) return Range.Text();
    std::string text;
    for (const std::string& c : Choices) text += (text.empty() ? "" : "、") + c;
    return text;
}

int ReadSetting(const IniFile& ini, const TSettingKey& key, int def) {
    const std::optional<std::string> found = Found(ini, key, IntToStr(def));
    // A blank value counts as unset: the default applies and nothing is reported.
    if (!found || Blank(*found)) {
        Usable(ini, key);
        return def;
    }
    if (const std::optional<int64_t> n = NumberOf(key, *found)) {
        Usable(ini, key);
        return static_cast<int>(*n);
    }
    Refused(ini, key, *found, IntToStr(def));
    return def;
}

std::string ReadSettingText(const IniFile& ini, const TSettingKey& key, std::string_view def) {
    const std::optional<std::string> found = Found(ini, key, def);
    if (!found || Blank(*found) || key.Holds(*found)) {
        Usable(ini, key);
        // Unlike ReadSetting, a blank value comes back as found, not as def. Accepted text is also
        // returned untrimmed, although Holds compared it trimmed.
        return found ? *found : std::string(def);
    }
    Refused(ini, key, *found, std::string(def));
    return std::string(def);
}

std::string RefusedSettingText(const TRefusedSetting& r) {
    const std::string head = "文件 " + r.File + " 中 [" + r.Section + "] " + r.Key + "=" + Trim(r.Found) +
                             " 不是该项能取的值（" + r.Holds + "）：";
    const std::string used = r.Used.empty() ? "程序按未设置该项处理" : "程序改用未设置该项时的值 " + r.Used;
    return head + used + "，该文件保持原样。";
}

void SetRefusedSettingReporter(TRefusedSettingReporter reporter) {
    TReports& r = Reports();
    std::lock_guard lock(r.mutex);
    r.reporter = std::move(reporter);
    // Lets the new reporter hear of values that are still refused, at their next read.
    r.told.clear();
}
