// The receive loop without a window: frames as a terminal sends them, the lines they leave in
// the panes, the answers they cause.
#include "ReceiveCoreFixture.h"

using namespace ReceiveCore;

namespace {

// ---- the loop -------------------------------------------------------------------------------

// The address text of every answered frame, from a fixed writer: old rule (the format
// interpreter) against new over every area code with edge terminal addresses and every terminal
// address with edge area codes, in both address modes (any mode but 1 is hex).
TEST(TermAddressTextTest, WritesWhatTheFormatRuleWroteForEveryAddress) {
    const auto rule = [](uint8_t high, uint8_t low, uint16_t a2, int type) {
        return Format(type == 1 ? "%.2d%.2d-%.5d" : "%.2d%.2d-%.4x", BcdToByte(high), BcdToByte(low), a2);
    };
    std::vector<std::string> differ;
    const auto check = [&](int high, int low, int a2, int type) {
        const auto h = static_cast<uint8_t>(high), l = static_cast<uint8_t>(low);
        const auto a = static_cast<uint16_t>(a2);
        const std::string got = TermAddressText(h, l, a, type), want = rule(h, l, a, type);
        if (got != want && differ.size() < 10) differ.push_back(want + " written as " + got);
    };
    for (const int type : {0, 1}) {
        for (int a1 = 0; a1 < 0x10000; ++a1)
            for (const int a2 : {0x0000, 0x1A2B, 0xFFFF}) check(a1 >> 8, a1 & 0xFF, a2, type);
        for (int a2 = 0; a2 < 0x10000; ++a2)
            for (const auto& [high, low] : {std::pair{0x12, 0x34}, {0x99, 0x9A}, {0xFF, 0x00}})
                check(high, low, a2, type);
    }
    check(0x12, 0x34, 0xABCD, 2);
    EXPECT_THAT(differ, IsEmpty());

    // The same text from a frame, and in its sender (unless no hook would read it).
    TSendFrameStream f;
    f.SetA1Low(0x07);
    f.SetA1High(0x9A);
    const uint8_t a2[2] = {0x39, 0x30};  // 3039H, 12345
    f.SetPosition(9);
    f.Write(a2, 2);
    EXPECT_EQ(TermAddressText(f, 1), "10007-12345");
    EXPECT_EQ(TermAddressText(f, 0), "10007-3039");
    const TFrameSender sender = TFrameSender::Of(f, 7, 1);
    EXPECT_EQ(sender.Address, "10007-12345");
    EXPECT_EQ(std::tie(sender.A1High, sender.A1Low, sender.A2, sender.Socket),
              std::make_tuple(uint8_t{0x9A}, uint8_t{0x07}, uint16_t{0x3039}, uint64_t{7}));
    EXPECT_EQ(TFrameSender::Of(f, 7, 1, false).Address, "");
}

TEST_F(ReceiveCoreTest, FrontEndRepliesPrintTheirLineOnly) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"ATCT0001", {"<绿色>", "请求成功，透明方式发送"}},
        {"ATCT0002", {"<绿色>", "终端不在线"}},
        {"ATCT0003", {"<绿色>", "通道繁忙，稍后重试"}},
        {"ATCT0004", {"<绿色>", "升级未被许可"}},
        {"ATCT0009", {"<绿色>"}},
        {"ATCT", {"<绿色>"}}};
    for (const auto& [text, lines] : cases) {
        up.clear();
        loop.FReplySeen = 0;
        Parse(std::vector<uint8_t>(text.begin(), text.end()));
        EXPECT_EQ(up, lines) << text;
        EXPECT_EQ(loop.FReplySeen, 1);
    }
    EXPECT_THAT(sent, IsEmpty());
}

