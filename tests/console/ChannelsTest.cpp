// Channel selection, the status texts and the socket channels, against real peers: a pty
// for the serial port and loopback TCP for the front-end processor and the terminals.
#include "ChannelsFixture.h"

#include <QTest>

#include "PubDef/Common/Errors.h"
#include "console/frmServer.h"
#include "fakes/LoopbackPeers.h"
#include "fakes/PtyPair.h"
#include "fakes/RecordingPrompt.h"
#include "platform/IniFile.h"

using namespace channels_test;

// The texts are built from the settings and config at the moment of the call, so the test changes
// a field and asks again without opening a channel. ShowChannelStatus pushes them out through the
// SetStatusText hook, panel 0 for the channel and panel 1 for the passwords, while
// ChannelStatusText and PasswordStatusText return the string.
TEST_F(ChannelsTest, StatusTextsOfEveryChannelAndPasswordMode) {
    settings.FComId = 3;
    settings.FBaudRate = 9600;
    settings.FComParity = 2;
    settings.FChannelType = 0;
    ch->ShowChannelStatus();
    EXPECT_EQ(status[0], "【当前通讯方式】：COM3 [9600] Parity = 偶校验 8,1");
    settings.FComParity = 0;
    EXPECT_EQ(ch->ChannelStatusText(), "【当前通讯方式】：COM3 [9600] Parity = 无校验 8,1");

    settings.FChannelType = 1;
    settings.FServerAddress = "10.1.2.3";
    settings.FServerPort = 8602;
    EXPECT_EQ(ch->ChannelStatusText(), "【当前通讯方式】：连接到前置机->Server IP = 10.1.2.3  Port = 8602");
    settings.FChannelType = 2;
    settings.FListenPort = 8601;
    EXPECT_EQ(ch->ChannelStatusText(), "【当前通讯方式】：服务器->ServerPort = 8601");

    // The web-service text re-reads Config.INI and takes the address from COMconfig.ini.
    settings.FChannelType = 3;
    // The settings go to the file first, so that the re-read brings back the same values and not
    // the defaults of a missing file, which include channel type 0.
    WriteConfig(config, settings);
    IniFile(ComConfigFileName()).WriteString("WebService", "WebService地址", "http://relay/ws");
    // Emptied here so that the non-null check below proves that asking for the text creates the
    // object again.
    ch->FWebService.reset();
    EXPECT_EQ(ch->ChannelStatusText(), "【当前通讯方式】：webservice->web地址 = http://relay/ws ");
    EXPECT_NE(ch->FWebService, nullptr);

    settings.FChannelType = 2;
    config.Is16BytePW = 0;
    config.PW1 = 12;
    config.PW2 = 345;
    ch->ShowChannelStatus();
    EXPECT_EQ(status[1], "PW1 = 12  PW2 = 345");
    config.Is16BytePW = 1;
    // Gives 0 to 14 and then 255, so the expected text covers one-, two- and three-digit bytes.
    // They are printed in decimal, each followed by a space, the last one too.
    for (int i = 0; i < 16; ++i) config.PW16[i] = static_cast<uint8_t>(i == 15 ? 255 : i);
    EXPECT_EQ(ch->PasswordStatusText(), "16字节PW=0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 255 ");
}

