#pragma once
// The records of the private remote-upgrade function AFN 13H: the start record (F1), the segment
// record (F3) and the status request, the terminal's status reply (uplink F3, F4), the deny item
// of an AFN 00H F3 answer about an AFN 13H record, and the 28 address-switch bytes (the AFN 04H
// F3 data unit). Multi-byte numbers are little-endian.
//
// Loading is bounded: nothing past the bytes given is read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PubDef/Checks/PubCheck.h"
#include "PubDef/Common/Encoding.h"
#include "PubDef/Registry/RecordLayout.h"

inline constexpr uint8_t Afn13 = 0x13;

// F1 start record, 61 bytes.
inline constexpr auto Afn13StartLayout =
    MakeLayout(Text("FileName", 25), Bin("FileKind", 1), Bin("FileSize", 4), Bin("CompressedSize", 4),
               Bin("Compressed", 1), Text("Version", 4), Raw("Md5", 16), Bin("Reboot", 1), Bin("RebootDelay", 1),
               Bin("SegmentCount", 2), Bin("SegmentSize", 2));

class TUpgradeStartRecord {
public:
    static constexpr size_t Size = 61;

    static constexpr size_t NameBytes = 25;
    static constexpr size_t VersionBytes = 4;

    TGbkText FileName;  // without folder, cut at a character's edge (TypedGbkPrefix), zero-padded
    uint8_t FileKind = 0;  // 0 main program, 1 protocol library, 2 font file, 6 other
    uint32_t FileSize = 0;
    uint32_t CompressedSize = 0;  // 0 when sent uncompressed
    bool Compressed = false;
    TGbkText Version;  // at most VersionBytes (TypedGbk), zero-padded
    std::array<uint8_t, 16> Md5{};
    bool Reboot = false;
    uint8_t RebootDelay = 0;  // seconds
    uint16_t SegmentCount = 0;
    uint16_t SegmentSize = 0;

    std::vector<uint8_t> Bytes() const;
};

// F3 segment record: number (bits 0-14, from 1; bit 15 asks for a status report), length, data.
class TUpgradeSegmentRecord {
public:
    static constexpr uint16_t ReportBit = 0x8000;
    // A record is sent only while its size stays below this.
    static constexpr size_t SizeLimit = 3000;

    static bool Fits(size_t DataLen) { return 4 + DataLen < SizeLimit; }
    static std::vector<uint8_t> Build(uint16_t Number, bool Report, const uint8_t* Data, size_t DataLen);
    // The status request after a busy deny: segment 0 with bit 15, no length, no data.
    static std::vector<uint8_t> StatusRequest() { return {0x00, 0x80}; }
};

// The terminal's status: bit count, highest segment received, bitmap (bit j of byte i stands
// for segment i x 8 + j + 1; 1 received).
class TUpgradeStatusReply {
public:
    static constexpr size_t MaxBitmapBytes = 258;

    uint16_t BitCount = 0;
    uint16_t Highest = 0;
    std::vector<uint8_t> Bitmap;  // min(bit count / 8 rounded up, 258, bytes left)

    // False when the four head bytes are not all there.
    bool Load(const uint8_t* Data, size_t DataLen);
    // Whether segment Number (from 1) is marked received.
    bool Received(int Number) const;
};

// The first item of an AFN 00H F3 answer that confirms an AFN 13H record: the confirmed AFN,
// then DA1, DA2, DT1, DT2 and the error byte.
class TUpgradeDenyItem {
public:
    static constexpr size_t Size = 6;

    uint8_t Afn = 0;
    uint16_t Fn = 0;
    uint8_t Error = 0;

    // False when fewer than 6 bytes are given.
    bool Load(const uint8_t* Data, size_t DataLen);
};

// Error texts of codes 1 to 19; index 0 has none.
extern const std::array<const char*, 20> UpgradeErrorTexts;
// The text of a code, empty for codes without one.
std::string UpgradeErrorText(int Code);

// The address switch: main and backup address and port, APN; the AFN 04H F3 data unit.
class TUpgradeSwitchParams {
public:
    static constexpr size_t Size = 28;
    static constexpr size_t ApnBytes = 16;

    TIPAddress MainIp{};  // first octet first, as the one address reader gave it (ValidateIPEdit)
    uint16_t MainPort = 0;
    TIPAddress BackupIp{};
    uint16_t BackupPort = 0;
    TGbkText Apn;  // at most ApnBytes (TypedGbk), zero-padded

    std::vector<uint8_t> Bytes() const;
};
