// The send engine against real channels: a pty for the serial port, loopback TCP for the
// front-end processor and for a terminal dialled into the server. Frames are compared byte
// for byte with frames built by hand; counters, passwords and answer frames with them; the
// front-end link opened before a request, and requests refused while another wait runs.
#include "SendEngineFixture.h"

#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "PubDef/Common/Errors.h"
#include "fakes/LoopbackPeers.h"
#include "fakes/PtyPair.h"
#include "platform/WaitLoop.h"

using namespace send_engine_test;

TEST_F(SendEngineTest, FramesOnThePtyByteForByte) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    settings.FChannelType = 0;
    ch->FCommer.SetCommPort(pty.slavePath());
    ASSERT_EQ(ch->FCommer.OpenPort(), 0);
    pty.CloseSlave();
    Select(1);
    SendTheFour();
    EXPECT_EQ(WrittenHex(), kTheFour);
    const std::vector<uint8_t> expected = Concat(kTheFour);
    EXPECT_EQ(Hex(pty.Read(expected.size(), kWaitMs)), Hex(expected));
    EXPECT_EQ(engine->SendCounter, 4);
    EXPECT_EQ(engine->FLinkSeq, 0);
    ch->FCommer.ClosePort();
}

TEST_F(SendEngineTest, FramesToTheFrontEndProcessorByteForByte) {
    FrontEndPeer peer;
    ASSERT_TRUE(ConnectFrontEnd(peer));
    Select(1);
    SendTheFour();
    const std::vector<uint8_t> expected = Concat(kTheFour);
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.received.size() >= expected.size(); }, kWaitMs));
    EXPECT_EQ(Hex(peer.received), Hex(expected));
    EXPECT_EQ(WrittenHex(), kTheFour);
}

TEST_F(SendEngineTest, FramesToAServerTerminalByteForByteOnItsOwnCounter) {
    settings.FChannelType = 2;
    settings.FListenPort = 0;
    ch->OpenChannel();
    TerminalPeer term(static_cast<quint16>(ch->SvrSocket.ListeningPort()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ch->SvrSocket.Connections().size() == 1 && term.Connected(); }, kWaitMs));
    conns[1] = ch->SvrSocket.Connections()[0];
    terms->SetCaption(1, "*1234-0001");
    Select(1);
    engine->SendCounter = 3;  // PFC of the time label: low byte of SendCounter, not of FLinkSeq
    SendTheFour();
    const std::vector<uint8_t> expected = Concat(kTheFour);
    ASSERT_TRUE(QTest::qWaitFor([&] { return term.received.size() >= expected.size(); }, kWaitMs));
    EXPECT_EQ(Hex(term.received), Hex(expected));
    EXPECT_EQ(engine->FLinkSeq, 4);
    EXPECT_EQ(engine->SendCounter, 3);
}

TEST_F(SendEngineTest, ServerTerminalWithoutStarIsOfflineAndNothingGoesOut) {
    settings.FChannelType = 2;
    Select(1);
    EXPECT_FALSE(engine->SendRequest(0x0C, 2, 0));
    EXPECT_EQ(prompt.onlyText(), "终端不在线！！！");
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(engine->FLinkSeq, 0);
}

TEST_F(SendEngineTest, NoTerminalSelectedWarnsAndSendsNothing) {
    // The heading (item 0) is never a target.
    for (int item : {-1, 0}) {
        prompt.calls.clear();
        Select(item);
        EXPECT_FALSE(engine->SendRequest(0x0C, 2, 0));
        TSendFrameStream s;
        EXPECT_FALSE(engine->SendFrameDA(s, 0x0C, 2, 1, 1));
        ASSERT_EQ(prompt.calls.size(), 2u);
        for (const auto& c : prompt.calls) {
            EXPECT_EQ(c.text, "请选择终端!!!");
            EXPECT_EQ(c.title, "警告!!!");
        }
        EXPECT_FALSE(engine->CheckTermSelected());
    }
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(engine->SendCounter, 0);
    Select(1);
    prompt.calls.clear();
    EXPECT_TRUE(engine->CheckTermSelected());
    EXPECT_TRUE(prompt.calls.empty());
}