TEST_F(ReceiveCoreTest, ClockReplyIsShownRawAsStructureAndExplained) {
    const auto bytes = Uplink(0x0C, {{0, 2, {0x00, 0x30, 0x08, 0x01, 0x24, 0x25}}});
    Parse(bytes);
    EXPECT_EQ(up[0], "<红色>");
    EXPECT_EQ(up[1], "Read Pack Length=" + IntToStr(bytes.size() - 8));
    ASSERT_GE(up.size(), 5u);
    EXPECT_EQ(up[2], "<绿色>");
    EXPECT_EQ(up[3], "-------------------原始报文----------------------");
    EXPECT_EQ(up[4], "Rece Frame (2025-01-02 03:04:05.006)");
    EXPECT_TRUE(UpHas("------------------报文结构解析-------------------"));
    EXPECT_TRUE(UpHas("AFN=12 PN=00 FN=02"));
    EXPECT_TRUE(UpHas("F2 终端日历时钟 "));
    EXPECT_TRUE(UpHas("日期    = 2025.04.01"));
    EXPECT_TRUE(UpHas("时间    = 08.30.00"));
    EXPECT_EQ(Globals().CurFn, 2);
    EXPECT_THAT(sent, IsEmpty());  // CON 0: nothing to confirm
}

TEST_F(ReceiveCoreTest, ConfirmableFrameIsConfirmedWithItsSequenceAndMarkedOnline) {
    TFrameOpts o;
    o.Con = 1;
    o.Seq = 0x0B;
    o.A2 = 0x00AB;
    Parse(Uplink(0x0C, {{0, 2, {0, 0, 0, 1, 1, 0x25}}}, o), 42);
    EXPECT_THAT(sent, ElementsAre("answer 00 F1 kind 0 seq 11"));
    EXPECT_THAT(online, ElementsAre(std::pair<std::string, uint64_t>{"1234-00AB", 42}));
    EXPECT_THAT(down, Contains("主站确认!"));

    // Decimal address mode: A2 as five digits.
    sent.clear();
    online.clear();
    loop.Settings.AddrType = 1;
    Parse(Uplink(0x0C, {{0, 2, {0, 0, 0, 1, 1, 0x25}}}, o), 42);
    EXPECT_THAT(online, ElementsAre(std::pair<std::string, uint64_t>{"1234-00171", 42}));
}

TEST_F(ReceiveCoreTest, AFrameWhoseAreaCodeIsNoBcdIsShownButNeitherListedNorConfirmed) {
    // Such a caption could not be sent to: the confirmation would fail and take the rest of
    // the read with it.
    TFrameOpts bad;
    bad.Con = 1;
    bad.A1High = 0xFA;
    TFrameOpts good;
    good.Con = 1;
    good.Seq = 2;
    Parse(Uplink(0x0C, {{0, 2, {0, 0, 0, 1, 1, 0x25}}}, bad) + Uplink(0x02, {{0, 1, {}}}, bad) +
          Uplink(0x0C, {{0, 2, {0, 0, 0, 1, 1, 0x25}}}, good));
    EXPECT_EQ(Count("终端地址A1不是BCD码,不予确认"), 2u);
    EXPECT_EQ(Count("F2 终端日历时钟 "), 2u);
    EXPECT_EQ(Count("终端1登录."), 1u);
    EXPECT_THAT(online, ElementsAre(std::pair<std::string, uint64_t>{"1234-0001", 0}));
    EXPECT_THAT(sent, ElementsAre("answer 00 F1 kind 0 seq 2"));
}

// The area check reads A1's bytes: every value of either byte, old rule against new. A byte
// whose BCD value reads above 99 keeps its frame from the list and unconfirmed.
TEST_F(ReceiveCoreTest, EveryAreaByteIsConfirmedExactlyWhenItsBcdValueIsAt99OrBelow) {
    for (const bool high : {true, false}) {
        for (int b = 0; b < 256; ++b) {
            TFrameOpts o;
            o.Con = 1;
            (high ? o.A1High : o.A1Low) = static_cast<uint8_t>(b);
            sent.clear();
            up.clear();
            Parse(Uplink(0x0C, {{0, 2, {0, 0, 0, 1, 1, 0x25}}}, o));
            EXPECT_EQ(sent.size(), BcdToByte(static_cast<uint8_t>(b)) <= 99 ? 1u : 0u)
                << (high ? "A1 high " : "A1 low ") << b;
        }
    }
}