// The COM number is a 1-based position in the port list: FComId 2 picks the second entry, the pty,
// and FComId 1 the path that does not exist. Parity 1 is odd here, beside 0 for none and 2 for
// even in the status test.
TEST_F(ChannelsTest, SerialChannelOpensOnComNumberAndReportsEachResult) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    const std::string path = pty.slavePath();
    TCOMMER::SetPortLister([path] { return std::vector<std::string>{"/dev/termbench-none", path}; });
    settings.FChannelType = 0;
    settings.FComId = 2;
    settings.FBaudRate = 2400;
    settings.FComParity = 1;
    ch->OpenChannel();
    // Opening a channel clears the uplink and shows the terminal list once each, whatever the
    // terminal list held before.
    EXPECT_EQ(uplinkCleared, 1);
    EXPECT_EQ(termListShown, 1);
    EXPECT_EQ(lines, std::vector<std::string>{"打开串口成功！！！"});
    EXPECT_EQ(ch->SerialOpen, 1);
    // The port keeps its COM name although the device behind it is the pty, so texts and
    // comparisons must not expect the device path here.
    EXPECT_EQ(ch->FCommer.CommPort(), "//./COM2");
    EXPECT_EQ(ch->FCommer.BaudRate(), 2400);
    EXPECT_EQ(ch->FCommer.Parity(), OddParity);
    EXPECT_EQ(ch->FCommer.ReadIntervalTimeout, 50);
    EXPECT_EQ(status[0], "【当前通讯方式】：COM2 [2400] Parity = 奇校验 8,1");

    // Bytes both ways through the channel.
    const std::vector<uint8_t> frame = Pattern(64, 0x68);
    // A failed ASSERT inside the helper returns from the helper alone; the macro makes this test
    // stop as well instead of going on with a broken channel.
    ASSERT_NO_FATAL_FAILURE(ExpectFrameBothWays(pty, frame));

    // Another channel closes the port.
    settings.FChannelType = 3;
    // OpenChannel closes what the former channel held before it turns to the new one. A send then
    // answers false, as type 3 has no serial port to write to.
    ch->OpenChannel();
    EXPECT_FALSE(ch->FCommer.IsOpen());
    EXPECT_FALSE(ch->SendBytes(frame.data(), frame.size(), kNoConnection));

    // The lines of the channel change are dropped, so the comparison below sees just the two
    // OpenSerial attempts. A listed path that cannot be opened and a number past the end of the
    // two-entry list give the same message.
    lines.clear();
    settings.FComId = 1;  // no such device
    ch->OpenSerial();
    settings.FComId = 5;  // beyond the machine's devices
    ch->OpenSerial();
    EXPECT_EQ(lines, (std::vector<std::string>{"指定的通信口不存在、通信端口损坏不或被其他设备占用。",
                                               "指定的通信口不存在、通信端口损坏不或被其他设备占用。"}));
}

// Writing an INI key is a quick way to create a regular file. It exists and can be opened but is
// no terminal device, which is reported differently from a port that is missing.
TEST_F(ChannelsTest, SerialOpenOfAFileIsTheDeviceTypeError) {
    const std::string file = dir_.filePath("not-a-tty").toStdString();
    IniFile(file).WriteString("x", "y", "z");
    TCOMMER::SetPortLister([file] { return std::vector<std::string>{file}; });
    settings.FComId = 1;
    ch->OpenSerial();
    EXPECT_EQ(lines, std::vector<std::string>{"设备类型错误。"});
}

TEST_F(ChannelsTest, FrontEndClientConnectsPassesBytesAndReportsItsEvents) {
    FrontEndPeer fep;
    const std::string port = std::to_string(fep.Port());
    settings.FChannelType = 1;
    settings.FServerAddress = "127.0.0.1";
    settings.FServerPort = fep.Port();
    std::vector<uint8_t> got;
    // TCP may deliver the 3000 bytes in several pieces, so the hook can run more than once. It
    // sizes its buffer by what is waiting and appends the n bytes it was given to what came
    // before.
    ch->Hooks.ClientSocket1Read = [&] {
        std::vector<uint8_t> buf(static_cast<size_t>(ch->ClientSocket1.ReceiveLength()));
        const qint64 n = ch->ClientSocket1.ReceiveBuf(buf.data(), static_cast<qint64>(buf.size()));
        got.insert(got.end(), buf.begin(), buf.begin() + n);
    };
    ch->OpenChannel();
    EXPECT_EQ(status[0], "【当前通讯方式】：连接到前置机->Server IP = 127.0.0.1  Port = " + port);
    EXPECT_FALSE(ch->SvrSocket.Active());  // the terminal server listens on its own channel only
    // The two ends learn of the connection separately, so both are awaited: the client may be
    // connected before the peer has accepted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ch->ClientSocket1.Connected() && fep.HasConnection(); }, kWaitMs));
    EXPECT_EQ(lines, (std::vector<std::string>{"正在连接前置机...", "前置机：127.0.0.1:" + port + "已经连接!"}));

    const std::vector<uint8_t> out = Pattern(5000, 1);
    // Both directions run at the same time with different seeds, so the streams differ from their
    // first byte, 1 against 2, and a mix-up would show.
    ASSERT_TRUE(ch->SendBytes(out.data(), out.size(), kNoConnection));
    const std::vector<uint8_t> in = Pattern(3000, 2);
    fep.Send(in);
    // The wait ends as soon as enough bytes are there; the equality checks after it also catch
    // surplus or reordered ones.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fep.received.size() >= out.size() && got.size() >= in.size(); }, kWaitMs));
    EXPECT_EQ(fep.received, out);
    EXPECT_EQ(got, in);

    lines.clear();
    fep.CloseConnection();
    // The peer's close reaches the client through the event loop, so the line and the refused send
    // can be checked only after this wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ch->ClientSocket1.Active(); }, kWaitMs));
    EXPECT_EQ(lines, std::vector<std::string>{"前置机：127.0.0.1:" + port + "已经断开!"});
    EXPECT_FALSE(ch->SendBytes(out.data(), out.size(), kNoConnection));
}

