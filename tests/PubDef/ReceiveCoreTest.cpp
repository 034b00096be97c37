// The receive loop and the reply dispatch without a window: frames as a terminal sends them,
// the lines they leave in the panes, the answers they cause and the slots they feed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "PubDef/AFN05/TClassManager05.h"
#include "PubDef/AFN06/TClassManager06.h"
#include "PubDef/AFN09/TClassManager09.h"
#include "PubDef/AFN0F/TClassManager0F.h"
#include "PubDef/AFN10/TClassManager10.h"
#include "PubDef/AFN0A/TClassManager0A.h"
#include "PubDef/AFN0C/TAFNC_Basic_Class.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/AFN0C/PubACFrmG1.h"
#include "PubDef/AFN0C/PubACFrmG4.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Receive/ReceiveLoop.h"
#include "PubDef/Share/PubShare.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

struct TUnit {
    uint16_t Pn;
    uint16_t Fn;
    std::vector<uint8_t> Data;
};

struct TFrameOpts {
    uint8_t A1Low = 0x34, A1High = 0x12;
    uint16_t A2 = 0x0001;
    int MSA = 1;
    uint8_t Con = 0;
    uint8_t Seq = 5;
    bool EC = false;  // ACD set, two EC bytes 07H 03H after the data
    bool Tp = false;
};

// An uplink frame as a terminal sends it, units in order.
std::vector<uint8_t> Uplink(uint8_t Afn, const std::vector<TUnit>& Units, const TFrameOpts& o = {}) {
    TSendFrameStream f;
    f.SetDIR(1);
    f.SetPRM(0);
    f.SetAFN(Afn);
    f.SetPn(Units[0].Pn);
    f.SetFn(Units[0].Fn);
    f.SetA1Low(o.A1Low);
    f.SetA1High(o.A1High);
    const uint8_t a2[2] = {static_cast<uint8_t>(o.A2), static_cast<uint8_t>(o.A2 >> 8)};
    f.SetPosition(9);
    f.Write(a2, 2);
    f.SetMSA(static_cast<uint8_t>(o.MSA));
    f.SetCON(o.Con);
    f.SetSeq(o.Seq);
    f.SetACD(o.EC ? 1 : 0);
    f.SetPosition(18);
    f.Write(Units[0].Data.data(), Units[0].Data.size());
    for (size_t i = 1; i < Units.size(); ++i) {
        uint8_t dadt[4];
        EncodePn(dadt, Units[i].Pn);
        EncodeFn(dadt, Units[i].Fn);
        f.Write(dadt, 4);
        f.Write(Units[i].Data.data(), Units[i].Data.size());
    }
    if (o.EC) {
        const uint8_t ec[2] = {0x07, 0x03};
        f.Write(ec, 2);
    }
    if (o.Tp) f.SetTp(1);
    f.FinishFrame(false);
    f.SetFuncCodeByAFN();
    f.FillCS();
    return f.Bytes();
}

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A unit of a registry family not built yet: a fixed length, lines that show what it saw.
class TFakeUnit : public TReplyUnit, public TDebugOuputObject {
public:
    TFakeUnit(int Fn, int Len, TDebugOuputEvent Out) : FFn(Fn), FLen(Len), FOut(std::move(Out)) {}
    void Load(const TBasciFrameStream& Frame, size_t DataLen) override {
        FSeen = Format("load F%d PN%d left %d first %.2x", Frame.GetFn(), Frame.GetPn(), static_cast<int>(DataLen),
                       DataLen ? Frame.GetDataArea()[0] : 0);
    }
    int GetDataLength() const override { return FLen; }
    void Display() override { FOut(FSeen, 0); }
    const TDebugOuputObject* Object() const override { return this; }

private:
    int FFn, FLen;
    TDebugOuputEvent FOut;
    std::string FSeen;
};

TReplyUnitSource FakeSource(std::map<int, int> Lengths) {
    return [Lengths](int Fn, const TBasciFrameStream&, const TDebugOuputEvent& Out) -> std::unique_ptr<TReplyUnit> {
        const auto it = Lengths.find(Fn);
        if (it == Lengths.end()) return nullptr;
        return std::make_unique<TFakeUnit>(Fn, it->second, Out);
    };
}