// "主站确认!" and "主站否认!" say that an answer left: an answer its channel refused says nothing
// of the kind.
TEST_F(ReceiveCoreTest, AnAnswerIsReportedOnlyWhenItLeft) {
    struct Case {
        const char* what;
        int termType;
        uint8_t ranAfn02;
        std::vector<uint8_t> frame;
        const char* line;
    };
    const std::vector<uint8_t> report = Uplink(0x0C, {{0, 2, {0, 0, 0, 1, 1, 0x25}}}, {.Con = 1});
    const std::vector<uint8_t> login = Uplink(0x02, {{0, 1, {}}}, {.Con = 1});
    for (const Case& c : {Case{"report asking for a confirmation", 0, 0, report, "主站确认!"},
                          Case{"login confirmed (Vavodo)", 1, 0, login, "主站确认!"},
                          Case{"login denied (Vavodo)", 1, 1, login, "主站否认!"}}) {
        for (const bool left : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (left ? ", left" : ", refused"));
            Globals().CurTermType = c.termType;
            loop.Settings.RanAFN02 = c.ranAfn02;
            leaves = left;
            sent.clear();
            down.clear();
            Parse(c.frame);
            EXPECT_EQ(sent.size(), 1u);
            if (left)
                EXPECT_THAT(down, ElementsAre(c.line));
            else
                EXPECT_THAT(down, IsEmpty());
        }
    }
}

TEST_F(ReceiveCoreTest, NoResponseSettingConfirmsNothingButLinkFramesStillGetTheirAnswer) {
    TFrameOpts o;
    o.Con = 1;
    loop.Settings.RanAFN02 = 0x80;
    Parse(Uplink(0x0C, {{0, 2, {0, 0, 0, 1, 1, 0x25}}}, o));
    EXPECT_THAT(sent, IsEmpty());
    EXPECT_THAT(online, IsEmpty());
    EXPECT_THAT(down, Not(Contains("主站确认!")));

    Parse(Uplink(0x02, {{0, 3, {0, 0, 0, 1, 1, 0x25}}}, o));
    EXPECT_THAT(sent, ElementsAre("request 00 F1 P0"));
}

TEST_F(ReceiveCoreTest, LinkFramesOfTheVavodoEditionGetTheAfn00F3Answer) {
    Globals().CurTermType = 1;
    Parse(Uplink(0x02, {{0, 1, {}}}));
    // 02H, DA 00 00, DT of F1, ERR 0.
    EXPECT_THAT(sent, ElementsAre("frame 00 F3 P0 020000010000"));
    EXPECT_THAT(down, Contains("主站确认!"));

    sent.clear();
    loop.Settings.RanAFN02 = 0x81;
    Parse(Uplink(0x02, {{0, 3, {0, 0, 0, 1, 1, 0x25}}}));
    EXPECT_THAT(sent, ElementsAre("frame 00 F3 P0 020000040001"));
    EXPECT_THAT(down, Contains("主站否认!"));
}

