// Arbitrary bytes as an XML table file (the download list ff01.xml, the task and meter lists):
// read, and written back with the rows read. A file the reader refuses (not in its declared
// encoding, nested too deep, or no document) raises the reader's own error and is never
// written; one it takes is rewritten in its declared encoding with the same rows, which read
// back as they were.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzCommon.h"
#include "PubDef/Common/Encoding.h"
#include "platform/TableFile.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Byte 0: bit 0 the rows read are written back. The rest is the file.
    uint8_t ctl;
    if (!TakeControlByte(data, size, ctl)) return 0;
    const std::string path = FuzzTempDir() + "ff01.xml";
    const std::string before(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(before.data(), static_cast<std::streamsize>(before.size()));
    }

    using TableFile::Error;
    TableFile::TTable rows;
    bool read = false, noHeads = false;
    try {
        const std::string text = TableFile::ReadXmlText(path);
        FuzzCheck(IsValidUtf8(text));
        rows = TableFile::LoadXml(path);
        read = true;
        for (const auto& row : rows)
            for (const std::string& cell : row) FuzzCheck(IsValidUtf8(cell));
    } catch (const Error& e) {
        FuzzCheck(e.Kind != Error::Unwritable && e.Kind != Error::TooLarge && IsValidUtf8(e.what()));
        noHeads = e.Kind == Error::NoHeads;
    }
    if (!(ctl & 1)) return 0;

    bool written = true;
    try {
        TableFile::SaveXml(path, "", rows);
    } catch (const Error&) {
        written = false;
    }
    FuzzCheck(written || !read);  // a table that reads is saved
    // A file refused when read is refused when written, and its bytes stay; a table without
    // Heads is a document all the same and takes its rows.
    if (!written || !(read || noHeads)) {
        FuzzCheck(!written && ReadFile(path) == before);
        return 0;
    }
    try {
        const TableFile::TTable again = TableFile::LoadXml(path);
        FuzzCheck(!read || again == rows);
    } catch (const Error& e) {
        FuzzCheck(noHeads && e.Kind == Error::NoHeads);  // a file written from what was read reads again
    }
    return 0;
}