TEST_F(ChannelsTest, FrontEndClientErrorLineClosesAndBadSettingsSayNoNetwork) {
    settings.FChannelType = 1;
    settings.FServerAddress = "127.0.0.1";
    // Nothing listens on this port, so the attempt is refused; 10061 is the Winsock number for a
    // refused connection. The error arrives later than the connecting line, hence the wait for two
    // lines.
    settings.FServerPort = ClosedLoopbackPort();
    ch->OpenChannel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines.size() >= 2; }, kWaitMs));
    EXPECT_EQ(lines, (std::vector<std::string>{"正在连接前置机...", "ERROR CODE=10061"}));
    EXPECT_FALSE(ch->ClientSocket1.Active());

    lines.clear();
    // Port 0 and an empty address are turned down before any attempt: one line each, without the
    // connecting line and without a wait.
    settings.FServerPort = 0;
    ch->OpenChannel();
    settings.FServerPort = 8602;
    settings.FServerAddress = "";
    ch->OpenChannel();
    EXPECT_EQ(lines, (std::vector<std::string>{"网络没连接!", "网络没连接!"}));
}

// Follows two terminals through connecting, sending, one leaving and the whole channel closing.
// The connection id ties it together: it keys the received bytes, and the list item carries it so
// that the RemoveTerminal hook can find the row to delete.
TEST_F(ChannelsTest, TerminalServerEventsAndListRemoval) {
    settings.FChannelType = 2;
    settings.FListenPort = 0;  // any free loopback port
    ch->OpenChannel();
    ASSERT_TRUE(ch->SvrSocket.Active());
    EXPECT_EQ(lines, std::vector<std::string>{"服务端口打开成功!"});
    EXPECT_EQ(status[0], "【当前通讯方式】：服务器->ServerPort = 0");
    // With port 0 the system picks the port, so the real number comes from the socket; the setting
    // and the status text stay at 0.
    const quint16 port = static_cast<quint16>(ch->SvrSocket.ListeningPort());

    std::map<TermConnId, std::vector<uint8_t>> got;
    ch->Hooks.SvrSocketClientRead = [&](TermConnId id) {
        uint8_t buf[8193];
        // Reads until nothing is waiting for this connection, so data larger than the buffer is
        // still taken within one event.
        while (ch->SvrSocket.ReceiveLength(id) > 0) {
            const qint64 n = ch->SvrSocket.ReceiveBuf(id, buf, sizeof buf);
            got[id].insert(got[id].end(), buf, buf + n);
        }
    };

    lines.clear();
    TerminalPeer a(port);
    TerminalPeer b(port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ch->SvrSocket.Connections().size() == 2; }, kWaitMs));
    ASSERT_EQ(lines.size(), 6u);
    const std::string at(22, '@');
    const QRegularExpression connectLine(
        QStringLiteral(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\]127\.0\.0\.1:(\d+) 连接$)"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lines[i * 3], at);
        EXPECT_TRUE(connectLine.match(QString::fromStdString(lines[i * 3 + 1])).hasMatch()) << lines[i * 3 + 1];
        EXPECT_EQ(lines[i * 3 + 2], at);
    }
    // Connections are listed in the order they came, so ids[0] belongs to a; the remote port the
    // server sees is the local port of the peer.
    const std::vector<TermConnId> ids = ch->SvrSocket.Connections();
    EXPECT_EQ(ch->SvrSocket.RemoteAddress(ids[0]), "127.0.0.1");
    EXPECT_EQ(ch->SvrSocket.RemotePort(ids[0]), a.LocalPort());
    BindTerminal("*1234-0001", ids[0]);
    BindTerminal("*1234-0002", ids[1]);

    // What a terminal sends reaches the read event of its own connection.
    a.Send({0x68, 0x01});
    b.Send({0x68, 0x02, 0x16});
    // Looking up an id that has no bytes yet creates an empty entry, which just counts as size 0
    // until the data arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return got[ids[0]].size() == 2 && got[ids[1]].size() == 3; }, kWaitMs));

    lines.clear();
    // Taken while a is still connected, because a closed socket need not keep its port number.
    const std::string aPort = std::to_string(a.LocalPort());
    a.Disconnect();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ch->SvrSocket.Connections().size() == 1; }, kWaitMs));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], at);
    EXPECT_NE(lines[1].find("]127.0.0.1:" + aPort + " 断开"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], at);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.item(0)->text(), "*1234-0002");
    uint8_t byte = 0;
    EXPECT_FALSE(ch->SvrSocket.SendBuf(ids[0], &byte, 1));  // the id of a gone connection finds nothing

    // Leaving the channel closes the server and its connections.
    lines.clear();
    settings.FChannelType = 1;
    // Port 0 stops the front-end client from trying to connect, so this step shows just the
    // closing of the server.
    settings.FServerPort = 0;
    ch->OpenChannel();
    EXPECT_FALSE(ch->SvrSocket.Active());
    EXPECT_TRUE(ch->SvrSocket.Connections().empty());
    EXPECT_EQ(list.count(), 0);
    // One line, for b: the server had already reported a's leaving, and those lines were cleared.
    EXPECT_EQ(CountLines(" 断开$"), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.Closed(); }, kWaitMs));
}