// A class-2 day unit with a 2-byte block (key 13 is free in the class-2 table).
inline constexpr auto DayUnitLayout = DayLayout(Raw("Count", 2));
class TDayUnit : public TAFND_Layout_Class<DayUnitLayout, 1> {
    TB_UNIT(TDayUnit, 13)
public:
    void Display() override {
        TAFND_Layout_Class::Display();
        OutWord("计数 = ", Rec.Ptr("Count"), "次");
    }
};
class TTestManager0D : public TClassManager0D {
public:
    TTestManager0D() : TClassManager0D(nullptr) { Add<TDayUnit>(); }
};

// A class-1 hour unit (key 51 is free in the class-1 table): density 9 gives it no length.
inline constexpr auto THourUnitLayout =
    MakeLayout(Bcd("Hour", 1), Bcd("Density", 1), Raw("Value", 1).CountBy("Density", HourPoints));
class THourUnit : public TAFNC_Hour_Basic_Class<THourUnitLayout> {
    TB_UNIT(THourUnit, 51)
};
class TTestManager0C : public TClassManager0C {
public:
    TTestManager0C() : TClassManager0C(nullptr) { Add<THourUnit>(51); }
};

const std::string Equals50(50, '=');

class ReceiveCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        TReceiveHooks& h = dispatch.Hooks;
        h.Uplink = [this](const std::string& t, uint8_t) { up.push_back(t); };
        h.Downlink = [this](const std::string& t, uint8_t) { down.push_back(t); };
        h.SetPaneColor = [this](const std::string& c) {
            colors.push_back(c);
            up.push_back("<" + c + ">");
        };
        h.MarkTerminalOnline = [this](const std::string& a, uint64_t c) { online.emplace_back(a, c); };
        h.MarkAnswered = [this](const std::string& a, const std::string& m) { marked.push_back(a + m); };
        h.ReselectKeptTerminal = [this] { ++reselected; };
        dispatch.Registries.Manager09 = ReplyUnitSource(manager09);
        dispatch.Registries.Manager0C = &manager0C;
        dispatch.Registries.Manager0D = &manager0D;

        // One set of hooks for the loop and the dispatch.
        TReceiveHooks& r = loop.Hooks;
        EXPECT_EQ(&r, &h);
        r.TimeText = [] { return std::string("2025-01-02 03:04:05.006"); };
        r.SendAnswer = [this](uint8_t afn, uint16_t fn, uint8_t kind, uint8_t seq) {
            sent.push_back(Format("answer %.2x F%d kind %d seq %d", afn, fn, kind, seq));
        };
        r.SendRequest = [this](uint8_t afn, uint16_t fn, uint16_t pn) {
            sent.push_back(Format("request %.2x F%d P%d", afn, fn, pn));
        };
        r.SendFrame = [this](const std::vector<uint8_t>& unit, uint8_t afn, uint16_t fn, uint16_t pn) {
            sent.push_back(Format("frame %.2x F%d P%d ", afn, fn, pn) + BytesToHex(unit));
        };
        loop.Settings.MSA = 1;
    }

    void Parse(const std::vector<uint8_t>& bytes, uint64_t conn = kNoConnection) {
        loop.ParseInBuf(bytes.data(), static_cast<int>(bytes.size()), conn);
    }
    bool UpHas(const std::string& s) const { return std::find(up.begin(), up.end(), s) != up.end(); }
    size_t Count(const std::string& s) const { return std::count(up.begin(), up.end(), s); }

    TClassManager09 manager09;
    TTestManager0C manager0C;
    TTestManager0D manager0D;
    TReplyDispatcher dispatch;
    TReceiveLoop loop{dispatch};
    std::vector<std::string> up, down, colors, marked, sent;
    std::vector<TReplySubscription> subs;
    std::vector<std::pair<std::string, uint64_t>> online;
    int reselected = 0;
};

// ---- the loop -------------------------------------------------------------------------------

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

TEST_F(ReceiveCoreTest, IllegalBytesAreDumpedWhole) {
    const std::vector<uint8_t> noise = {0x68, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                        0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE};
    Parse(noise);
    EXPECT_EQ(up.back(), "收到非法报文: \n" + BytesToHexDump(noise));

    // A frame cut off at the end of a read: the frame before it is handled, the rest reported.
    up.clear();
    const auto frame = Uplink(0x0C, {{0, 2, {0, 0, 0, 1, 1, 0x25}}});
    const auto cut = frame + std::vector<uint8_t>(frame.begin(), frame.begin() + 15);
    Parse(cut);
    EXPECT_EQ(Count("F2 终端日历时钟 "), 1u);
    EXPECT_EQ(up.back(), "收到非法报文: \n" + BytesToHexDump(cut));
}

