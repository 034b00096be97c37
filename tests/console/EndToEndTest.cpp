// The main road end to end, offscreen: the console's real channels, send engine, receive path
// and reply dispatch against a simulated terminal on loopback TCP (dialling into the terminal
// server, or behind a front-end processor) and on a pty (serial port).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "PubDef/AFN09/TClassManager09.h"
#include "PubDef/AFN0A/TClassManager0A.h"
#include "PubDef/Common/Globals.h"
#include "console/Console.h"
#include "console/Panes.h"
#include "console/SCommer.h"
#include "fakes/ConsoleRig.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/TerminalSim.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

// Each test builds its rig and its simulated terminal as locals of the test body. They are created
// after SetUp has set the program folder and destroyed before TearDown clears it, so the settings
// files of a test stay in its own folder.
class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        SetProgramDir(dir_.path().toStdString());
        // PaneColor is no member of the fixture and outlives a test, so a colour left by an
        // earlier test would otherwise carry over into this one.
        PaneColor = "黑色";
    }
    void TearDown() override { SetProgramDir(""); }

    // The terminal connects by the channel and logs in: the console marks it online, selects
    // it and confirms the login.
    void Connect(ConsoleRig& rig, TerminalSim& sim) {
        rig.OpenChannelFor(sim);
        // A fatal failure inside a called function leaves only that function, so it is asked for
        // here; without this the login would be tried on a channel that did not open.
        if (::testing::Test::HasFatalFailure()) return;
        sim.Login();
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return !sim.ReceivedOf(0x00).empty(); }));
        // Entry 0 of the list is not a logged-in terminal, so one login makes the count 2 and the
        // terminal stands at 1.
        ASSERT_EQ(rig.terms->Count(), 2);
        EXPECT_EQ(rig.terms->Caption(1), "*1234-0001");
        EXPECT_TRUE(rig.terms->Selected(1));
        EXPECT_THAT(rig.Up(), Contains("终端1登录."));
    }

    // Select the terminal, ask for its clock, see the answer explained.
    void ClockRoundTrip(ConsoleRig& rig, TerminalSim& sim) {
        ASSERT_TRUE(rig.engine->QueryFn(0x0C, 2, 0));
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return rig.UpHas("时间    = 03.04.05"); }));
        const auto request = sim.ReceivedOf(0x0C, 2);
        ASSERT_EQ(request.size(), 1u);
        // The address 1234-0001 splits into A1 = 1234H, whose low byte is 34H, and A2 = 1.
        EXPECT_EQ(request[0].A2, 1);
        EXPECT_EQ(request[0].A1Low, 0x34);
        const auto up = rig.Up();
        EXPECT_THAT(up, Contains(HasSubstr("Rece Frame (")));
        EXPECT_THAT(up, Contains("------------------报文结构解析-------------------"));
        EXPECT_THAT(up, Contains("AFN=12 PN=00 FN=02"));
        EXPECT_THAT(up, Contains("F2 终端日历时钟 "));
        EXPECT_THAT(up, Contains("日期    = 2025.01.02"));
        // 2 January 2025 is a Thursday, day 4 counted from Monday.
        EXPECT_THAT(up, Contains("星期    = 4"));
        EXPECT_TRUE(rig.terms->IsOnline(1));
        // The file keeps the bare address under a key numbered by its place in the list; the * of
        // the caption is not stored.
        EXPECT_EQ(IniFile(TTermList::TermFileName()).ReadString(TTermList::TermTypeName(0), "终端地址1", ""),
                  "1234-0001");
    }

    // Both members outlive the rigs of the test body, and the folder is deleted only after
    // TearDown has cleared the program folder.
    QTemporaryDir dir_;
    RecordingPrompt prompt_;
};

// The rig's argument picks the channel: 2 is the terminal server, 1 the front-end processor and 0
// the serial line. The same round trip runs on all three.
TEST_F(EndToEndTest, ClockQueryThroughTheTerminalServer) {
    ConsoleRig rig(2);
    TerminalSim sim;
    Connect(rig, sim);
    ClockRoundTrip(rig, sim);
}

