// The receive loop without a window: a connection's unfinished frame joined across reads, and
// the units it hands frames to: one that raises, the command families', event records, a walk
// inside a walk.
#include "ReceiveCoreFixture.h"

using namespace ReceiveCore;

namespace {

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
        UseRegistry<TClassManager05>(dispatch.Registries.Manager05);
        UseRegistry<TClassManager06>(dispatch.Registries.Manager06);
        UseRegistry<TClassManager0F>(dispatch.Registries.Manager0F);
        UseRegistry<TClassManager10>(dispatch.Registries.Manager10);
    }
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
