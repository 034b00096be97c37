// Channel selection, the status texts and the socket channels, against real peers: a pty
// for the serial port and loopback TCP for the front-end processor and the terminals.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <map>

#include "PubDef/Common/Errors.h"
#include "PubDef/Frame/MemoryStream.h"
#include "console/Channels.h"
#include "console/FUpdateFiles2.h"
#include "console/frmServer.h"
#include "fakes/HttpEndpoint.h"
#include "fakes/LoopbackPeers.h"
#include "fakes/PtyPair.h"
#include "fakes/RecordingPrompt.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

namespace {
constexpr int kWaitMs = 10000;  // upper bound only: loopback answers within milliseconds

std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 13 + i / 251);
    return v;
}

TMemoryStream StreamOf(const std::vector<uint8_t>& bytes) {
    TMemoryStream s;
    s.Assign(bytes.data(), bytes.size());
    return s;
}

class ChannelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        SetProgramDir(dir_.path().toStdString());
        ch = std::make_unique<TChannels>(config, settings);
        ch->SvrSocket.ListenAddress = QHostAddress::LocalHost;
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        TChannelHooks& h = ch->Hooks;
        h.OutputMessage = [this](const std::string& s) { lines.push_back(s); };
        h.ClearUplink = [this] { ++uplinkCleared; };
        h.ShowTermList = [this] { ++termListShown; };
        h.SetStatusText = [this](int panel, const std::string& s) { status[panel] = s; };
        h.SetSendInfoVisible = [this](bool v) { sendInfoVisible = v ? 1 : 0; };
        h.ShowRefMenu = [this] { ++refMenuShown; };
        h.RemoveTerminal = [this](TermConnId id) {
            for (int i = list.count() - 1; i >= 0; --i)
                if (list.item(i)->data(Qt::UserRole).toULongLong() == id) delete list.takeItem(i);
        };
        h.SelectedConnections = [this] {
            std::vector<TermConnId> ids;
            for (QListWidgetItem* it : list.selectedItems()) ids.push_back(it->data(Qt::UserRole).toULongLong());
            return ids;
        };
    }
    void TearDown() override {
        ch.reset();
        SetProgramDir("");
        TCOMMER::SetPortLister(nullptr);
    }

    // What the receive path does when a terminal's frame comes in: an item bound to the connection.
    QListWidgetItem* BindTerminal(const QString& caption, TermConnId id) {
        auto* item = new QListWidgetItem(caption, &list);
        item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(id));
        return item;
    }

    int CountLines(const std::string& pattern) const {
        const QRegularExpression re(QString::fromStdString(pattern));
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return re.match(QString::fromStdString(l)).hasMatch();
        }));
    }

    QTemporaryDir dir_;
    TMainStationConfigRecord config;
    TChannelSettings settings;
    std::unique_ptr<TChannels> ch;
    QListWidget list;
    std::vector<std::string> lines;
    std::map<int, std::string> status;
    int uplinkCleared = 0;
    int termListShown = 0;
    int sendInfoVisible = -1;
    int refMenuShown = 0;
};
}  // namespace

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
    WriteConfig(config, settings);
    IniFile(ComConfigFileName()).WriteString("WebService", "WebService地址", "http://relay/ws");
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
    for (int i = 0; i < 16; ++i) config.PW16[i] = static_cast<uint8_t>(i == 15 ? 255 : i);
    EXPECT_EQ(ch->PasswordStatusText(), "16字节PW=0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 255 ");
}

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
    EXPECT_EQ(uplinkCleared, 1);
    EXPECT_EQ(termListShown, 1);
    EXPECT_EQ(lines, std::vector<std::string>{"打开串口成功！！！"});
    EXPECT_EQ(ch->SerialOpen, 1);
    EXPECT_EQ(ch->FCommer.CommPort(), "//./COM2");
    EXPECT_EQ(ch->FCommer.BaudRate(), 2400);
    EXPECT_EQ(ch->FCommer.Parity(), OddParity);
    EXPECT_EQ(ch->FCommer.ReadIntervalTimeout, 50);
    EXPECT_EQ(status[0], "【当前通讯方式】：COM2 [2400] Parity = 奇校验 8,1");

    // Bytes both ways through the channel.
    std::vector<uint8_t> got;
    ch->FCommer.OnDataRecieve = [&](TCOMMER*, const uint8_t* b, uint16_t n) { got.insert(got.end(), b, b + n); };
    const std::vector<uint8_t> frame = Pattern(64, 0x68);
    ASSERT_TRUE(ch->SendBytes(frame.data(), frame.size(), kNoConnection));
    EXPECT_EQ(pty.Read(frame.size(), kWaitMs), frame);
    ASSERT_TRUE(pty.Write(frame));
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() >= frame.size(); }, kWaitMs));
    EXPECT_EQ(got, frame);

    // Another channel closes the port.
    settings.FChannelType = 3;
    ch->OpenChannel();
    EXPECT_FALSE(ch->FCommer.IsOpen());
    EXPECT_FALSE(ch->SendBytes(frame.data(), frame.size(), kNoConnection));

    lines.clear();
    settings.FComId = 1;  // no such device
    ch->OpenSerial();
    settings.FComId = 5;  // beyond the machine's devices
    ch->OpenSerial();
    EXPECT_EQ(lines, (std::vector<std::string>{"指定的通信口不存在、通信端口损坏不或被其他设备占用。",
                                               "指定的通信口不存在、通信端口损坏不或被其他设备占用。"}));
}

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
    ch->Hooks.ClientSocket1Read = [&] {
        std::vector<uint8_t> buf(static_cast<size_t>(ch->ClientSocket1.ReceiveLength()));
        const qint64 n = ch->ClientSocket1.ReceiveBuf(buf.data(), static_cast<qint64>(buf.size()));
        got.insert(got.end(), buf.begin(), buf.begin() + n);
    };
    ch->OpenChannel();
    EXPECT_EQ(status[0], "【当前通讯方式】：连接到前置机->Server IP = 127.0.0.1  Port = " + port);
    EXPECT_FALSE(ch->SvrSocket.Active());  // the terminal server listens on its own channel only
    ASSERT_TRUE(QTest::qWaitFor([&] { return ch->ClientSocket1.Connected() && fep.HasConnection(); }, kWaitMs));
    EXPECT_EQ(lines, (std::vector<std::string>{"正在连接前置机...", "前置机：127.0.0.1:" + port + "已经连接!"}));

    const std::vector<uint8_t> out = Pattern(5000, 1);
    ASSERT_TRUE(ch->SendBytes(out.data(), out.size(), kNoConnection));
    const std::vector<uint8_t> in = Pattern(3000, 2);
    fep.Send(in);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fep.received.size() >= out.size() && got.size() >= in.size(); }, kWaitMs));
    EXPECT_EQ(fep.received, out);
    EXPECT_EQ(got, in);

    lines.clear();
    fep.CloseConnection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ch->ClientSocket1.Active(); }, kWaitMs));
    EXPECT_EQ(lines, std::vector<std::string>{"前置机：127.0.0.1:" + port + "已经断开!"});
    EXPECT_FALSE(ch->SendBytes(out.data(), out.size(), kNoConnection));
}