TEST_F(ChannelsTest, TerminalErrorLineHasNoTimeAndRemovesTheItem) {
    settings.FChannelType = 2;
    settings.FListenPort = 0;
    ch->OpenChannel();
    TerminalPeer a(static_cast<quint16>(ch->SvrSocket.ListeningPort()));
    // Waiting for the peer too makes sure its local port is known when the expected line is built
    // from it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ch->SvrSocket.Connections().size() == 1 && a.Connected(); }, kWaitMs));
    const TermConnId id = ch->SvrSocket.Connections()[0];
    BindTerminal("*1234-0001", id);
    lines.clear();
    int code = 10053;
    // The handler is called directly, as a real abort is hard to time. It takes the code by
    // reference and hands it back as 0.
    ch->SvrSocketClientError(id, code);
    EXPECT_EQ(code, 0);
    const std::string at(22, '@');
    EXPECT_EQ(lines, (std::vector<std::string>{at, "127.0.0.1:" + std::to_string(a.LocalPort()) + " 异常断开", at}));
    EXPECT_EQ(list.count(), 0);
}

TEST_F(ChannelsTest, ServerOnlyListensOnItsChannelAndReportsABusyPort) {
    settings.FChannelType = 0;
    // The port is set on the socket itself because OpenChannel, which would take it from
    // FListenPort, is not used in this part.
    ch->SvrSocket.Port = 0;
    ch->SvrSocketReactivate();
    EXPECT_FALSE(ch->SvrSocket.Active());
    settings.FChannelType = 2;
    ch->SvrSocketReactivate();
    EXPECT_TRUE(ch->SvrSocket.Active());
    ch->SvrSocketDeactivate();
    EXPECT_FALSE(ch->SvrSocket.Active());

    FrontEndPeer busy;  // holds a loopback port
    settings.FListenPort = busy.Port();
    ch->OpenChannel();
    // The lines were not cleared before, so this also shows that SvrSocketReactivate and
    // SvrSocketDeactivate write no line of their own.
    EXPECT_EQ(lines, std::vector<std::string>{"服务端口打开失败!"});
    EXPECT_FALSE(ch->SvrSocket.Active());
}

TEST_F(ChannelsTest, SendsAnswerFalseWhenNothingIsWritten) {
    RecordingPrompt prompt;
    const std::vector<uint8_t> frame = Pattern(20, 0x68);
    // No channel has been opened, connection 1 does not exist, and 7 is no channel type: each case
    // must answer false and not fail in another way.
    for (int channel : {0, 1, 2, 3, 7}) {
        settings.FChannelType = channel;
        EXPECT_FALSE(ch->SendBytes(frame.data(), frame.size(), 1)) << channel;
    }
    // With no terminal selected the operator gets one warning box. The count stays at 1 below,
    // since a selected terminal with a dead connection gives false without a box.
    settings.FChannelType = 2;
    EXPECT_FALSE(ch->SendToSelectedTerminals(StreamOf(frame)));
    ASSERT_EQ(prompt.calls.size(), 1u);
    EXPECT_EQ(prompt.calls[0].text, "请选择终端！！！");
    EXPECT_EQ(prompt.calls[0].title, "系统提示");
    EXPECT_EQ(prompt.calls[0].icon, UiPrompt::Icon::Warning);

    // A selected terminal whose connection is gone: nothing written, no box.
    BindTerminal("*1234-0009", 77)->setSelected(true);
    EXPECT_FALSE(ch->SendToSelectedTerminals(StreamOf(frame)));
    EXPECT_EQ(prompt.calls.size(), 1u);
}

