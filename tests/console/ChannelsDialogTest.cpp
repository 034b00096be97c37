// The channel settings dialog and the cipher dialog: the values they start with, what OK
// writes and switches, a typed device path, numbers refused in the dialog, the connection
// test.
#include "ChannelsFixture.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "PubDef/Common/Encoding.h"
#include "console/Config.h"
#include "console/FUpdateFiles2.h"
#include "console/frmServer.h"
#include "fakes/HttpEndpoint.h"
#include "fakes/IniReports.h"
#include "fakes/LoopbackPeers.h"
#include "fakes/PtyPair.h"
#include "fakes/RecordingPrompt.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"

using namespace channels_test;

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

// A parity text no item holds, or a time-out no call takes, reads as without the key: the parity
// in use stays (never index -1 for the serial channel), the web-service calls wait 10 seconds
// and say so in their request. A usable value is taken.
TEST_F(ChannelsTest, DialogShowsAParityOrTimeOutItsFieldCannotHoldAsWithoutTheKey) {
    RefusedSettings refused;
    settings.FChannelType = 3;  // the web-service calls read the dialog's time-out
    struct Case {
        const char* parity;
        const char* timeout;
        const char* shownParity;
        const char* shownTimeout;
    };
    for (const Case& c : {Case{"无效", "86401", "偶校验", "10"}, Case{"奇校验", "30", "奇校验", "30"},
                          Case{"1", "abc", "偶校验", "10"}}) {
        SCOPED_TRACE(c.parity);
        IniFile ini(ComConfigFileName());
        ini.WriteString("串口", "校验位", c.parity);
        ini.WriteString("WebService", "WebService延时", c.timeout);
        TSetServerForm form(nullptr, "127.0.0.1", 8602, 8601, 3, 1, 2, 9600);
        EXPECT_EQ(form.edt2->text(), c.shownTimeout);
        form.RBCom->click();
        EXPECT_EQ(form.CBParity->currentText(), c.shownParity);
        EXPECT_EQ(ch->ReadWebSettings().timeoutText, c.shownTimeout);
    }
    EXPECT_EQ(refused.Said(), (std::vector<std::string>{
                                  "[WebService] WebService延时=86401 -> 10", "[串口] 校验位=无效 -> 偶校验",
                                  "[WebService] WebService延时=abc -> 10", "[串口] 校验位=1 -> 偶校验"}));
}

