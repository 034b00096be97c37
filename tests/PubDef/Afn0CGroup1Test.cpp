/*
 * Feeds hand-built bytes to single units and compares the displayed lines, data lengths and
 * written bytes. Shown returns the loaded unit and leaves its output in lines; tests of length,
 * write-back or short data create and load the unit directly. Displayed output starts with four
 * header lines, which Header rebuilds or the test skips with begin() + 4. Because lines
 * accumulates, a test that shows several units clears it in between.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PubDef/AFN0C/PubACFrmG1.h"
#include "Afn0CTestSupport.h"
#include "PubDef/AFN0E/PubErcConst.h"
#include "PubDef/Catalog/PubArgConst.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Frame/PubFrmDef.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

const std::string Dashes49(49, '-');

// Expects PN 0. The title must include its trailing blank, as the display adds one after the
// catalogue name.
std::vector<std::string> Header(const std::string& title) {
    return {"-------------------报文内容解析------------------", title, "PN=0 (P0) ", Dashes49};
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Puts CRLF between entries and none after the last, matching units that output a whole block as
// one string. An empty entry becomes a blank line.
std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (size_t i = 0; i < lines.size(); ++i) s += (i ? "\r\n" : "") + lines[i];
    return s;
}

using Group1Test = Afn0CUnitTest;

TEST_F(Group1Test, F1ShowsTextFieldsWithNulAsBlankAndTheReleaseDate) {
    // The fields take 4 + 8 + 4 + 3 + 11 = 30 bytes. The two NULs of the first field must show as
    // blanks, giving "AB  ".
    std::vector<uint8_t> b = {'A', 'B', 0, 0};
    for (char c : std::string("12345678V1.0")) b.push_back(static_cast<uint8_t>(c));
    // Day, month, year, one byte each with decimal digits in the nibbles: 2024.03.15. The date is
    // stored after the software version but displayed before it.
    b.insert(b.end(), {0x15, 0x03, 0x24});
    for (char c : std::string("CAP-0000001")) b.push_back(static_cast<uint8_t>(c));
    ASSERT_EQ(b.size(), 30u);
    auto unit = Shown<TAFNC_F1_Class>(b);
    EXPECT_EQ(unit->GetDataLength(), 30);
    EXPECT_THAT(lines, ElementsAreArray(Concat(Header("F1 终端版本信息 "),
                                               {"厂商代号            = AB  ", "设备编号            = 12345678",
                                                "终端软件发布日期    = 2024.03.15", "终端软件版本号      = V1.0",
                                                "终端配置容量信息码  = CAP-0000001"})));
}

TEST_F(Group1Test, F2ShowsDateTimeAndWeekday) {
    // The order is second, minute, hour, day, weekday with month, year. In 0xA3 the top three bits
    // are weekday 5 and the low five are month 3.
    auto unit = Shown<TAFNC_F2_Class>({0x30, 0x45, 0x12, 0x15, 0xA3, 0x24});
    EXPECT_EQ(unit->GetDataLength(), 6);
    EXPECT_THAT(lines, ElementsAreArray(Concat(Header("F2 终端日历时钟 "),
                                               {"日期    = 2024.03.15", "时间    = 12.45.30", "星期    = 5"})));
}

TEST_F(Group1Test, F2ShowsNoDataBytesAsTheirDigits) {
    // Nibbles are not checked as digits: 0xEE becomes 14 * 10 + 14 = 154, and the year is "20"
    // followed by 154. The month keeps only the low five bits, 0x0E, so it shows 14, and the top
    // three bits give weekday 7.
    Shown<TAFNC_F2_Class>({0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE});
    EXPECT_THAT(std::vector<std::string>(lines.begin() + 4, lines.end()),
                ElementsAre("日期    = 20154.14.154", "时间    = 154.154.154", "星期    = 7"));
}

TEST_F(Group1Test, F3ListsSetParametersAndCountsThem) {
    // One bit per parameter, lowest bit first, so 31 bytes cover F1 to F248.
    std::vector<uint8_t> map(31, 0);
    map[0] = 0x01;  // F1
    map[1] = 0x02;  // F10
    auto unit = Shown<TAFNC_F3_Class>(map);
    EXPECT_EQ(unit->GetDataLength(), 31);
    EXPECT_THAT(lines, ElementsAreArray(Concat(
                           Header("F3 终端参数状态 "),
                           {"F01 " + ArgConstList->GetName(1), "F10 " + ArgConstList->GetName(10), "共设置2项参数."})));
}

TEST_F(Group1Test, F3EmptyMapShowsOnlyTheCountAndUnknownParametersHaveNoName) {
    Shown<TAFNC_F3_Class>(std::vector<uint8_t>(31, 0));
    EXPECT_THAT(std::vector<std::string>(lines.begin() + 4, lines.end()), ElementsAre("共设置0项参数."));

    int unknown = 0;
    // Searches the catalogue for the first number without an entry, so the test does not depend on
    // which one is missing.
    for (int fn = 1; fn <= 248 && !unknown; ++fn)
        if (ArgConstList->IndexOfFn(fn) < 0) unknown = fn;
    // With 0 the byte and bit calculation below would shift by a negative amount.
    ASSERT_NE(unknown, 0);
    std::vector<uint8_t> map(31, 0);
    // Inverse of the map order: F10, for instance, would be byte 9 / 8 = 1 and bit 9 % 8 = 1.
    map[(unknown - 1) / 8] = static_cast<uint8_t>(1 << ((unknown - 1) % 8));
    lines.clear();
    Shown<TAFNC_F3_Class>(map);
    // A parameter without a name still gets its line, ending in the blank, and still counts.
    EXPECT_THAT(std::vector<std::string>(lines.begin() + 4, lines.end()),
                ElementsAre(Format("F%.2d ", unknown), "共设置1项参数."));
}

TEST_F(Group1Test, F4ShowsCallStateThenReportingState) {
    struct Case {
        uint8_t b;
        const char* call;
        const char* report;
    };
    // Bits 0-1 hold the reporting state and bits 2-3 the call state, which is shown first. 0x06 is
    // binary 01 10: call 1, reporting 2. Both 0 and 3 show as 无效.
    const Case cases[] = {{0x06, "1 允许通话", "2 禁止主动上报"},
                          {0x00, "0 无效", "0 无效"},
                          {0x0F, "3 无效", "3 无效"},
                          {0x09, "2 禁止通话", "1 允许主动上报"}};
    for (const Case& c : cases) {
        lines.clear();
        Shown<TAFNC_F4_Class>({c.b});
        EXPECT_THAT(std::vector<std::string>(lines.begin() + 4, lines.end()), ElementsAre(c.call, c.report))
            << int(c.b);
    }
}

// The F5 group blocks are shown in the golden corpus (golden/0C/f5-*.case).

TEST_F(Group1Test, F5AndF6LengthsFollowTheGroupFlags) {
    auto f5 = TAFNC_Basic_Class::Create<TAFNC_F5_Class>();
    EXPECT_EQ(f5->GetDataLength(), 2);  // nothing loaded: no group
    // The second byte flags the groups and each takes 6 bytes, so all eight give 2 + 8 * 6 = 50.
    const uint8_t all[] = {0x00, 0xFF};
    f5->LoadFromBuffer(all, sizeof all);  // the blocks are missing: length still counts them
    EXPECT_EQ(f5->GetDataLength(), 50);

    auto f6 = TAFNC_Basic_Class::Create<TAFNC_F6_Class>();
    EXPECT_EQ(f6->GetDataLength(), 3);
    // The third byte flags the groups here; 0x81 sets two bits, each adding 8 bytes.
    const uint8_t two[] = {0, 0, 0x81};
    f6->LoadFromBuffer(two, sizeof two);
    EXPECT_EQ(f6->GetDataLength(), 3 + 16);
}

TEST_F(Group1Test, F6WithoutGroupsShowsOnlyTheTripAndAlarmText) {
    // 0x05 sets bits 0 and 2, so rounds 1 and 3 show as tripped. Bit 0 of the second byte is the
    // alarm; the 0x02 used further down leaves it clear.
    auto unit = Shown<TAFNC_F6_Class>({0x05, 0x01, 0x00});
    EXPECT_EQ(unit->GetDataLength(), 3);
    std::vector<std::string> t = {"遥控跳闸输出状态: "};
    for (int i = 1; i <= 8; ++i)
        t.push_back(Format("终端%d轮次遥控跳闸输出状态: %s", i, (i == 1 || i == 3) ? "跳闸" : "合闸"));
    // Gives the blank line between the trip states and the alarm text.
    t.push_back("");
    t.push_back("终端处于催费告警状态");
    EXPECT_THAT(lines, ElementsAreArray(Concat(Header("F6 终端当前控制状态 "), {Join(t)})));

    lines.clear();
    Shown<TAFNC_F6_Class>({0x00, 0x02, 0x00});
    EXPECT_THAT(lines.back(), ::testing::EndsWith("\r\n\r\n终端未处于催费告警状态"));
}

TEST_F(Group1Test, F6ShowsTheGroupState) {
    // In the group block, 0x23 and the low nibble of 0xC1 give the digits 123, shown scaled as
    // 1.23. 0x85 is the downward 5. 0x01, 0x80 and 0x00 are the round bits of the three trip
    // lists. 0x0A sets the second and fourth power alarms, and 0x02 the second energy alarm.
    auto unit = Shown<TAFNC_F6_Class>({0x00, 0x00, 0x02,  // group 2
                                       0x23, 0xC1, 0x85, 0x01, 0x80, 0x00, 0x0A, 0x02});
    EXPECT_EQ(unit->GetDataLength(), 11);
    // Four header lines, the trip and alarm text, the group title and the group text, each output
    // as one string.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[5], "总加组2当前控制状态:");
    auto in = [](uint8_t b, int i) { return ((b >> i) & 1) ? "处于" : "未处于"; };
    std::vector<std::string> t = {"当前功控定值: 1.23", "当前功率下浮控浮动系数: 下浮  5", "功控跳闸输出状态"};
    for (int i = 1; i <= 8; ++i) t.push_back(Format("%d轮次%s功控跳闸状态", i, in(0x01, i - 1)));
    t.push_back("月电控跳闸输出状态");
    for (int i = 1; i <= 8; ++i) t.push_back(Format("%d轮次%s月电控跳闸状态", i, in(0x80, i - 1)));
    t.push_back("购电控跳闸输出状态");
    for (int i = 1; i <= 8; ++i) t.push_back(Format("%d轮次%s购电控跳闸状态", i, "未处于"));
    t.push_back("功控越限告警状态");
    t.push_back("时段控未处于功控越限告警状态");
    t.push_back("厂休控处于功控越限告警状态");
    t.push_back("营业报停控未处于功控越限告警状态");
    t.push_back("当前功率下浮控处于功控越限告警状态");
    t.push_back("电控越限告警状态");
    t.push_back("月电控未处于电控越限告警状态");
    t.push_back("购电控处于电控越限告警状态");
    EXPECT_EQ(lines[6], Join(t));
}

TEST_F(Group1Test, F7AndF407ShowTheirCounters) {
    // Counters are plain binary, so 0x0C shows as 12 and 0xFF as 255.
    auto f7 = Shown<TAFNC_F7_Class>({0x0C, 0xFF});
    EXPECT_EQ(f7->Rec.Uint("EC1"), 12u);
    EXPECT_EQ(f7->Rec.Uint("EC2"), 255u);
    EXPECT_THAT(lines, ElementsAreArray(Concat(Header("F7 终端事件计数器当前值 "),
                                               {"重要事件计数器EC1值=12", "一般事件计数器EC2值=255"})));
    lines.clear();
    auto f407 = Shown<TAFNC_F407_Class>({1, 2, 3});
    EXPECT_EQ(f407->GetDataLength(), 3);
    EXPECT_EQ(f407->Rec.Uint("EC3"), 3u);
    // The class-1 catalogue has no F407: the title has an empty name.
    EXPECT_THAT(lines, ElementsAreArray(Concat(Header("F407  "), {"重要事件计数器EC1值=1", "一般事件计数器EC2值=2",
                                                                  "内部事件计数器EC3值=3"})));
}

// F8 lists the set codes the catalogue knows: golden/0C/f8-*.case.

TEST_F(Group1Test, UnitsWriteBackWhatTheyLoaded) {
    // Flags 0x06 select two groups, so 2 + 2 * 6 = 14 bytes go in and the same 14 must come out.
    const std::vector<uint8_t> f5 = {0x01, 0x06, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    auto unit = TAFNC_Basic_Class::Create<TAFNC_F5_Class>();
    unit->LoadFromBuffer(f5.data(), f5.size());
    TMemoryStream s;
    unit->WriteToStream(s);
    EXPECT_EQ(s.Bytes(), f5);

    auto f407 = TAFNC_Basic_Class::Create<TAFNC_F407_Class>();
    const uint8_t ec[] = {7, 8, 9};
    f407->LoadFromBuffer(ec, 3);
    TMemoryStream s2;
    f407->WriteToStream(s2);
    EXPECT_EQ(s2.Bytes(), std::vector<uint8_t>({7, 8, 9}));
}

TEST_F(Group1Test, ShortDataLoadsOnlyWhatIsThere) {
    const uint8_t two[] = {0x41, 0x42, 0x43};
    auto f1 = TAFNC_Basic_Class::Create<TAFNC_F1_Class>();
    // Only two of the three bytes are offered; the third must not reach the record, which stays
    // zero there.
    f1->LoadFromBuffer(two, 2);
    EXPECT_TRUE(f1->Rec.Short());
    EXPECT_EQ(f1->Rec.Data()[0], 0x41);
    EXPECT_EQ(f1->Rec.Data()[1], 0x42);
    EXPECT_EQ(f1->Rec.Data()[2], 0);

    auto f6 = TAFNC_Basic_Class::Create<TAFNC_F6_Class>();
    // All eight groups are flagged but only two bytes of the first follow. The length counts 3 + 8
    // * 8 = 67 while one block is stored.
    const uint8_t flags[] = {0, 0, 0xFF, 1, 2};
    f6->LoadFromBuffer(flags, sizeof flags);
    EXPECT_EQ(f6->GetDataLength(), 3 + 64);
    EXPECT_EQ(f6->Rec.Loaded("Group"), 1u);  // only the block that began before the end is kept
    EXPECT_EQ(f6->Rec.Ptr("PowerSetting", 0)[1], 2);
}

}  // namespace