// The answer names the link frame's DA and DT again, encoded from the numbers they decode to: a
// DA or DT that names no single point or Fn would come back as another, so such a frame is shown
// but not answered, and the frames after it in the read go on.
TEST_F(ReceiveCoreTest, AVavodoLinkFrameIsAnsweredOnlyWhenItsDaAndDtComeBackAsTheyCame) {
    struct Case {
        uint8_t da1, da2, dt1, dt2;
        const char* refusal;  // null: answered
    };
    const Case cases[] = {
        {0x00, 0x00, 0x01, 0x00, nullptr},
        {0x01, 0x01, 0x01, 0x00, nullptr},
        {0x80, 0xFF, 0x01, 0x00, nullptr},
        {0x01, 0x00, 0x01, 0x00, "信息点DA=01 00不合法,不予确认"},
        {0x40, 0x00, 0x01, 0x00, "信息点DA=40 00不合法,不予确认"},  // decodes to all points, FF 00
        {0x80, 0x00, 0x01, 0x00, "信息点DA=80 00不合法,不予确认"},  // decodes to point 0, 00 00
        {0xFF, 0x00, 0x01, 0x00, "信息点DA=FF 00不合法,不予确认"},
        {0x03, 0x01, 0x01, 0x00, "信息点DA=03 01不合法,不予确认"},
        {0x00, 0x01, 0x01, 0x00, "信息点DA=00 01不合法,不予确认"},
        {0x00, 0x00, 0x03, 0x00, "信息类DT=03 00不合法,不予确认"},
        {0x00, 0x00, 0x00, 0x01, "信息类DT=00 01不合法,不予确认"},
    };
    Globals().CurTermType = 1;
    for (const Case& c : cases) {
        const std::string da = Format("%.2X %.2X %.2X %.2X", c.da1, c.da2, c.dt1, c.dt2);
        SCOPED_TRACE(da);
        std::vector<uint8_t> frame = Uplink(0x02, {{0, 1, {}}});
        frame[14] = c.da1;
        frame[15] = c.da2;
        frame[16] = c.dt1;
        frame[17] = c.dt2;
        frame[frame.size() - 2] = TBasciFrameStream::CalcCS(frame.data() + 6, frame.size() - 8);
        up.clear();
        sent.clear();
        Parse(frame + Uplink(0x02, {{0, 2, {}}}));
        EXPECT_EQ(Count("Rece Frame (2025-01-02 03:04:05.006)"), 2u);
        const std::string logout = "frame 00 F3 P0 020000020000";
        if (c.refusal) {
            EXPECT_EQ(Count(c.refusal), 1u);
            EXPECT_THAT(sent, ElementsAre(logout));
        } else {
            EXPECT_EQ(Count("终端1登录."), 1u);
            const std::string same = Format("frame 00 F3 P0 02%.2X%.2X%.2X%.2X00", c.da1, c.da2, c.dt1, c.dt2);
            EXPECT_THAT(sent, ElementsAre(same, logout));
        }
    }
}

TEST_F(ReceiveCoreTest, EveryAnswerGoesToTheTerminalAndConnectionOfTheFrameItAnswers) {
    // One read of three terminals: a report asking for a confirmation, a heartbeat, and a login
    // of the Vavodo edition (its AFN 00H F3 answer), each from an address of its own.
    const TFrameOpts a{.A1Low = 0x78, .A1High = 0x56, .A2 = 0x1A2B, .Con = 1, .Seq = 3};
    const TFrameOpts b{.A1Low = 0x01, .A1High = 0x99, .A2 = 0x0002, .Con = 1, .Seq = 4};
    Parse(Uplink(0x0C, {{0, 2, {0, 0, 0, 1, 1, 0x25}}}, a) + Uplink(0x02, {{0, 3, {0, 0, 0, 1, 1, 0x25}}}, b), 9);
    EXPECT_THAT(sent, ElementsAre("answer 00 F1 kind 0 seq 3", "request 00 F1 P0"));
    EXPECT_THAT(sentTo, ElementsAre("5678-1A2B conn 9", "9901-0002 conn 9"));

    sent.clear();
    sentTo.clear();
    Globals().CurTermType = 1;
    Parse(Uplink(0x02, {{0, 1, {}}}, a), 11);
    EXPECT_THAT(sent, ElementsAre("frame 00 F3 P0 020000010000"));
    EXPECT_THAT(sentTo, ElementsAre("5678-1A2B conn 11"));
}

TEST_F(ReceiveCoreTest, FrameForAnotherMasterStationIsDroppedAfterTheFrameBeforeIt) {
    TFrameOpts other;
    other.MSA = 9;
    TFrameOpts con;
    con.Con = 1;
    const auto first = Uplink(0x0C, {{0, 2, {0, 0, 0, 1, 1, 0x25}}}, con);
    Parse(first + Uplink(0x0C, {{0, 2, {0, 0, 0, 1, 1, 0x25}}}, other) + first);
    EXPECT_EQ(Count("F2 终端日历时钟 "), 1u);
    EXPECT_EQ(sent.size(), 1u);
    ASSERT_GE(up.size(), 2u);
    EXPECT_EQ(up[up.size() - 2], "主站地址不匹配,报文的主站地址是：9");
    EXPECT_EQ(up.back(), "如果想显示此报文数据,请修改\"报文配置\"中的\"主站地址\"为9");

    // The terminal server and "不校验MSA" let it through; MSA 0 is a terminal's own report.
    for (auto set :
         {+[](TReceiveSettings& s) { s.ServerChannel = true; }, +[](TReceiveSettings& s) { s.NoMsaCheck = true; }}) {
        up.clear();
        loop.Settings = TReceiveSettings{};
        loop.Settings.MSA = 1;
        set(loop.Settings);
        Parse(Uplink(0x0C, {{0, 2, {0, 0, 0, 1, 1, 0x25}}}, other));
        EXPECT_TRUE(UpHas("F2 终端日历时钟 "));
    }
    up.clear();
    other.MSA = 0;
    Parse(Uplink(0x0C, {{0, 2, {0, 0, 0, 1, 1, 0x25}}}, other));
    EXPECT_TRUE(UpHas("终端主动上报."));
    EXPECT_TRUE(UpHas("F2 终端日历时钟 "));
}

