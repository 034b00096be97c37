// The receive loop without a window: the units it hands frames to: one that raises, the
// command families', event records, a walk inside a walk.
#include "ReceiveCoreFixture.h"

using namespace ReceiveCore;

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