// On first use (no COMconfig.ini) every edit of the dialog starts with the setting in use or
// its own value, whichever channel is chosen; the server port is the one the server listens on.
TEST_F(ChannelsTest, DialogStartsWithItsOwnValuesOnFirstUse) {
    TChannelSettings fresh;
    TSetServerForm form(nullptr, fresh.FServerAddress, fresh.FServerPort, fresh.FListenPort, fresh.FChannelType,
                        fresh.FComId, fresh.FComParity, fresh.FBaudRate);
    EXPECT_TRUE(form.RBCom->isChecked());
    EXPECT_EQ(form.CBParity->currentText(), "无校验");
    EXPECT_EQ(form.CBBaudRate->currentText(), "9600");
    form.RBTcpipServer->click();
    EXPECT_EQ(form.EdtServerPort->text(), "8601");
    form.RBTcpip->click();
    EXPECT_EQ(form.EdtAddress->text(), "127.0.0.1");
    EXPECT_EQ(form.EdtPort->text(), "8602");
    form.rb1->click();
    EXPECT_EQ(form.edt1->text(), "");
    EXPECT_EQ(form.edt2->text(), "10");
    // The address edit shows a whole service address.
    form.show();
    EXPECT_GE(form.edt1->width(),
              form.edt1->fontMetrics().horizontalAdvance(QString::fromLatin1(kDefaultPolderEndpoint)));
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
    const std::vector<uint8_t> frame = Pattern(40, 0x68);
    ASSERT_NO_FATAL_FAILURE(ExpectFrameBothWays(pty, frame));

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
    const std::string listenPort = std::to_string(ClosedLoopbackPort());
    DialogScript script;
    script.Then("TSetServerForm",
                {{"RBTcpipServer", true},
                 {"EdtServerPort", QString::fromStdString(listenPort)},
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
    EXPECT_EQ(com.ReadString("TCP/IP(服务端)", "端口", "?"), listenPort);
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
    EXPECT_EQ(std::to_string(ch->SvrSocket.ListeningPort()), listenPort);
    EXPECT_NE(ch->FWebService, nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"服务端口打开成功!"});
}

// A text that Config.INI or COMconfig.ini, kept in GBK, cannot hold is refused on OK naming its
// field, the dialog open: neither file changes, nor the channel (the address and the device go
// into Config.INI after the dialog closes, so they are checked against it before).
TEST_F(ChannelsTest, DialogRefusesATextItsFilesCannotHoldAndChangesNothing) {
    RecordingPrompt prompt;
    settings.FChannelType = 2;
    settings.FListenPort = ClosedLoopbackPort();
    WriteConfig(config, settings);
    const auto gbk = [](const std::string& file) {
        QFile f(QString::fromStdString(file));
        EXPECT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray::fromStdString(Utf8ToGbk("[说明]\r\n名称=主站\r\n")));
        f.close();
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    const QByteArray configBefore = gbk(ConfigFileName()), comBefore = gbk(ComConfigFileName());
    struct Case {
        const char* channel;  // the one whose field it is
        const char* control;
        const char* typed;
        std::string refusal;
    };
    const Case cases[] = {
        {"RBTcpip", "EdtAddress", "主站😀", "IP地址：字符“😀”(U+1F600)不能用GBK编码保存到Config.INI"},
        {"RBCom", "CBComid", "/dev/tty•", "串口号：字符“•”(U+2022)不能用GBK编码保存到Config.INI"},
        {"rb1", "edt1", "http://主站😀/ws", "Web地址：字符“😀”(U+1F600)不能用GBK编码保存到COMconfig.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        prompt.calls.clear();
        DialogScript script;
        script.Then("TSetServerForm", {{c.channel, true}, {c.control, QString::fromUtf8(c.typed)}}, "BtnOK");
        ch->BtnServerClick();
        EXPECT_EQ(script.leftOpen, QStringList{"TSetServerForm"});
        EXPECT_EQ(prompt.onlyText(), c.refusal);
        for (const auto& [file, before] : {std::pair{ConfigFileName(), configBefore}, std::pair{ComConfigFileName(), comBefore}}) {
            QFile f(QString::fromStdString(file));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), before) << file;
        }
        EXPECT_EQ(settings.FChannelType, 2);
    }
}

// The web service has no settings in Config.INI: the dialog confirmed on another channel writes
// its address and time-out back as COMconfig.ini holds them, never its empty first values.
TEST_F(ChannelsTest, DialogOkOnAnotherChannelKeepsTheWebServiceKeys) {
    settings.FChannelType = 2;
    settings.FListenPort = ClosedLoopbackPort();
    WriteConfig(config, settings);
    {
        IniFile ini(ComConfigFileName());
        ini.WriteString("WebService", "WebService地址", "http://127.0.0.1:18771/axis2/services/PolderDelegator");
        ini.WriteString("WebService", "WebService延时", "30");
    }
    DialogScript script;
    script.Then("TSetServerForm", {}, "BtnOK");
    ch->BtnServerClick();
    ASSERT_TRUE(script.AllRun());
    EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join(";").toStdString();
    EXPECT_EQ(settings.FChannelType, 2);
    const IniFile com(ComConfigFileName());
    EXPECT_EQ(com.ReadString("WebService", "WebService地址", "?"),
              "http://127.0.0.1:18771/axis2/services/PolderDelegator");
    EXPECT_EQ(com.ReadString("WebService", "WebService延时", "?"), "30");
}