// A point or Fn that DA/DT cannot name raises (the slot's guard tells it) before the pane, the key
// group, a counter or the last frame changes, and nothing goes out.
TEST_F(SendEngineTest, AnIdentifierDaOrDtCannotNameIsRefusedBeforeAnythingChanges) {
    Select(1);
    const int group = EsamKeyGroup;
    EXPECT_THROW(engine->SendRequest(0x04, 2, 2041), EAssertionFailed);
    EXPECT_THROW(engine->SendRequest(0x05, 2049, 0), EAssertionFailed);
    TSendFrameStream s;
    EXPECT_THROW(engine->SendFrameDA(s, 0x01, 2049, 1, 1), EAssertionFailed);
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(paneCleared, 0);
    EXPECT_EQ(EsamKeyGroup, group);
    EXPECT_EQ(engine->SendCounter, 0);
    EXPECT_EQ(engine->FLastFrame.Size(), TSendFrameStream().Size());
    // The last point and Fn they name, and all points, go (to a serial port not open).
    engine->SendRequest(0x0C, 2048, 2040);
    engine->SendRequest(0x0C, 1, PnAllPoints);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(Hex(std::vector<uint8_t>(writes[0].second.begin() + 14, writes[0].second.begin() + 18)), "80 FF 80 FF");
    EXPECT_EQ(Hex(std::vector<uint8_t>(writes[1].second.begin() + 14, writes[1].second.begin() + 18)), "FF 00 01 00");
}

TEST_F(SendEngineTest, AnswerFrameCarriesTheReceivedSeqWithPrm0AndTheSendersAddress) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    ch->FCommer.SetCommPort(pty.slavePath());
    ASSERT_EQ(ch->FCommer.OpenPort(), 0);
    pty.CloseSlave();
    // Another terminal is selected: the answer goes to the frame's sender all the same.
    terms->SetCaption(1, "*5555-0009#");
    Select(1);
    engine->SendCounter = 5;
    const TFrameSender sender{.A1Low = 0x34, .A1High = 0x12, .A2 = 0x0001, .Address = "1234-0001"};
    engine->SendAnswer(0x00, 1, 0, 0x09, sender);
    ASSERT_EQ(writes.size(), 1u);
    // C: DIR 0, PRM 0, function 11; SEQ: CON, FIR, FIN and the received 9.
    EXPECT_EQ(Hex(writes[0].second), "68 32 00 32 00 68 0B 34 12 01 00 02 00 79 00 00 01 00 CE 16");
    EXPECT_EQ(Hex(pty.Read(20, kWaitMs)), Hex(writes[0].second));
    EXPECT_EQ(engine->SendCounter, 6);
    EXPECT_EQ(Hex(engine->FLastFrame.Bytes()), Hex(writes[0].second));
    ch->FCommer.ClosePort();

    // The web-service channel sends no confirmation.
    settings.FChannelType = 3;
    TSendFrameStream s;
    EXPECT_FALSE(engine->SendAnswerFrame(s, 0x00, 1, 0, 1, sender));
    EXPECT_EQ(prompt.onlyText(), "通讯方式出现异常！ERRORCODE=3");
    EXPECT_EQ(writes.size(), 1u);
    // The receive path's confirmation is sent from a read handler: a pane line and the notice,
    // no box.
    prompt.calls.clear();
    lines.clear();
    engine->SendAnswer(0x00, 1, 0, 1, sender);
    EXPECT_EQ(prompt.Notices(), std::vector<std::string>{"通讯方式出现异常！ERRORCODE=3"});
    EXPECT_EQ(prompt.calls.size(), 1u);
    EXPECT_EQ(CountLine("通讯方式出现异常！ERRORCODE=3"), 1u);
    EXPECT_EQ(writes.size(), 1u);
}

