/*
 * Runs WalkDataUnits over frames built from short lists of units and checks what it leaves behind:
 * output lines, callbacks, statistics rows and the current values in the context and the globals.
 * The fixture routes text and pane colours into one list, so their order is checked too. The
 * class-1 and class-2 managers come from the test units and hold extra keys for a unit without
 * length and for a day unit. The walk has to step over each unit by its exact length, so many
 * tests place a second unit behind the first and look at what is read there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PubDef/AFN0C/PubACFrmG1.h"
#include "PubDef/Catalog/PubD1Const.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Monitor/UnitWalk.h"
#include "TestUnits.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Data holds the unit's own bytes only. MakeFrame adds the identifiers, so the lengths in the
// tests do not include them.
struct TUnit {
    uint16_t Pn;
    uint16_t Fn;
    std::vector<uint8_t> Data;
};

// A received frame whose data area holds the units; DataLen counts the bytes after the first
// DA/DT. Two trailing bytes stand for CS and 16H.
TBasciFrameStream MakeFrame(uint8_t Afn, const std::vector<TUnit>& Units, int& DataLen) {
    TBasciFrameStream frame;
    frame.SetAFN(Afn);
    // The first unit is identified through the frame's setters and not in the data area; Units
    // must therefore hold at least one element.
    frame.SetPn(Units[0].Pn);
    frame.SetFn(Units[0].Fn);
    std::vector<uint8_t> area(Units[0].Data);
    // Each later unit gets its four identifier bytes in front of its data.
    for (size_t i = 1; i < Units.size(); ++i) {
        uint8_t dadt[4];
        EncodePn(dadt, Units[i].Pn);
        EncodeFn(dadt, Units[i].Fn);
        area.insert(area.end(), dadt, dadt + 4);
        area.insert(area.end(), Units[i].Data.begin(), Units[i].Data.end());
    }
    // Taken before the two trailing bytes are added, so they do not count. Units of 2 and 1 data
    // bytes give 2 + 4 + 1 = 7.
    DataLen = static_cast<int>(area.size());
    area.push_back(0x00);
    area.push_back(0x16);
    frame.SetPosition(18);
    frame.Write(area.data(), area.size());
    return frame;
}

using TestUnits::TTestManager0C;
using TestUnits::TTestManager0D;

// Keeps the rows in memory with eight columns each. SetCell does not check its indexes, so the row
// must come from AddRow and the column lie in 0 to 7.
class Stats : public IDataStatisticsSink {
public:
    int AddRow() override {
        rows.emplace_back(8);
        return static_cast<int>(rows.size()) - 1;
    }
    void SetCell(int Row, int Column, const std::string& Text) override { rows[Row][Column] = Text; }
    std::vector<std::vector<std::string>> rows;
};

class UnitWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        ctx.Output = [this](const std::string& t, uint8_t) { lines.push_back(t); };
        // Colours go into the same list in angle brackets, which keeps their place among the text
        // lines visible.
        ctx.SetPaneColor = [this](const std::string& c) { lines.push_back("<" + c + ">"); };
    }
    // The frame lives only during this call, so callbacks copy what the test wants to look at
    // afterwards.
    void Walk(uint8_t Afn, const std::vector<TUnit>& Units) {
        int len = 0;
        TBasciFrameStream frame = MakeFrame(Afn, Units, len);
        WalkDataUnits(frame, len, ctx, manager0C, manager0D);
    }
    // The five lines that precede the content of a class-1 unit; the line counts and indexes in
    // the tests build on that 5.
    std::vector<std::string> Header1(const std::string& title, int pn = 0, const char* kind = "P0") {
        return {"<红色>", "-------------------报文内容解析------------------", title,
                "PN=" + std::to_string(pn) + " (" + kind + ") ", std::string(49, '-')};
    }

    TTestManager0C manager0C;
    TTestManager0D manager0D;
    TUnitWalkContext ctx;
    std::vector<std::string> lines;
};

// Takes the left side by value and appends to that copy, so expected lines can be chained.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::string Equals(50, '=');

TEST_F(UnitWalkTest, Class1FrameWithClockAndVersionWalksToTheirLines) {
    std::vector<uint8_t> f1 = {'X', 'J', 0,   0,   '0', '0', '0',  '0',  '0', '0',
                               '0', '1', '1', '.', '0', '2', 0x09, 0x12, 0x23};
    // Brings the unit to 19 + 11 = 30 bytes, the CurDataLen expected at the end.
    for (int i = 0; i < 11; ++i) f1.push_back('C');
    std::vector<uint8_t> clock;
    ctx.OnClass1Unit = [&clock](const TUnitWalkContext&, const TAFNC_Basic_Class& u) {
        if (auto* f2 = dynamic_cast<const TAFNC_F2_Class*>(&u)) {
            const uint8_t* c = f2->Rec.Ptr("Clock");
            clock.assign(c, c + 6);
        }
    };
    // The clock bytes are BCD with the seconds first. In 0x24 the upper three bits hold the
    // weekday 1 and the rest the month 04, which gives 2025.04.01, 08.30.00 and weekday 1.
    Walk(0x0C, {{0, 2, {0x00, 0x30, 0x08, 0x01, 0x24, 0x25}}, {0, 1, f1}});
    EXPECT_THAT(lines, ElementsAreArray(
                           Header1("F2 终端日历时钟 ") +
                           std::vector<std::string>{"日期    = 2025.04.01", "时间    = 08.30.00", "星期    = 1"} +
                           Header1("F1 终端版本信息 ") +
                           std::vector<std::string>{"厂商代号            = XJ  ", "设备编号            = 00000001",
                                                    "终端软件发布日期    = 2023.12.09", "终端软件版本号      = 1.02",
                                                    "终端配置容量信息码  = CCCCCCCCCCC"}));
    EXPECT_THAT(clock, ElementsAre(0x00, 0x30, 0x08, 0x01, 0x24, 0x25));
    EXPECT_EQ(ctx.Fn, 1);
    EXPECT_EQ(Globals().CurFn, 1);
    // The length of the last unit alone, not of the whole data area of 6 + 4 + 30 bytes.
    EXPECT_EQ(Globals().CurDataLen, 30);
}

TEST_F(UnitWalkTest, Class2DayUnitWalksToItsLinesWithTheTimeTag) {
    Stats stats;
    ctx.Statistics = &stats;
    std::vector<int> seen;
    ctx.OnClass2Unit = [&seen](const TUnitWalkContext& c, const TAFND_Basic_Class& u) {
        // Packs both numbers into one value: 13 * 100 + 2 = 1302.
        seen.push_back(u.GetFn() * 100 + c.Pn);
    };
    ctx.OnClass2Shown = [this](const TUnitWalkContext&, const TAFND_Basic_Class&) { lines.push_back("<shown>"); };
    // Three date bytes with the day first, then the count with its low byte first: 0C 00 is 12.
    Walk(0x0D, {{2, 13, {0x15, 0x03, 0x24, 0x0C, 0x00}}});
    // "<shown>" comes last: OnClass2Shown runs after the unit has put out its lines.
    EXPECT_THAT(lines, ElementsAre("<红色>", "------------------报文内容解析-------------------", "F13  ",
                                   "冻结类型=日冻结  PN=2 (测量点号) ", std::string(49, '-'), "数据时标  = 2024.03.15 ",
                                   "计数 = 12次", "<shown>"));
    EXPECT_THAT(seen, ElementsAre(1302));
    ASSERT_EQ(stats.rows.size(), 1u);
    EXPECT_EQ(stats.rows[0][0], "2");
    EXPECT_EQ(ctx.Afn, 0x0D);
}

TEST_F(UnitWalkTest, ClassOneTerminalStatusThenMeasuringPointValues) {
    // Fields left at 0xEE are put out as having no data, so the voltage set below stands out among
    // them.
    std::vector<uint8_t> f25(67, 0xEE);
    f25[37] = 0x00;  // A-phase voltage 220.0 V
    f25[38] = 0x22;
    Walk(0x0C, {{0, 9, {0x01, 0x00}}, {0, 25, f25}});
    // Two headers of 5 lines, 17 lines of F9 and 24 of F25. The second header therefore starts at
    // index 22 and the content of F25 at 27.
    ASSERT_EQ(lines.size(), 5u + 17u + 5u + 24u);
    EXPECT_THAT(
        std::vector<std::string>(lines.begin(), lines.begin() + 6),
        ElementsAreArray(Header1("F9 终端状态量及变位标志 ") + std::vector<std::string>{"1路状态量的状态ST: 合"}));
    EXPECT_EQ(lines[22], "<红色>");
    EXPECT_EQ(lines[24], "F25 当前三相及总有/无功功率、功率因数，三相电压、电流、零序电流 ");
    EXPECT_EQ(lines[27], "抄表日期        = 无该项数据");
    EXPECT_EQ(lines[27 + 13], "当前A相电压     = 220.0 (V)");
    EXPECT_EQ(lines.back(), "当前C相视在功率 = 无该项数据");
}

TEST_F(UnitWalkTest, UnknownFnIsReportedAndTheRestDropped) {
    Walk(0x0C, {{0, 7, {1, 2}}, {0, 104, {0, 0, 0, 0}}, {0, 7, {3, 4}}});
    EXPECT_THAT(std::vector<std::string>(lines.end() - 3, lines.end()),
                ElementsAre(Equals, "无效FN:F104 以下无法被解析", Equals));
    EXPECT_EQ(lines.size(), 5u + 2u + 3u);  // F7 and the report; the second F7 is not reached

    lines.clear();
    // AFN 1DH puts the colour out before the report, while the class-1 walk reports an unknown
    // number without one.
    Walk(0x1D, {{1, 200, {0}}});
    EXPECT_THAT(lines, ElementsAre("<红色>", Equals, "无效FN:F200 以下无法被解析", Equals));

    lines.clear();
    Walk(0x0C, {{0, 0, {0}}});  // DT 00 00
    EXPECT_THAT(lines, ElementsAre(Equals, "无效FN:F0 以下无法被解析", Equals));
}

TEST_F(UnitWalkTest, ShortUnitsGetTheShortDataLines) {
    // One byte less than the 30 that F1 needs; the unit is refused whole, without a header.
    Walk(0x0C, {{0, 1, std::vector<uint8_t>(29, 0x30)}});
    EXPECT_THAT(lines, ElementsAre(Equals, "有效报文长度小于数据域长度,以下不解析,FN=1 PN=0", Equals));

    lines.clear();
    // The day unit needs 3 date bytes and 2 count bytes; the class-2 message names both lengths, 4
    // and 5.
    Walk(0x0D, {{3, 13, {0x15, 0x03, 0x24, 0x0C}}});
    EXPECT_THAT(lines, ElementsAre(Equals, "有效报文长度[4]小于数据域长度[5],以下不解析,FN=13 PN=3", Equals));

    lines.clear();  // AFN 1DH has the same test
    Walk(0x1D, {{3, 13, {0x15, 0x03}}});
    EXPECT_THAT(lines, ElementsAre(Equals, "有效报文长度[2]小于数据域长度[5],以下不解析,FN=13 PN=3", Equals));
}

TEST_F(UnitWalkTest, ALaterUnitIsMeasuredAgainstTheBytesAfterItsOwnIdentifier) {
    // The second F7 has one byte of two: its DA/DT must not count as data.
    Walk(0x0C, {{0, 7, {1, 2}}, {0, 7, {3}}});
    // Five bytes remain after the first F7, four of them the identifier. Counted as data they
    // would pass for the two bytes needed.
    EXPECT_THAT(std::vector<std::string>(lines.end() - 3, lines.end()),
                ElementsAre(Equals, "有效报文长度小于数据域长度,以下不解析,FN=7 PN=0", Equals));
}

TEST_F(UnitWalkTest, UnitWithoutLengthIsRefused) {
    // Without a length there is no step to the next unit, so the valid F7 behind it is not read
    // either.
    Walk(0x0C, {{0, 51, {0x10, 0x09, 1, 2, 3, 4}}, {0, 7, {1, 2}}});  // hour density 9
    EXPECT_THAT(lines, ElementsAre(Equals, "有效报文长度小于数据域长度,以下不解析,FN=51 PN=0", Equals));
}

TEST_F(UnitWalkTest, WithTheContentViewOffUnitsAreStillSteppedOverByTheirCounts) {
    ctx.ContentView = false;
    std::vector<std::pair<int, int>> counters;
    // Stays -1 if F407 is never reached, which tells that apart from a wrong value.
    int inner = -1;
    ctx.OnClass1Unit = [&](const TUnitWalkContext&, const TAFNC_Basic_Class& u) {
        if (auto* f7 = dynamic_cast<const TAFNC_F7_Class*>(&u))
            counters.push_back({static_cast<int>(f7->Rec.Uint("EC1")), static_cast<int>(f7->Rec.Uint("EC2"))});
        if (auto* f407 = dynamic_cast<const TAFNC_F407_Class*>(&u)) inner = static_cast<int>(f407->Rec.Uint("EC3"));
    };
    std::vector<uint8_t> f5 = {0x00, 0x03};
    f5.resize(2 + 12, 0x07);
    // The 9, 10 and 3 come out right only if F5 and F7 were stepped over by their exact lengths.
    Walk(0x0C, {{0, 5, f5}, {0, 7, {9, 10}}, {0, 407, {1, 2, 3}}});
    EXPECT_TRUE(lines.empty());
    EXPECT_THAT(counters, ElementsAre(std::make_pair(9, 10)));
    EXPECT_EQ(inner, 3);
}

TEST_F(UnitWalkTest, EachUnitCarriesItsOwnPn) {
    std::vector<int> pns;
    ctx.OnClass1Unit = [&pns](const TUnitWalkContext& c, const TAFNC_Basic_Class&) { pns.push_back(c.Pn); };
    Walk(0x0C, {{0, 7, {1, 2}}, {3, 7, {3, 4}}});
    EXPECT_THAT(pns, ElementsAre(0, 3));
    EXPECT_EQ(lines[3], "PN=0 (P0) ");
    // Each F7 takes 5 + 2 = 7 lines, so the fourth header line of the second unit stands at 7 + 3
    // = 10.
    EXPECT_EQ(lines[10], "PN=3 (P0) ");
    EXPECT_EQ(Globals().CurPn, 3);
}

TEST_F(UnitWalkTest, TooFewBytesForAnotherIdentifierEndTheWalkQuietly) {
    // F7 uses two of the five bytes; the three left cannot hold a four-byte identifier, and the
    // walk stops without a report.
    Walk(0x0C, {{0, 7, {1, 2, 0xAA, 0xBB, 0xCC}}});
    EXPECT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines.back(), "一般事件计数器EC2值=2");
}

TEST_F(UnitWalkTest, DataLengthIsCutToTheFrameAndOtherAfnsWalkNothing) {
    int len = 0;
    TBasciFrameStream frame = MakeFrame(0x0C, {{0, 1, {0x41, 0x42}}}, len);
    WalkDataUnits(frame, 1000, ctx, manager0C, manager0D);
    EXPECT_THAT(lines, ElementsAre(Equals, "有效报文长度小于数据域长度,以下不解析,FN=1 PN=0", Equals));
    EXPECT_EQ(ctx.DataLen, 4);  // the two data bytes, CS and 16H

    lines.clear();
    TBasciFrameStream other = MakeFrame(0x0E, {{0, 1, {0x41, 0x42}}}, len);
    WalkDataUnits(other, len, ctx, manager0C, manager0D);
    // The frame itself is one that walks; the negative length alone keeps it from putting anything
    // out.
    WalkDataUnits(frame, -1, ctx, manager0C, manager0D);
    EXPECT_TRUE(lines.empty());
}

// A unit whose length follows its rate count is stepped over by the count it carries, so the
// unit after it is read in place.
TEST_F(UnitWalkTest, RateCountSetsTheStepToTheNextUnit) {
    for (uint16_t fn : {33, 35, 37, 41}) {
        SCOPED_TRACE(fn);
        lines.clear();
        const bool Demand = fn == 35, Day = fn == 41;
        std::vector<uint8_t> unit(Day ? 13 : Demand ? 48 : 57, 0x11);
        // The count byte is first in F41 and sixth in the others. Left at the fill value it would
        // read 0x11 and ask for a far longer unit.
        unit[Day ? 0 : 5] = 2;
        Walk(0x0C, {{2, fn, unit}, {0, 7, {0x05, 0x03}}});
        // 5 and 3 are the two bytes of the F7 behind the unit, so they appear only if the step was
        // exact.
        EXPECT_THAT(lines, ::testing::Contains("重要事件计数器EC1值=5"));
        EXPECT_THAT(lines, ::testing::Contains("一般事件计数器EC2值=3"));
    }
}

}  // namespace
