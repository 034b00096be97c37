#include "console/frmServer.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "PubDef/Common/SysUtils.h"
#include "console/Config.h"
#include "console/SCommer.h"
#include "console/WebService.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/IniFile.h"
#include "platform/InputChecks.h"
#include "platform/ProgramDir.h"
#include "platform/UiPrompt.h"

QPointer<TSetServerForm> SetServerForm;

namespace {
const char* const kSecCom = "串口";
const char* const kSecClient = "TCP/IP(客户端)";
const char* const kSecServer = "TCP/IP(服务端)";
const char* const kSecWeb = "WebService";

// The first values of the edits, also where COMconfig.ini lacks a key.
const char* const kDesignAddress = "127.0.0.1";
const char* const kDesignPort = "8602";
const char* const kDesignServerPort = "8602";
const char* const kDesignTimeout = "10";
// What a line edit needs around its text (frame and margins).
constexpr int kEditPadding = 16;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// "COMn" with n a port number Comid holds: n; anything else 0.
int ComNumber(const QString& text) {
    const QString t = text.trimmed();
    if (!t.startsWith(QStringLiteral("COM"), Qt::CaseInsensitive) || t.size() < 4 || t.size() > 9) return 0;
    bool ok = false;
    const int n = t.mid(3).toInt(&ok);
    return ok && ConfigKeys().ComId.Range.Holds(n) && t.mid(3).front().isDigit() ? n : 0;
}

// A combo's text as a dialog shows it: an editable one takes any text, the others the item
// with that text or none.
void SetComboText(QComboBox* box, const std::string& text) {
    if (box->isEditable())
        box->setEditText(Q(text));
    else
        box->setCurrentIndex(box->findText(Q(text)));
}
}  // namespace

std::string ComConfigFileName() { return ProgramFile("COMconfig.ini"); }

const TComConfigKeys& ComConfigKeys() {
    static const TComConfigKeys keys = [] {
        TComConfigKeys k;
        k.Parity = TSettingKey::Choice(kSecCom, "校验位", {"无校验", "奇校验", "偶校验"});
        k.Timeout = TSettingKey::Number(kSecWeb, "WebService延时", TFieldRange::Whole(1, kWsMaxTimeoutSeconds));
        return k;
    }();
    return keys;
}

void CheckComConfig(const TChannelSettings& s) {
    // Opened on the serial channel whatever is set, so that its keys are read, and told, in the
    // file's order: the serial port's, then the web service's.
    TSetServerForm form(nullptr, s.FServerAddress, s.FServerPort, s.FListenPort, 0, s.FComId, s.FComParity,
                        s.FBaudRate, s.FComDevice);
    form.RBComClick();
    form.rb1Click();
}

template <class T>
T* TSetServerForm::Control(const char* name) const {
    return findChild<T*>(QString::fromLatin1(name));
}