TEST_F(SendEngineTest, DisplayCountersLastFrameAndResend) {
    Select(1);
    FrontEndPeer peer;
    ASSERT_TRUE(ConnectFrontEnd(peer));
    lines.clear();

    // Before the first frame there is nothing to resend: the blank frame does not go.
    engine->F41Click();
    EXPECT_TRUE(writes.empty());
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(prompt.onlyText(), "重发上次命令未执行：还没有发送过报文。");
    prompt.calls.clear();

    EXPECT_TRUE(engine->SendRequest(0x0C, 2, 0));
    EXPECT_EQ(paneCleared, 1);  // the first send removes the banner, once
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "-------------------原始报文----------------------");
    EXPECT_EQ(lines[1].rfind("Send Frame (", 0), 0u);
    EXPECT_EQ(lines[1].size(), std::string("Send Frame (2024-05-17 13:45:09.123)").size());

    // AFN 0FH is not shown on this channel; through SendFrameDA it is.
    lines.clear();
    TSendFrameStream f = WithData({0x01});
    engine->SendFrame(f, 0x0F, 1, 0);
    EXPECT_TRUE(lines.empty());
    TSendFrameStream g = WithData({0x01});
    engine->SendFrameDA(g, 0x0F, 1, 0, 0);
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(paneCleared, 1);
    EXPECT_EQ(engine->SendCounter, 3);

    // F4: the last frame again, unchanged, without counting.
    const std::vector<uint8_t> last = engine->FLastFrame.Bytes();
    EXPECT_EQ(last, writes.back().second);
    lines.clear();
    engine->F41Click();
    EXPECT_EQ(writes.back().second, last);
    EXPECT_EQ(lines[1].rfind("Send Frame (", 0), 0u);
    EXPECT_EQ(engine->SendCounter, 3);
    const std::vector<uint8_t> all =
        Concat({Hex(writes[0].second), Hex(writes[1].second), Hex(writes[2].second), Hex(writes[3].second)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.received.size() >= all.size(); }, kWaitMs));
    EXPECT_EQ(peer.received, all);

    // The server and web-service channels do not resend: nothing shows as sent, and the
    // refusal is told once.
    const struct {
        int channel;
        const char* told;
    } refused[] = {
        {2, "重发上次命令未执行：TCP/IP(服务端)通讯方式不重发报文，仅串口和TCP/IP(客户端)重发上次报文。"},
        {3, "重发上次命令未执行：WebService通讯方式不重发报文，仅串口和TCP/IP(客户端)重发上次报文。"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.channel);
        settings.FChannelType = c.channel;
        const size_t n = writes.size();
        lines.clear();
        prompt.calls.clear();
        engine->F41Click();
        EXPECT_EQ(writes.size(), n);
        EXPECT_TRUE(lines.empty());
        EXPECT_EQ(prompt.onlyText(), c.told);
        EXPECT_EQ(engine->Outcome().Kind, TSendOutcome::TKind::NotSent);
        EXPECT_EQ(ch->WebCallsPending(), 0u);
    }
}

TEST_F(SendEngineTest, PsEqWrapsThroughItsLowBits) {
    Select(1);
    engine->SendCounter = 0x10F;
    engine->SendRequest(0x0C, 2, 0);
    config.TP = 1;
    engine->SendRequest(0x0C, 2, 0);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].second[13] & 0x0F, 0x0F);
    EXPECT_EQ(writes[1].second[13] & 0x0F, 0x00);
    EXPECT_EQ(writes[1].second[18], 0x10);  // PFC: the counter's low byte
}

TEST_F(SendEngineTest, F12FrameCarriesItsPasswordReversedAndKeyGroupsFollowTheAfn) {
    Select(1);
    config.Is16BytePW = 1;
    Afn10F12PW = {0xA1, 0xA2, 0xA3, 0xA4};
    TSendFrameStream s = WithData({0x55});
    engine->SendFrame(s, 0x10, 12, 0);
    ASSERT_EQ(writes.size(), 1u);
    const std::vector<uint8_t>& f = writes[0].second;
    EXPECT_EQ(Hex(std::vector<uint8_t>(f.begin() + 19, f.begin() + 35)),
              "A4 A3 A2 A1 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F");
    EXPECT_EQ(EsamKeyGroup, 4);
    EXPECT_EQ(EsamKeyIndex, 35);

    // Through SendFrameDA the configured password stays.
    TSendFrameStream d = WithData({0x55});
    engine->SendFrameDA(d, 0x10, 12, 1, 1);
    const std::vector<uint8_t>& g = writes[1].second;
    EXPECT_EQ(Hex(std::vector<uint8_t>(g.begin() + 19, g.begin() + 23)), "00 01 02 03");

    const std::vector<std::pair<uint8_t, int>> groups = {{0x01, 1}, {0x04, 2}, {0x05, 3}, {0x0C, 3}};
    for (const auto& [afn, group] : groups) {
        engine->SendRequest(afn, 1, 0);
        EXPECT_EQ(EsamKeyGroup, group);
        EXPECT_EQ(EsamKeyIndex, group + 31);
    }
}

// Settings that slipped past every check (the reads take the default instead) stop the frame
// before it is numbered, shown or written, rather than going out as other numbers.
TEST_F(SendEngineTest, AnMsaOrPasswordParameterPastItsFieldRaisesAndNothingGoesOut) {
    Select(1);
    settings.FChannelType = 7;  // no channel: a frame that got through would say so
    config.Is16BytePW = 0;
    for (const auto& [msa, pw1] : {std::pair{200, 12}, std::pair{1, 300}}) {
        config.MSA = msa;
        config.PW1 = pw1;
        EXPECT_THROW(engine->SendRequest(0x0C, 2, 0), EAssertionFailed) << msa << "/" << pw1;
    }
    EXPECT_TRUE(writes.empty());
    EXPECT_TRUE(prompt.calls.empty());
    EXPECT_EQ(engine->SendCounter, 0);
    for (const std::string& l : lines) EXPECT_EQ(l.rfind("Send Frame (", 0), std::string::npos) << l;
}

