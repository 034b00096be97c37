#include "platform/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <limits>
#include <optional>
#include <stdexcept>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/SysUtils.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The name of a section header line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
    std::string_view t = TrimBlanks(line);
    if (t.empty() || t.front() != '[') return std::nullopt;
    t.remove_prefix(1);
    const size_t close = t.find(']');
    if (close != std::string_view::npos) t = t.substr(0, close);
    return TrimBlanks(t);
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> ParseKey(std::string_view line) {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return KeyLine{TrimBlanks(line.substr(0, eq)), line.substr(eq + 1)};
}

// Lines [first, last) of the first section of that name: first is the line after its header,
// last the next header or the end. header is the header's index; all are npos when missing.
struct Range {
    size_t header = std::string::npos;
    size_t first = std::string::npos;
    size_t last = std::string::npos;
    bool found() const { return header != std::string::npos; }
};

Range FindSection(const std::vector<std::string>& lines, std::string_view section) {
    section = TrimBlanks(section);
    Range r;
    for (size_t i = 0; i < lines.size(); ++i) {
        auto name = SectionName(lines[i]);
        if (!name) continue;
        if (r.found()) {
            r.last = i;
            return r;
        }
        if (SameName(*name, section)) r.header = i, r.first = i + 1;
    }
    if (r.found()) r.last = lines.size();
    return r;
}

size_t FindKey(const std::vector<std::string>& lines, const Range& r, std::string_view key) {
    if (!r.found()) return std::string::npos;
    key = TrimBlanks(key);
    for (size_t i = r.first; i < r.last; ++i) {
        auto kv = ParseKey(lines[i]);
        if (kv && SameName(kv->key, key)) return i;
    }
    return std::string::npos;
}

}  // namespace

IniFile::IniFile(std::string fileName, TWriteEncoding encoding)
    : fileName_(std::move(fileName)), encoding_(encoding) {}

IniFile::Content IniFile::Load() const {
    Content c;
    QFile f(QString::fromStdString(fileName_));
    if (!f.open(QIODevice::ReadOnly)) return c;
    const QByteArray raw = f.readAll();
    std::string text(raw.constData(), static_cast<size_t>(raw.size()));
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        c.bom = true;
        text.erase(0, 3);
    }
    if (!IsValidUtf8(text)) text = GbkToUtf8(text);
    c.crlf = text.find("\r\n") != std::string::npos;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(start, nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        c.lines.push_back(std::move(line));
        start = nl + 1;
    }
    return c;
}

void IniFile::Save(const Content& c) const {
    std::string text;
    if (c.bom && encoding_ == TWriteEncoding::Utf8) text = "\xEF\xBB\xBF";
    const char* eol = c.crlf ? "\r\n" : "\n";
    for (const auto& line : c.lines) {
        text += line;
        text += eol;
    }
    if (encoding_ == TWriteEncoding::Gbk) text = Utf8ToGbk(text);
    QSaveFile f(QString::fromStdString(fileName_));
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) || !f.commit())
        throw std::runtime_error("Unable to write to " + fileName_);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    const Content c = Load();
    const size_t i = FindKey(c.lines, FindSection(c.lines, section), key);
    if (i == std::string::npos) return std::string(def);
    return std::string(ParseKey(c.lines[i])->value);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
    const std::string s = Trim(ReadString(section, key, ""));
    const auto v = TryStrToInt64(s);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return def;
    return static_cast<int>(*v);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
    const Content c = Load();
    const Range r = FindSection(c.lines, section);
    std::vector<std::string> keys;
    if (!r.found()) return keys;
    for (size_t i = r.first; i < r.last; ++i)
        if (auto kv = ParseKey(c.lines[i]); kv && !kv->key.empty()) keys.emplace_back(kv->key);
    return keys;
}

bool IniFile::SectionExists(std::string_view section) const {
    const Content c = Load();
    return FindSection(c.lines, section).found();
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    Content c = Load();
    const Range r = FindSection(c.lines, section);
    const size_t i = FindKey(c.lines, r, key);
    if (i != std::string::npos) {
        // Keep the key as spelled in the file; only the value changes.
        std::string& line = c.lines[i];
        line.erase(line.find('=') + 1);
        line += value;
    } else {
        std::string line = std::string(TrimBlanks(key)) + "=" + std::string(value);
        if (r.found()) {
            // After the last non-blank line of the section, so the blank lines that part it
            // from the next section stay where they are.
            size_t at = r.last;
            while (at > r.first && TrimBlanks(c.lines[at - 1]).empty()) --at;
            c.lines.insert(c.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
        } else {
            c.lines.push_back("[" + std::string(TrimBlanks(section)) + "]");
            c.lines.push_back(std::move(line));
        }
    }
    Save(c);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, IntToStr(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
    Content c = Load();
    const size_t i = FindKey(c.lines, FindSection(c.lines, section), key);
    if (i == std::string::npos) return;
    c.lines.erase(c.lines.begin() + static_cast<std::ptrdiff_t>(i));
    Save(c);
}

void IniFile::EraseSection(std::string_view section) {
    Content c = Load();
    const Range r = FindSection(c.lines, section);
    if (!r.found()) return;
    c.lines.erase(c.lines.begin() + static_cast<std::ptrdiff_t>(r.header),
                  c.lines.begin() + static_cast<std::ptrdiff_t>(r.last));
    Save(c);
}
