// Hand-typed frames of the self-defined frame tool on real channels.
#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTest>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "console/Channels.h"
#include "ConsoleFixture.h"
#include "console/Console.h"
#include "console/RawFrame.h"
#include "console/SendEngine.h"
#include "console/TermList.h"
#include "fakes/HexText.h"
#include "fakes/LoopbackPeers.h"
#include "fakes/PtyPair.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/SafetyBound.h"

namespace {
// The upper limit of each wait, in milliseconds. QTest::qWaitFor returns as soon as its condition
// holds, so a passing run rarely spends this long.
constexpr int kWaitMs = kSafetyBoundMs;

// 20 bytes around 12 bytes of user data: L = 12 x 4 + 2 = 50 = 32 hex, low byte first and written
// twice. The user data adds up to 112 hex, of which the low byte 12 is the checksum before the
// closing 16.
const char* const kFrame = "68 32 00 32 00 68 4B 34 12 01 00 02 0C 70 00 00 02 00 12 16";

// Sets up a console with one selected terminal and records what a sending leaves behind: pane text
// in lines, bytes handed to a channel in writes. Tests pick a channel through settings, fill a
// TRawFrameInput and call SendRawFrame, then compare these records with what the far end received.
class RawFrameTest : public ConsoleFixture {
protected:
    void SetUp() override {
        ConsoleFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before the console is used.
        if (HasFatalFailure()) return;
        StartConsole();
        ch->SvrSocket.ListenAddress = QHostAddress::LocalHost;
        terms->Add("*1234-0001");
        terms->SetSelected(1, true);
        console->Downlink = [this](const std::string& s, uint8_t) { lines.push_back(s); };
        engine->Hooks.OnWrite = [this](int c, const std::vector<uint8_t>& b) { writes.push_back({c, b}); };
    }

    // Sends and expects the tool's failure: the line, then "数据错误". A frame the pane showed
    // is followed by the line notSent first; one refused before it showed by none.
    void ExpectRefused(const TRawFrameInput& in, const char* notSent = nullptr) {
        // Only the lines of this sending may count, since the checks below go by position and
        // total.
        lines.clear();
        try {
            SendRawFrame(*engine, in);
            // Not fatal, so the pane lines are still checked when nothing was thrown.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "数据错误");
        }
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "周期发送：自定义报文不合法！");
        if (notSent) {
            // Guards the index below: with a single line, size() - 2 would wrap round to a huge
            // unsigned number.
            ASSERT_GE(lines.size(), 2u);
            EXPECT_EQ(lines[lines.size() - 2], notSent);
        } else {
            EXPECT_EQ(lines.size(), 1u);
        }
    }

    RecordingPrompt prompt;
    std::vector<std::string> lines;
    std::vector<std::pair<int, std::vector<uint8_t>>> writes;
};
}  // namespace

TEST(RawFrameBytes, TextCleaningOddDigitRefusedAndUserDataWrapping) {
    // Blanks, dashes and asterisks go, and the typed lines are joined without a separator: 683200
    // and 32006 give eleven digits, the last without a partner.
    EXPECT_EQ(RawFrameText({"  68 32-00 ", "*32 00 6 "}),
              "6832003200"
              "6");
    TRawFrameInput whole;
    whole.Frame = {"68 32 00 32 00"};
    EXPECT_EQ(Hex(RawFrameBytes(whole)), "68 32 00 32 00");
    // A last digit without its pair is refused, never dropped.
    whole.Frame = {"68 32 00 32 00 6"};
    try {
        RawFrameBytes(whole);
        ADD_FAILURE() << "the odd digit went out";
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'68320032006' 不是成对的十六进制数字");
    }

    // User data of n bytes: n + 8 bytes, L = n x 4 + 2 twice, the checksum of the n bytes.
    TRawFrameInput part;
    part.Radio2 = true;
    part.Frame = {"4B 34 12 01 00 02", "0C 70 00 00 02 00"};
    EXPECT_EQ(Hex(RawFrameBytes(part)), kFrame);
    // No user data still makes a frame: L = 0 x 4 + 2 = 2, checksum 00, 8 bytes in all.
    part.Frame = {""};
    EXPECT_EQ(Hex(RawFrameBytes(part)), "68 02 00 02 00 68 00 16");
    std::string big;
    for (int i = 0; i < 100; ++i) big += "FF";
    part.Frame = {big};
    const std::vector<uint8_t> f = RawFrameBytes(part);
    ASSERT_EQ(f.size(), 108u);
    // 100 x 4 + 2 = 402 = 192 hex, which needs both length bytes, low byte first.
    EXPECT_EQ(Format("%.2x %.2x %.2x %.2x", f[1], f[2], f[3], f[4]), "92 01 92 01");  // 402
    // Six bytes of head and 100 of data put the checksum at index 106. 100 x 255 = 25500, cut to
    // its low byte, is 9C.
    EXPECT_EQ(f[106], static_cast<uint8_t>(100 * 0xFF));
    // An even number of characters, so it is the G that gets this refused, not a missing digit.
    part.Frame = {"4B 3G"};
    EXPECT_THROW(RawFrameBytes(part), ConversionError);
}

