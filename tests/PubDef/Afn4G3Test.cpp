/*
 * Checks how the AFN 04H units F17 to F24 turn raw bytes into display lines and back into the same
 * bytes. Receive takes a unit from the registry, loads one frame, displays it, then writes it
 * back, and the Answer it returns owns the unit along with the captured lines and bytes. The F18
 * and F23 tests also build units directly, to pin which bits an accessor touches and that an index
 * past the last period or hour changes nothing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PubDef/AFN04/PubA4FrmG3.h"
#include "PubDef/AFN0A/TClassManager0A.h"
#include "PubDef/Catalog/PubArgConst.h"
#include "PubDef/Common/Globals.h"
#include "Afn4TestSupport.h"

using ::testing::ElementsAre;

namespace {

using namespace afn4test;

struct Answer {
    std::unique_ptr<TAFN4_ItemBasic_Class> Unit;
    Lines Shown;  // the field lines, after the record header
    Lines All;    // every line
    Bytes Written;
};

// An AFN 0AH answer through the registry: loaded, explained and written back.
Answer Receive(uint16_t fn, const Bytes& data) {
    Answer a;
    TClassManager0A registry;
    a.Unit = registry.FindClass(fn)->Create();
    a.Unit->OnOutput = [&a](const std::string& t, uint8_t) { a.All.push_back(t); };
    a.Unit->LoadFromFrame(Frame(fn, data), data.size());
    a.Unit->Display(0);
    // A normal display opens with three header lines: Head, the title and D49. A short frame opens
    // with E50 instead, so Shown stays empty and the message has to be read from All.
    if (a.All.size() >= 3 && a.All[0] == Head) a.Shown.assign(a.All.begin() + 3, a.All.end());
    a.Written = Write(*a.Unit);
    return a;
}

class Afn4G3 : public Afn4Fixture {};

TEST_F(Afn4G3, F17ValueWithItsMantissaAndMultiplier) {
    // Low byte 0x20 gives the BCD digits 20 and the low nibble of 0x81 the hundreds, so 120. The
    // top three bits pick the multiplier: 100 in 0x81 is 1, 011 in 0x61 is 10.
    const Answer a = Receive(17, {0x20, 0x81});
    EXPECT_THAT(a.All,
                ElementsAre(Head, "F17 终端保安定值 ", D49, "保安定值         = 120.00(KW) (数值=120 系数=1.00)"));
    EXPECT_EQ(a.Written, (Bytes{0x20, 0x81}));
    EXPECT_THAT(Receive(17, {0x20, 0x61}).Shown, ElementsAre("保安定值         = 1200.00(KW) (数值=120 系数=10.00)"));
}

TEST_F(Afn4G3, F18PeriodsTwoBitsEach) {
    Bytes data(12, 0);
    // 0x1B is 00 01 10 11, read from the low pair up: period 0 holds 3 (no text), period 1 holds
    // 2, period 2 holds 1 and period 3 holds 0.
    data[0] = 0x1B;
    data[11] = 0x40;  // period 47: control 1
    const Answer a = Receive(18, data);
    ASSERT_EQ(a.Shown.size(), 48u);
    EXPECT_THAT(Lines(a.Shown.begin(), a.Shown.begin() + 5),
                ElementsAre(" 0.00 -  0.30 ", " 0.30 -  1.00 控制2", " 1.00 -  1.30 控制1", " 1.30 -  2.00 不控制",
                            " 2.00 -  2.30 不控制"));
    EXPECT_EQ(a.Shown[46], "23.00 - 23.30 不控制");
    EXPECT_EQ(a.Shown[47], "23.30 - 24.00 控制1");
    EXPECT_EQ(a.Written, data);

    TAFN4_F18_Class f18;
    // Periods 4 to 7 fill byte 1 with FFH. Setting period 5 to 1 rewrites bits 2-3 alone, which
    // leaves F7H.
    for (int period = 4; period < 8; ++period) f18.SetPeriodState(period, 3);
    f18.SetPeriodState(5, 1);  // only the two bits of period 5
    EXPECT_EQ(f18.Rec.Ptr("Periods")[1], 0xF7);
    EXPECT_EQ(f18.GetPeriodState(5), 1);
    EXPECT_EQ(f18.GetPeriodState(4), 3);
    f18.SetPeriodState(48, 2);  // no such period
    EXPECT_EQ(f18.GetPeriodState(48), 0);
}

TEST_F(Afn4G3, F19AndF20FloatingCoefficients) {
    // Bit 7 is the direction, set for down, and the other bits are BCD percent: 0x85 is down 5,
    // 0x25 up 25, 0x99 down 19.
    EXPECT_THAT(Receive(19, {0x85}).All,
                ElementsAre(Head, "F19 终端时段功控定值浮动系数 ", D49, "时段功控定值浮动系数 = 下浮5%"));
    EXPECT_THAT(Receive(19, {0x25}).Shown, ElementsAre("时段功控定值浮动系数 = 上浮25%"));
    EXPECT_THAT(Receive(20, {0x99}).All,
                ElementsAre(Head, "F20 终端月电能量控定值浮动系数 ", D49, "终端月电能量控定值浮动系数 = 下浮19%"));
}

TEST_F(Afn4G3, F21TariffOfEachHalfHourAndTheCount) {
    Bytes data(49, 0);
    data[1] = 3;
    data[47] = 1;
    // The 48 tariff bytes count from zero and are shown plus one, so 3 reads as tariff 4. This
    // last byte is the number of tariffs and is shown as it stands.
    data[48] = 4;
    const Answer a = Receive(21, data);
    ASSERT_EQ(a.Shown.size(), 49u);
    EXPECT_EQ(a.Shown[0], " 0.00- 0.30 费率1");
    EXPECT_EQ(a.Shown[1], " 0.30- 1.00 费率4");
    EXPECT_EQ(a.Shown[20], "10.00-10.30 费率1");
    EXPECT_EQ(a.Shown[47], "23.30-24.00 费率2");
    EXPECT_EQ(a.Shown[48], "费率数=4");
    EXPECT_EQ(a.Written, data);
}

TEST_F(Afn4G3, F22TariffsOfTheCountGiven) {
    // m = 0: one byte, no tariff line.
    const Answer none = Receive(22, {0x00});
    EXPECT_TRUE(none.Shown.empty());
    EXPECT_EQ(none.All.size(), 3u);
    EXPECT_EQ(none.Written, (Bytes{0x00}));
    // The reported length stays at 1025 whatever the count, here and with two tariffs below.
    EXPECT_EQ(none.Unit->GetDataLength(), 1025);

    // Each tariff is four BCD bytes, low byte first. The top byte also carries flags: 0x50 sets
    // bit 6 for MWh and bit 4 for minus, so 07 00 00 50 is -7 MWh.
    const Bytes two = {0x02, 0x45, 0x23, 0x01, 0x00, 0x07, 0x00, 0x00, 0x50};
    const Answer a = Receive(22, two);
    EXPECT_THAT(a.Shown, ElementsAre("第1费率 = 12345 (Unit=0 kWh)", "第2费率 = -7 (Unit=1 MWh)"));
    EXPECT_EQ(a.Written, two);
    EXPECT_EQ(a.Unit->GetDataLength(), 1025);

    // The greatest count fits the record; a count beyond the tariffs present is short.
    Bytes full(1 + 4 * 255, 0x11);
    full[0] = 255;
    const Answer all = Receive(22, full);
    EXPECT_EQ(all.Shown.size(), 255u);
    EXPECT_EQ(all.Written, full);
    // A count of 3 needs 1 + 3 × 4 = 13 bytes and only 5 came.
    EXPECT_THAT(Receive(22, {0x03, 1, 2, 3, 4}).All,
                ElementsAre(E50, "有效报文长度小于数据域长度,以下不解析,FN=22 PN=0", E50));
}

// The alarm-hour lines are a golden case (0A/f23-alarm-hours).
TEST_F(Afn4G3, F23HourFlags) {
    TAFN4_F23_Class f23;
    f23.SetHourFlag(0, true);
    f23.SetHourFlag(23, true);
    f23.SetHourFlag(24, true);  // no such hour
    // Hour n is bit n % 8 of byte n / 8, so hour 23 is bit 7 of byte 2.
    EXPECT_EQ(Write(f23), (Bytes{0x01, 0x00, 0x80}));
    EXPECT_TRUE(f23.GetHourFlag(23));
    EXPECT_FALSE(f23.GetHourFlag(22));
    f23.SetHourFlag(0, false);
    EXPECT_FALSE(f23.GetHourFlag(0));
}

TEST_F(Afn4G3, F24Interval) {
    EXPECT_THAT(Receive(24, {15}).All, ElementsAre(Head, "F24 终端抄表间隔设置 ", D49, "终端抄表间隔 = 15(分钟)"));
}

}  // namespace
