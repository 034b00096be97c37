// The records of the remote upgrade (AFN 13H): what is written, and what is read back from the
// terminal's status replies and deny items without reading past the bytes given.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PubDef/AFN13/Afn13Records.h"
#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Errors.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

TEST(Afn13Records, StartRecordPadsTheNameAndWritesEveryField) {
    TUpgradeStartRecord r;
    // The 34-character name is cut to the 25 bytes of its field by TypedGbkPrefix before the
    // record sees it. The record itself does not cut, as the version too long for its field shows
    // below.
    r.FileName = TypedGbkPrefix("a-name-longer-than-twenty-five.bin", TUpgradeStartRecord::NameBytes);
    r.FileKind = 6;
    r.FileSize = 0x01020304;
    r.CompressedSize = 0x0A0B;
    r.Compressed = true;
    r.Version = TypedGbk("2.10", TUpgradeStartRecord::VersionBytes);
    r.Md5.fill(0x5A);
    r.Reboot = false;
    r.RebootDelay = 7;
    r.SegmentCount = 0x1234;
    r.SegmentSize = 500;
    const std::vector<uint8_t> b = r.Bytes();
    ASSERT_EQ(b.size(), 61u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 25), "a-name-longer-than-twenty");
    // After the name come the kind at byte 25, the two sizes of 4 bytes each, low byte first, the
    // compressed flag at 34 and the version at 35 to 38. The MD5 follows at 39 to 54.
    EXPECT_THAT(std::vector<uint8_t>(b.begin() + 25, b.begin() + 39),
                ElementsAre(0x06, 0x04, 0x03, 0x02, 0x01, 0x0B, 0x0A, 0x00, 0x00, 0x01, '2', '.', '1', '0'));
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 39, b.begin() + 55), std::vector<uint8_t>(16, 0x5A));
    // The reboot flag and delay take a byte each, then the segment count 0x1234 goes out as 34 12
    // and the segment size 500 (0x01F4) as F4 01, which ends the record at 61 bytes.
    EXPECT_THAT(std::vector<uint8_t>(b.begin() + 55, b.end()), ElementsAre(0x00, 0x07, 0x34, 0x12, 0xF4, 0x01));

    // A name and a version in GBK, zero-padded: 升级 is C9 FD BC B6, 版本 B0 E6 B1 BE.
    TUpgradeStartRecord gbk;
    gbk.FileName = TypedGbkPrefix("升级.out", TUpgradeStartRecord::NameBytes);
    gbk.Version = TypedGbk("版本", TUpgradeStartRecord::VersionBytes);
    const std::vector<uint8_t> s = gbk.Bytes();
    std::vector<uint8_t> name = {0xC9, 0xFD, 0xBC, 0xB6, '.', 'o', 'u', 't'};
    name.resize(25, 0);
    EXPECT_EQ(std::vector<uint8_t>(s.begin(), s.begin() + 25), name);
    EXPECT_THAT(std::vector<uint8_t>(s.begin() + 35, s.begin() + 39), ElementsAre(0xB0, 0xE6, 0xB1, 0xBE));

    // Handed more bytes than the field holds, the record refuses to be built rather than cut.
    TUpgradeStartRecord longVersion;
    longVersion.Version = TypedGbk("2.10b", 5);
    EXPECT_THROW(longVersion.Bytes(), EAssertionFailed);
}

TEST(Afn13Records, SegmentRecordAndStatusRequest) {
    const std::vector<uint8_t> data = {0xAA, 0xBB, 0xCC};
    // The first word holds the segment number in its low 15 bits and the flag in bit 15: number 10
    // with the flag is 0x800A, sent as 0A 80. The data length follows as a word, then the data.
    EXPECT_THAT(TUpgradeSegmentRecord::Build(10, true, data.data(), data.size()),
                ElementsAre(0x0A, 0x80, 0x03, 0x00, 0xAA, 0xBB, 0xCC));
    // 0x7FFF is the largest number that leaves bit 15 free for the flag. A length of 0 writes the
    // 4-byte head alone.
    EXPECT_THAT(TUpgradeSegmentRecord::Build(0x7FFF, false, data.data(), 0), ElementsAre(0xFF, 0x7F, 0x00, 0x00));
    // The status request is only the first word, with number 0 and bit 15 set; no length follows
    // it.
    EXPECT_THAT(TUpgradeSegmentRecord::StatusRequest(), ElementsAre(0x00, 0x80));
    EXPECT_TRUE(TUpgradeSegmentRecord::Fits(2995));
    EXPECT_FALSE(TUpgradeSegmentRecord::Fits(2996));
}