TSetServerForm::TSetServerForm(QWidget* owner, const std::string& ServerAddress, int ServerPort, int ListenPort,
                               int ChannelType, int ComId, int Parity, int BaudRate, const std::string& ComDevice)
    : QDialog(owner) {
    setObjectName(QStringLiteral("TSetServerForm"));
    setWindowTitle(QStringLiteral("通讯方式"));
    BuildControls(
        *this, *new QVBoxLayout(this),
        {Ctl::Group(QStringLiteral("信道选择"), 1, false, "RGChannel"), Ctl::Radio("RBCom", QStringLiteral("串口")),
         Ctl::Radio("RBTcpip", QStringLiteral("TCP/IP(客户端)")),
         Ctl::Radio("RBTcpipServer", QStringLiteral("TCP/IP(服务端)")), Ctl::Radio("rb1", QStringLiteral("WebService")),
         // Serial: "COMn" is the n-th serial device of the machine.
         Ctl::Group(QStringLiteral("串口参数"), 1, false, "GBComm"),
         Ctl::Combo("CBComid", QStringLiteral("串口号"), {}).AsEditable(), Ctl::Label("LblComDevice", QString()),
         Ctl::Combo("CBParity", QStringLiteral("校验位"),
                    {QStringLiteral("无校验"), QStringLiteral("奇校验"), QStringLiteral("偶校验")}),
         Ctl::Combo("CBBaudRate", QStringLiteral("波特率"),
                    {QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("9600"), QStringLiteral("19200"),
                     QStringLiteral("38400"), QStringLiteral("115200")})
             .AsEditable(),
         Ctl::Group(QStringLiteral("前置机的设置参数"), 1, false, "GBClinet"),
         Ctl::Edit("EdtAddress", QStringLiteral("IP地址"), QString::fromLatin1(kDesignAddress)),
         Ctl::Edit("EdtPort", QStringLiteral("端口"), QString::fromLatin1(kDesignPort)),
         Ctl::Group(QStringLiteral("服务器端口设置"), 1, false, "GBServer"),
         Ctl::Edit("EdtServerPort", QStringLiteral("端口"), QString::fromLatin1(kDesignServerPort)),
         Ctl::Group(QStringLiteral("WebService相关参数"), 1, false, "grp1"),
         Ctl::Edit("edt1", QStringLiteral("Web地址")),
         Ctl::Edit("edt2", QStringLiteral("帧调试超时时间（秒）"), QString::fromLatin1(kDesignTimeout)),
         Ctl::Button("btn1", QStringLiteral("测试连接")), Ctl::Group(QString(), 2),
         Ctl::Button("BtnOK", QStringLiteral("确定")), Ctl::Button("BtnCancel", QStringLiteral("取消")),
         Ctl::EndGroup()});
    RBCom = Control<QRadioButton>("RBCom");
    RBTcpip = Control<QRadioButton>("RBTcpip");
    RBTcpipServer = Control<QRadioButton>("RBTcpipServer");
    rb1 = Control<QRadioButton>("rb1");
    GBComm = Control<QGroupBox>("GBComm");
    CBComid = Control<QComboBox>("CBComid");
    CBParity = Control<QComboBox>("CBParity");
    CBBaudRate = Control<QComboBox>("CBBaudRate");
    LblComDevice = Control<QLabel>("LblComDevice");
    GBClinet = Control<QGroupBox>("GBClinet");
    EdtAddress = Control<QLineEdit>("EdtAddress");
    EdtPort = Control<QLineEdit>("EdtPort");
    GBServer = Control<QGroupBox>("GBServer");
    EdtServerPort = Control<QLineEdit>("EdtServerPort");
    grp1 = Control<QGroupBox>("grp1");
    edt1 = Control<QLineEdit>("edt1");
    edt2 = Control<QLineEdit>("edt2");
    btn1 = Control<QPushButton>("btn1");
    BtnOK = Control<QPushButton>("BtnOK");
    BtnCancel = Control<QPushButton>("BtnCancel");
    BtnOK->setDefault(true);
    // Wide enough to read a whole service address.
    edt1->setMinimumWidth(edt1->fontMetrics().horizontalAdvance(QString::fromLatin1(kDefaultPolderEndpoint)) +
                          kEditPadding);

    const std::vector<std::string> ports = TCOMMER::AvailablePorts();
    for (size_t i = 0; i < ports.size(); ++i) {
        CBComid->addItem(QStringLiteral("COM%1").arg(i + 1), Q(ports[i]));
        CBComid->setItemData(static_cast<int>(i), Q(ports[i]), Qt::ToolTipRole);
    }

    connect(RBCom, &QRadioButton::clicked, this, guarded([this] { RBComClick(); }));
    connect(RBTcpip, &QRadioButton::clicked, this, guarded([this] { RBTcpipClick(); }));
    connect(RBTcpipServer, &QRadioButton::clicked, this, guarded([this] { RBTcpipServerClick(); }));
    connect(rb1, &QRadioButton::clicked, this, guarded([this] { rb1Click(); }));
    connect(BtnOK, &QPushButton::clicked, this, guarded([this] { BtnOKClick(); }));
    connect(BtnCancel, &QPushButton::clicked, this, guarded([this] { BtnCancelClick(); }));
    connect(btn1, &QPushButton::clicked, this, guarded([this] { btn1Click(); }));
    connect(CBComid, &QComboBox::currentTextChanged, this, guarded([this] { ShowComDevice(); }));

    // CreateWithSettings
    EdtAddress->setText(Q(ServerAddress));
    EdtPort->setText(Q(IntToStr(ServerPort)));
    EdtServerPort->setText(Q(IntToStr(ListenPort)));
    switch (ChannelType) {
        case 0:
            RBCom->setChecked(true);
            RBComClick();
            break;
        case 1:
            RBTcpip->setChecked(true);
            RBTcpipClick();
            break;
        case 2:
            RBTcpipServer->setChecked(true);
            RBTcpipServerClick();
            break;
        default:
            rb1->setChecked(true);
            rb1Click();
            break;
    }
    // Whichever channel is on: OK writes the service's keys back as they were.
    if (!rb1->isChecked()) LoadWebFields();
    // A port the machine does not have now still shows what is set.
    if (!ComDevice.empty())
        CBComid->setEditText(Q(ComDevice));
    else if (ComId >= 1 && ComId <= CBComid->count())
        CBComid->setCurrentIndex(ComId - 1);
    else
        CBComid->setEditText(QStringLiteral("COM%1").arg(ComId));
    CBParity->setCurrentIndex(Parity >= 0 && Parity < CBParity->count() ? Parity : -1);
    CBBaudRate->setEditText(Q(IntToStr(BaudRate)));
    ShowComDevice();
}