TEST_F(ChannelsTest, FrontEndClientErrorLineClosesAndBadSettingsSayNoNetwork) {
    settings.FChannelType = 1;
    settings.FServerAddress = "127.0.0.1";
    settings.FServerPort = ClosedLoopbackPort();
    ch->OpenChannel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines.size() >= 2; }, kWaitMs));
    EXPECT_EQ(lines, (std::vector<std::string>{"正在连接前置机...", "ERROR CODE=10061"}));
    EXPECT_FALSE(ch->ClientSocket1.Active());

    lines.clear();
    settings.FServerPort = 0;
    ch->OpenChannel();
    settings.FServerPort = 8602;
    settings.FServerAddress = "";
    ch->OpenChannel();
    EXPECT_EQ(lines, (std::vector<std::string>{"网络没连接!", "网络没连接!"}));
}

TEST_F(ChannelsTest, TerminalServerEventsAndListRemoval) {
    settings.FChannelType = 2;
    settings.FListenPort = 0;  // any free loopback port
    ch->OpenChannel();
    ASSERT_TRUE(ch->SvrSocket.Active());
    EXPECT_EQ(lines, std::vector<std::string>{"服务端口打开成功!"});
    EXPECT_EQ(status[0], "【当前通讯方式】：服务器->ServerPort = 0");
    const quint16 port = static_cast<quint16>(ch->SvrSocket.ListeningPort());

    std::map<TermConnId, std::vector<uint8_t>> got;
    ch->Hooks.SvrSocketClientRead = [&](TermConnId id) {
        uint8_t buf[8193];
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
    const std::vector<TermConnId> ids = ch->SvrSocket.Connections();
    EXPECT_EQ(ch->SvrSocket.RemoteAddress(ids[0]), "127.0.0.1");
    EXPECT_EQ(ch->SvrSocket.RemotePort(ids[0]), a.LocalPort());
    BindTerminal("*1234-0001", ids[0]);
    BindTerminal("*1234-0002", ids[1]);

    // What a terminal sends reaches the read event of its own connection.
    a.Send({0x68, 0x01});
    b.Send({0x68, 0x02, 0x16});
    ASSERT_TRUE(QTest::qWaitFor([&] { return got[ids[0]].size() == 2 && got[ids[1]].size() == 3; }, kWaitMs));

    lines.clear();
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
    settings.FServerPort = 0;
    ch->OpenChannel();
    EXPECT_FALSE(ch->SvrSocket.Active());
    EXPECT_TRUE(ch->SvrSocket.Connections().empty());
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(CountLines(" 断开$"), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.Closed(); }, kWaitMs));
}

