// The reply dispatch without a window: time tags of class-2 units, units longer than their
// frame, tables that end the frame, and the terminal type's classes.
#include "ReceiveCoreFixture.h"

using namespace ReceiveCore;

namespace {

TEST_F(ReceiveCoreTest, ClassTwoTimeTagIsCheckedAgainstTheRecordedTag) {
    dispatch.Settings.CheckDate = true;
    int closed = 0;
    dispatch.Hooks.CloseTimeTagWait = [&closed] { ++closed; };
    TTimeTagExpectation expect;
    expect.Afn = 0x0D;
    expect.Fn = 13;
    expect.Kind = 3;
    expect.A20 = {0x15, 0x03, 0x24};
    // Asked of the terminal the frames come from (1234-0001, no connection).
    expect.Asked = true;
    expect.A1Low = 0x34;
    expect.A1High = 0x12;
    expect.A2 = 1;
    dispatch.Hooks.Expectation = [&expect] { return expect; };
    Parse(Uplink(0x0D, {{1, 13, {0x15, 0x03, 0x24, 0x0C, 0x00}}}));
    EXPECT_TRUE(UpHas("时标核对正确!"));
    EXPECT_EQ(closed, 1);

    up.clear();
    Parse(Uplink(0x0D, {{1, 13, {0x16, 0x03, 0x24, 0x0C, 0x00}}}));
    EXPECT_TRUE(UpHas("时标核对错误!"));

    // A month tag expected of a day unit, or another Fn pending: no match / no check.
    up.clear();
    expect.Kind = 2;
    expect.A21 = {0x15, 0x03};
    Parse(Uplink(0x0D, {{1, 13, {0x15, 0x03, 0x24, 0x0C, 0x00}}}));
    EXPECT_TRUE(UpHas("时标核对错误!"));
    up.clear();
    expect.Fn = 200;
    Parse(Uplink(0x0D, {{1, 13, {0x15, 0x03, 0x24, 0x0C, 0x00}}}));
    EXPECT_FALSE(UpHas("时标核对错误!"));
    EXPECT_FALSE(UpHas("时标核对正确!"));
    EXPECT_EQ(closed, 3);

    // A built month unit: F65's month tag against the month expected.
    expect.Fn = 65;
    expect.Kind = 2;
    expect.A21 = {0x03, 0x24};
    up.clear();
    Parse(Uplink(0x0D, {{1, 65, {0x03, 0x24, 0x3C, 0x00, 0x78, 0x56, 0x34, 0x02}}}));
    EXPECT_TRUE(UpHas("超功率定值月累计时间 = 60(min)"));
    EXPECT_TRUE(UpHas("时标核对正确!"));
    up.clear();
    Parse(Uplink(0x0D, {{1, 65, {0x04, 0x24, 0x3C, 0x00, 0x78, 0x56, 0x34, 0x02}}}));
    EXPECT_TRUE(UpHas("时标核对错误!"));

    // 1DH answers are not checked.
    expect.Fn = 13;
    expect.Kind = 3;
    up.clear();
    Parse(Uplink(0x1D, {{1, 13, {0x15, 0x03, 0x24, 0x0C, 0x00}}}));
    EXPECT_TRUE(UpHas("计数 = 12次"));
    EXPECT_FALSE(UpHas("时标核对正确!"));
}

// A daily reading whose tag is the one asked for passes the check.
TEST_F(ReceiveCoreTest, DailyReadingWithTheExpectedTagPassesTheCheck) {
    dispatch.Settings.CheckDate = true;
    TTimeTagExpectation expect;
    expect.Afn = 0x0D;
    expect.Fn = 161;
    expect.Kind = 3;
    expect.A20 = {0x15, 0x03, 0x24};
    expect.Asked = true;
    expect.A1Low = 0x34;
    expect.A1High = 0x12;
    expect.A2 = 1;
    dispatch.Hooks.Expectation = [&expect] { return expect; };
    std::vector<uint8_t> f161 = {0x15, 0x03, 0x24, 0x30, 0x14, 0x15, 0x03, 0x24, 0x00, 0x00, 0x50, 0x34, 0x12, 0x00};
    Parse(Uplink(0x0D, {{1, 161, f161}}));
    EXPECT_TRUE(UpHas("正向有功电能示值 = 1234.5000 Kwh"));
    EXPECT_TRUE(UpHas("时标核对正确!"));

    up.clear();
    f161[0] = 0x16;
    Parse(Uplink(0x0D, {{1, 161, f161}}));
    EXPECT_TRUE(UpHas("时标核对错误!"));
}

TEST_F(ReceiveCoreTest, MonitorUnitsReachTheirSubscribersAsLoadedObjects) {
    std::vector<std::string> got;
    subs.push_back(
        dispatch.Replies.Subscribe(0x0C, 7, Typed<TAFNC_F7_Class>([&got](const TAFNC_F7_Class& u, const TReplyEvent&) {
                                       got.push_back(Format("F7 %d %d", u.Rec.Uint("EC1"), u.Rec.Uint("EC2")));
                                   })));
    subs.push_back(dispatch.Replies.Subscribe(
        0x0C, 407, Typed<TAFNC_F407_Class>([&got](const TAFNC_F407_Class& u, const TReplyEvent&) {
            got.push_back(Format("F407 %d", u.Rec.Uint("EC3")));
        })));
    subs.push_back(dispatch.Replies.Subscribe(0x0D, 13, [&got](const TReplyEvent& e) {
        got.push_back(Format("0D F%d %d", e.Fn, e.UnitAs<TDayUnit>() != nullptr));
    }));
    subs.push_back(dispatch.Replies.Subscribe(0x1D, 13, [&got](const TReplyEvent&) { got.push_back("1D"); }));
    Parse(Uplink(0x0C, {{0, 2, {0x00, 0x30, 0x08, 0x01, 0x24, 0x25}}, {0, 7, {0x11, 0x22}}, {0, 407, {1, 2, 0x33}}}));
    Parse(Uplink(0x0D, {{1, 13, {0x15, 0x03, 0x24, 0x0C, 0x00}}}));
    EXPECT_THAT(got, ElementsAre("F7 17 34", "F407 51", "0D F13 1"));
}

TEST_F(ReceiveCoreTest, FileSegmentAnswersGoToTheOpenFormAndStepFourBytes) {
    dispatch.Registries.Manager0F = FakeSource({{1, 4}, {2, 1}});
    std::vector<int> segments;
    subs.push_back(dispatch.Replies.Subscribe(0x0F, 1, [&segments](const TReplyEvent& e) {
        segments.push_back(e.Frame.GetDataArea()[0]);
        e.Taken = true;
    }));
    Parse(Uplink(0x0F, {{0, 1, {7, 0, 0, 0}}, {0, 1, {8, 0, 0, 0}}}));
    EXPECT_THAT(segments, ElementsAre(7, 8));

    // No form: the class explains the unit and the frame ends.
    subs.clear();
    up.clear();
    Parse(Uplink(0x0F, {{0, 1, {7, 0, 0, 0}}, {0, 1, {8, 0, 0, 0}}}));
    EXPECT_THAT(up, Contains("load F1 PN0 left 12 first 07"));
    EXPECT_THAT(up, Not(Contains("load F1 PN0 left 4 first 08")));
}

TEST_F(ReceiveCoreTest, UnitsThatClaimMoreThanTheFrameHoldsAreShownThenEndIt) {
    dispatch.Registries.Manager05 = FakeSource({{1, 3}, {2, 40}});
    Parse(Uplink(0x05, {{0, 1, {1, 2, 3}}, {0, 2, {4, 5}}, {0, 1, {6, 7, 8}}}));
    EXPECT_THAT(up, Contains("load F1 PN0 left 16 first 01"));
    EXPECT_THAT(up, Contains("load F2 PN0 left 9 first 04"));
    EXPECT_THAT(up, Not(Contains(HasSubstr("有效报文长度小于数据域长度"))));
    EXPECT_EQ(Count("load F1 PN0 left 3 first 06"), 0u);

    // A unit of AFN 01H ends the frame; an AFN the table does not know steps over DA/DT only.
    int dataLen = 0;
    TBasciFrameStream bare;
    bare.SetAFN(0x77);
    bare.SetPosition(18);
    const uint8_t tail[6] = {1, 2, 3, 4, 5, 6};
    bare.Write(tail, 6);
    dataLen = 6;
    int calls = 0;
    for (int i = 0; dataLen >= 0; ++i, ++calls) dispatch.dealRcvObj(bare, kNoConnection, dataLen, i);
    EXPECT_EQ(calls, 3);
}

TEST_F(ReceiveCoreTest, TariffAnswerIsShownWholeThenEndsTheFrame) {
    // F22 states the room of 256 tariffs (1025 bytes) whatever it holds.
    UseRegistry0A();
    const std::vector<uint8_t> two = {0x02, 0x45, 0x23, 0x01, 0x00, 0x07, 0x00, 0x00, 0x50};
    Parse(Uplink(0x0A, {{0, 22, two}, {0, 22, two}}));
    EXPECT_EQ(Count("第1费率 = 12345 (Unit=0 kWh)"), 1u);
    EXPECT_TRUE(UpHas("第2费率 = -7 (Unit=1 MWh)"));
    EXPECT_THAT(up, Not(Contains(HasSubstr("有效报文长度小于数据域长度"))));

    // A count beyond the tariffs present: the unit's own report, once.
    up.clear();
    Parse(Uplink(0x0A, {{0, 22, {0x03, 0x45, 0x23, 0x01, 0x00}}}));
    EXPECT_EQ(Count("有效报文长度小于数据域长度,以下不解析,FN=22 PN=0"), 1u);
    EXPECT_THAT(up, Not(Contains(HasSubstr("费率 ="))));
}

TEST_F(ReceiveCoreTest, PointGroupsStepByOneItemAndTotalAddGroupsAreShownThenEndTheFrame) {
    UseRegistry0A();
    std::vector<uint8_t> f26(57, 0x00);
    f26[1] = 0x22;
    Parse(Uplink(0x0A, {{3, 25, {0x0A, 0x00, 0x05, 0x00, 0x00, 0x22, 0x15, 0x00, 0x50, 0x01, 0x06}}, {1, 26, f26}}));
    const auto point3 = std::find(up.begin(), up.end(), " (测量点=3)");
    const auto limits = std::find(up.begin(), up.end(), "电压合格上限          = 220.0 V");
    EXPECT_LT(point3, limits);
    EXPECT_NE(limits, up.end());
    EXPECT_TRUE(UpHas("电源接线方式   = A相"));
    EXPECT_TRUE(UpHas(" (测量点=1)"));

    // A fixed group states 64 records: the first is shown, the frame ends after it.
    up.clear();
    Parse(Uplink(0x0A, {{1, 42, {0x20, 0x81, 0x30, 0x08, 0x04, 0x82}}, {1, 43, {0x0F}}}));
    EXPECT_TRUE(UpHas("每周限电日         = 周一、周日 "));
    EXPECT_FALSE(UpHas("F43 功率控制的功率计算滑差时间 "));
    EXPECT_THAT(up, Not(Contains(HasSubstr("有效报文长度小于数据域长度"))));
}

TEST_F(ReceiveCoreTest, AnF10AnswerLeavesTheNextTableWithItsOneCountByte) {
    UseRegistry0A();
    Globals().CurArgQueryFn = 10;  // as the F10 query leaves it
    Parse(Uplink(0x0A, {{0, 10, {0x00, 0x00}}}));
    Parse(Uplink(0x0A, {{0, 13, {0x01, 0x02, 0x03, 0x04}}}));
    EXPECT_TRUE(UpHas("F13 终端电压/电流模拟量配置参数  (共1项)"));
}

TEST_F(ReceiveCoreTest, AnswersToFn63And64GoToTheClassesOfTheTerminalType) {
    const std::vector<TUnit> units = {{0, 63, {0x01, 0x43, 0x39, 0x30}}, {3, 64, {0x01}}};
    // Type 0: division code and address (titled F63), then the per-point TCP/UDP group.
    Globals().CurTermType = 0;
    UseRegistry0A();
    Parse(Uplink(0x0A, units));
    EXPECT_TRUE(UpHas("F63 配置低压居民电表参数 "));
    EXPECT_TRUE(UpHas("行政区域码  = 4301"));
    EXPECT_TRUE(UpHas(" (测量点号 =3)"));
    EXPECT_TRUE(UpHas("TCP/UDP通信方式模式   = UDP方式"));

    // Type 1: the meter table and the pre-reading times.
    up.clear();
    Globals().CurTermType = 1;
    UseRegistry0A();
    Parse(Uplink(0x0A, {{0, 63, {0x00}}, {0, 64, {0x08, 0x30, 0x17, 0x00}}}));
    EXPECT_TRUE(UpHas("电表总数量 =0"));
    EXPECT_TRUE(UpHas("集中器每天抄表开始时间= 8时30分"));
    EXPECT_THAT(up, Not(Contains(HasSubstr("有效报文长度小于数据域长度"))));
}

TEST_F(ReceiveCoreTest, TaskAnswersAreExplainedUnitByUnitAndTaskSettingsEndTheFrame) {
    UseRegistry0A();
    Parse(Uplink(0x0A, {{1, 67, {0x55}}, {2, 69, {0x03}}}));
    EXPECT_TRUE(UpHas("任务状态  = 启动"));
    EXPECT_TRUE(UpHas("永久在线模式下周期内重拨次数  = 3 次"));

    // A task of an Fn the class-1 catalogue lacks shows an empty name; nothing after F65 is read.
    up.clear();
    const std::vector<uint8_t> task = {0x41, 0, 0, 0, 1, 1, 0, 0, 1, 0x00, 0x00, 0x80, 0x0C};
    Parse(Uplink(0x0A, {{1, 65, task}, {1, 67, {0x55}}}));
    EXPECT_TRUE(UpHas("01 FN=104 PN=00 "));
    EXPECT_FALSE(UpHas("任务状态  = 启动"));
}

TEST_F(ReceiveCoreTest, Class1BytesReachTheirSubscribersBeforeTheClassIsLookedUp) {
    std::vector<std::string> seen;
    for (int fn : {2, 203})
        subs.push_back(dispatch.Replies.Subscribe(
            0x0C, fn,
            [&seen](const TReplyEvent& e) {
                seen.push_back(Format("F%d %.2x left %d unit %d", e.Fn, e.Bytes()[0], static_cast<int>(e.DataLen),
                                      e.Unit != nullptr));
            },
            TReplyStage::Received));
    const std::vector<uint8_t> crc = {0x02, 0x01, 0x00, 0x00};
    // Alone, and after a clock unit; the 4-byte CRC is far shorter than F203's class needs.
    Parse(Uplink(0x0C, {{0, 203, crc}}));
    Parse(Uplink(0x0C, {{0, 2, {0x00, 0x30, 0x08, 0x01, 0x24, 0x25}}, {0, 203, crc}}));
    Parse(Uplink(0x0C, {{0, 203, {0x02, 0x01}}}));
    EXPECT_THAT(seen, ElementsAre("F203 02 left 4 unit 0", "F2 00 left 14 unit 0", "F203 02 left 4 unit 0",
                                  "F203 02 left 2 unit 0"));
    EXPECT_TRUE(UpHas("有效报文长度小于数据域长度,以下不解析,FN=203 PN=0"));
}

TEST_F(ReceiveCoreTest, Afn08UnitOfNoLengthEndsTheList) {
    dispatch.Afn08DataLen = 500;
    Parse(Uplink(0x08, {{0, 51, {0x10, 0x09}}, {0, 2, {0, 0, 0, 1, 1, 0x25}}}));
    EXPECT_EQ(Count("有效报文长度小于数据域长度,以下不解析,FN=51 PN=0"), 1u);
    EXPECT_FALSE(UpHas("F2  终端日历时钟"));
}

}  // namespace
