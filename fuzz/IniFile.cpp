// Arbitrary bytes as a settings file: loaded, one key read, one key written (or deleted) and
// saved. A file that is refused is never written; a file that is taken gets exactly the change
// asked for: the key's line takes the new value (its key kept as it was) or goes, or a new key
// line (and a new section header) is added; every other line stays the bytes it was, its line
// end included. Read back, the file is taken in the encoding it was written in (or holds
// nothing but ASCII) and the key gives the value written. A write that would leave a file
// refused when read next, or read in the other encoding, fails and leaves it as it was; the
// encoding is decided by the bytes alone, whatever the handle's encoding. A taken file reads
// as UTF-8, stray bytes and all. A key is a line's by its own name: a line whose key name holds
// a byte that decodes to no character is never read, rewritten or deleted through a key. Read
// within a field, the key gives what a plain read gives where the field holds it, else the
// caller's default. A value a GBK file has no code for, or with a control character the key does
// not hold already, is refused and the file keeps its bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCommon.h"
#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/SysUtils.h"
#include "platform/IniFile.h"
#include "platform/SettingValues.h"

namespace {

struct Line {
    std::string text;  // without the line end
    std::string end;   // "\n", "\r\n" or "" (the last line)
};

std::vector<Line> Lines(std::string_view bytes) {
    std::vector<Line> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t nl = bytes.find('\n', start);
        if (nl == std::string_view::npos) {
            lines.push_back({std::string(bytes.substr(start)), ""});
            break;
        }
        const bool crlf = nl > start && bytes[nl - 1] == '\r';
        lines.push_back({std::string(bytes.substr(start, nl - start - (crlf ? 1 : 0))), crlf ? "\r\n" : "\n"});
        start = nl + 1;
    }
    return lines;
}