TEST_F(ChannelsTest, TerminalErrorLineHasNoTimeAndRemovesTheItem) {
    settings.FChannelType = 2;
    settings.FListenPort = 0;
    ch->OpenChannel();
    TerminalPeer a(static_cast<quint16>(ch->SvrSocket.ListeningPort()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ch->SvrSocket.Connections().size() == 1 && a.Connected(); }, kWaitMs));
    const TermConnId id = ch->SvrSocket.Connections()[0];
    BindTerminal("*1234-0001", id);
    lines.clear();
    int code = 10053;
    ch->SvrSocketClientError(id, code);
    EXPECT_EQ(code, 0);
    const std::string at(22, '@');
    EXPECT_EQ(lines, (std::vector<std::string>{at, "127.0.0.1:" + std::to_string(a.LocalPort()) + " 异常断开", at}));
    EXPECT_EQ(list.count(), 0);
}

TEST_F(ChannelsTest, ServerOnlyListensOnItsChannelAndReportsABusyPort) {
    settings.FChannelType = 0;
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
    EXPECT_EQ(lines, std::vector<std::string>{"服务端口打开失败!"});
    EXPECT_FALSE(ch->SvrSocket.Active());
}

TEST_F(ChannelsTest, SendsAnswerFalseWhenNothingIsWritten) {
    RecordingPrompt prompt;
    const std::vector<uint8_t> frame = Pattern(20, 0x68);
    for (int channel : {0, 1, 2, 3, 7}) {
        settings.FChannelType = channel;
        EXPECT_FALSE(ch->SendBytes(frame.data(), frame.size(), 1)) << channel;
    }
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
            return ch->SvrSocket.Connections().size() == kTerminals &&
                   std::all_of(peers.begin(), peers.end(), [](const auto& p) { return p->Connected(); });
        },
        kWaitMs));
    EXPECT_EQ(CountLines(" 连接$"), kTerminals);

    // Every connection listed and selected; which peer is which, by the remote port.
    std::map<int, TermConnId> idByPort;
    for (TermConnId id : ch->SvrSocket.Connections()) {
        idByPort[ch->SvrSocket.RemotePort(id)] = id;
        BindTerminal(QStringLiteral("*1234-%1").arg(id), id)->setSelected(true);
    }
    ASSERT_EQ(list.count(), kTerminals);
    ASSERT_EQ(idByPort.size(), static_cast<size_t>(kTerminals));

    // Three frames, large enough to be still on their way when one terminal drops.
    const std::vector<std::vector<uint8_t>> frames = {Pattern(16384, 1), Pattern(16384, 2), Pattern(16384, 3)};
    std::vector<uint8_t> all;
    for (const auto& f : frames) all.insert(all.end(), f.begin(), f.end());
    constexpr int kDropped = 17;
    const TermConnId droppedId = idByPort.at(peers[kDropped]->LocalPort());
    EXPECT_TRUE(ch->SendToSelectedTerminals(StreamOf(frames[0])));
    peers[kDropped]->Abort();
    QTest::qWait(1);
    ch->SendToSelectedTerminals(StreamOf(frames[1]));
    ch->SendToSelectedTerminals(StreamOf(frames[2]));

    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (int i = 0; i < kTerminals; ++i)
                if (i != kDropped && peers[i]->received.size() < all.size()) return false;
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
    EXPECT_EQ(CountLines(" 断开$"), 1);
    EXPECT_TRUE(ch->SendToSelectedTerminals(StreamOf(frames[0])));
}