TEST_F(RawFrameTest, WholeFrameGoesToThePtyAsTypedWithoutCounting) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    ch->FCommer.SetCommPort(pty.slavePath());
    ASSERT_EQ(ch->FCommer.OpenPort(), 0);
    pty.CloseSlave();
    const std::vector<uint8_t> lastBefore = engine->FLastFrame.Bytes();
    TRawFrameInput in;
    in.Radio1 = true;
    in.Frame = {"68 32 00 32 00 68 4B 34 12 01 00 02", " 0C-70-00-00-02-00 12 16 "};
    SendRawFrame(*engine, in);
    EXPECT_EQ(Hex(pty.Read(20, kWaitMs)), kFrame);
    ASSERT_GE(lines.size(), 2u);
    // rfind from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(lines[1].rfind("Send Frame (", 0), 0u);
    EXPECT_EQ(engine->SendCounter, 0);
    // A hand-typed frame leaves both the counter and the remembered last frame as they were.
    EXPECT_EQ(engine->FLastFrame.Bytes(), lastBefore);
    ch->FCommer.ClosePort();

    // The port closed: the channel takes nothing, which the tool hears as a failure.
    ExpectRefused(in, "以上报文未发出：串口未打开。");
}

TEST_F(RawFrameTest, UserDataIsWrappedForTheFrontEndProcessor) {
    FrontEndPeer peer;
    settings.FChannelType = 1;
    ch->ClientSocket1.Address = "127.0.0.1";
    ch->ClientSocket1.Port = peer.Port();
    ch->ClientSocket1.Open();
    // Open() only starts the connection; the event loop has to run before the link can carry a
    // frame.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ch->ClientSocket1.Connected(); }, kWaitMs));
    TRawFrameInput in;
    in.Radio2 = true;
    in.Frame = {"4B 34 12 01 00 02 0C 70 00 00 02 00"};
    SendRawFrame(*engine, in);
    // TCP may deliver the frame in pieces, so the wait is for its full 20 bytes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.received.size() >= 20; }, kWaitMs));
    EXPECT_EQ(Hex(peer.received), kFrame);
}

TEST_F(RawFrameTest, UncheckedBytesGoToTheSelectedTerminalsAsTyped) {
    settings.FChannelType = 2;
    // Port 0 lets the system choose a free port; ListeningPort() tells which one to dial.
    settings.FListenPort = 0;
    ch->OpenChannel();
    TerminalPeer term(static_cast<quint16>(ch->SvrSocket.ListeningPort()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ch->SvrSocket.Connections().size() == 1 && term.Connected(); }, kWaitMs));
    const TermConnId id = ch->SvrSocket.Connections()[0];
    engine->Hooks.TermConnection = [id](int) { return id; };
    TRawFrameInput in;
    in.Radio3 = true;
    // No 68 head, length or checksum: with Radio3 the bytes go out without a frame check.
    in.Frame = {"01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11"};
    lines.clear();
    SendRawFrame(*engine, in);
    ASSERT_TRUE(QTest::qWaitFor([&] { return term.received.size() >= 17; }, kWaitMs));
    EXPECT_EQ(Hex(term.received), "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11");
    // The dump breaks after 16 bytes, so the seventeenth stands on a second line with its trailing
    // blank.
    EXPECT_EQ(lines, (std::vector<std::string>{"下发报文: \n01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10\n11 "}));
    EXPECT_EQ(engine->FLinkSeq, 0);
}

