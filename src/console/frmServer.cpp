#include "console/frmServer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "PubDef/Common/SysUtils.h"
#include "console/SCommer.h"
#include "console/WebService.h"
#include "platform/Guarded.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/UiPrompt.h"

QPointer<TSetServerForm> SetServerForm;

namespace {
const char* const kSecCom = "串口";
const char* const kSecClient = "TCP/IP(客户端)";
const char* const kSecServer = "TCP/IP(服务端)";
const char* const kSecWeb = "WebService";

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

template <class T>
T* Named(T* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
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

TSetServerForm::TSetServerForm(QWidget* owner, const std::string& ServerAddress, int ServerPort, int ListenPort,
                               int ChannelType, int ComId, int Parity, int BaudRate)
    : QDialog(owner) {
    setObjectName(QStringLiteral("TSetServerForm"));
    setWindowTitle(QStringLiteral("通讯方式"));

    auto* channelBox = Named(new QGroupBox(QStringLiteral("信道选择")), "RGChannel");
    RBCom = Named(new QRadioButton(QStringLiteral("串口")), "RBCom");
    RBTcpip = Named(new QRadioButton(QStringLiteral("TCP/IP(客户端)")), "RBTcpip");
    RBTcpipServer = Named(new QRadioButton(QStringLiteral("TCP/IP(服务端)")), "RBTcpipServer");
    rb1 = Named(new QRadioButton(QStringLiteral("WebService")), "rb1");
    auto* cl = new QVBoxLayout(channelBox);
    cl->addWidget(RBCom);
    cl->addWidget(RBTcpip);
    cl->addWidget(RBTcpipServer);
    cl->addWidget(rb1);

    // Serial: "COMn" is the n-th serial device of the machine.
    GBComm = Named(new QGroupBox(QStringLiteral("串口参数")), "GBComm");
    CBComid = Named(new QComboBox, "CBComid");
    const std::vector<std::string> ports = TCOMMER::AvailablePorts();
    for (size_t i = 0; i < ports.size(); ++i) {
        CBComid->addItem(QStringLiteral("COM%1").arg(i + 1), Q(ports[i]));
        CBComid->setItemData(static_cast<int>(i), Q(ports[i]), Qt::ToolTipRole);
    }
    LblComDevice = Named(new QLabel, "LblComDevice");
    CBParity = Named(new QComboBox, "CBParity");
    CBParity->addItems({QStringLiteral("无校验"), QStringLiteral("奇校验"), QStringLiteral("偶校验")});
    CBBaudRate = Named(new QComboBox, "CBBaudRate");
    CBBaudRate->setEditable(true);
    CBBaudRate->addItems({QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("9600"),
                          QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("115200")});
    auto* gl = new QGridLayout(GBComm);
    gl->addWidget(new QLabel(QStringLiteral("串口号")), 0, 0);
    gl->addWidget(CBComid, 0, 1);
    gl->addWidget(LblComDevice, 0, 2);
    gl->addWidget(new QLabel(QStringLiteral("校验位")), 1, 0);
    gl->addWidget(CBParity, 1, 1);
    gl->addWidget(new QLabel(QStringLiteral("波特率")), 2, 0);
    gl->addWidget(CBBaudRate, 2, 1);

    GBClinet = Named(new QGroupBox(QStringLiteral("前置机的设置参数")), "GBClinet");
    EdtAddress = Named(new QLineEdit(QStringLiteral("127.0.0.1")), "EdtAddress");
    EdtPort = Named(new QLineEdit(QStringLiteral("8602")), "EdtPort");
    auto* ll = new QGridLayout(GBClinet);
    ll->addWidget(new QLabel(QStringLiteral("IP地址")), 0, 0);
    ll->addWidget(EdtAddress, 0, 1);
    ll->addWidget(new QLabel(QStringLiteral("端口")), 1, 0);
    ll->addWidget(EdtPort, 1, 1);

    GBServer = Named(new QGroupBox(QStringLiteral("服务器端口设置")), "GBServer");
    EdtServerPort = Named(new QLineEdit(QStringLiteral("8602")), "EdtServerPort");
    auto* sl = new QGridLayout(GBServer);
    sl->addWidget(new QLabel(QStringLiteral("端口")), 0, 0);
    sl->addWidget(EdtServerPort, 0, 1);

    grp1 = Named(new QGroupBox(QStringLiteral("WebService相关参数")), "grp1");
    edt1 = Named(new QLineEdit, "edt1");
    edt2 = Named(new QLineEdit(QStringLiteral("10")), "edt2");
    btn1 = Named(new QPushButton(QStringLiteral("测试连接")), "btn1");
    auto* wl = new QGridLayout(grp1);
    wl->addWidget(new QLabel(QStringLiteral("Web地址")), 0, 0);
    wl->addWidget(edt1, 0, 1);
    wl->addWidget(new QLabel(QStringLiteral("帧调试超时时间（秒）")), 1, 0);
    wl->addWidget(edt2, 1, 1);
    wl->addWidget(btn1, 2, 1);

    BtnOK = Named(new QPushButton(QStringLiteral("确定")), "BtnOK");
    BtnOK->setDefault(true);
    BtnCancel = Named(new QPushButton(QStringLiteral("取消")), "BtnCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);

    auto* main = new QVBoxLayout(this);
    main->addWidget(channelBox);
    main->addWidget(GBComm);
    main->addWidget(GBClinet);
    main->addWidget(GBServer);
    main->addWidget(grp1);
    main->addLayout(buttons);

    connect(RBCom, &QRadioButton::clicked, this, guarded([this] { RBComClick(); }));
    connect(RBTcpip, &QRadioButton::clicked, this, guarded([this] { RBTcpipClick(); }));
    connect(RBTcpipServer, &QRadioButton::clicked, this, guarded([this] { RBTcpipServerClick(); }));
    connect(rb1, &QRadioButton::clicked, this, guarded([this] { rb1Click(); }));
    connect(BtnOK, &QPushButton::clicked, this, guarded([this] { BtnOKClick(); }));
    connect(BtnCancel, &QPushButton::clicked, this, guarded([this] { BtnCancelClick(); }));
    connect(btn1, &QPushButton::clicked, this, guarded([this] { btn1Click(); }));
    connect(CBComid, &QComboBox::currentIndexChanged, this, [this] { ShowComDevice(); });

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
    CBComid->setCurrentIndex(ComId >= 1 && ComId <= CBComid->count() ? ComId - 1 : -1);
    CBParity->setCurrentIndex(Parity >= 0 && Parity < CBParity->count() ? Parity : -1);
    CBBaudRate->setEditText(Q(IntToStr(BaudRate)));
    ShowComDevice();
}

void TSetServerForm::ShowOnly(QGroupBox* box) {
    for (QGroupBox* b : {GBComm, GBClinet, GBServer, grp1}) b->setVisible(b == box);
}

void TSetServerForm::ShowComDevice() { LblComDevice->setText(CBComid->currentData().toString()); }

void TSetServerForm::RBComClick() {
    const IniFile ini(ComConfigFileName());
    SetComboText(CBComid, ini.ReadString(kSecCom, "串口选择", ""));
    SetComboText(CBParity, ini.ReadString(kSecCom, "校验位", ""));
    SetComboText(CBBaudRate, ini.ReadString(kSecCom, "波特率", ""));
    ShowOnly(GBComm);
}

void TSetServerForm::RBTcpipClick() {
    const IniFile ini(ComConfigFileName());
    EdtAddress->setText(Q(ini.ReadString(kSecClient, "IP地址", "")));
    EdtPort->setText(Q(ini.ReadString(kSecClient, "端口", "")));
    ShowOnly(GBClinet);
}

void TSetServerForm::RBTcpipServerClick() {
    const IniFile ini(ComConfigFileName());
    EdtServerPort->setText(Q(ini.ReadString(kSecServer, "端口", "")));
    ShowOnly(GBServer);
}

void TSetServerForm::rb1Click() {
    const IniFile ini(ComConfigFileName());
    edt1->setText(Q(ini.ReadString(kSecWeb, "WebService地址", "")));
    edt2->setText(Q(ini.ReadString(kSecWeb, "WebService延时", "")));
    ShowOnly(grp1);
}

void TSetServerForm::BtnOKClick() {
    IniFile ini(ComConfigFileName());
    ini.WriteString(kSecCom, "串口选择", S(CBComid->currentText()));
    ini.WriteString(kSecCom, "校验位", S(CBParity->currentText()));
    ini.WriteString(kSecCom, "波特率", S(CBBaudRate->currentText()));
    ini.WriteString(kSecClient, "IP地址", S(EdtAddress->text()));
    ini.WriteString(kSecClient, "端口", S(EdtPort->text()));
    ini.WriteString(kSecServer, "端口", S(EdtServerPort->text()));
    ini.WriteString(kSecWeb, "WebService地址", S(edt1->text()));
    ini.WriteString(kSecWeb, "WebService延时", S(edt2->text()));
    accept();
}

void TSetServerForm::BtnCancelClick() { reject(); }

void TSetServerForm::btn1Click() {
    if (TestWebServiceConnection(S(edt1->text()), WsTimeoutMs(S(edt2->text()))))
        Prompt().Message(QStringLiteral("WebService连接成功"));
    else
        Prompt().Message(QStringLiteral("WebService连接失败"));
}