TEST_F(ChannelsTest, DialogOnFrontEndChannelShowsComConfigValuesNotConfigIni) {
    TCOMMER::SetPortLister([] { return std::vector<std::string>{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyUSB0"}; });
    {
        // Keys missing: the dialog's own first values.
        TSetServerForm form(nullptr, "10.0.0.9", 9000, 9001, 1, 2, 1, 19200);
        EXPECT_EQ(form.EdtAddress->text(), "127.0.0.1");
        EXPECT_EQ(form.EdtPort->text(), "8602");
        EXPECT_EQ(form.EdtServerPort->text(), "9001");
        EXPECT_TRUE(form.RBTcpip->isChecked());
        EXPECT_FALSE(form.GBClinet->isHidden());
        EXPECT_TRUE(form.GBComm->isHidden() && form.GBServer->isHidden() && form.grp1->isHidden());
        EXPECT_EQ(form.CBComid->currentText(), "COM2");
        EXPECT_EQ(form.LblComDevice->text(), "/dev/ttyS1");
        EXPECT_EQ(form.CBParity->currentText(), "奇校验");
        EXPECT_EQ(form.CBBaudRate->currentText(), "19200");
        EXPECT_EQ(form.windowTitle(), "通讯方式");
    }
    IniFile ini(ComConfigFileName());
    ini.WriteString("TCP/IP(客户端)", "IP地址", "192.168.0.7");
    ini.WriteString("TCP/IP(客户端)", "端口", "7000");
    ini.WriteString("TCP/IP(服务端)", "端口", "7001");
    ini.WriteString("WebService", "WebService地址", "http://h/ws");
    ini.WriteString("WebService", "WebService延时", "30");
    TSetServerForm form(nullptr, "10.0.0.9", 9000, 9001, 1, 9, 0, 9600);
    EXPECT_EQ(form.EdtAddress->text(), "192.168.0.7");
    EXPECT_EQ(form.EdtPort->text(), "7000");
    EXPECT_EQ(form.CBComid->currentText(), "COM9");  // no such device now: shown as set
    EXPECT_EQ(form.LblComDevice->text(), "（未找到该串口）");
    form.rb1->click();
    EXPECT_EQ(form.edt1->text(), "http://h/ws");
    EXPECT_EQ(form.edt2->text(), "30");
    EXPECT_FALSE(form.grp1->isHidden());
    EXPECT_TRUE(form.GBClinet->isHidden());
    form.RBTcpipServer->click();
    EXPECT_EQ(form.EdtServerPort->text(), "7001");
}

// On first use (no COMconfig.ini) every edit of the dialog starts with its own value, whichever
// channel is chosen; the server port is the one terminals are to dial.
TEST_F(ChannelsTest, DialogStartsWithItsOwnValuesOnFirstUse) {
    TChannelSettings fresh;
    TSetServerForm form(nullptr, fresh.FServerAddress, fresh.FServerPort, fresh.FListenPort, fresh.FChannelType,
                        fresh.FComId, fresh.FComParity, fresh.FBaudRate);
    EXPECT_TRUE(form.RBCom->isChecked());
    EXPECT_EQ(form.CBParity->currentText(), "无校验");
    EXPECT_EQ(form.CBBaudRate->currentText(), "9600");
    form.RBTcpipServer->click();
    EXPECT_EQ(form.EdtServerPort->text(), "8602");
    form.RBTcpip->click();
    EXPECT_EQ(form.EdtAddress->text(), "127.0.0.1");
    EXPECT_EQ(form.EdtPort->text(), "8602");
    form.rb1->click();
    EXPECT_EQ(form.edt1->text(), "");
    EXPECT_EQ(form.edt2->text(), "10");
    // A key that is there, even empty, is what the operator left.
    IniFile(ComConfigFileName()).WriteString("TCP/IP(服务端)", "端口", "");
    form.RBTcpipServer->click();
    EXPECT_EQ(form.EdtServerPort->text(), "");
}

// A device the port combo does not list (a pty, a USB adapter plugged in later) is typed as
// its path and opened as it is; it stays chosen after the settings are read again.
TEST_F(ChannelsTest, TypedSerialDevicePathOpensAndCarriesAFrame) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    TCOMMER::SetPortLister([] { return std::vector<std::string>{"/dev/termbench-none"}; });
    WriteConfig(config, settings);
    const QString path = QString::fromStdString(pty.slavePath());
    QString shownDevice;
    DialogScript script;
    script.Then("TSetServerForm", [&](QDialog& f) {
        SetControl(f, "RBCom", true);
        SetControl(f, "CBComid", path);
        SetControl(f, "CBBaudRate", "115200");
        shownDevice = f.findChild<QLabel*>("LblComDevice")->text();
        Press(f, "BtnOK");
    });
    ch->BtnServerClick();
    EXPECT_TRUE(script.AllRun());
    EXPECT_EQ(shownDevice, path);
    EXPECT_EQ(lines, std::vector<std::string>{"打开串口成功！！！"});
    EXPECT_EQ(ch->FCommer.CommPort(), pty.slavePath());
    EXPECT_EQ(status[0], "【当前通讯方式】：" + pty.slavePath() + " [115200] Parity = 无校验 8,1");
    EXPECT_EQ(IniFile(ConfigFileName()).ReadString("Server", "ComDevice", ""), pty.slavePath());
    EXPECT_EQ(IniFile(ComConfigFileName()).ReadString("串口", "串口选择", ""), pty.slavePath());

    // A frame out and one in.
    std::vector<uint8_t> got;
    ch->FCommer.OnDataRecieve = [&](TCOMMER*, const uint8_t* b, uint16_t n) { got.insert(got.end(), b, b + n); };
    const std::vector<uint8_t> frame = Pattern(40, 0x68);
    ASSERT_TRUE(ch->SendBytes(frame.data(), frame.size(), kNoConnection));
    EXPECT_EQ(pty.Read(frame.size(), kWaitMs), frame);
    ASSERT_TRUE(pty.Write(frame));
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() >= frame.size(); }, kWaitMs));
    EXPECT_EQ(got, frame);

    // The dialog opened again shows the path; choosing "COM1" goes back to the numbered ports.
    TChannelSettings again;
    TMainStationConfigRecord c;
    ::ReadConfig(c, again);
    EXPECT_EQ(again.FComDevice, pty.slavePath());
    TSetServerForm form(nullptr, again.FServerAddress, again.FServerPort, again.FListenPort, again.FChannelType,
                        again.FComId, again.FComParity, again.FBaudRate, again.FComDevice);
    EXPECT_EQ(form.CBComid->currentText(), path);
    DialogScript back;
    back.Then("TSetServerForm", {{"CBComid", "COM1"}}, "BtnOK");
    ch->BtnServerClick();
    EXPECT_EQ(settings.FComDevice, "");
    EXPECT_EQ(settings.FComId, 1);
    EXPECT_EQ(IniFile(ConfigFileName()).ReadString("Server", "ComDevice", "?"), "?");
}