TEST_F(ReceiveCoreTest, OtherTerminalsAreFilteredInTheListsAddressMode) {
    loop.Settings.OtherTermFilter = true;
    loop.Settings.SelectedCaption = "*1234-0002";
    Parse(Uplink(0x0C, {{0, 2, {0, 0, 0, 1, 1, 0x25}}}));
    EXPECT_EQ(up.back(), "收到终端地址为：12340001的报文,若要显示,请取消屏蔽");
    EXPECT_FALSE(UpHas("F2 终端日历时钟 "));

    up.clear();
    loop.Settings.SelectedCaption = "*1234-0001";
    Parse(Uplink(0x0C, {{0, 2, {0, 0, 0, 1, 1, 0x25}}}));
    EXPECT_TRUE(UpHas("F2 终端日历时钟 "));

    // A decimal list matches the frame's address in decimal.
    up.clear();
    loop.Settings.AddrType = 1;
    loop.Settings.SelectedCaption = "1234-00001";
    Parse(Uplink(0x0C, {{0, 2, {0, 0, 0, 1, 1, 0x25}}}));
    EXPECT_TRUE(UpHas("F2 终端日历时钟 "));
}

TEST_F(ReceiveCoreTest, IllegalBytesAfterTheLastFrameCutAreDumpedWhole) {
    const std::vector<uint8_t> noise = {0x68, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                        0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE};
    Parse(noise);
    EXPECT_EQ(up.back(), "收到非法报文: \n" + BytesToHexDump(noise));

    // A frame cut off at the end of a read: the frame before it is handled, the rest reported
    // without it.
    up.clear();
    const auto frame = Uplink(0x0C, {{0, 2, {0, 0, 0, 1, 1, 0x25}}});
    const std::vector<uint8_t> cut(frame.begin(), frame.begin() + 15);
    Parse(frame + cut);
    EXPECT_EQ(Count("F2 终端日历时钟 "), 1u);
    EXPECT_EQ(up.back(), "收到非法报文: \n" + BytesToHexDump(cut));
}

TEST_F(ReceiveCoreTest, EachFrameIsConfirmedBeforeItIsShownAndExplained) {
    std::vector<std::string> order;
    TReceiveHooks& h = loop.Hooks;
    h.Uplink = [&order](const std::string& t, uint8_t) { order.push_back(t); };
    h.SendAnswer = [&order](uint8_t, uint16_t, uint8_t, uint8_t seq, const TFrameSender&) {
        order.push_back(Format("answer %d", seq));
        return true;
    };
    h.SendRequest = [&order, this](uint8_t, uint16_t, uint16_t, const TFrameSender&) {
        order.push_back(Format("request seq %d", dispatch.FLinkSeq));
        return true;
    };
    h.MarkTerminalOnline = [&order](const std::string& a, uint64_t) { order.push_back("online " + a); };
    dispatch.Settings.AutoTerAddr = true;
    h.ReselectKeptTerminal = [&order] { order.push_back("reselect"); };

    Parse(Uplink(0x0C, {{0, 2, {0, 0, 0, 1, 1, 0x25}}}, {.Con = 1, .Seq = 3}) +
          Uplink(0x02, {{0, 1, {}}}, {.A2 = 2, .Con = 1, .Seq = 9}));
    const auto at = [&order](const std::string& l) { return std::find(order.begin(), order.end(), l) - order.begin(); };
    ASSERT_LT(at("answer 3"), static_cast<long>(order.size()));
    EXPECT_LT(at("online 1234-0001"), at("answer 3"));
    EXPECT_LT(at("answer 3"), at("Rece Frame (2025-01-02 03:04:05.006)"));
    // The login: its link fields and online mark (once), then its confirmation, then its lines.
    EXPECT_EQ(std::count(order.begin(), order.end(), "online 1234-0002"), 1);
    EXPECT_EQ(std::count(order.begin(), order.end(), "reselect"), 1);
    EXPECT_LT(at("online 1234-0002"), at("request seq 9"));
    EXPECT_LT(at("request seq 9"), at("终端2登录."));
    EXPECT_LT(at("F2 终端日历时钟 "), at("request seq 9"));
}