TEST_F(ChannelsTest, BadPortEntryLeavesTheWorkingLinkAsItWas) {
    RecordingPrompt prompt;
    FrontEndPeer fep;
    settings.FChannelType = 1;
    settings.FServerAddress = "127.0.0.1";
    settings.FServerPort = fep.Port();
    WriteConfig(config, settings);
    ch->OpenChannel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ch->ClientSocket1.Connected(); }, kWaitMs));
    lines.clear();

    // Refused in the dialog, which stays open with what was typed.
    QString kept;
    DialogScript script;
    script.Then("TSetServerForm", [&](QDialog& f) {
        SetControl(f, "EdtPort", "86o2");
        Press(f, "BtnOK");
        kept = f.findChild<QLineEdit*>("EdtPort")->text();
    });
    ch->BtnServerClick();
    EXPECT_EQ(script.leftOpen, QStringList{"TSetServerForm"});
    EXPECT_EQ(kept, "86o2");
    EXPECT_EQ(prompt.onlyText(), "前置机端口：输入的数值不正确!");
    QTest::qWait(20);
    EXPECT_TRUE(ch->ClientSocket1.Connected());
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(settings.FServerPort, fep.Port());
    EXPECT_EQ(IniFile(ComConfigFileName()).ReadString("TCP/IP(客户端)", "端口", "?"), "?");

    // Cancel changes nothing either.
    DialogScript cancel;
    cancel.Then("TSetServerForm", {}, "BtnCancel");
    ch->BtnServerClick();
    EXPECT_TRUE(ch->ClientSocket1.Connected());
    EXPECT_EQ(fep.connections, 1);
}