void TSetServerForm::ShowOnly(QGroupBox* box) {
    for (QGroupBox* b : {GBComm, GBClinet, GBServer, grp1}) b->setVisible(b == box);
}

int TSetServerForm::ComId() const {
    const int item = CBComid->findText(CBComid->currentText().trimmed());
    return item >= 0 ? item + 1 : ComNumber(CBComid->currentText());
}

std::string TSetServerForm::ComDevice() const { return ComId() > 0 ? std::string() : S(CBComid->currentText().trimmed()); }

void TSetServerForm::ShowComDevice() {
    const std::string device =
        ComId() > 0 ? TCOMMER::ResolveDevice("COM" + std::to_string(ComId())) : TCOMMER::ResolveDevice(ComDevice());
    LblComDevice->setText(device.empty() ? QStringLiteral("（未找到该串口）") : Q(device));
}

void TSetServerForm::RBComClick() {
    const IniFile ini(ComConfigFileName());
    const TComConfigKeys& k = ComConfigKeys();
    SetComboText(CBComid, ini.ReadString(kSecCom, "串口选择", S(CBComid->currentText())));
    SetComboText(CBParity, ReadSettingText(ini, k.Parity, S(CBParity->currentText())));
    SetComboText(CBBaudRate, ini.ReadString(kSecCom, "波特率", S(CBBaudRate->currentText())));
    ShowOnly(GBComm);
}

void TSetServerForm::RBTcpipClick() {
    const IniFile ini(ComConfigFileName());
    EdtAddress->setText(Q(ini.ReadString(kSecClient, "IP地址", kDesignAddress)));
    EdtPort->setText(Q(ini.ReadString(kSecClient, "端口", kDesignPort)));
    ShowOnly(GBClinet);
}

void TSetServerForm::RBTcpipServerClick() {
    const IniFile ini(ComConfigFileName());
    // Without a key the edit keeps the port the server listens on (8601 for a new user), not
    // the front-end processor's 8602 it is designed with.
    EdtServerPort->setText(Q(ini.ReadString(kSecServer, "端口", S(EdtServerPort->text()))));
    ShowOnly(GBServer);
}

void TSetServerForm::LoadWebFields() {
    const IniFile ini(ComConfigFileName());
    edt1->setText(Q(ini.ReadString(kSecWeb, "WebService地址", "")));
    edt2->setText(Q(ReadSettingText(ini, ComConfigKeys().Timeout, kDesignTimeout)));
}

