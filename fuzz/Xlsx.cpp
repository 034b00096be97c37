// Arbitrary bytes as the parts of an .xlsx workbook (or as the whole file), read as the
// concentrator's meter table and the other table files read it: the reader gives the cells of
// the first sheet or raises its own error, within its limits of cells, and every cell it gives
// is UTF-8 text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCommon.h"
#include "PubDef/Common/Encoding.h"
#include "platform/Spreadsheet.h"
#include "platform/TableFile.h"

namespace {

// What stands between two parts of the input.
constexpr std::string_view kSeparator = "\n=====\n";

// The names the parts are stored under: the defaults of the reader, or names that only the
// workbook's relations lead to.
const char* const kNames[2][4] = {
    {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"},
    {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/strings.xml", "xl/worksheets/data.xml"},
};

uint32_t Crc32(std::string_view bytes) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A zip archive of stored parts, made here: an archive library spends far more on setting up
// compression than the reader spends on a small workbook.
std::string StoredArchive(const std::vector<std::string_view>& parts, int names) {
    std::string out, directory;
    size_t count = 0;
    for (size_t i = 0; i < parts.size() && i < 4; ++i, ++count) {
        const std::string_view name = kNames[names][i];
        const uint32_t crc = Crc32(parts[i]);
        const auto size = static_cast<uint32_t>(parts[i].size());
        const auto offset = static_cast<uint32_t>(out.size());
        Put32(out, 0x04034B50);
        Put16(out, 20), Put16(out, 0), Put16(out, 0), Put16(out, 0), Put16(out, 0);
        Put32(out, crc), Put32(out, size), Put32(out, size);
        Put16(out, static_cast<uint32_t>(name.size())), Put16(out, 0);
        out += name;
        out += parts[i];
        Put32(directory, 0x02014B50);
        Put16(directory, 20), Put16(directory, 20), Put16(directory, 0), Put16(directory, 0);
        Put16(directory, 0), Put16(directory, 0);
        Put32(directory, crc), Put32(directory, size), Put32(directory, size);
        Put16(directory, static_cast<uint32_t>(name.size()));
        Put16(directory, 0), Put16(directory, 0), Put16(directory, 0), Put16(directory, 0);
        Put32(directory, 0), Put32(directory, offset);
        directory += name;
    }
    const auto at = static_cast<uint32_t>(out.size());
    out += directory;
    Put32(out, 0x06054B50);
    Put16(out, 0), Put16(out, 0);
    Put16(out, static_cast<uint32_t>(count)), Put16(out, static_cast<uint32_t>(count));
    Put32(out, static_cast<uint32_t>(directory.size())), Put32(out, at);
    Put16(out, 0);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Byte 0: bit 0 the rest is the file itself (deflated parts come this way); bit 1 the
    // parts are stored under the names only the relations give. Otherwise the rest is the
    // parts workbook, its relations, the shared strings and the first sheet, separated by
    // kSeparator (a part that is not there is not in the archive).
    uint8_t ctl;
    if (!TakeControlByte(data, size, ctl)) return 0;
    const std::string path = FuzzTempDir() + "table.xlsx";
    const std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::string file;
    if (ctl & 1) {
        file.assign(rest);
    } else {
        std::vector<std::string_view> parts;
        size_t start = 0;
        for (;;) {
            const size_t at = rest.find(kSeparator, start);
            parts.push_back(rest.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
            if (at == std::string_view::npos) break;
            start = at + kSeparator.size();
        }
        file = StoredArchive(parts, (ctl >> 1) & 1);
    }
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
    }

    try {
        const TableFile::TTable rows = TableFile::LoadXlsx(path);
        for (const auto& row : rows) {
            FuzzCheck(!row.empty() && row.size() <= Spreadsheet::kMaxCols);
            for (const std::string& cell : row) FuzzCheck(!cell.empty() && IsValidUtf8(cell));
        }
    } catch (const TableFile::Error& e) {
        // The operator reads the message: UTF-8 even where it quotes the file.
        FuzzCheck(e.Kind == TableFile::Error::Unreadable && IsValidUtf8(e.what()));
    }
    return 0;
}
