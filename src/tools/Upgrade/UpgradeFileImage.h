#pragma once
// The upgrade file as the console holds it: the bytes that are sent (the compressed file when
// compression is chosen), its properties, the start record built from them and the reads of
// one segment. The console keeps one image and serves its workers from it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "PubDef/Common/Encoding.h"

// The name a file's path gives the start record: without folder, its GBK bytes cut to the
// record's 25 at a character's edge; a path with a control character (named at its place in the
// path) or a name GBK cannot hold raises ConversionError saying why.
TGbkText UpgradeFileName(const std::string& FilePath);

class TUpgradeFileImage {
public:
    // Properties chosen in the file dialog; the version as it goes out (at most 4 bytes).
    uint8_t FileKind = 0;
    TGbkText Version;
    bool Compress = true;
    int BlockSize = 500;
    bool Reboot = true;
    uint8_t RebootTimes = 30;

    // Filled by Load.
    bool Loaded = false;
    TGbkText FileName;  // UpgradeFileName of the upgrade file
    uint32_t FileSize = 0;
    uint32_t CompressedSize = 0;  // 0 when not compressed
    int SegmentCount = 0;
    std::array<uint8_t, 16> Md5{};

    // Sent: the bytes that go to the terminal; Name: the upgrade file's (UpgradeFileName);
    // UncompressedSize: the size of the upgrade file when Compress is set (Sent is then its
    // compressed form). A block size below 1 loads nothing.
    void Load(std::vector<uint8_t> Sent, const TGbkText& Name, uint32_t UncompressedSize = 0);
    // The 61-byte start record; empty when nothing is loaded.
    std::vector<uint8_t> BuildStartRecord() const;
    // The bytes of segment Index (from 0); Last is set for the last segment and past it.
    std::vector<uint8_t> ReadUpgradeSegment(int Index, bool& Last) const;

private:
    std::vector<uint8_t> FBuffer;
};