// A frame typed for several terminals on the terminal server: under it, a line names each
// terminal whose connection did not take it, and none follows when all took it.
TEST_F(RawFrameTest, OnTheTerminalServerEachTerminalThatDidNotTakeTheFrameIsNamedUnderIt) {
    settings.FChannelType = 2;
    settings.FListenPort = 0;
    ch->OpenChannel();
    const auto port = static_cast<quint16>(ch->SvrSocket.ListeningPort());
    TerminalPeer a(port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ch->SvrSocket.Connections().size() == 1 && a.Connected(); }, kWaitMs));
    // Taken while a is the only connection, which ties the id to that peer for certain.
    const TermConnId idA = ch->SvrSocket.Connections()[0];
    TerminalPeer b(port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ch->SvrSocket.Connections().size() == 2 && b.Connected(); }, kWaitMs));
    // The order of Connections() is not relied on: b is whichever id is not idA.
    const TermConnId idB =
        ch->SvrSocket.Connections()[0] == idA ? ch->SvrSocket.Connections()[1] : ch->SvrSocket.Connections()[0];
    terms->Add("*1234-0002");
    terms->SetSelected(2, true);
    engine->Hooks.TermConnection = [idA, idB](int item) { return item == 1 ? idA : idB; };
    const auto notSentLines = [this] {
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.find("未发出") != std::string::npos; });
    };
    TRawFrameInput in;
    in.Radio1 = true;
    in.Frame = {kFrame};

    lines.clear();
    SendRawFrame(*engine, in);
    EXPECT_TRUE(engine->Outcome().Left());
    EXPECT_EQ(notSentLines(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.received.size() >= 20 && b.received.size() >= 20; }, kWaitMs));

    b.Abort();
    // The server must have noticed the loss before the next sending, or the write could still be
    // accepted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ch->SvrSocket.HasConnection(idB); }, kWaitMs));
    ExpectRefused(in, "以上报文未发出（终端1234-0002）：终端连接已断开。");
    EXPECT_EQ(notSentLines(), 1);
    EXPECT_EQ(engine->Outcome().Terminal, "1234-0002");
    // The other terminal took it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.received.size() >= 40; }, kWaitMs));
    // The peer keeps everything it received, so the first 20 bytes belong to the earlier sending.
    // One lost terminal makes the whole call fail, yet the other still gets its frame.
    EXPECT_EQ(Hex(std::vector<uint8_t>(a.received.begin() + 20, a.received.end())), kFrame);
}

// A sending whose terminal has left the list sends nothing more, and the operator is told.
TEST_F(RawFrameTest, ATerminalThatLeftTheListGetsNothing) {
    // Taken while the terminal is still listed; the list is emptied afterwards, so the sending
    // holds a target that no longer exists there.
    std::vector<TSendTarget> targets = engine->TakeTargets();
    ASSERT_EQ(targets.size(), 1u);
    terms->DelMenu1();
    TRawFrameInput in;
    in.Radio1 = true;
    in.Frame = {kFrame};
    in.Targets = &targets;
    for (int channel : {2, 3}) {
        SCOPED_TRACE(channel);
        settings.FChannelType = channel;
        // Each round must raise exactly one message of its own, so those of the previous channel
        // are dropped.
        prompt.calls.clear();
        ExpectRefused(in, "以上报文未发出：终端1234-0001已不在列表中");
        EXPECT_EQ(prompt.onlyText(), "终端1234-0001已不在列表中，报文未发送。");
    }
    EXPECT_TRUE(writes.empty());
}

TEST_F(RawFrameTest, BadTextOrFailedCheckIsRefusedAndNothingGoesOut) {
    TRawFrameInput in;
    in.Radio1 = true;
    in.Frame = {"68 32 00 32 00 68 4B 34 12 01 00 02 0C 70 00 00 02 00 13 16"};  // wrong CS
    // The send counter is shown first, whatever becomes of the frame.
    std::string edt1;
    in.SendNumber = 7;
    in.SetEdt1 = [&edt1](const std::string& text) { edt1 = text; };
    ExpectRefused(in);
    EXPECT_EQ(edt1, "7");
    // The operator gets the same error as for a bad checksum; the conversion's own text does not
    // come through.
    in.Frame = {"68 ZZ"};
    ExpectRefused(in);
    in.Frame = {};
    ExpectRefused(in);
    EXPECT_TRUE(writes.empty());
    EXPECT_TRUE(prompt.calls.empty());

    // A channel the tool cannot use.
    settings.FChannelType = 9;
    // This frame passes the check and is shown, so the refusal comes from the channel and adds the
    // line saying it was not sent.
    in.Frame = {kFrame};
    ExpectRefused(in, "以上报文未发出。");
}