// A name or value of the input's choice as a caller passes it: one line of printable ASCII,
// perhaps followed by Chinese text.
std::string Text(const uint8_t* p, size_t n, bool chinese, std::string_view bad, const char* extra) {
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        char c = static_cast<char>(p[i] & 0x7F);
        if (c < 0x20 || c == 0x7F || bad.find(c) != std::string_view::npos) c = '_';
        s += c;
    }
    if (chinese) s += extra;
    return s;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(0, 1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

std::string Folded(std::string s) {
    s = Trimmed(std::move(s));
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// A key name of the file as text, or nothing when a byte of it decodes to no character.
std::optional<std::string> NameText(const std::string& bytes, IniFile::TWriteEncoding encoding) {
    if (encoding == IniFile::TWriteEncoding::Utf8) return IsValidUtf8(bytes) ? std::optional(bytes) : std::nullopt;
    static TTextConverter gbk("GBK", "UTF-8");
    std::string text;
    if (!gbk.Convert(bytes, text, [](std::string_view, bool, std::string&) -> size_t { return 0; }))
        return std::nullopt;
    return text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Byte 0: bit 0 the handle's encoding is GBK, bit 1 delete the key in place of writing it,
    // bits 2-4 Chinese text after the section, the key, the value, bit 5 a character GBK has no
    // code for after the value, bit 6 a tab after the value. Bytes 1-3: the lengths of the
    // section, key and value (each at most 15), which follow; the rest is the file.
    if (size < 4) return 0;
    const uint8_t ctl = data[0];
    const size_t ls = data[1] & 15, lk = data[2] & 15, lv = data[3] & 15;
    data += 4;
    size -= 4;
    if (size < ls + lk + lv) return 0;
    const std::string section = Text(data, ls, ctl & 4, "]", "节");
    // A key line must stay one: no '=' in the key, and no '[' that would make it a header.
    std::string key = Text(data + ls, lk, ctl & 8, "=", "名");
    if (!Trimmed(key).empty() && Trimmed(key).front() == '[') key = "_" + key;
    const bool noGbk = ctl & 32;
    const bool control = ctl & 64;
    const std::string value = Text(data + ls + lk, lv, ctl & 16, "", "值") + (noGbk ? "😀" : "") + (control ? "\t" : "");
    data += ls + lk + lv;
    size -= ls + lk + lv;
    const bool gbk = ctl & 1;
    const bool deleting = ctl & 2;

    const std::string path = FuzzTempDir() + "settings.ini";
    const std::string before(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(before.data(), static_cast<std::streamsize>(before.size()));
    }

    IniFile::TProblem problem;
    IniFile::TWriteEncoding encoding;
    bool refused = false;
    bool unsavable = false;  // a value the file cannot hold
    std::string old;  // the key's value before the change
    {
        IniFile ini(path, gbk ? IniFile::TWriteEncoding::Gbk : IniFile::TWriteEncoding::Utf8);
        problem = ini.Problem();
        old = ini.ReadString(section, key, "\x01");
        if (problem != IniFile::TProblem::None) FuzzCheck(old == "\x01" && ini.ReadSection(section).empty());
        FuzzCheck(IsValidUtf8(old));
        for (const std::string& k : ini.ReadSection(section)) FuzzCheck(IsValidUtf8(k));
        // A read within a field gives what ReadInteger gives where that lies in the range, and
        // the default elsewhere; a read of choices gives one of them, the default or a value
        // of nothing but blanks and control bytes (a key left empty).
        const int plain = ini.ReadInteger(section, key, 7);
        const int checked = ReadSetting(ini, TSettingKey::Number(section, key, TFieldRange::Whole(-5, 300)), 7);
        FuzzCheck(checked == (plain >= -5 && plain <= 300 ? plain : 7));
        const TSettingKey choice = TSettingKey::Choice(section, key, {"奇校验", "1"});
        const std::string chosen = ReadSettingText(ini, choice, "def");
        FuzzCheck(chosen == "def" || choice.Holds(chosen) || Trim(chosen).empty());
        try {
            if (deleting)
                ini.DeleteKey(section, key);
            else
                ini.WriteString(section, key, value);
        } catch (const IniFile::Unsavable&) {
            unsavable = true;
        } catch (const IniFile::WriteError& e) {
            // A file that cannot be opened, or a write that would leave the file refused
            // when read next or read in the other encoding.
            refused = problem == IniFile::TProblem::None;
            FuzzCheck(refused ? e.Problem() == IniFile::TProblem::WriteRefused
                              : problem == IniFile::TProblem::CannotRead);
        }
        encoding = ini.Encoding();
    }
    const std::string after = ReadFile(path);
    // Text a GBK file cannot hold is refused, whatever the file, and so is a control character
    // but in the value the key holds already; the file keeps its bytes.
    FuzzCheck(unsavable ==
              (!deleting && ((noGbk && encoding == IniFile::TWriteEncoding::Gbk) || (control && old != value))));
    if (unsavable) {
        FuzzCheck(after == before);
        return 0;
    }
    const std::string bom = "\xEF\xBB\xBF";
    const bool hadBom = before.compare(0, 3, bom) == 0;
    const std::vector<Line> was = Lines(std::string_view(before).substr(hadBom ? 3 : 0));
    // Whether a line of the file is one of the key's.
    const auto ofKey = [&](const std::string& line) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) return false;
        const auto name = NameText(line.substr(0, eq), encoding);
        return name && Folded(*name) == Folded(key);
    };
    // A value was read only through a line of the key.
    if (old != "\x01") FuzzCheck(std::any_of(was.begin(), was.end(), [&](const Line& l) { return ofKey(l.text); }));
    if (problem != IniFile::TProblem::None || refused) {
        FuzzCheck(after == before);
        if (refused) FuzzCheck(IniFile(path).Problem() == IniFile::TProblem::None);
        return 0;
    }

    // What the new lines may hold, in the file's encoding.
    const auto encoded = [encoding](const std::string& utf8) {
        return encoding == IniFile::TWriteEncoding::Gbk ? Utf8ToGbk(utf8) : utf8;
    };
    const std::string header = encoded("[" + Trimmed(section) + "]");
    const std::string keyLine = encoded(Trimmed(key) + "=" + value);
    const std::string newValue = encoded(value);

    FuzzCheck(hadBom == (after.compare(0, 3, bom) == 0));
    const std::vector<Line> is = Lines(std::string_view(after).substr(hadBom ? 3 : 0));
    bool changed = false;  // the key's line, its value or its being
    int added = 0;
    size_t i = 0, j = 0;
    while (i < was.size() || j < is.size()) {
        if (i < was.size() && j < is.size()) {
            const Line& a = was[i];
            const Line& b = is[j];
            // The last line may get a line end when lines follow it.
            const bool last = i + 1 == was.size() && a.end.empty();
            if (a.text == b.text && (a.end == b.end || last)) {
                ++i, ++j;
                continue;
            }
            if (last && b.end == "\r\n" && a.text == b.text + "\r") {
                ++i, ++j;
                continue;
            }
            const bool keys = ofKey(a.text);
            if (!deleting && !changed && keys && b.text == a.text.substr(0, a.text.find('=') + 1) + newValue &&
                (a.end == b.end || last)) {
                changed = true;
                ++i, ++j;
                continue;
            }
            if (deleting && !changed && keys) {
                changed = true;
                ++i;
                continue;
            }
        }
        if (!deleting && j < is.size() && added < 2 && (is[j].text == header || is[j].text == keyLine)) {
            ++added;
            ++j;
            continue;
        }
        if (deleting && !changed && i < was.size() && j == is.size()) {
            FuzzCheck(ofKey(was[i].text));
            changed = true;
            ++i;
            continue;
        }
        FuzzCheck(false);  // a line nobody wrote changed, went or came
    }
    FuzzCheck(!(changed && added > 0));

    // Read again through a handle of the other encoding: the same verdict.
    IniFile again(path, gbk ? IniFile::TWriteEncoding::Utf8 : IniFile::TWriteEncoding::Gbk);
    FuzzCheck(again.Problem() == IniFile::TProblem::None);
    bool ascii = true;
    for (char c : after) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    FuzzCheck(again.Encoding() == encoding || ascii);
    if (!deleting) FuzzCheck(again.ReadString(section, key, "\x01") == value);
    return 0;
}