TEST_F(ChannelsTest, FiveHundredTerminalsAllListedAndAllGetTheirBytesWhileOneDrops) {
    constexpr int kTerminals = 500;
    settings.FChannelType = 2;
    settings.FListenPort = 0;
    ch->OpenChannel();
    ASSERT_TRUE(ch->SvrSocket.Active());
    const quint16 port = static_cast<quint16>(ch->SvrSocket.ListeningPort());

    std::vector<std::unique_ptr<TerminalPeer>> peers;
    for (int i = 0; i < kTerminals; ++i) peers.push_back(std::make_unique<TerminalPeer>(port));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The server may list a connection before its peer has noticed, so both views are
            // awaited.
            return ch->SvrSocket.Connections().size() == kTerminals &&
                   std::all_of(peers.begin(), peers.end(), [](const auto& p) { return p->Connected(); });
        },
        kWaitMs));
    EXPECT_EQ(CountLines(" 连接$"), kTerminals);

    // Every connection listed and selected; which peer is which, by the remote port.
    std::map<int, TermConnId> idByPort;
    // The order of connections need not match the order of peers, so they are matched by port. The
    // size check below would fail if two ids shared one.
    for (TermConnId id : ch->SvrSocket.Connections()) {
        idByPort[ch->SvrSocket.RemotePort(id)] = id;
        // The rows stay selected together because the fixture puts the list in extended selection;
        // in single selection each call would undo the one before.
        BindTerminal(QStringLiteral("*1234-%1").arg(id), id)->setSelected(true);
    }
    ASSERT_EQ(list.count(), kTerminals);
    ASSERT_EQ(idByPort.size(), static_cast<size_t>(kTerminals));

    // Three frames, large enough to be still on their way when one terminal drops.
    const std::vector<std::vector<uint8_t>> frames = {Pattern(16384, 1), Pattern(16384, 2), Pattern(16384, 3)};
    // What a surviving terminal must have received in the end: 3 x 16384 = 49152 bytes, in the
    // order of sending.
    std::vector<uint8_t> all;
    for (const auto& f : frames) all.insert(all.end(), f.begin(), f.end());
    constexpr int kDropped = 17;
    const TermConnId droppedId = idByPort.at(peers[kDropped]->LocalPort());
    EXPECT_TRUE(ch->SendToSelectedTerminals(StreamOf(frames[0])));
    // The short wait lets the event loop run once or so, and the server may notice the drop
    // before, between or after the next sends. Their answers are therefore not checked, just what
    // arrives.
    peers[kDropped]->Abort();
    QTest::qWait(1);
    ch->SendToSelectedTerminals(StreamOf(frames[1]));
    ch->SendToSelectedTerminals(StreamOf(frames[2]));

    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (int i = 0; i < kTerminals; ++i)
                if (i != kDropped && peers[i]->received.size() < all.size()) return false;
            // The dropped terminal's row must go as well, so the wait covers both the last bytes
            // and the removal from the list.
            return list.count() == kTerminals - 1;
        },
        kWaitMs));
    for (int i = 0; i < kTerminals; ++i) {
        if (i == kDropped) continue;
        ASSERT_EQ(peers[i]->received, all) << "terminal " << i;
    }
    EXPECT_FALSE(ch->SvrSocket.HasConnection(droppedId));
    for (int i = 0; i < list.count(); ++i) EXPECT_NE(list.item(i)->data(Qt::UserRole).toULongLong(), droppedId);
    EXPECT_EQ(ch->SvrSocket.Connections().size(), static_cast<size_t>(kTerminals - 1));
    // The pattern wants a space right before the word, so an error line ending in 异常断开 does not
    // count.
    EXPECT_EQ(CountLines(" 断开$"), 1);
    // The remaining rows are still selected, so one lost terminal does not keep a later send from
    // reaching the others.
    EXPECT_TRUE(ch->SendToSelectedTerminals(StreamOf(frames[0])));
}