TEST_F(EndToEndTest, ClockQueryBehindAFrontEndProcessor) {
    ConsoleRig rig(1);
    TerminalSim sim;
    Connect(rig, sim);
    ClockRoundTrip(rig, sim);
}

TEST_F(EndToEndTest, ClockQueryOverASerialLine) {
    ConsoleRig rig(0);
    TerminalSim sim;
    Connect(rig, sim);
    ClockRoundTrip(rig, sim);
}

TEST_F(EndToEndTest, VersionAndParameterAnswersAreDispatched) {
    ConsoleRig rig(2);
    TerminalSim sim;
    Connect(rig, sim);
    ASSERT_TRUE(rig.engine->QueryFn(0x09, 1, 0));
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return rig.UpHas("厂商代号 : TBSM"); }));
    // The answer reaches the subscriber of its Fn, positioned on its unit.
    int filled = 0;
    // Subscribed before the query goes out, so the answer cannot come too early. The count rises
    // only if the frame stands on Fn 1 and byte 5 of its data is 0x0F; on a wrong position the
    // wait below runs out. filled is captured by reference and declared first, so it outlives the
    // subscription.
    const TReplySubscription sub = rig.dispatch.Replies().Subscribe(0x0A, 1, [&filled](const TReplyEvent& e) {
        if (e.Frame.GetFn() == 1 && e.Frame.GetDataArea()[5] == 0x0F) ++filled;
    });
    ASSERT_TRUE(rig.engine->QueryFn(0x0A, 1, 0));
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return filled == 1; }));
    EXPECT_TRUE(rig.UpHas("AFN=10 PN=00 FN=01"));
}

TEST_F(EndToEndTest, EventAskingForConfirmationIsConfirmedByteForByte) {
    ConsoleRig rig(2);
    TerminalSim sim;
    Connect(rig, sim);
    sim.SendEvent(0x0D);
    ASSERT_TRUE(TerminalSim::WaitFor([&] {
        // The login has already been answered with AFN 00H, so the wait looks for a frame with Prm
        // clear and not for just any confirmation.
        for (const auto& f : sim.ReceivedOf(0x00, 1))
            if (!f.Prm()) return true;
        return false;
    }));
    std::vector<uint8_t> confirmation;
    for (const auto& f : sim.ReceivedOf(0x00, 1))
        if (!f.Prm()) confirmation = f.Raw;
    // C 0BH (down, secondary, function 11), A1 1234, A2 0001, A3 MSA 1, AFN 00H, SEQ FIR FIN
    // and the event's 13, DA 0, DT of F1; no password, no time label.
    std::vector<uint8_t> user = {0x0B, 0x34, 0x12, 0x01, 0x00, 0x02, 0x00, 0x6D, 0x00, 0x00, 0x01, 0x00};
    // user runs from the control field to the DT; Wrap adds the rest of the frame, so the
    // comparison covers every byte received.
    EXPECT_EQ(confirmation, TerminalSim::Wrap(user));
    EXPECT_THAT(rig.Down(), Contains("主站确认!"));
    EXPECT_THAT(rig.Down(), Contains("EC1 Start=[00] End=[01]"));

    // Behind a front-end processor the confirmation asks for a confirmation itself.
    ConsoleRig rig1(1);
    TerminalSim sim1;
    Connect(rig1, sim1);
    sim1.SendEvent(0x03);
    // Here the confirmations are counted: the first answers the login, the second the event, which
    // is why index 1 is compared below.
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return sim1.ReceivedOf(0x00, 1).size() == 2; }));
    // Only the SEQ byte differs from the frame above: 60H for FIR and FIN, 10H for the request to
    // confirm and the event's sequence number 3 give 73H.
    user[7] = 0x73;
    EXPECT_EQ(sim1.ReceivedOf(0x00, 1)[1].Raw, TerminalSim::Wrap(user));
}

TEST_F(EndToEndTest, LoginOfTheVavodoEditionGetsTheAfn00F3Answer) {
    ConsoleRig rig(2);
    // Set before the login, because the form of the login's answer depends on it.
    Globals().CurTermType = 1;
    TerminalSim sim;
    Connect(rig, sim);
    const auto answers = sim.ReceivedOf(0x00, 3);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].Prm());
    // The data names the AFN answered, 02H, then DA 0, DT 01 00 for F1 and the error code 0.
    EXPECT_EQ(answers[0].Data, (std::vector<uint8_t>{0x02, 0x00, 0x00, 0x01, 0x00, 0x00}));
    EXPECT_THAT(rig.Down(), Contains("主站确认!"));
}