TEST_F(ReceiveCoreTest, NonCheckDumpsTheBytesAsTheyAre) {
    loop.Settings.NonCheck = true;
    TFrameOpts o;
    o.Con = 1;
    Parse(Uplink(0x0C, {{0, 2, {0, 0, 0, 1, 1, 0x25}}}, o));
    EXPECT_TRUE(UpHas("Rece Frame (2025-01-02 03:04:05.006)"));
    EXPECT_FALSE(UpHas("F2 终端日历时钟 "));
    EXPECT_THAT(sent, IsEmpty());
}

TEST_F(ReceiveCoreTest, RawViewDispatchesEachFrameWithItsOwnLength) {
    loop.Settings.View = TReceiveSettings::vRaw;
    // Two AFN 00H F3 answers, the second with two items: every item line is there.
    const auto one = Uplink(0x00, {{0, 3, {0x0C, 0x00, 0x00, 0x01, 0x00, 0x00}}});
    const auto two = Uplink(0x00, {{0, 3, {0x0D, 0x01, 0x01, 0x02, 0x00, 0x01, 0x00, 0x00, 0x04, 0x00, 0x02}}});
    Parse(one + two);
    EXPECT_FALSE(UpHas("------------------报文结构解析-------------------"));
    EXPECT_EQ(Count("AFN=12"), 1u);
    EXPECT_EQ(Count("AFN=13"), 1u);
    EXPECT_EQ(Count("DA1=01 DA2=01 DT1=02 DT2=00 ERR=01"), 1u);
    EXPECT_EQ(Count("DA1=00 DA2=00 DT1=04 DT2=00 ERR=02"), 1u);
}

TEST_F(ReceiveCoreTest, EventCountersOfAFrameWithECGoToTheDownlinkPane) {
    TFrameOpts o;
    o.EC = true;
    Parse(Uplink(0x0C, {{0, 2, {0, 0, 0, 1, 1, 0x25}}}, o));
    EXPECT_THAT(down, ElementsAre("EC1 Start=[00] End=[07]", "EC2 Start=[00] End=[03]"));
    EXPECT_TRUE(UpHas("F2 终端日历时钟 "));
}

TEST_F(ReceiveCoreTest, FrameParserShowsTheFirstFrameWithoutFiltersOrAnswers) {
    TFrameOpts o;
    o.MSA = 9;
    o.Con = 1;
    const auto frame = Uplink(0x0C, {{0, 2, {0, 0, 0, 1, 1, 0x25}}}, o);
    const auto both = frame + frame;
    loop.Settings.OtherTermFilter = true;
    loop.ParseInBuf2(both.data(), static_cast<int>(both.size()), kNoConnection);
    EXPECT_EQ(up[0], "主站地址不匹配,报文的主站地址是：9");
    EXPECT_EQ(Count("F2 终端日历时钟 "), 1u);
    EXPECT_THAT(sent, IsEmpty());
    EXPECT_THAT(online, IsEmpty());
    EXPECT_EQ(loop.FReplySeen, 0);

    up.clear();
    const std::vector<uint8_t> noise(20, 0x55);
    loop.ParseInBuf2(noise.data(), static_cast<int>(noise.size()), kNoConnection);
    EXPECT_THAT(up, IsEmpty());
}
}  // namespace
