/*
 * Checks units with variable-length records, then the classes and PN kinds the registry hands out.
 * Units are loaded and displayed through Shown, and their length, line count and written bytes are
 * compared, since a unit may measure or write more than it displays or received. Registry tests
 * set the terminal type before building each manager.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PubDef/AFN0C/PubACFrmG2.h"
#include "PubDef/AFN0C/PubClsMgr0C.h"
#include "Afn0CTestSupport.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Frame/PubFrmDef.h"

namespace {

class Group2To4Test : public Afn0CUnitTest {
protected:
    static std::vector<uint8_t> Written(const TAFNC_Basic_Class& Unit) {
        TMemoryStream s;
        Unit.WriteToStream(s);
        return s.Bytes();
    }
    // Counts lines that begin with the prefix; a match further inside a line does not count.
    size_t CountOf(const std::string& Prefix) const {
        size_t n = 0;
        for (const auto& l : lines) n += l.rfind(Prefix, 0) == 0;
        return n;
    }
};

TEST_F(Group2To4Test, F11KeepsCountingPastTheThirtyOneRecordsItShows) {
    std::vector<uint8_t> b = {32};
    for (int i = 0; i < 32; ++i) {
        // Each record is 7 + 12 = 19 bytes, so 32 of them and the count byte make 609. The first
        // byte is the port number, and the 0xEE times show as having no data.
        const std::vector<uint8_t> rec = {static_cast<uint8_t>(i + 1), 0, 0, 0, 0, 0, 0};
        b.insert(b.end(), rec.begin(), rec.end());
        b.insert(b.end(), 12, 0xEE);
    }
    ASSERT_EQ(b.size(), 609u);
    auto unit = Shown<TAFNC_F11_Class>(b);
    EXPECT_EQ(unit->GetDataLength(), 609);
    EXPECT_EQ(CountOf("终端通信端口号 = "), 31u);
    EXPECT_EQ(lines.back(), "抄表结束时间无该项数据");
    EXPECT_THAT(lines, ::testing::Contains("终端通信端口号 = 31"));
    EXPECT_THAT(lines, ::testing::Not(::testing::Contains("终端通信端口号 = 32")));
    EXPECT_EQ(Written(*unit), b);
}

// Meter records take 3 bytes and the blocks their selection byte picks; a record the data
// do not reach counts as one of 3 bytes.
TEST_F(Group2To4Test, SmallDataLengthFollowsEachMetersSelection) {
    // These 6 bytes and the count byte form the fixed 7 in every length below.
    const std::vector<uint8_t> time = {0x24, 0x03, 0x15, 0x10, 0, 0};
    struct {
        std::vector<uint8_t> Meters;
        uint8_t Count;
        int Length;
        size_t Shown;  // meters the data reach
    } cases[] = {
        {{1, 0, 0x00}, 1, 10, 1},
        {{1, 0, 0x04, 1, 2, 3, 4}, 1, 14, 1},
        {{1, 0, 0xFF}, 1, 10 + 80, 1},
        {{1, 0, 0x30, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 2, 0, 0xC0}, 2, 7 + 15 + 3 + 20, 2},
        {{1, 0, 0x00}, 3, 7 + 9, 1},  // two records missing
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> b = time;
        b.push_back(c.Count);
        b.insert(b.end(), c.Meters.begin(), c.Meters.end());
        lines.clear();
        auto unit = Shown<TAFNC_F16_Class>(b);
        EXPECT_EQ(unit->GetDataLength(), c.Length) << c.Length;
        // Writing fills the bytes the data did not supply, so the output has the full measured
        // length.
        EXPECT_EQ(Written(*unit).size(), static_cast<size_t>(c.Length));
        EXPECT_EQ(CountOf("电表序号="), c.Shown);
    }
}

TEST_F(Group2To4Test, F12FollowsTheTerminalTypeAtRegistryConstruction) {
    for (int type : {0, 1}) {
        Globals().CurTermType = type;
        TClassManager0C manager(nullptr);
        EXPECT_EQ(manager.FindClassName(12), type == 1 ? "TAFNC_F12COR_Class" : "TAFNC_F12_Class");
        auto unit = manager.FindClass(12)->Create();
        EXPECT_EQ(unit->GetFn(), 12);
        // Neither variant has data loaded, so both measure only the 2 leading bytes.
        EXPECT_EQ(unit->GetDataLength(), 2);
    }
    TClassManager0C manager(nullptr);
    EXPECT_EQ(manager.FindClass(400)->Create()->GetFn(), 400);
}

TEST_F(Group2To4Test, PnKindsOfTheGroupsAndPoints) {
    TClassManager0C manager(nullptr);
    for (int fn = 9; fn <= 32; ++fn) {
        // Numbers 9 to 16 have kind 0, 17 to 24 kind 1 and 25 to 32 kind 2.
        const int kind = fn >= 25 ? 2 : fn >= 17 ? 1 : 0;
        EXPECT_EQ(manager.FindClass(fn)->Create()->GetPnKind(), kind) << fn;
    }
}

}  // namespace