TEST_F(SendEngineTest, UnknownChannelsAnswerFalse) {
    Select(1);
    settings.FChannelType = 7;
    EXPECT_FALSE(engine->SendRequest(0x0C, 2, 0));
    EXPECT_EQ(prompt.onlyText(), "通讯方式出现异常！ERRORCODE=7");
    // Each frame shown is followed by the line that it did not go.
    EXPECT_EQ(CountLine("以上报文未发出：通讯方式出现异常！ERRORCODE=7"), 1u);
    prompt.calls.clear();
    TSendFrameStream d;
    EXPECT_FALSE(engine->SendFrameDA(d, 0x0C, 2, 1, 1));
    EXPECT_TRUE(prompt.calls.empty());
    EXPECT_EQ(CountLine("以上报文未发出：通讯方式出现异常！ERRORCODE=7"), 2u);
    TSendFrameStream s = engine->FLastFrame;
    engine->SendStream(s);
    EXPECT_EQ(prompt.onlyText(), "连接类型出现异常！ERRORCODE=7");
    EXPECT_EQ(CountLine("以上报文未发出：连接类型出现异常！ERRORCODE=7"), 1u);
    EXPECT_TRUE(writes.empty());

    // Web service: the frame goes to the call (no service here), the answer is false.
    prompt.calls.clear();
    settings.FChannelType = 3;
    EXPECT_FALSE(engine->SendRequest(0x0C, 2, 0));
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].first, 3);
    EXPECT_EQ(CountLine("服务对象为空."), 1u);
}

// A line that a frame did not go stands only under that frame. A file-transfer frame, which the
// pane does not show off the terminal server, that did not go leaves the line under the frame
// shown before it alone and is told once, naming it (by its segment number when it carries one).
TEST_F(SendEngineTest, AFrameThePaneDidNotShowIsToldByNameAndNotUnderTheFrameBefore) {
    Select(1);
    // File 1, attribute 0, command 0, total 5, segment 3 (low byte first), two data bytes.
    const std::vector<uint8_t> segment = {0x01, 0x00, 0x00, 0x05, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x00, 0xAA, 0xBB};
    const std::vector<uint8_t> clear = {0x00, 0x00, 0x00, 0x00, 0x00};  // the unit that clears the file
    const struct {
        int channel;
        const char* reason;
        const char* under;  // the line under a frame shown
    } cases[] = {{0, "串口未打开", "以上报文未发出：串口未打开。"},
                 {7, "通讯方式出现异常！ERRORCODE=7", "以上报文未发出：通讯方式出现异常！ERRORCODE=7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        settings.FChannelType = c.channel;
        lines.clear();
        EXPECT_FALSE(engine->SendRequest(0x0C, 2, 0));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.under);
        const std::vector<std::string> shown = lines;
        for (const bool download : {false, true}) {
            for (const auto& [unit, name] :
                 {std::pair{segment, "文件传输报文（段号3）"}, std::pair{clear, "文件传输报文"}}) {
                prompt.calls.clear();
                TSendFrameStream s = WithData(unit);
                if (download)
                    EXPECT_FALSE(engine->SendDownloadFrame(s, 0x0F, 1, 0));
                else
                    EXPECT_FALSE(engine->SendFrame(s, 0x0F, 1, 0));
                const std::string told = std::string(name) + "未发出：" + c.reason;
                EXPECT_EQ(prompt.onlyText(), told);
                EXPECT_FALSE(engine->Outcome().Left());
                EXPECT_EQ(engine->Outcome().Why, told);
            }
        }
        EXPECT_EQ(lines, shown);
    }
}

// ---- the front-end link before a request, and requests started while another wait runs ------

namespace {
// The lines of the downlink pane that claim a frame as sent.
size_t SendFrameLines(const std::vector<std::string>& lines) {
    return std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Send Frame (", 0) == 0; });
}
}  // namespace

TEST_F(SendEngineTest, AfterTheProcessorClosedTheLinkTheNextQueryReconnectsAndGoesOutOnce) {
    FrontEndPeer peer;
    ASSERT_TRUE(ConnectFrontEnd(peer));
    peer.CloseConnection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ch->ClientSocket1.Active(); }, kWaitMs));
    lines.clear();

    Select(1);
    EXPECT_TRUE(engine->QueryFn(0x0C, 2, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.received.size() >= 20; }, kWaitMs));
    QTest::qWait(20);  // nothing more follows
    EXPECT_EQ(Hex(peer.received), kQuery);
    EXPECT_EQ(peer.connections, 2);
    EXPECT_TRUE(prompt.calls.empty());
    EXPECT_EQ(SendFrameLines(lines), 1u);
    const std::string connected = "前置机：127.0.0.1:" + std::to_string(peer.Port()) + "已经连接!";
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], connected);  // the link was up before the frame was shown
}

