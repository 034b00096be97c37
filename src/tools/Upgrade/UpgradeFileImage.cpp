/*
 * Holds the bytes of one upgrade file and cuts them into numbered segments for sending. Load takes
 * over the bytes and derives digest, sizes and segment count from them; the start record and the
 * segment reads work from those results. Properties must be set before Load, since a block size
 * changed later would no longer match the count. Nothing here locks, so callers on several threads
 * need a lock of their own.
 */
#include "tools/Upgrade/UpgradeFileImage.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <algorithm>

#include "PubDef/AFN13/Afn13Records.h"

TGbkText UpgradeFileName(const std::string& FilePath) {
    // A control character is named at its place in the path the field shows.
    RefuseControlChars(FilePath);
    // Both kinds of slash end a folder, so "up/fw\a.bin" gives "a.bin"; a path without either is
    // taken whole.
    const size_t slash = FilePath.find_last_of("/\\");
    return TypedGbkPrefix(FilePath.substr(slash == std::string::npos ? 0 : slash + 1), TUpgradeStartRecord::NameBytes);
}

// Compress and BlockSize are read here. Loaded goes up last, once all derived fields agree with
// the buffer.
void TUpgradeFileImage::Load(std::vector<uint8_t> Sent, const TGbkText& Name, uint32_t UncompressedSize) {
    Loaded = false;
    if (BlockSize < 1) return;
    FBuffer = std::move(Sent);
    // The digest covers the bytes as sent, hence the compressed form when Compress is set.
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(FBuffer.data()), static_cast<qsizetype>(FBuffer.size())),
        QCryptographicHash::Md5);
    std::copy_n(reinterpret_cast<const uint8_t*>(digest.constData()), Md5.size(), Md5.begin());
    if (Compress) {
        CompressedSize = static_cast<uint32_t>(FBuffer.size());
        FileSize = UncompressedSize;
    } else {
        FileSize = static_cast<uint32_t>(FBuffer.size());
        CompressedSize = 0;
    }
    const size_t total = FBuffer.size();
    const size_t block = static_cast<size_t>(BlockSize);
    SegmentCount = static_cast<int>(total / block + (total % block != 0 ? 1 : 0));
    FileName = Name;
    Loaded = true;
}

std::vector<uint8_t> TUpgradeFileImage::BuildStartRecord() const {
    if (!Loaded) return {};
    TUpgradeStartRecord r;
    r.FileName = FileName;
    r.FileKind = FileKind;
    r.FileSize = FileSize;
    r.CompressedSize = CompressedSize;
    r.Compressed = Compress;
    r.Version = Version;
    r.Md5 = Md5;
    r.Reboot = Reboot;
    r.RebootDelay = RebootTimes;
    // The casts to 16 bits keep the values because LoadUpgradeFile limits the segment count to
    // 32767 and the block size to 2995.
    r.SegmentCount = static_cast<uint16_t>(SegmentCount);
    r.SegmentSize = static_cast<uint16_t>(BlockSize);
    return r.Bytes();
}

// An empty answer has two meanings: with Last set the index is past the end, with Last clear
// nothing is loaded or the index is negative.
std::vector<uint8_t> TUpgradeFileImage::ReadUpgradeSegment(int Index, bool& Last) const {
    Last = false;
    if (!Loaded || Index < 0) return {};
    const int64_t total = static_cast<int64_t>(FBuffer.size());
    const int64_t block = BlockSize;
    if (Index > SegmentCount - 1) {
        Last = true;
        return {};
    }
    int64_t length = block;
    if (Index == SegmentCount - 1) {
        // The last segment takes what is left: of 1201 bytes in blocks of 500, segment 2 starts at
        // 1000 and has 201 bytes.
        length = total - Index * block;
        Last = true;
        if (length <= 0) return {};
    }
    const int64_t offset = Index * block;
    if (offset >= total || length > block) return {};
    return std::vector<uint8_t>(FBuffer.begin() + offset, FBuffer.begin() + offset + length);
}
