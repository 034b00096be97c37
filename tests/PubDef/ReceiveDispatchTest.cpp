// The reply dispatch without a window: the units of each frame, the lines they leave in the
// panes and the slots they feed.
#include "ReceiveCoreFixture.h"

using namespace ReceiveCore;

namespace {

// ---- the dispatch -----------------------------------------------------------------------------

TEST_F(ReceiveCoreTest, UnregisteredFnPrintsTheInvalidFnLinesAndEndsTheFrame) {
    // F50 has no class in the 0CH registry, so the dispatch has no length for its data and cannot
    // tell where the next unit begins. The well-formed F2 behind it must therefore stay
    // unexplained.
    Parse(Uplink(0x0C, {{0, 50, {1, 2, 3}}, {0, 2, {0, 0, 0, 1, 1, 0x25}}}));
    const auto at = std::find(up.begin(), up.end(), "无效FN:F50 以下无法被解析");
    // The checks below step one element back and one forward from this position, so the test has
    // to stop here if the line was not found.
    ASSERT_NE(at, up.end());
    EXPECT_EQ(*(at - 1), Equals50);
    EXPECT_EQ(*(at + 1), Equals50);
    EXPECT_FALSE(UpHas("F2 终端日历时钟 "));
}

// Only F2 has a subscriber, while both units leave their heading in the pane: a unit is explained
// whether or not anyone subscribes to it, and a subscriber is not called for the neighbouring
// unit's Fn.
TEST_F(ReceiveCoreTest, TwoClass1UnitsAreBothExplained) {
    std::vector<int> fns;
    subs.push_back(dispatch.Replies.Subscribe(0x0C, 2, [&fns](const TReplyEvent& e) {
        EXPECT_NE(e.UnitAs<TAFNC_Basic_Class>(), nullptr);
        fns.push_back(e.Fn);
    }));
    // F2 takes six data bytes, and the DA and DT of F4 follow directly. A wrong length for F2
    // would make the dispatch read the second unit's identifier from the wrong place.
    Parse(Uplink(0x0C, {{0, 2, {0, 0, 0, 1, 1, 0x25}}, {0, 4, {0x01}}}));
    EXPECT_TRUE(UpHas("F2 终端日历时钟 "));
    EXPECT_TRUE(UpHas("F4 终端通信状态 "));
    EXPECT_THAT(fns, ElementsAre(2));
    // CurFn is set again as the units are handled, so after the frame it holds the Fn of the last
    // one.
    EXPECT_EQ(Globals().CurFn, 4);
}

// A subscriber tells a terminal by the frame's address and the connection it came on.
TEST_F(ReceiveCoreTest, SubscribersSeeTheConnectionTheFrameCameOn) {
    std::vector<uint64_t> conns;
    subs.push_back(dispatch.Replies.Subscribe(0x00, 1, [&conns](const TReplyEvent& e) { conns.push_back(e.Socket); }));
    Parse(Uplink(0x00, {{0, 1, {}}}), 42);
    // Parse without a second argument passes kNoConnection. The subscriber must see that value and
    // not the 42 of the read before.
    Parse(Uplink(0x00, {{0, 1, {}}}));
    EXPECT_THAT(conns, ElementsAre(42, kNoConnection));
}

TEST_F(ReceiveCoreTest, F25SubscribersReadVoltagesAndCurrentsByName) {
    std::vector<double> got;
    subs.push_back(dispatch.Replies.Subscribe(
        0x0C, 25, Typed<TAFNC_F25_Class>([&got](const TAFNC_F25_Class& unit, const TReplyEvent&) {
            for (size_t i = 0; i < 3; ++i) got.push_back(unit.Rec.Decode<TDataFormat07Class>("Voltage", i));
            for (size_t i = 0; i < 3; ++i) got.push_back(unit.Rec.Decode<TDataFormat25Class>("Current", i));
        })));
    // The filler EEH is no pair of BCD digits, so a phase value read at a wrong offset would not
    // come out as one of the expected numbers.
    std::vector<uint8_t> f25(67, 0xEE);
    // Voltages 220.0, 221.0, 230.0 V; currents 15, 1.5, 0 A.
    const std::vector<uint8_t> phases = {0x00, 0x22, 0x10, 0x22, 0x00, 0x23, 0x00, 0x50,
                                         0x01, 0x00, 0x15, 0x00, 0x00, 0x00, 0x00};
    // Three voltages of two bytes and three currents of three bytes, low byte first, fill 15 bytes
    // from offset 37. 10H 22H reads as 2210, which is 221.0 V; 00H 50H 01H reads as 015000, which
    // is 15.000 A.
    std::copy(phases.begin(), phases.end(), f25.begin() + 37);
    Parse(Uplink(0x0C, {{1, 25, f25}}));
    EXPECT_THAT(got, ElementsAre(220, 221, 230, 15.0, 1.5, 0.0));
}

// The handlers write into the same list as the pane, so comparing positions in that list shows
// whether a subscriber ran before the result lines were printed.
TEST_F(ReceiveCoreTest, Afn00AnswersPrintTheirResultLines) {
    dispatch.Settings.AFN00Flag = 1;
    // Subscribers see the answer before its result lines.
    for (int fn : {1, 3})
        subs.push_back(dispatch.Replies.Subscribe(0x00, fn, [this](const TReplyEvent& e) {
            up.push_back("handler F" + IntToStr(e.Fn) + " left " + IntToStr(static_cast<int>(e.DataLen)));
        }));
    Parse(Uplink(0x00, {{0, 1, {}}}));
    EXPECT_EQ(Globals().Afn00Reply, 1);
    EXPECT_TRUE(UpHas("--------------------Result----------------------"));
    EXPECT_TRUE(UpHas("终端1确认所发请求."));
    // The mark is the terminal's address without its dash, followed by the asterisk the dispatch
    // passes for a confirmation.
    EXPECT_THAT(marked, ElementsAre("12340001*"));
    EXPECT_LT(std::find(up.begin(), up.end(), "handler F1 left 0") - up.begin(),
              std::find(up.begin(), up.end(), "--------------------Result----------------------") - up.begin());

    up.clear();
    // The first data byte is the AFN being answered, 04H. Each item after it takes five bytes, DA1
    // DA2 DT1 DT2 ERR, so one item makes the six bytes the handler reports as left.
    Parse(Uplink(0x00, {{0, 3, {0x04, 0x01, 0x01, 0x01, 0x00, 0x00}}}));
    EXPECT_LT(std::find(up.begin(), up.end(), "handler F3 left 6") - up.begin(),
              std::find(up.begin(), up.end(), "----------------------Result---------------------") - up.begin());
    EXPECT_TRUE(UpHas("----------------------Result---------------------"));
    EXPECT_TRUE(UpHas("终端1对所发请求按数据单元标识进行逐个确认或否认."));
    EXPECT_TRUE(UpHas("AFN=04"));
    EXPECT_TRUE(UpHas("DA1=01 DA2=01 DT1=01 DT2=00 ERR=00"));
    EXPECT_THAT(up, Contains(HasSubstr("PN=01 FN=01 ERR=00(")));

    up.clear();
    // After the result byte 03H come eight bytes of random number and eight of module serial
    // number. Counting from 1 to 16 shows where the split falls: 08H ends the first text and 09H
    // starts the second.
    std::vector<uint8_t> f4 = {0x03};
    for (uint8_t i = 1; i <= 16; ++i) f4.push_back(i);
    Parse(Uplink(0x00, {{0, 4, f4}}));
    EXPECT_TRUE(UpHas("对称MAC验证失败."));
    EXPECT_TRUE(UpHas("当前终端随机数:0102030405060708"));
    EXPECT_TRUE(UpHas("当前终端模块序列号:090A0B0C0D0E0F10"));
    up.clear();
    // Result 01H comes alone here: the error line must appear without the sixteen bytes that
    // follow 03H.
    Parse(Uplink(0x00, {{0, 4, {0x01}}}));
    EXPECT_TRUE(UpHas("终端1签名校验错误."));
}

// Panes that show no level get no call at all, whatever the view and the frames; what the
// frames make the program do still happens. A pane that shows only the raw dump gets only it.
TEST_F(ReceiveCoreTest, PanesGetOnlyTheLevelsTheyShow) {
    int calls = 0;
    std::vector<std::pair<std::string, uint8_t>> got;
    auto sink = [&](const std::string& t, uint8_t level) {
        ++calls;
        got.push_back({t, level});
    };
    dispatch.Settings.AFN00Flag = 1;
    TFrameOpts con;
    con.Con = 1;
    con.EC = true;
    // The read mixes a confirmable report with event counters and an unregistered F99, two AFN 00H
    // answers, a heartbeat and two stray bytes, so that many different kinds of pane line are
    // provoked at once.
    const auto read = Uplink(0x0C, {{0, 2, {0x00, 0x30, 0x08, 0x01, 0x24, 0x25}}, {0, 99, {0x01}}}, con) +
                      Uplink(0x00, {{0, 1, {}}}) + Uplink(0x00, {{0, 3, {0x04, 0x01, 0x01, 0x01, 0x00, 0x00}}}) +
                      Uplink(0x02, {{0, 3, {0x05, 0x04, 0x03, 0x02, 0x41, 0x25}}}) + std::vector<uint8_t>{0x68, 0x01};

    for (const auto view : {TReceiveSettings::vRaw, TReceiveSettings::vStructure, TReceiveSettings::vContent}) {
        for (const uint32_t levels : {0u, TDebugOuputEvent::LevelBit(1)}) {
            SCOPED_TRACE(testing::Message() << "view " << view << " levels " << levels);
            calls = 0;
            got.clear();
            sent.clear();
            marked.clear();
            online.clear();
            // Cleared for each pass, or the value 1 checked below could be left over from the pass
            // before.
            Globals().Afn00Reply = 0;
            const TDebugOuputEvent pane(sink, levels);
            loop.Hooks.Uplink = loop.Hooks.Downlink = dispatch.Hooks.Uplink = dispatch.Hooks.Downlink = pane;
            loop.Settings.View = view;
            Parse(read);
            if (levels == 0) {
                EXPECT_EQ(calls, 0);
            } else {
                ASSERT_FALSE(got.empty());
                for (const auto& [text, level] : got) EXPECT_EQ(level, 1) << text;
                // Four whole frames are in the read, so four header lines are expected; the two
                // stray bytes at the end get none.
                EXPECT_EQ(std::count(got.begin(), got.end(),
                                     std::pair<std::string, uint8_t>{"Rece Frame (2025-01-02 03:04:05.006)", 1}),
                          4);
            }
            // The report is answered with its own sequence number, 5 by default, and the heartbeat
            // with a request. The two AFN 00H frames are answers themselves and cause nothing to
            // be sent.
            EXPECT_THAT(sent, ElementsAre("answer 00 F1 kind 0 seq 5", "request 00 F1 P0"));
            EXPECT_EQ(Globals().Afn00Reply, 1);
            // Only the F1 answer marks the terminal; the item-by-item F3 answer adds no second
            // mark.
            EXPECT_THAT(marked, ElementsAre("12340001*"));
            EXPECT_EQ(online.size(), 2u);  // the confirmed frame and the heartbeat
        }
    }
}

TEST_F(ReceiveCoreTest, LinkFramesPrintLoginLogoutAndHeartbeat) {
    dispatch.Settings.AutoTerAddr = true;
    Parse(Uplink(0x02, {{0, 1, {}}}, {.Seq = 9}), 7);
    const std::string at(18, '@');
    EXPECT_THAT(up, Contains("终端1登录."));
    EXPECT_EQ(reselected, 1);
    EXPECT_EQ(dispatch.FLinkSeq, 9);
    // The area byte 12H is kept as its BCD value, decimal 12, and not as 18.
    EXPECT_EQ(dispatch.FLinkA1Hi, 12);
    EXPECT_THAT(online, ElementsAre(std::pair<std::string, uint64_t>{"1234-0001", 7}));

    up.clear();
    // The clock runs from seconds up to year in BCD. The fifth byte holds month and weekday
    // together: 41H is 010 0 0001 in bits, weekday 2 and month 01.
    Parse(Uplink(0x02, {{0, 3, {0x05, 0x04, 0x03, 0x02, 0x41, 0x25}}}));
    EXPECT_THAT(up, testing::IsSupersetOf(
                        {at, std::string("终端1心跳."), std::string("终端1日历时钟 25-01-02 03:04:05 星期2")}));
    EXPECT_EQ(online.size(), 2u);

    up.clear();
    Parse(Uplink(0x02, {{0, 2, {}}}));
    EXPECT_THAT(up, Contains("终端1退出登录."));
    // The heartbeat added the second online mark; a logout must not add a third.
    EXPECT_EQ(online.size(), 2u);
}

TEST_F(ReceiveCoreTest, Afn09VersionIsExplainedAndAShortUnitEndsWithTheShortDataLines) {
    std::vector<uint8_t> f1(41, '0');
    Parse(Uplink(0x09, {{0, 1, f1}}));
    EXPECT_THAT(up, Contains(HasSubstr("厂商代号")));

    // The unit reports its own short data once, and the frame ends.
    up.clear();
    Parse(Uplink(0x09, {{0, 1, std::vector<uint8_t>(20, '0')}}));
    EXPECT_EQ(Count("有效报文长度小于数据域长度,以下不解析,FN=1 PN=0"), 1u);
    EXPECT_THAT(up, Not(Contains(HasSubstr("厂商代号"))));
}

TEST_F(ReceiveCoreTest, ParameterAnswersGoToTheirSubscribersAndCountedTablesEndTheFrame) {
    // The fake units take two, one and one data bytes. These lengths decide where the dispatch
    // looks for the next unit.
    dispatch.Registries.Manager0A = FakeSource({{1, 2}, {3, 1}, {10, 1}});
    std::vector<std::string> handled;
    for (int fn : {1, 3, 10, 50})
        subs.push_back(dispatch.Replies.Subscribe(0x0A, fn, [&handled](const TReplyEvent& e) {
            handled.push_back(Format("F%d %.2x left %d unit %d", e.Fn, e.Frame.GetDataArea()[0],
                                     static_cast<int>(e.DataLen), e.Unit != nullptr));
        }));
    Parse(Uplink(0x0A, {{0, 1, {0xA1, 0xA2}}, {0, 3, {0xC1}}}));
    // The length left runs from the unit's own data to the end of the data area: for F1 its 2
    // bytes, 4 of the next DA and DT and 1 of F3 make 7.
    EXPECT_THAT(handled, ElementsAre("F1 A1 left 7 unit 1", "F3 C1 left 1 unit 1"));
    EXPECT_THAT(up, Contains("load F3 PN0 left 1 first C1"));
    EXPECT_EQ(Globals().Afn0AReply, 0);

    handled.clear();
    Parse(Uplink(0x0A, {{0, 10, {0x01}}, {0, 3, {0xC1}}}));
    // F10 is a counted table, so the F3 behind it is not reached although the fake F10 has a valid
    // length. Afn0AReply, still 0 after the plain parameters, becomes 1.
    EXPECT_THAT(handled, ElementsAre("F10 01 left 6 unit 1"));
    EXPECT_EQ(Globals().Afn0AReply, 1);

    // A 04H unit reaches the same answer fills.
    handled.clear();
    Parse(Uplink(0x04, {{0, 3, {0xC2}}}));
    EXPECT_THAT(handled, ElementsAre("F3 C2 left 1 unit 1"));

    // An Fn without class still reaches its subscribers, then ends the frame.
    handled.clear();
    Parse(Uplink(0x0A, {{0, 50, {0x05}}, {0, 3, {0xC1}}}));
    EXPECT_THAT(handled, ElementsAre("F50 05 left 6 unit 0"));
    EXPECT_TRUE(UpHas("无效FN:F50 以下无法被解析"));
}

TEST_F(ReceiveCoreTest, ParameterRegistryKeyFollowsTheTerminalType) {
    // The key is the Fn itself unless the terminal type gives that Fn another class: F29 becomes
    // 220 for type 3 but stays 29 for type 0.
    EXPECT_EQ(TReplyDispatcher::Afn0AKey(29, 3), 220);
    EXPECT_EQ(TReplyDispatcher::Afn0AKey(63, 0), 250);
    EXPECT_EQ(TReplyDispatcher::Afn0AKey(64, 6), 251);
    EXPECT_EQ(TReplyDispatcher::Afn0AKey(63, 1), 63);
    EXPECT_EQ(TReplyDispatcher::Afn0AKey(29, 0), 29);
}

TEST_F(ReceiveCoreTest, SecurityF5ReleasesAQueuedFrameOnlyWhenArmed) {
    dispatch.Registries.Manager06 = FakeSource({{5, 16}, {11, 2}});
    int released = 0;
    dispatch.Hooks.MacAfterRandom = [&released](const TBasciFrameStream&, uint64_t) { ++released; };
    const auto f5 = Uplink(0x06, {{0, 5, std::vector<uint8_t>(16, 1)}});
    dispatch.FMacArmed = 0;
    Parse(f5);
    EXPECT_EQ(released, 0);
    EXPECT_EQ(dispatch.FMacArmed, 1);
    // The first F5 found the flag at 0 and only set it to 1, so it is this second one that calls
    // the release hook.
    Parse(f5);
    EXPECT_EQ(released, 1);

    // Fewer bytes than the unit: the short-data lines, no release.
    up.clear();
    Parse(Uplink(0x06, {{0, 5, std::vector<uint8_t>(10, 1)}}));
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(UpHas("有效报文长度小于数据域长度,以下不解析,FN=5 PN=0"));
}

TEST_F(ReceiveCoreTest, EventAndPrivateAnswersGoToTheSubscribersOfTheirFn) {
    std::vector<std::string> called;
    for (auto [afn, fn] : std::vector<std::pair<uint8_t, int>>{{0x0E, 1}, {0x0E, 3}, {0x0E, 130}, {0xAA, 2}})
        subs.push_back(dispatch.Replies.Subscribe(
            afn, fn, [&called](const TReplyEvent& e) { called.push_back(Format("%.2x F%d", e.Afn, e.Fn)); }));
    // F2 and F129 have no subscriber and must pass without calling the one of a neighbouring Fn.
    // The fixture sets no registry for 0EH or AAH, so these calls do not depend on a built unit.
    for (int fn : {1, 2, 3, 129, 130}) Parse(Uplink(0x0E, {{0, static_cast<uint16_t>(fn), {0, 0, 0, 0}}}));
    Parse(Uplink(0xAA, {{0, 2, {0x05}}}));
    EXPECT_THAT(called, ElementsAre("0E F1", "0E F3", "0E F130", "AA F2"));
}

TEST_F(ReceiveCoreTest, Afn08ListShowsItsUnitsUpToTheNotedLength) {
    // F2 (6 bytes), then F4 (1 byte) whose DT1 alone names it.
    const auto frame = Uplink(0x08, {{0, 2, {0, 0, 0, 1, 1, 0x25}}, {0, 4, {0x01}}});
    Parse(frame);
    EXPECT_FALSE(UpHas("F2  终端日历时钟"));  // nothing noted yet

    dispatch.Afn08DataLen = NoteAfn08Length(frame.data(), static_cast<int>(frame.size()));
    // The noted length leaves out the first unit's DA and DT: 6 bytes of F2, 4 of the second
    // identifier and 1 of F4 make 11.
    EXPECT_EQ(dispatch.Afn08DataLen, 11);
    up.clear();
    Parse(frame);
    EXPECT_TRUE(UpHas("F2  终端日历时钟"));
    EXPECT_TRUE(UpHas("F4  终端通信状态"));
    // Two dashed lines belong to each unit shown, so two units give four.
    EXPECT_EQ(Count(std::string(28, '-')), 4u);
    up.clear();
    Parse(frame);  // the count restarts for every frame
    EXPECT_TRUE(UpHas("F4  终端通信状态"));

    // A noted length beyond the frame stops at the frame's end.
    up.clear();
    dispatch.Afn08DataLen = 500;
    Parse(Uplink(0x08, {{0, 2, {0, 0, 0, 1, 1, 0x25}}}));
    EXPECT_TRUE(UpHas("F2  终端日历时钟"));
}

}  // namespace