void TSetServerForm::rb1Click() {
    LoadWebFields();
    ShowOnly(grp1);
}

std::vector<TSetServerForm::TNumberField> TSetServerForm::NumberFields() const {
    // What the settings' keys hold, so that what the dialog takes is read back at start.
    const TConfigKeys& c = ConfigKeys();
    const TSettingKey& timeout = ComConfigKeys().Timeout;
    const auto min = [](const TSettingKey& key) { return static_cast<int32_t>(key.Range.Min); };
    const auto max = [](const TSettingKey& key) { return static_cast<int32_t>(key.Range.Max); };
    return {{CBBaudRate->lineEdit(), 0, min(c.BaudRate), max(c.BaudRate), QStringLiteral("波特率")},
            {EdtPort, 1, min(c.ServerPort), max(c.ServerPort), QStringLiteral("前置机端口")},
            {EdtServerPort, 2, min(c.ListenPort), max(c.ListenPort), QStringLiteral("服务器端口")},
            {edt2, 3, min(timeout), max(timeout), QStringLiteral("帧调试超时时间")}};
}

int TSetServerForm::ChannelType() const {
    if (RBCom->isChecked()) return 0;
    if (RBTcpip->isChecked()) return 1;
    if (RBTcpipServer->isChecked()) return 2;
    return 3;
}

int TSetServerForm::NumberOr(const QLineEdit* edit, int saved) const {
    for (const TNumberField& f : NumberFields()) {
        if (f.Edit != edit) continue;
        int32_t n = 0;
        return ValidateIntEdit(Trim(S(edit->text())), n, f.Min, f.Max, S(f.Name), false).Ok ? n : saved;
    }
    return saved;
}

void TSetServerForm::BtnOKClick() {
    // The numbers of the chosen channel are checked before anything is written: a refused one
    // keeps the dialog open with what was typed (a port outside 1-65535 would close the
    // listener and drop every terminal). A hidden channel's field is not judged: the operator
    // could not see what is wrong with it.
    const int channel = ChannelType();
    for (const TNumberField& f : NumberFields()) {
        if (f.Channel != channel) continue;
        int32_t n = 0;
        CheckNamedIntEdit(f.Edit, n, f.Min, f.Max, f.Name);
    }
    // A text a file cannot hold (a GBK file and "😀") is refused naming its field before either
    // file changes: the address and the device go into Config.INI after the dialog closes.
    const IniFile config(ConfigFileName());
    config.CheckString("Server", "ServerAddress", S(EdtAddress->text()), "IP地址");
    config.CheckString("Server", "ComDevice", ComDevice(), "串口号");
    IniFile ini(ComConfigFileName());
    IniFile::Batch batch(ini);
    ini.WriteString(kSecCom, "串口选择", S(CBComid->currentText()), "串口号");
    ini.WriteString(kSecCom, "校验位", S(CBParity->currentText()));
    ini.WriteString(kSecCom, "波特率", S(CBBaudRate->currentText()));
    ini.WriteString(kSecClient, "IP地址", S(EdtAddress->text()));
    ini.WriteString(kSecClient, "端口", S(EdtPort->text()), "前置机端口");
    ini.WriteString(kSecServer, "端口", S(EdtServerPort->text()), "服务器端口");
    ini.WriteString(kSecWeb, "WebService地址", S(edt1->text()), "Web地址");
    ini.WriteString(kSecWeb, "WebService延时", S(edt2->text()), "帧调试超时时间");
    batch.Commit();
    accept();
}

void TSetServerForm::BtnCancelClick() { reject(); }

void TSetServerForm::btn1Click() {
    if (TestWebServiceConnection(S(edt1->text()), WsTimeoutMs(S(edt2->text()))))
        Prompt().Message(QStringLiteral("WebService连接成功"));
    else
        Prompt().Message(QStringLiteral("WebService连接失败"));
}