TEST(Afn13Records, StatusReplyTakesTheBitmapItsCountNeedsAndNoMore) {
    struct Case {
        uint16_t Bits;
        size_t Given;  // bitmap bytes present
        size_t Taken;
    };
    // The bytes taken are the smallest of three: the bit count divided by 8 and rounded up, the
    // bytes present, and 258. So 65 bits take 9 of 20 bytes, 100 bits with 4 bytes present take 4,
    // and 3000 bits, which need 375, stop at 258. A bitmap shorter than its count still loads.
    for (const Case c : {Case{100, 20, 13}, Case{96, 20, 12}, Case{65, 20, 9}, Case{0, 5, 0}, Case{100, 4, 4},
                         Case{3000, 400, 258}, Case{0xFFFF, 10, 10}}) {
        std::vector<uint8_t> d = {static_cast<uint8_t>(c.Bits), static_cast<uint8_t>(c.Bits >> 8), 0x05, 0x00};
        d.resize(4 + c.Given, 0xFF);
        TUpgradeStatusReply r;
        ASSERT_TRUE(r.Load(d.data(), d.size())) << c.Bits;
        EXPECT_EQ(r.BitCount, c.Bits);
        EXPECT_EQ(r.Highest, 5);
        EXPECT_EQ(r.Bitmap.size(), c.Taken) << c.Bits << " bits, " << c.Given << " bytes";
    }
    // Three bytes are less than the 4-byte head of bit count and highest number, so the load fails
    // and the bitmap stays empty.
    const std::vector<uint8_t> head = {0x08, 0x00, 0x01};
    TUpgradeStatusReply r;
    EXPECT_FALSE(r.Load(head.data(), head.size()));
    EXPECT_TRUE(r.Bitmap.empty());

    // Numbers start at 1 and run from the low bit of the first byte. Number 2 is bit 1 of
    // 11111101, which is clear, and 16 is the top bit of the second byte, which is set. Number 17
    // lies past the 16 bits and reads as not received.
    const std::vector<uint8_t> gaps = {0x10, 0x00, 0x10, 0x00, 0b11111101, 0b10000000};
    ASSERT_TRUE(r.Load(gaps.data(), gaps.size()));
    EXPECT_TRUE(r.Received(1));
    EXPECT_FALSE(r.Received(2));
    EXPECT_FALSE(r.Received(15));
    EXPECT_TRUE(r.Received(16));
    EXPECT_FALSE(r.Received(17));
}

TEST(Afn13Records, DenyItemNeedsItsSixBytes) {
    // Byte 0 is the AFN, bytes 1 to 4 are DA and DT, byte 5 is the error. DT 04 00 has bit 2 set
    // in group 0, which gives Fn 3. The seventh byte is not part of the item.
    const std::vector<uint8_t> item = {0x13, 0x00, 0x00, 0x04, 0x00, 0x05, 0x99};
    TUpgradeDenyItem d;
    ASSERT_TRUE(d.Load(item.data(), item.size()));
    EXPECT_EQ(d.Afn, 0x13);
    EXPECT_EQ(d.Fn, 3);
    EXPECT_EQ(d.Error, 5);
    EXPECT_FALSE(d.Load(item.data(), 5));
    // A failed load clears what the earlier one left: Fn was 3 and is 0 again, so old values can't
    // pass for new ones.
    EXPECT_EQ(d.Fn, 0);
}

TEST(Afn13Records, ErrorTexts) {
    EXPECT_EQ(UpgradeErrorText(1), "正在升级中，不得重复");
    EXPECT_EQ(UpgradeErrorText(5), "文件类型为无效");
    EXPECT_EQ(UpgradeErrorText(10), "Md5码为0");
    EXPECT_EQ(UpgradeErrorText(19), "升级报文帧号超标");
    // Codes 0 and 20 lie just outside the numbered texts and give an empty string, not an error.
    EXPECT_EQ(UpgradeErrorText(0), "");
    EXPECT_EQ(UpgradeErrorText(20), "");
}

TEST(Afn13Records, SwitchParamsAreTheTwentyEightBytesOfTheAddresses) {
    TUpgradeSwitchParams p;
    p.MainIp = {10, 0, 0, 1};
    p.MainPort = 9001;
    p.BackupIp = {192, 168, 1, 254};
    p.BackupPort = 8603;
    p.Apn = TypedGbk("VAZEV", TUpgradeSwitchParams::ApnBytes);
    const std::vector<uint8_t> b = p.Bytes();
    ASSERT_EQ(b.size(), 28u);
    // Addresses keep their written order but ports go out low byte first: 9001 is 0x2329, sent as
    // 29 23, and 8603 is 0x219B, sent as 9B 21. The APN field starts at byte 12 and its 16 bytes
    // are zero-filled.
    EXPECT_THAT(std::vector<uint8_t>(b.begin(), b.begin() + 12),
                ElementsAre(0x0A, 0x00, 0x00, 0x01, 0x29, 0x23, 0xC0, 0xA8, 0x01, 0xFE, 0x9B, 0x21));
    EXPECT_EQ(std::string(b.begin() + 12, b.begin() + 17), "VAZEV");
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 17, b.end()), std::vector<uint8_t>(11, 0));

    // The private network's name in GBK, whole: 12 bytes of the 16.
    p.Apn = TypedGbk("中国移动专网", TUpgradeSwitchParams::ApnBytes);
    const std::vector<uint8_t> gbk = p.Bytes();
    EXPECT_THAT(std::vector<uint8_t>(gbk.begin() + 12, gbk.end()),
                ElementsAre(0xD6, 0xD0, 0xB9, 0xFA, 0xD2, 0xC6, 0xB6, 0xAF, 0xD7, 0xA8, 0xCD, 0xF8, 0, 0, 0, 0));
    // Handed an APN past its 16 bytes, nothing is built.
    p.Apn = TypedGbk("an-apn-of-twenty-chars", 22);
    EXPECT_THROW(p.Bytes(), EAssertionFailed);
}