TEST_F(ChannelsTest, DialogOkWritesAllEightKeysAndSwitchesChannel) {
    TCOMMER::SetPortLister([] { return std::vector<std::string>{"/dev/ttyS0", "/dev/ttyS1"}; });
    settings.FChannelType = 0;
    WriteConfig(config, settings);
    DialogScript script;
    script.Then("TSetServerForm",
                {{"RBTcpipServer", true},
                 {"EdtServerPort", "0"},
                 {"EdtAddress", "127.0.0.1"},
                 {"EdtPort", "8700"},
                 {"CBComid", "COM2"},
                 {"CBParity", "偶校验"},
                 {"CBBaudRate", "38400"},
                 {"edt1", "http://127.0.0.1:1/ws"},
                 {"edt2", "15"}},
                "BtnOK");
    ch->BtnServerClick();
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join(";").toStdString();

    const IniFile com(ComConfigFileName());
    EXPECT_EQ(com.ReadString("串口", "串口选择", "?"), "COM2");
    EXPECT_EQ(com.ReadString("串口", "校验位", "?"), "偶校验");
    EXPECT_EQ(com.ReadString("串口", "波特率", "?"), "38400");
    EXPECT_EQ(com.ReadString("TCP/IP(客户端)", "IP地址", "?"), "127.0.0.1");
    EXPECT_EQ(com.ReadString("TCP/IP(客户端)", "端口", "?"), "8700");
    EXPECT_EQ(com.ReadString("TCP/IP(服务端)", "端口", "?"), "0");
    EXPECT_EQ(com.ReadString("WebService", "WebService地址", "?"), "http://127.0.0.1:1/ws");
    EXPECT_EQ(com.ReadString("WebService", "WebService延时", "?"), "15");

    EXPECT_EQ(settings.FChannelType, 2);
    EXPECT_EQ(settings.FServerPort, 8700);
    EXPECT_EQ(settings.FComId, 2);
    EXPECT_EQ(settings.FComParity, 2);
    EXPECT_EQ(settings.FBaudRate, 38400);
    const IniFile cfg(ProgramFile("Config.INI"));
    EXPECT_EQ(cfg.ReadInteger("Server", "ChannelType", -1), 2);
    EXPECT_EQ(cfg.ReadInteger("Server", "BaudRare", -1), 38400);
    EXPECT_EQ(sendInfoVisible, 0);
    EXPECT_EQ(refMenuShown, 1);
    EXPECT_TRUE(ch->SvrSocket.Active());
    EXPECT_NE(ch->FWebService, nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"服务端口打开成功!"});
}

