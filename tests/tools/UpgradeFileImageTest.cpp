// The upgrade file as the console serves it: the start record and the segment reads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/HexText.h"
#include "tools/Upgrade/UpgradeFileImage.h"

namespace {

// Byte i is i * mul % mod, so mod may be 256 at most for the value to fit. With mod 251 the
// pattern repeats out of step with 1000-byte blocks, and a block read from the wrong offset shows.
std::vector<uint8_t> Pattern(size_t n, int mul, int mod) {
    std::vector<uint8_t> b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((static_cast<int>(i) * mul) % mod);
    return b;
}

std::vector<uint8_t> Part(const std::vector<uint8_t>& b, size_t from, size_t to) {
    return std::vector<uint8_t>(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(to));
}

}  // namespace

TEST(UpgradeFileImage, StartRecordOfAnUncompressedFile) {
    TUpgradeFileImage img;
    img.FileKind = 0;
    img.Version = TypedGbk("1.00", 4);
    img.Compress = false;
    img.BlockSize = 1000;
    img.Reboot = true;
    img.RebootTimes = 30;
    img.Load(Pattern(2500, 1, 251), UpgradeFileName("/srv/files/app.out"));
    ASSERT_TRUE(img.Loaded);
    EXPECT_EQ(img.SegmentCount, 3);

    // Numbers go low byte first: C4 09 is 0x09C4 = 2500, the file size. The compressed size after
    // it and the flag stay 0 for a plain file.
    const std::vector<uint8_t> r = img.BuildStartRecord();
    ASSERT_EQ(r.size(), 61u);
    EXPECT_EQ(Hex(Part(r, 0, 25)), "61 70 70 2E 6F 75 74 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(Hex(Part(r, 25, 35)), "00 C4 09 00 00 00 00 00 00 00");
    EXPECT_EQ(std::string(r.begin() + 35, r.begin() + 39), "1.00");
    EXPECT_EQ(Hex(Part(r, 39, 55)), "BA BB D9 D6 3D CA 99 CB 8D 4C C0 54 BA 70 82 9D");
    // Reboot flag 1, 0x1E = 30 reboot times, 3 segments (2500 / 1000 rounded up) and the block
    // size 0x03E8 = 1000.
    EXPECT_EQ(Hex(Part(r, 55, 61)), "01 1E 03 00 E8 03");
}

TEST(UpgradeFileImage, CompressedFileSendsTheDigestAndSizeOfTheCompressedBytes) {
    TUpgradeFileImage img;
    img.Compress = true;
    img.FileKind = 1;
    img.Version = TypedGbk("2.01", 4);
    img.BlockSize = 500;
    img.Reboot = false;
    img.Load(Pattern(1234, 7, 256), UpgradeFileName("C:\\upgrade\\a-very-long-library-file-name.so"), 4000);
    const std::vector<uint8_t> r = img.BuildStartRecord();
    // The directory is cut off at the backslash too, and a name that fills all 25 bytes has no
    // closing zero.
    EXPECT_EQ(std::string(r.begin(), r.begin() + 25), "a-very-long-library-file-");
    // kind 1, size 4000, compressed 1234, flag 1, version
    EXPECT_EQ(Hex(Part(r, 25, 39)), "01 A0 0F 00 00 D2 04 00 00 01 32 2E 30 31");
    EXPECT_EQ(Hex(Part(r, 39, 55)), "31 60 DD CA 3C C7 E9 2C 4A 69 90 70 F4 29 44 0C");
    // Segments are counted over the 1234 loaded bytes: 1234 / 500 rounds up to 3, where 4000 would
    // give 8. The test sets no RebootTimes, so 1E is the default, sent even with the reboot flag
    // 0.
    EXPECT_EQ(Hex(Part(r, 55, 61)), "00 1E 03 00 F4 01");
}

TEST(UpgradeFileImage, SegmentReads) {
    struct Case {
        size_t Size;
        int Block;
        std::vector<size_t> Lengths;
    };
    // A short last block, an exact multiple that must not gain an empty fourth segment, and a file
    // smaller than its block.
    for (const Case& c : {Case{2500, 1000, {1000, 1000, 500}}, Case{3000, 1000, {1000, 1000, 1000}},
                          Case{1, 500, {1}}}) {
        TUpgradeFileImage img;
        img.Compress = false;
        img.BlockSize = c.Block;
        const std::vector<uint8_t> file = Pattern(c.Size, 3, 256);
        img.Load(file, UpgradeFileName("f"));
        ASSERT_EQ(img.SegmentCount, static_cast<int>(c.Lengths.size()));
        std::vector<uint8_t> joined;
        for (size_t i = 0; i < c.Lengths.size(); ++i) {
            // Starts as true so that a read which leaves the flag alone fails on the segments
            // before the last.
            bool last = true;
            const auto seg = img.ReadUpgradeSegment(static_cast<int>(i), last);
            EXPECT_EQ(seg.size(), c.Lengths[i]);
            EXPECT_EQ(last, i + 1 == c.Lengths.size());
            joined.insert(joined.end(), seg.begin(), seg.end());
        }
        EXPECT_EQ(joined, file);
        // One past the end gives no bytes but still sets last.
        bool last = false;
        EXPECT_TRUE(img.ReadUpgradeSegment(img.SegmentCount, last).empty());
        EXPECT_TRUE(last);
    }
    // Without a loaded file last is cleared instead, which tells this empty read from one past the
    // end.
    TUpgradeFileImage none;
    bool last = true;
    EXPECT_TRUE(none.ReadUpgradeSegment(0, last).empty());
    EXPECT_FALSE(last);
    EXPECT_TRUE(none.BuildStartRecord().empty());
}
