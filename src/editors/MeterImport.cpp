#include "editors/MeterImport.h"

#include <cstdint>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/SysUtils.h"

namespace {

// Splits at every single blank: two blanks give an empty field.
std::vector<std::string> SplitBlanks(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == ' ')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

}  // namespace

std::optional<std::vector<std::string>> ImportMeterLine(const std::string& line) {
    const std::vector<std::string> f = SplitBlanks(line);
    if (f.size() < 13) return std::nullopt;
    std::vector<std::string> cells(f.begin(), f.begin() + 6);
    try {
        const int64_t flags = ((StrToInt(f[6]) & 1) << 7) | ((StrToInt(f[7]) & 3) << 5) | ((StrToInt(f[8]) & 3) << 3) |
                              (StrToInt(f[9]) & 7);
        cells.push_back(IntToStr(flags));
        cells.push_back(IntToStr(StrToInt("$" + f[10])));
    } catch (const ConversionError&) {
        return std::nullopt;
    }
    cells.push_back(f[11]);
    cells.push_back(f[12]);
    return cells;
}

std::vector<std::vector<std::string>> ImportMeterFile(std::string_view bytes) {
    std::string text(bytes);
    if (!IsValidUtf8(text)) text = GbkToUtf8(text);
    std::vector<std::string> lines;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        at = end + 1;
    }
    // A trailing line break ends the last line rather than starting an empty one.
    if (!lines.empty() && lines.back().empty() && !text.empty() && text.back() == '\n') lines.pop_back();
    // The first line is a header; the import stops at the first line it cannot read.
    std::vector<std::vector<std::string>> rows;
    for (size_t i = 1; i < lines.size(); ++i) {
        auto cells = ImportMeterLine(lines[i]);
        if (!cells) break;
        rows.push_back(std::move(*cells));
    }
    return rows;
}