TEST_F(EndToEndTest, Afn08ListIsShownUpToTheLengthNotedOnTheFrontEndChannel) {
    ConsoleRig rig(1);
    TerminalSim sim;
    Connect(rig, sim);
    TerminalSim::Uplink list;
    list.Afn = 0x08;
    list.Fn = 2;
    list.Data.assign(sim.Clock.begin(), sim.Clock.end());
    // The list's first unit gets its DA and DT from Fn, so Data starts with the clock's value. The
    // second unit brings its own: DA 0, DT 08 00 (bit 3 of the first group, F4) and the value 1.
    for (uint8_t b : {0x00, 0x00, 0x08, 0x00, 0x01}) list.Data.push_back(b);  // F4, one byte
    sim.Send(list);
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return rig.UpHas("F4  终端通信状态"); }));
    EXPECT_TRUE(rig.UpHas("F2  终端日历时钟"));
    // Six bytes of clock, four of DA and DT and one of value make 11.
    EXPECT_EQ(rig.dispatch.Core.Afn08DataLen, 11);
}

TEST_F(EndToEndTest, FrameForAnotherMasterStationIsDroppedAfterTheFrameBeforeIt) {
    ConsoleRig rig(1);
    TerminalSim sim;
    Connect(rig, sim);
    TerminalSim::Uplink clock;
    clock.Afn = 0x0C;
    clock.Fn = 2;
    clock.Data.assign(sim.Clock.begin(), sim.Clock.end());
    TerminalSim::Uplink other = clock;
    // The master station address sits above the lowest bit of A3, so station 9 is sent as 12H,
    // while the console's own station 1 is 02H.
    other.A3 = 9 << 1;
    std::vector<uint8_t> both = sim.Build(clock);
    const auto second = sim.Build(other);
    both.insert(both.end(), second.begin(), second.end());
    // Both frames go out in one write, so that the console can find them in the same read and must
    // still handle the first before it drops the second.
    sim.SendRaw(both);
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return rig.UpHas("主站地址不匹配,报文的主站地址是：9"); }));
    EXPECT_TRUE(rig.UpHas("如果想显示此报文数据,请修改\"报文配置\"中的\"主站地址\"为9"));
    const auto up = rig.Up();
    // One heading shows that only the first clock answer was explained; the hint as the last line
    // shows that nothing of the second was printed after it.
    EXPECT_EQ(std::count(up.begin(), up.end(), "F2 终端日历时钟 "), 1);
    EXPECT_EQ(up.back(), "如果想显示此报文数据,请修改\"报文配置\"中的\"主站地址\"为9");
}

TEST_F(EndToEndTest, FrontEndRepliesInvalidFnAndAfn00Answers) {
    ConsoleRig rig(1);
    TerminalSim sim;
    Connect(rig, sim);

    const std::string atct = "ATCT0002";
    // Eight plain characters without any frame around them, hence the length 8 in the line before
    // the message.
    sim.SendRaw(std::vector<uint8_t>(atct.begin(), atct.end()));
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return rig.UpHas("终端不在线"); }));
    auto up = rig.Up();
    EXPECT_EQ(up[up.size() - 2], "接收报文长度=8");
    EXPECT_EQ(up.back(), "终端不在线");

    TerminalSim::Uplink unknown;
    unknown.Afn = 0x0C;
    unknown.Fn = 50;
    unknown.Data = {1, 2, 3};
    sim.Send(unknown);
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return rig.UpHas("无效FN:F50 以下无法被解析"); }));
    up = rig.Up();
    // The search cannot come back empty, as the wait has just seen this line. The rules of 50
    // equal signs must stand directly before and after it.
    const auto at = std::find(up.begin(), up.end(), "无效FN:F50 以下无法被解析");
    EXPECT_EQ(*(at - 1), std::string(50, '='));
    EXPECT_EQ(*(at + 1), std::string(50, '='));

    TerminalSim::Uplink f3;
    f3.Afn = 0x00;
    f3.Fn = 3;
    // AFN 0CH, DA 0, DT 02 00 for F2, error 1. The pane shows these bytes raw and also decoded as
    // AFN=12, PN=00 FN=02.
    f3.Data = {0x0C, 0x00, 0x00, 0x02, 0x00, 0x01};
    sim.Send(f3);
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return rig.UpHas("DA1=00 DA2=00 DT1=02 DT2=00 ERR=01"); }));
    EXPECT_TRUE(rig.UpHas("终端1对所发请求按数据单元标识进行逐个确认或否认."));
    EXPECT_TRUE(rig.UpHas("AFN=12"));
    EXPECT_THAT(rig.Up(), Contains(HasSubstr("PN=00 FN=02 ERR=01(")));

    TerminalSim::Uplink f4;
    f4.Afn = 0x00;
    f4.Fn = 4;
    f4.Data = {0x02};
    sim.Send(f4);
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return rig.UpHas("密文校验错误."); }));
}

