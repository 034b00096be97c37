// Arbitrary bytes as an upgrade file, loaded as the upgrade console loads it (the file, or its
// compressed form beside it) with a block size of the input's choice: a file is loaded only
// with a block size and a segment count the records can carry; a loaded file's start record
// states its size, segment count and digest, and its segments, read by index, are exactly its
// bytes in order, the last one marked.
#include <QCryptographicHash>
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzCommon.h"
#include "PubDef/AFN13/Afn13Records.h"
#include "tools/Upgrade/UpdatePara.h"

namespace {

void WriteFile(const std::string& Path, const uint8_t* Data, size_t Size) {
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
    FuzzCheck(static_cast<bool>(out));
}

uint32_t Uint(const std::vector<uint8_t>& B, size_t At, size_t N) {
    uint32_t v = 0;
    for (size_t i = 0; i < N; ++i) v |= static_cast<uint32_t>(B[At + i]) << (8 * i);
    return v;
}

// The segments at both ends and one in the middle: a file of many small segments costs no more.
bool Checked(int Index, int Count) { return Index < 64 || Index >= Count - 64 || Index == Count / 2; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Byte 0: compressed (bit 0), file kind (bits 1-3); bytes 1-2: the block size
    // (little-endian). The rest is the file.
    if (size < 3) return 0;
    const uint8_t ctl = data[0];
    const int block = data[1] | (data[2] << 8);
    data += 3;
    size -= 3;

    TxUpdateFile f;
    f.FilePath = FuzzTempDir() + "app.out";
    f.Compress = (ctl & 1) != 0;
    f.FileKind = static_cast<uint8_t>((ctl >> 1) & 7);
    f.BlockSize = block;
    f.FileVer = "1.00";
    // Compressed: the bytes sent are the ".Z" file; the file itself gives only its size.
    WriteFile(f.FilePath, data, size);
    if (f.Compress) WriteFile(f.FilePath + ".Z", data, size);

    std::string message;
    const bool loaded = LoadUpgradeFile(f, message);
    const int64_t count = block > 0 ? (static_cast<int64_t>(size) + block - 1) / block : 0;
    FuzzCheck(loaded == (block >= 1 && block <= TxUpdateFile::MaxBlockSize && count <= TxUpdateFile::MaxSegments));
    FuzzCheck(loaded == message.empty());
    if (!loaded) return 0;

    const TUpgradeFileImage& image = f.Image;
    FuzzCheck(image.SegmentCount == count);
    const std::vector<uint8_t> start = image.BuildStartRecord();
    FuzzCheck(start.size() == TUpgradeStartRecord::Size);
    FuzzCheck(std::memcmp(start.data(), "app.out", 7) == 0 && start[7] == 0);
    FuzzCheck(start[25] == f.FileKind);
    FuzzCheck(Uint(start, 26, 4) == size);
    FuzzCheck(Uint(start, 30, 4) == (f.Compress ? size : 0));
    FuzzCheck(start[34] == (f.Compress ? 1 : 0));
    const QByteArray md5 = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), QCryptographicHash::Md5);
    FuzzCheck(std::memcmp(start.data() + 39, md5.constData(), 16) == 0);
    FuzzCheck(Uint(start, 57, 2) == count && Uint(start, 59, 2) == static_cast<uint32_t>(block));

    bool last = false;
    FuzzCheck(image.ReadUpgradeSegment(-1, last).empty() && !last);
    for (int i = 0; i < count; ++i) {
        if (!Checked(i, static_cast<int>(count))) continue;
        const std::vector<uint8_t> segment = image.ReadUpgradeSegment(i, last);
        const size_t at = static_cast<size_t>(i) * static_cast<size_t>(block);
        FuzzCheck(segment.size() == std::min<size_t>(block, size - at));
        FuzzCheck(std::memcmp(segment.data(), data + at, segment.size()) == 0);
        FuzzCheck(last == (i == count - 1));
    }
    FuzzCheck(image.ReadUpgradeSegment(static_cast<int>(count), last).empty() && last);
    return 0;
}