// ---- a connection's unfinished frame ------------------------------------------------------

class ReceiveJoinTest : public ReceiveCoreTest {
protected:
    void Read(const std::vector<uint8_t>& bytes, int64_t ms = 0) {
        loop.ParseInBuf(bytes.data(), static_cast<int>(bytes.size()), 7, &tail, TFrameTail::TTime(ms));
    }
    static std::vector<uint8_t> Part(const std::vector<uint8_t>& b, size_t from, size_t to) {
        return std::vector<uint8_t>(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(to));
    }
    // The lines without the colour changes (a read starts in red).
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const std::string& l : up)
            if (l.empty() || l[0] != '<') out.push_back(l);
        return out;
    }
    size_t IllegalLines() const {
        return static_cast<size_t>(std::count_if(up.begin(), up.end(), [](const std::string& l) {
            return l.rfind("收到非法报文", 0) == 0;
        }));
    }
    TFrameTail tail;
    const std::vector<uint8_t> clock = Uplink(0x0C, {{0, 2, {0, 0, 0, 1, 1, 0x25}}}, {.Con = 1});
};

TEST_F(ReceiveJoinTest, AFrameInPiecesIsHandledOnceWholeAndShowsWhatOneReadWouldShow) {
    // The reference: both frames in one read.
    Read(clock + clock);
    const std::vector<std::string> whole = Lines();
    const std::vector<std::string> wholeSent = sent;
    ASSERT_EQ(Count("F2 终端日历时钟 "), 2u);

    // The second frame split after 1, 5 and 15 bytes: the same lines, the same confirmations,
    // nothing reported as illegal.
    for (size_t cut : {1u, 5u, 15u}) {
        up.clear();
        sent.clear();
        Read(clock + Part(clock, 0, cut));
        EXPECT_EQ(Count("F2 终端日历时钟 "), 1u) << cut;
        EXPECT_EQ(tail.Size(), cut);
        Read(Part(clock, cut, clock.size()));
        EXPECT_EQ(Lines(), whole) << cut;
        EXPECT_EQ(sent, wholeSent) << cut;
        EXPECT_TRUE(tail.Empty());
    }

    // A login in three pieces is confirmed once.
    up.clear();
    sent.clear();
    const auto login = Uplink(0x02, {{0, 1, {}}}, {.Con = 1});
    Read(Part(login, 0, 4));
    Read(Part(login, 4, 11));
    EXPECT_THAT(sent, IsEmpty());
    Read(Part(login, 11, login.size()));
    EXPECT_THAT(sent, ElementsAre("request 00 F1 P0"));
    EXPECT_EQ(Count("终端1登录."), 1u);
    EXPECT_EQ(IllegalLines(), 0u);
}

TEST_F(ReceiveJoinTest, BytesThatCannotBeginAFrameAreReportedAtOnce) {
    // A stray head with a plausible length before a frame in the same read does not stop it.
    const std::vector<uint8_t> stray = {0x68, 0xFE, 0xFF, 0xFE, 0xFF, 0x68};
    Read(stray + clock);
    EXPECT_EQ(Count("F2 终端日历时钟 "), 1u);
    EXPECT_THAT(sent, ElementsAre("answer 00 F1 kind 0 seq 5"));
    EXPECT_TRUE(tail.Empty());
    EXPECT_EQ(IllegalLines(), 0u);

    // Heads whose length fields differ, whose protocol bits are wrong or whose length is too
    // small hold nothing back: the bytes before the unfinished frame are reported, it waits.
    const std::vector<std::vector<uint8_t>> noise = {
        {0x68, 0x32, 0x00, 0x36, 0x00, 0x68, 0x01},  // L copies differ
        {0x68, 0x33, 0x00, 0x33, 0x00, 0x68, 0x01},  // protocol bits 11
        {0x68, 0x2E, 0x00, 0x2E, 0x00, 0x68, 0x01},  // L 11
        {0x16, 0x55},
    };
    for (const auto& n : noise) {
        up.clear();
        Read(n + Part(clock, 0, 10));
        EXPECT_EQ(up.back(), "收到非法报文: \n" + BytesToHexDump(n)) << BytesToHex(n);
        EXPECT_EQ(tail.Bytes(), Part(clock, 0, 10));
        tail.Drop();
    }

    // A frame that turns out not to be one is reported whole with the read that ended it.
    up.clear();
    auto broken = clock;
    broken.back() = 0x17;
    Read(Part(broken, 0, 12));
    Read(Part(broken, 12, broken.size()));
    EXPECT_EQ(up.back(), "收到非法报文: \n" + BytesToHexDump(broken));
    EXPECT_TRUE(tail.Empty());
}

