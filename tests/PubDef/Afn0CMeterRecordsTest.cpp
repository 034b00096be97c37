/*
 * Checks the class-1 units F165, F166 and F168 on byte strings built by hand. Each test loads a
 * unit through the shared fixture, then compares its declared length or the lines it printed. The
 * line collector belongs to the fixture, so a test that shows a second unit clears it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Afn0CTestSupport.h"
#include "PubDef/AFN0C/PubACFrmG21.h"

namespace {

class MeterRecordsTest : public Afn0CUnitTest {
protected:
    // Five time bytes and two count bytes, low byte first, make 7; the resize pads to 17, the
    // length of a unit with no rates.
    static std::vector<uint8_t> F168(uint8_t Low, uint8_t High) {
        std::vector<uint8_t> b = {0x45, 0x12, 0x15, 0x03, 0x24, Low, High};
        b.resize(17, 0x00);
        return b;
    }
};

// The rate count is two BCD bytes; EEH bytes read 154 each.
TEST_F(MeterRecordsTest, F168LengthFollowsTheBcdRateCount) {
    struct {
        uint8_t Low, High;
        int Length;
    } cases[] = {{0x04, 0x00, 57}, {0x00, 0x00, 17}, {0x12, 0x00, 137}, {0xEE, 0xEE, 17 + 10 * 15554}};
    // Each case loads the same 17 bytes, so the length comes from the count alone: 12H 00H means
    // 12 rates, 17 + 10 * 12 = 137.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Length);
        auto unit = TAFNC_Basic_Class::Create<TAFNC_F168_Class>();
        const auto b = F168(c.Low, c.High);
        unit->LoadFromBuffer(b.data(), b.size());
        EXPECT_EQ(unit->GetDataLength(), c.Length);
    }
}

TEST_F(MeterRecordsTest, F168WithOneNoDataCountByteStopsAfterTheCount) {
    // One EEH byte in either place makes the whole count unreadable.
    for (auto [Low, High] : {std::pair<uint8_t, uint8_t>{0xEE, 0x00}, {0x01, 0xEE}}) {
        lines.clear();
        Shown<TAFNC_F168_Class>(F168(Low, High));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "无费率数，以下内容不解析");
        EXPECT_EQ(lines.end()[-2].rfind("费率数 = ", 0), 0u);
    }
}

// The older layouts: A.8 counts and A.15 times, 19 bytes.
TEST_F(MeterRecordsTest, OlderSwitchAndProgrammingLayoutsReadNineteenBytes) {
    // Bytes 5-6 (23H 01H) read 123, bytes 12-13 read 5, and the last five are a time without data.
    const std::vector<uint8_t> b = {0x45, 0x12, 0x15, 0x03, 0x24, 0x23, 0x01, 0x45, 0x12, 0x15,
                                    0x03, 0x24, 0x05, 0x00, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(Shown<TAFNC_F165_Class>(b)->GetDataLength(), 19);
    EXPECT_EQ(lines[5], "编程开关操作次数          =123");
    EXPECT_EQ(lines[8], "最近一次尾盖打开时间      =无该项数据");
    lines.clear();
    EXPECT_EQ(Shown<TAFNC_F166_Class>(b)->GetDataLength(), 19);
    EXPECT_EQ(lines[6], "电能表最近一次时钟修改时间      =2024年03月15 12:45");
    EXPECT_EQ(lines[7], "电能表时段参数修改次数          =5");
}

}  // namespace