// A port outside 1-65535 (and the other numbers of the dialog out of their range) is refused
// in the dialog, naming the field, before anything is saved or closed: the listener and its
// terminals stay. A good port is taken.
TEST_F(ChannelsTest, NumbersOutOfRangeAreRefusedInTheDialogAndTheListenerStays) {
    RecordingPrompt prompt;
    settings.FChannelType = 2;
    settings.FListenPort = ClosedLoopbackPort();
    WriteConfig(config, settings);
    ch->OpenChannel();
    ASSERT_TRUE(ch->SvrSocket.Active());
    TerminalPeer term(static_cast<quint16>(settings.FListenPort));
    ASSERT_TRUE(QTest::qWaitFor([&] { return term.Connected() && ch->SvrSocket.Connections().size() == 1; }, kWaitMs));
    lines.clear();
    const auto bytes = [](const std::string& file) {
        QFile f(QString::fromStdString(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    const QByteArray configBefore = bytes(ConfigFileName());
    const QByteArray comBefore = bytes(ComConfigFileName());

    struct Case {
        const char* radio;
        const char* control;
        const char* text;
        const char* message;
    } cases[] = {
        {"RBTcpipServer", "EdtServerPort", "70000", "服务器端口范围为1~65535"},
        {"RBTcpipServer", "EdtServerPort", "0", "服务器端口范围为1~65535"},
        {"RBTcpipServer", "EdtServerPort", "-5", "服务器端口：输入的数值不能为负数!"},
        {"RBTcpipServer", "EdtServerPort", "", "请输入服务器端口!"},
        {"RBTcpip", "EdtPort", "70000", "前置机端口范围为1~65535"},
        {"RBTcpip", "EdtPort", "0", "前置机端口范围为1~65535"},
        {"RBCom", "CBBaudRate", "0", "波特率范围为50~4000000"},
        {"RBCom", "CBBaudRate", "96OO", "波特率：输入的数值不正确!"},
        {"rb1", "edt2", "0", "帧调试超时时间范围为1~86400"},
        {"rb1", "edt2", "ten", "帧调试超时时间：输入的数值不正确!"},
    };
    const auto textOf = [](QDialog& f, const char* name) {
        if (auto* combo = f.findChild<QComboBox*>(name)) return combo->currentText();
        return f.findChild<QLineEdit*>(name)->text();
    };
    std::vector<std::string> messages;
    std::vector<QString> kept;
    DialogScript script;
    script.Then("TSetServerForm", [&](QDialog& f) {
        for (const Case& c : cases) {
            SetControl(f, c.radio, true);
            const QString before = textOf(f, c.control);
            SetControl(f, c.control, QString::fromLatin1(c.text));
            prompt.calls.clear();
            Press(f, "BtnOK");
            messages.push_back(prompt.onlyText());
            kept.push_back(textOf(f, c.control));
            EXPECT_TRUE(f.isVisible()) << c.control;
            // The refused field is in sight and has the focus.
            QWidget* field = f.findChild<QWidget*>(c.control);
            EXPECT_TRUE(field->isVisibleTo(&f)) << c.control;
            EXPECT_TRUE(f.focusWidget() == field || field->isAncestorOf(f.focusWidget())) << c.control;
            SetControl(f, c.control, before);
        }
        Press(f, "BtnCancel");
    });
    ch->BtnServerClick();
    EXPECT_TRUE(script.AllRun());
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(messages[i], cases[i].message);
        EXPECT_EQ(kept[i], cases[i].text);
    }
    EXPECT_EQ(bytes(ConfigFileName()), configBefore);
    EXPECT_EQ(bytes(ComConfigFileName()), comBefore);
    EXPECT_EQ(ch->SvrSocket.ListeningPort(), settings.FListenPort);
    EXPECT_EQ(ch->SvrSocket.Connections().size(), 1u);
    EXPECT_TRUE(term.Connected());
    EXPECT_TRUE(lines.empty());

    // 8601 is taken (on the web-service channel, so that nothing listens on it here).
    DialogScript good;
    good.Then("TSetServerForm", {{"rb1", true}, {"EdtServerPort", "8601"}, {"EdtPort", "8602"}}, "BtnOK");
    ch->BtnServerClick();
    EXPECT_TRUE(good.AllRun());
    EXPECT_TRUE(good.leftOpen.isEmpty());
    EXPECT_EQ(settings.FListenPort, 8601);
    EXPECT_EQ(settings.FChannelType, 3);
    EXPECT_EQ(IniFile(ComConfigFileName()).ReadString("TCP/IP(服务端)", "端口", "?"), "8601");
    EXPECT_EQ(IniFile(ConfigFileName()).ReadInteger("Server", "Port", -1), 8601);
}

// Only the chosen channel is judged: a bad number left in another channel's field does not
// block a valid choice. That field is saved as typed; its setting keeps the saved number.
TEST_F(ChannelsTest, ABadFieldOfAnotherChannelDoesNotBlockAValidChoice) {
    RecordingPrompt prompt;
    settings.FChannelType = 2;
    settings.FListenPort = 8601;
    settings.FServerPort = 8602;
    WriteConfig(config, settings);
    DialogScript script;
    script.Then("TSetServerForm", [&](QDialog& f) {
        SetControl(f, "RBTcpipServer", true);
        SetControl(f, "EdtServerPort", "abc");
        SetControl(f, "RBTcpip", true);
        SetControl(f, "EdtPort", "");
        SetControl(f, "rb1", true);
        SetControl(f, "edt2", "5");
        Press(f, "BtnOK");
    });
    ch->BtnServerClick();
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(script.leftOpen.isEmpty());
    EXPECT_TRUE(prompt.calls.empty()) << prompt.calls.front().text;
    EXPECT_EQ(settings.FChannelType, 3);
    EXPECT_EQ(settings.FListenPort, 8601);
    EXPECT_EQ(settings.FServerPort, 8602);
    const IniFile com(ComConfigFileName());
    EXPECT_EQ(com.ReadString("TCP/IP(服务端)", "端口", "?"), "abc");
    EXPECT_EQ(com.ReadString("TCP/IP(客户端)", "端口", "?"), "");
    EXPECT_EQ(com.ReadString("WebService", "WebService延时", "?"), "5");
    EXPECT_EQ(IniFile(ConfigFileName()).ReadInteger("Server", "Port", -1), 8601);

    // Choosing that channel again, its field is judged and named.
    DialogScript again;
    QString refused;
    again.Then("TSetServerForm", [&](QDialog& f) {
        SetControl(f, "RBTcpipServer", true);
        Press(f, "BtnOK");
        refused = f.findChild<QLineEdit*>("EdtServerPort")->text();
        Press(f, "BtnCancel");
    });
    ch->BtnServerClick();
    EXPECT_EQ(refused, "abc");
    EXPECT_EQ(prompt.onlyText(), "服务器端口：输入的数值不正确!");
    EXPECT_EQ(settings.FChannelType, 3);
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