TEST_F(EndToEndTest, BytesLeftInTheSocketAfterAPrivateFrameAreReadAgain) {
    ConsoleRig rig(1);
    TerminalSim sim;
    Connect(rig, sim);
    // A private frame of an unknown kind filling the whole read buffer, then a clock answer:
    // the read loop stops at the private frame and the clock stays in the socket.
    std::vector<uint8_t> bytes(kReadBufferSize, 0x00);
    bytes[0] = 0x68;
    // The second 68H stands at index 7, where an ordinary frame has it at 5, and the end mark is
    // the last byte of the buffer, so no byte of the clock answer fits into the same read.
    bytes[7] = 0x68;
    bytes[8] = 0x7F;
    bytes[kReadBufferSize - 1] = 0x16;
    TerminalSim::Uplink clock;
    clock.Afn = 0x0C;
    clock.Fn = 2;
    clock.Data.assign(sim.Clock.begin(), sim.Clock.end());
    const auto frame = sim.Build(clock);
    bytes.insert(bytes.end(), frame.begin(), frame.end());
    sim.SendRaw(bytes);
    EXPECT_TRUE(TerminalSim::WaitFor([&] { return rig.UpHas("日期    = 2025.01.02"); }));
}

}  // namespace

TEST(TerminalServerLoad, FiveHundredTerminalsLogInAtOnceAndAreAllKept) {
    QTemporaryDir dir;
    SetProgramDir(dir.path().toStdString());
    RecordingPrompt prompt;
    {
        // The inner block destroys the rig and the terminals while the program folder is still
        // set.
        ConsoleRig rig(2);
        constexpr int kTerminals = 500;
        // The time allowed is only a safety net: a busy machine may take minutes.
        const auto sims = LoginTerminals(rig, kTerminals, 600000);
        EXPECT_TRUE(AllConfirmed(sims));
        EXPECT_EQ(rig.terms->Count(), kTerminals + 1);

        // Every terminal is in the file once, under the key of its place in the list.
        const IniFile ini(TTermList::TermFileName());
        const std::string section = TTermList::TermTypeName(0);
        ASSERT_EQ(ini.ReadSection(section).size(), static_cast<size_t>(kTerminals));
        std::vector<std::string> stored;
        for (int i = 1; i <= kTerminals; ++i) {
            const std::string value = ini.ReadString(section, "终端地址" + std::to_string(i), "");
            // Logins may arrive in any order, so the file is compared with the caption at the same
            // place and not with a computed address.
            EXPECT_EQ(value, TTermList::RemoveChars(rig.terms->Caption(i), "*"));
            stored.push_back(value);
        }
        // Sorting brings equal addresses together, which std::unique needs to find them.
        std::sort(stored.begin(), stored.end());
        EXPECT_EQ(std::unique(stored.begin(), stored.end()), stored.end());
        EXPECT_EQ(stored.front(), "1234-0001");
        // 500 is 1F4H. With 500 different addresses from 0001 to 01F4, none is missing.
        EXPECT_EQ(stored.back(), "1234-01F4");
    }
    SetProgramDir("");
}