TEST_F(ChannelsTest, BadPortEntryLeavesTheWorkingLinkAsItWas) {
    FrontEndPeer fep;
    settings.FChannelType = 1;
    settings.FServerAddress = "127.0.0.1";
    settings.FServerPort = fep.Port();
    WriteConfig(config, settings);
    ch->OpenChannel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ch->ClientSocket1.Connected(); }, kWaitMs));
    lines.clear();

    DialogScript script;
    script.Then("TSetServerForm", {{"EdtPort", "86o2"}}, "BtnOK");
    EXPECT_THROW(ch->BtnServerClick(), ConversionError);
    QTest::qWait(20);
    EXPECT_TRUE(ch->ClientSocket1.Connected());
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(settings.FServerPort, fep.Port());

    // Cancel changes nothing either.
    DialogScript cancel;
    cancel.Then("TSetServerForm", {}, "BtnCancel");
    ch->BtnServerClick();
    EXPECT_TRUE(ch->ClientSocket1.Connected());
    EXPECT_EQ(fep.connections, 1);
}

TEST_F(ChannelsTest, ConnectionTestFetchesTheServiceDescription) {
    RecordingPrompt prompt;
    HttpEndpoint http;
    http.responder = [](const HttpEndpoint::Request& r) -> std::optional<HttpEndpoint::Response> {
        if (r.method == "GET" && r.target == "/axis2/services/PolderDelegator?wsdl")
            return HttpEndpoint::Response{200, "text/xml",
                                          "<?xml version=\"1.0\"?><wsdl:definitions "
                                          "xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\"/>"};
        return HttpEndpoint::Response{404, "text/plain", "no"};
    };
    TSetServerForm form(nullptr, "127.0.0.1", 8602, 8601, 3, 1, 0, 9600);
    form.edt1->setText(QString::fromStdString(http.Url("/axis2/services/PolderDelegator")));
    form.edt2->setText("5");
    form.btn1Click();
    form.edt1->setText(QString::fromStdString(http.Url("/elsewhere")));
    form.btn1Click();
    form.edt1->setText(QStringLiteral("http://127.0.0.1:%1/ws").arg(ClosedLoopbackPort()));
    form.btn1Click();
    ASSERT_EQ(prompt.calls.size(), 3u);
    EXPECT_EQ(prompt.calls[0].text, "WebService连接成功");
    EXPECT_EQ(prompt.calls[1].text, "WebService连接失败");
    EXPECT_EQ(prompt.calls[2].text, "WebService连接失败");
}

TEST(CipherDialog, DefaultsAndOk) {
    TFUpdateFiles2 form;
    EXPECT_EQ(form.objectName(), "TFUpdateFiles2");
    EXPECT_EQ(form.windowTitle(), "打开设备1");
    EXPECT_EQ(form.edtPort->text(), "6666");
    EXPECT_EQ(form.Edit1->text(), "10");
    EXPECT_FALSE(form.edtServerIP->text().isEmpty());
    DialogScript script;
    script.Then("TFUpdateFiles2", {{"edtServerIP", "10.0.0.5"}}, "btnUpdate");
    EXPECT_EQ(Dialogs::exec(form), QDialog::Accepted);
    EXPECT_EQ(form.edtServerIP->text(), "10.0.0.5");
}