TEST_F(SendEngineTest, WithTheProcessorDownNothingIsShownAsSentAndTheBoxSaysTheLinkIsDown) {
    settings.FChannelType = 1;
    ch->ClientSocket1.Address = "127.0.0.1";
    ch->ClientSocket1.Port = ClosedLoopbackPort();
    Select(1);
    EXPECT_THROW(engine->SendRequest(0x0C, 2, 0), SilentAbort);
    EXPECT_EQ(prompt.onlyText(), "与前置机连接已断开.");
    EXPECT_EQ(lines, (std::vector<std::string>{"ERROR CODE=10061", "与前置机连接已断开.请求未发送。"}));
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(engine->SendCounter, 0);

    // No address at all: the same, without a connect.
    prompt.calls.clear();
    lines.clear();
    ch->ClientSocket1.Address = "";
    EXPECT_THROW(engine->QueryFn(0x0C, 2, 0), SilentAbort);
    EXPECT_EQ(prompt.onlyText(), "与前置机连接已断开.");
    EXPECT_EQ(lines, std::vector<std::string>{"与前置机连接已断开.请求未发送。"});
}

// A socket, serial or timer handler never waits: its request is not sent (the pane says so,
// no box), and the connect it started serves the next one.
TEST_F(SendEngineTest, AHandlersRequestDoesNotWaitForTheLinkButStartsIt) {
    FrontEndPeer peer;
    settings.FChannelType = 1;
    ch->ClientSocket1.Address = "127.0.0.1";
    ch->ClientSocket1.Port = peer.Port();
    Select(1);
    EXPECT_THROW(engine->SendAnswer(0x00, 1, 0, 5, TFrameSender{}), SilentAbort);
    EXPECT_TRUE(prompt.calls.empty());
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(lines, std::vector<std::string>{"与前置机连接已断开.请求未发送。"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.HasConnection() && ch->ClientSocket1.Connected(); }, kWaitMs));
    {
        const THandlerScope timer;
        EXPECT_TRUE(engine->QueryFn(0x0C, 2, 0));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.received.size() >= 20; }, kWaitMs));
    EXPECT_EQ(Hex(peer.received), kQuery);
}

// While a wait runs (a paced list, the connect), a command that would wait too is refused
// before it shows, counts or sends anything; one that does not wait goes out, a web-service
// call among them (it waits for nothing).
TEST_F(SendEngineTest, ARequestThatWouldWaitInsideAnotherWaitIsRefusedBeforeAnythingIsShown) {
    Select(1);
    int asked = 0;
    engine->Hooks.InputPn = [&](uint8_t, bool) {
        ++asked;
        return std::optional<TPnInput>(TPnInput{"1,2", 0, 1});
    };
    int done = 0;
    QTimer::singleShot(0, [&] {
        const auto refused = [&](const std::function<void()>& command) {
            try {
                command();
            } catch (const SilentAbort&) {
                return true;
            }
            return false;
        };
        EXPECT_TRUE(refused([&] { engine->QueryFn(0x0C, 25, 2); }));  // a paced list, before its dialog
        EXPECT_TRUE(refused([&] { engine->QueryHistory(0x0D, 1, 3, 2); }));
        EXPECT_TRUE(refused([&] { engine->QueryCurve(0x0D, 73, 2); }));
        settings.FChannelType = 1;  // the link is down: its connect would wait
        EXPECT_TRUE(refused([&] { engine->SendRequest(0x0C, 2, 0); }));
        done = 1;
    });
    EXPECT_EQ(WaitFlag(done, 60000, "测试方案"), 0);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(engine->SendCounter, 0);
    ASSERT_EQ(prompt.calls.size(), 4u);
    for (const auto& c : prompt.calls) EXPECT_EQ(c.text, "测试方案尚未结束，请等它结束后再试。");

    // A single frame on a channel that does not wait still goes out during a wait, on the
    // web-service channel as its call.
    for (const int channel : {0, 3}) {
        settings.FChannelType = channel;
        QTimer::singleShot(0, [&] {
            engine->SendRequest(0x0C, 2, 0);
            done = 1;
        });
        EXPECT_EQ(WaitFlag(done, 60000, "测试"), 0);
    }
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].first, 0);
    EXPECT_EQ(writes[1].first, 3);
    EXPECT_EQ(prompt.calls.size(), 4u);
}