TEST_F(ReceiveJoinTest, AnUnfinishedFrameIsGivenUpAfterTheQuietTime) {
    tail.QuietMs = 3000;
    Read(Part(clock, 0, 12), 1000);
    Read(Part(clock, 12, 14), 4000);  // 3000 ms after the last read: still waiting
    EXPECT_EQ(tail.Size(), 14u);
    up.clear();
    Read(Part(clock, 14, clock.size()), 7001);
    EXPECT_EQ(up[1], "收到非法报文: \n" + BytesToHexDump(Part(clock, 0, 14)));
    EXPECT_EQ(Count("F2 终端日历时钟 "), 0u);
    EXPECT_THAT(sent, IsEmpty());

    // Dropped when its connection closes: reported, and the next read starts afresh.
    up.clear();
    Read(Part(clock, 0, 12));
    loop.DropTail(tail);
    EXPECT_EQ(up.back(), "收到非法报文: \n" + BytesToHexDump(Part(clock, 0, 12)));
    Read(clock);
    EXPECT_EQ(Count("F2 终端日历时钟 "), 1u);
}

TEST_F(ReceiveCoreTest, EachFrameIsConfirmedBeforeItIsShownAndExplained) {
    std::vector<std::string> order;
    TReceiveHooks& h = loop.Hooks;
    h.Uplink = [&order](const std::string& t, uint8_t) { order.push_back(t); };
    h.SendAnswer = [&order](uint8_t, uint16_t, uint8_t, uint8_t seq) { order.push_back(Format("answer %d", seq)); };
    h.SendRequest = [&order, this](uint8_t, uint16_t, uint16_t) {
        order.push_back(Format("request seq %d", dispatch.FLinkSeq));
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

// ---- the dispatch -----------------------------------------------------------------------------

TEST_F(ReceiveCoreTest, UnregisteredFnPrintsTheInvalidFnLinesAndEndsTheFrame) {
    Parse(Uplink(0x0C, {{0, 50, {1, 2, 3}}, {0, 2, {0, 0, 0, 1, 1, 0x25}}}));
    const auto at = std::find(up.begin(), up.end(), "无效FN:F50 以下无法被解析");
    ASSERT_NE(at, up.end());
    EXPECT_EQ(*(at - 1), Equals50);
    EXPECT_EQ(*(at + 1), Equals50);
    EXPECT_FALSE(UpHas("F2 终端日历时钟 "));
}

TEST_F(ReceiveCoreTest, TwoClass1UnitsAreBothExplained) {
    std::vector<int> fns;
    subs.push_back(dispatch.Replies.Subscribe(0x0C, 2, [&fns](const TReplyEvent& e) {
        EXPECT_NE(e.UnitAs<TAFNC_Basic_Class>(), nullptr);
        fns.push_back(e.Fn);
    }));
    Parse(Uplink(0x0C, {{0, 2, {0, 0, 0, 1, 1, 0x25}}, {0, 4, {0x01}}}));
    EXPECT_TRUE(UpHas("F2 终端日历时钟 "));
    EXPECT_TRUE(UpHas("F4 终端通信状态 "));
    EXPECT_THAT(fns, ElementsAre(2));
    EXPECT_EQ(Globals().CurFn, 4);
}

TEST_F(ReceiveCoreTest, F25SubscribersReadVoltagesAndCurrentsByName) {
    std::vector<double> got;
    subs.push_back(dispatch.Replies.Subscribe(
        0x0C, 25, Typed<TAFNC_F25_Class>([&got](const TAFNC_F25_Class& unit, const TReplyEvent&) {
            for (size_t i = 0; i < 3; ++i) got.push_back(unit.Rec.Decode<TDataFormat07Class>("Voltage", i));
            for (size_t i = 0; i < 3; ++i) got.push_back(unit.Rec.Decode<TDataFormat25Class>("Current", i));
        })));
    std::vector<uint8_t> f25(67, 0xEE);
    // Voltages 220.0, 221.0, 230.0 V; currents 15, 1.5, 0 A.
    const std::vector<uint8_t> phases = {0x00, 0x22, 0x10, 0x22, 0x00, 0x23, 0x00, 0x50,
                                         0x01, 0x00, 0x15, 0x00, 0x00, 0x00, 0x00};
    std::copy(phases.begin(), phases.end(), f25.begin() + 37);
    Parse(Uplink(0x0C, {{1, 25, f25}}));
    EXPECT_THAT(got, ElementsAre(220, 221, 230, 15.0, 1.5, 0.0));
}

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
    EXPECT_THAT(marked, ElementsAre("12340001*"));
    EXPECT_LT(std::find(up.begin(), up.end(), "handler F1 left 0") - up.begin(),
              std::find(up.begin(), up.end(), "--------------------Result----------------------") - up.begin());

    up.clear();
    Parse(Uplink(0x00, {{0, 3, {0x04, 0x01, 0x01, 0x01, 0x00, 0x00}}}));
    EXPECT_LT(std::find(up.begin(), up.end(), "handler F3 left 6") - up.begin(),
              std::find(up.begin(), up.end(), "----------------------Result---------------------") - up.begin());
    EXPECT_TRUE(UpHas("----------------------Result---------------------"));
    EXPECT_TRUE(UpHas("终端1对所发请求按数据单元标识进行逐个确认或否认."));
    EXPECT_TRUE(UpHas("AFN=04"));
    EXPECT_TRUE(UpHas("DA1=01 DA2=01 DT1=01 DT2=00 ERR=00"));
    EXPECT_THAT(up, Contains(HasSubstr("PN=01 FN=01 ERR=00(")));

    up.clear();
    std::vector<uint8_t> f4 = {0x03};
    for (uint8_t i = 1; i <= 16; ++i) f4.push_back(i);
    Parse(Uplink(0x00, {{0, 4, f4}}));
    EXPECT_TRUE(UpHas("对称MAC验证失败."));
    EXPECT_TRUE(UpHas("当前终端随机数:0102030405060708"));
    EXPECT_TRUE(UpHas("当前终端模块序列号:090A0B0C0D0E0F10"));
    up.clear();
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
                EXPECT_EQ(std::count(got.begin(), got.end(),
                                     std::pair<std::string, uint8_t>{"Rece Frame (2025-01-02 03:04:05.006)", 1}),
                          4);
            }
            EXPECT_THAT(sent, ElementsAre("answer 00 F1 kind 0 seq 5", "request 00 F1 P0"));
            EXPECT_EQ(Globals().Afn00Reply, 1);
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
    EXPECT_EQ(dispatch.FLinkA1Hi, 12);
    EXPECT_THAT(online, ElementsAre(std::pair<std::string, uint64_t>{"1234-0001", 7}));

    up.clear();
    Parse(Uplink(0x02, {{0, 3, {0x05, 0x04, 0x03, 0x02, 0x41, 0x25}}}));
    EXPECT_THAT(up, testing::IsSupersetOf(
                        {at, std::string("终端1心跳."), std::string("终端1日历时钟 25-01-02 03:04:05 星期2")}));
    EXPECT_EQ(online.size(), 2u);

    up.clear();
    Parse(Uplink(0x02, {{0, 2, {}}}));
    EXPECT_THAT(up, Contains("终端1退出登录."));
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
    dispatch.Registries.Manager0A = FakeSource({{1, 2}, {3, 1}, {10, 1}});
    std::vector<std::string> handled;
    for (int fn : {1, 3, 10, 50})
        subs.push_back(dispatch.Replies.Subscribe(0x0A, fn, [&handled](const TReplyEvent& e) {
            handled.push_back(Format("F%d %.2x left %d unit %d", e.Fn, e.Frame.GetDataArea()[0],
                                     static_cast<int>(e.DataLen), e.Unit != nullptr));
        }));
    Parse(Uplink(0x0A, {{0, 1, {0xA1, 0xA2}}, {0, 3, {0xC1}}}));
    EXPECT_THAT(handled, ElementsAre("F1 A1 left 7 unit 1", "F3 C1 left 1 unit 1"));
    EXPECT_THAT(up, Contains("load F3 PN0 left 1 first C1"));
    EXPECT_EQ(Globals().Afn0AReply, 0);

    handled.clear();
    Parse(Uplink(0x0A, {{0, 10, {0x01}}, {0, 3, {0xC1}}}));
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
    EXPECT_EQ(TReplyDispatcher::Afn0AKey(29, 3), 220);
    EXPECT_EQ(TReplyDispatcher::Afn0AKey(63, 0), 250);
    EXPECT_EQ(TReplyDispatcher::Afn0AKey(64, 6), 251);
    EXPECT_EQ(TReplyDispatcher::Afn0AKey(63, 1), 63);
    EXPECT_EQ(TReplyDispatcher::Afn0AKey(29, 0), 29);
}

TEST_F(ReceiveCoreTest, SecurityF5ReleasesAQueuedFrameOnlyWhenArmed) {
    dispatch.Registries.Manager06 = FakeSource({{5, 16}, {11, 2}});
    int released = 0;
    dispatch.Hooks.MacAfterRandom = [&released](const TBasciFrameStream&) { ++released; };
    const auto f5 = Uplink(0x06, {{0, 5, std::vector<uint8_t>(16, 1)}});
    dispatch.FMacArmed = 0;
    Parse(f5);
    EXPECT_EQ(released, 0);
    EXPECT_EQ(dispatch.FMacArmed, 1);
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
    EXPECT_EQ(dispatch.Afn08DataLen, 11);
    up.clear();
    Parse(frame);
    EXPECT_TRUE(UpHas("F2  终端日历时钟"));
    EXPECT_TRUE(UpHas("F4  终端通信状态"));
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

TEST_F(ReceiveCoreTest, ClassTwoTimeTagIsCheckedAgainstTheRecordedTag) {
    dispatch.Settings.CheckDate = true;
    int closed = 0;
    dispatch.Hooks.CloseTimeTagWait = [&closed] { ++closed; };
    TTimeTagExpectation expect;
    expect.Afn = 0x0D;
    expect.Fn = 13;
    expect.Kind = 3;
    expect.A20 = {0x15, 0x03, 0x24};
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
    TClassManager0A manager0A;
    dispatch.Registries.Manager0A = ReplyUnitSource(manager0A);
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
    TClassManager0A manager0A;
    dispatch.Registries.Manager0A = ReplyUnitSource(manager0A);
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
    TClassManager0A manager0A;
    dispatch.Registries.Manager0A = ReplyUnitSource(manager0A);
    Globals().CurArgQueryFn = 10;  // as the F10 query leaves it
    Parse(Uplink(0x0A, {{0, 10, {0x00, 0x00}}}));
    Parse(Uplink(0x0A, {{0, 13, {0x01, 0x02, 0x03, 0x04}}}));
    EXPECT_TRUE(UpHas("F13 终端电压/电流模拟量配置参数  (共1项)"));
}

TEST_F(ReceiveCoreTest, AnswersToFn63And64GoToTheClassesOfTheTerminalType) {
    const std::vector<TUnit> units = {{0, 63, {0x01, 0x43, 0x39, 0x30}}, {3, 64, {0x01}}};
    // Type 0: division code and address (titled F63), then the per-point TCP/UDP group.
    Globals().CurTermType = 0;
    TClassManager0A type0;
    dispatch.Registries.Manager0A = ReplyUnitSource(type0);
    Parse(Uplink(0x0A, units));
    EXPECT_TRUE(UpHas("F63 配置低压居民电表参数 "));
    EXPECT_TRUE(UpHas("行政区域码  = 4301"));
    EXPECT_TRUE(UpHas(" (测量点号 =3)"));
    EXPECT_TRUE(UpHas("TCP/UDP通信方式模式   = UDP方式"));

    // Type 1: the meter table and the pre-reading times.
    up.clear();
    Globals().CurTermType = 1;
    TClassManager0A type1;
    dispatch.Registries.Manager0A = ReplyUnitSource(type1);
    Parse(Uplink(0x0A, {{0, 63, {0x00}}, {0, 64, {0x08, 0x30, 0x17, 0x00}}}));
    EXPECT_TRUE(UpHas("电表总数量 =0"));
    EXPECT_TRUE(UpHas("集中器每天抄表开始时间= 8时30分"));
    EXPECT_THAT(up, Not(Contains(HasSubstr("有效报文长度小于数据域长度"))));
}

TEST_F(ReceiveCoreTest, TaskAnswersAreExplainedUnitByUnitAndTaskSettingsEndTheFrame) {
    TClassManager0A manager0A;
    dispatch.Registries.Manager0A = ReplyUnitSource(manager0A);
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

// A unit whose class refuses its data: the frame ends with one line, its confirmation and
// the next frame of the same read still go.
class TThrowingUnit : public TReplyUnit {
public:
    explicit TThrowingUnit(bool Assertion) : FAssertion(Assertion) {}
    void Load(const TBasciFrameStream&, size_t) override {
        if (FAssertion) TB_ASSERT(false, "Pn must be 0");
        throw std::out_of_range("bad index");
    }
    int GetDataLength() const override { return 1; }
    void Display() override {}

private:
    bool FAssertion;
};

TEST_F(ReceiveCoreTest, AUnitThatRaisesEndsOnlyItsFrame) {
    for (const bool assertion : {true, false}) {
        up.clear();
        sent.clear();
        dispatch.Registries.Manager0A = [assertion](int Fn, const TBasciFrameStream&,
                                                    const TDebugOuputEvent&) -> std::unique_ptr<TReplyUnit> {
            if (Fn != 11) return nullptr;
            return std::make_unique<TThrowingUnit>(assertion);
        };
        TFrameOpts confirm;
        confirm.Con = 1;
        confirm.Seq = 7;
        Parse(Uplink(0x0A, {{1, 11, {0x01}}}, confirm) + Uplink(0x0C, {{0, 2, {0x00, 0x30, 0x08, 0x01, 0x24, 0x25}}}));
        const auto line = std::find_if(up.begin(), up.end(), [](const std::string& s) {
            return s.rfind("AFN=0AH F11 P1 数据单元解析出错: ", 0) == 0;
        });
        ASSERT_NE(line, up.end());
        EXPECT_THAT(*line, HasSubstr(assertion ? "Pn must be 0" : "bad index"));
        EXPECT_EQ(std::count_if(up.begin(), up.end(),
                                [](const std::string& s) { return s.find("解析出错") != std::string::npos; }),
                  1);
        EXPECT_THAT(sent, Contains("answer 00 F1 kind 0 seq 7"));
        EXPECT_TRUE(UpHas("时间    = 08.30.00"));
    }
}

TEST_F(ReceiveCoreTest, SilentAbortOfAUnitIsNotSwallowed) {
    dispatch.Registries.Manager0A = [](int, const TBasciFrameStream&,
                                       const TDebugOuputEvent&) -> std::unique_ptr<TReplyUnit> {
        struct TAborting : TReplyUnit {
            void Load(const TBasciFrameStream&, size_t) override { throw SilentAbort(); }
            int GetDataLength() const override { return 0; }
            void Display() override {}
        };
        return std::make_unique<TAborting>();
    };
    EXPECT_THROW(Parse(Uplink(0x0A, {{0, 1, {0x01}}})), SilentAbort);
}

namespace {

// The command families' registries plugged as the main window plugs them.
class CommandRepliesTest : public ReceiveCoreTest {
protected:
    void SetUp() override {
        ReceiveCoreTest::SetUp();
        dispatch.Registries.Manager05 = ReplyUnitSource(manager05);
        dispatch.Registries.Manager06 = ReplyUnitSource(manager06);
        dispatch.Registries.Manager0F = ReplyUnitSource(manager0F);
        dispatch.Registries.Manager10 = ReplyUnitSource(manager10);
    }
    TClassManager05 manager05;
    TClassManager06 manager06;
    TClassManager0F manager0F;
    TClassManager10 manager10;
};

TEST_F(CommandRepliesTest, ControlUnitsAreExplainedOneAfterTheOther) {
    Parse(Uplink(0x05, {{0, 1, {0x53}}, {0, 25, {0x30}}, {0, 2, {}}}));
    EXPECT_TRUE(UpHas("F1 遥控跳闸 (控制轮次=0)"));
    EXPECT_TRUE(UpHas("告警延时时间  = 5 单位：min"));
    EXPECT_TRUE(UpHas("保电持续时间 = 48 (0.5h)"));
    EXPECT_TRUE(UpHas("F2 允许合闸 (控制轮次=0)"));
}

TEST_F(CommandRepliesTest, ForwardingAnswerIsExplainedWithItsHexLines) {
    Parse(Uplink(0x10, {{0, 1, {2, 3, 0, 0x68, 0x16, 0xAA}}}));
    EXPECT_TRUE(UpHas("F1 数据转发 "));
    EXPECT_TRUE(UpHas("长度 = 3字节"));
    EXPECT_TRUE(UpHas("     68 16 AA"));
}

TEST_F(CommandRepliesTest, SecurityAndFileAnswersAreExplained) {
    std::vector<uint8_t> f13;
    for (uint8_t i = 1; i <= 20; ++i) f13.push_back(i);
    Parse(Uplink(0x06, {{0, 13, f13}}));
    EXPECT_TRUE(UpHas("R3:100F0E0D0C0B0A090807060504030201"));
    EXPECT_TRUE(UpHas("MAC3:14131211"));

    Parse(Uplink(0x0F, {{0, 1, {0xFD, 0xFF, 0xFF, 0xFF}}}));
    EXPECT_TRUE(UpHas("FTP服务器中找不到指定文件"));
}

}  // namespace

// The dispatch walks the records of an event answer itself; each record is shown from its own
// bytes, also when the registry's object of its class showed another record before.
TEST_F(ReceiveCoreTest, EventAnswerRecordsAreShownByTheDispatchEachFromItsOwnBytes) {
    const std::vector<uint8_t> erc14 = {0x0E, 0x0B, 0x00, 0x30, 0x15, 0x10, 0x06, 0x24, 0x31, 0x15, 0x10, 0x06, 0x24};
    std::vector<uint8_t> other = erc14;
    other[3] = 0x45;  // occurred at 15:45
    Parse(Uplink(0x0E, {{0, 1, std::vector<uint8_t>{0x05, 0x00, 10, 12} + erc14 + other}}));
    EXPECT_EQ(Count("发生时间   = 2024年06月10 15:30"), 1u);
    EXPECT_EQ(Count("发生时间   = 2024年06月10 15:45"), 1u);
    EXPECT_TRUE(UpHas("解析成功事件个数[2],起始[10],结束[12],总个数[2]!"));
    up.clear();
    Parse(Uplink(0x0E, {{0, 1, std::vector<uint8_t>{0x05, 0x00, 12, 13} + erc14}}));
    EXPECT_EQ(Count("【ERC14：终端停/上电事件】"), 1u);
    EXPECT_TRUE(UpHas("发生时间   = 2024年06月10 15:30"));
    EXPECT_TRUE(UpHas("解析成功事件个数[1],起始[12],结束[13],总个数[1]!"));

    // A pane that shows nothing gets no line; the records are still stepped over.
    up.clear();
    dispatch.Hooks.Uplink = TDebugOuputEvent([this](const std::string& t, uint8_t) { up.push_back(t); }, 0u);
    dispatch.Hooks.SetPaneColor = nullptr;
    Parse(Uplink(0x0E, {{0, 1, std::vector<uint8_t>{0x05, 0x00, 10, 12} + erc14 + other}}));
    EXPECT_THAT(up, IsEmpty());
}

// A handler that walks another frame while a unit of the same class is out gets an object of
// its own: the unit in hand still shows its own bytes afterwards.
TEST_F(ReceiveCoreTest, AWalkInsideAWalkDoesNotTakeTheUnitInHand) {
    const auto outer = Uplink(0x0C, {{0, 2, {0x00, 0x30, 0x08, 0x01, 0x24, 0x25}}});
    const auto inner = Uplink(0x0C, {{0, 2, {0x00, 0x45, 0x09, 0x02, 0x24, 0x25}}});
    int depth = 0;
    std::vector<std::string> seen;
    subs.push_back(
        dispatch.Replies.Subscribe(0x0C, 2, Typed<TAFNC_F2_Class>([&](const TAFNC_F2_Class& u, const TReplyEvent&) {
                                       if (depth++ == 0) Parse(inner);
                                       seen.push_back(Format("%.2x:%.2x", u.Rec.Ptr("Clock")[2], u.Rec.Ptr("Clock")[1]));
                                   })));
    Parse(outer);
    EXPECT_THAT(seen, ElementsAre("09:45", "08:30"));
    EXPECT_TRUE(UpHas("时间    = 09.45.00"));
    // The outer unit is shown after the inner frame: its own time is the last one.
    const auto last = std::find_if(up.rbegin(), up.rend(), [](const std::string& l) { return l.rfind("时间    = ", 0) == 0; });
    ASSERT_NE(last, up.rend());
    EXPECT_EQ(*last, "时间    = 08.30.00");
}
