#include "tools/Upgrade/SysParaForm.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "PubDef/AFN13/Afn13Records.h"
#include "PubDef/Common/SysUtils.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/TypedFields.h"
#include "tools/UnitUpdate.h"

Tfrm_SysPara::Tfrm_SysPara(TfrmUpdate& console, QWidget* parent) : QDialog(parent), console_(console) {
    setObjectName(QStringLiteral("frm_SysPara"));
    setWindowTitle(QStringLiteral("系统参数"));
    auto* layout = new QVBoxLayout(this);
    BuildControls(*this, *layout,
                  {Ctl::Group(QStringLiteral("网络服务参数"), 2, false, "gbPara"),
                   Ctl::Edit("rznedtServerPort", QStringLiteral("网络服务端口：")),
                   Ctl::Spin("rznedtMaxSession", QStringLiteral("终端最大连接数(个)："), 1, 50, 1),
                   Ctl::Spin("rznedtCollData_Delay", QStringLiteral("数据读取延时(秒)："), 1, 100, 1),
                   Ctl::Spin("rznedtTermHB_Delay", QStringLiteral("终端最大心跳延时(分)："), 1, 30, 1),
                   Ctl::Spin("rznedtThreadCach", QStringLiteral("线程最大缓存数(个)："), 1, 100, 1),
                   Ctl::Spin("edtCheckoutPacks", QStringLiteral("进行校验的数据包数量："), 1, 100, 1),
                   Ctl::Spin("edtLogin_Delay", QStringLiteral("发送登录包后延时(秒)："), 1, 100, 1),
                   // The switch fields stand under the separator, each address on a row of its
                   // own with its port beside it: a blank cell ends the row of the last setting,
                   // another the separator's.
                   Ctl::Label("", {}),
                   Ctl::Label("", QStringLiteral("==============以下为跳转参数=================")),
                   Ctl::Label("", {}),
                   Ctl::Edit("MastIPEdit", QStringLiteral("主用IP地址")),
                   Ctl::Edit("MastPortEdit", QStringLiteral("端口")),
                   Ctl::Edit("BackIPEdit", QStringLiteral("备用IP地址")),
                   Ctl::Edit("BackPortEdit", QStringLiteral("端口")),
                   Ctl::Edit("APNEdit", QStringLiteral("APN"), {}, 16),
                   Ctl::EndGroup(),
                   Ctl::Spin("spedtMax_Task", QStringLiteral("最多同时进行的任务数："), 1, 1000000, 1),
                   Ctl::Button("rzbbtnStart", QStringLiteral("启动")),
                   Ctl::Button("rzbbtnStop", QStringLiteral("停止")),
                   Ctl::Button("butDefault", QStringLiteral("保存"))});
    group_ = findChild<QGroupBox*>(QStringLiteral("gbPara"));
    start_ = findChild<QPushButton*>(QStringLiteral("rzbbtnStart"));
    stop_ = findChild<QPushButton*>(QStringLiteral("rzbbtnStop"));
    connect(start_, &QPushButton::clicked, this, guarded([this] { rzbbtnStartClick(); }));
    connect(stop_, &QPushButton::clicked, this, guarded([this] { rzbbtnStopClick(); }));
    connect(findChild<QPushButton*>(QStringLiteral("butDefault")), &QPushButton::clicked, this,
            guarded([this] { butDefaultClick(); }));
}

void Tfrm_SysPara::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    RunGuarded([this] { FormShow(); });
}

void Tfrm_SysPara::FormShow() {
    const TxSocketPara& p = console_.UpdatePara;
    TControlValues v;
    v.SetInt("rznedtServerPort", p.SrvPort)
        .SetInt("rznedtMaxSession", p.MaxConnNum)
        .SetInt("rznedtCollData_Delay", p.CollDataDelay)
        .SetInt("rznedtTermHB_Delay", p.TermHBDelay)
        .SetInt("rznedtThreadCach", p.MaxThreadCach)
        .SetInt("edtCheckoutPacks", p.CheckoutPacks)
        .SetInt("edtLogin_Delay", p.LoginDelay)
        .Set("MastIPEdit", p.FMIP)
        .SetInt("MastPortEdit", p.FMPort)
        .Set("BackIPEdit", p.FBIP)
        .SetInt("BackPortEdit", p.FBPort)
        .Set("APNEdit", p.FAPN)
        .SetInt("spedtMax_Task", p.MaxTask);
    WriteControls(*this, v);
    const bool open = console_.ServerActive();
    group_->setEnabled(!open);
    start_->setEnabled(!open);
    stop_->setEnabled(open);
}

TxSocketPara Tfrm_SysPara::Collect(const TxSocketPara& Base) const {
    const TControlValues v = ReadControls(*this);
    TxSocketPara p = Base;
    const TUpdateParaKeys& k = UpdateParaKeys();
    // The port the server listens on, and the switch parameters that go to the terminals as
    // they stand: a port past two bytes, an address the one address reader refuses, an APN GBK
    // cannot hold or longer than its 16 bytes are refused naming the field, nothing saved.
    p.SrvPort = static_cast<int>(EditWhole(v, "rznedtServerPort", k.SrvPort.Range, "网络服务端口"));
    p.MaxConnNum = static_cast<int>(v.Int("rznedtMaxSession"));
    p.CollDataDelay = static_cast<int>(v.Int("rznedtCollData_Delay"));
    p.TermHBDelay = static_cast<int>(v.Int("rznedtTermHB_Delay"));
    p.MaxThreadCach = static_cast<int>(v.Int("rznedtThreadCach"));
    p.CheckoutPacks = static_cast<int>(v.Int("edtCheckoutPacks"));
    p.LoginDelay = static_cast<int>(v.Int("edtLogin_Delay"));
    p.FMIP = v.Text("MastIPEdit");
    EditIp(v, "MastIPEdit", "主用IP地址");
    p.FMPort = static_cast<int>(EditWhole(v, "MastPortEdit", k.FMPort.Range, "主用IP地址端口"));
    p.FBIP = v.Text("BackIPEdit");
    EditIp(v, "BackIPEdit", "备用IP地址");
    p.FBPort = static_cast<int>(EditWhole(v, "BackPortEdit", k.FBPort.Range, "备用IP地址端口"));
    p.FAPN = v.Text("APNEdit");
    EditGbk(v, "APNEdit", TUpgradeSwitchParams::ApnBytes, "APN");
    p.MaxTask = static_cast<int>(v.Int("spedtMax_Task"));
    return p;
}

void Tfrm_SysPara::butDefaultClick() {
    console_.SaveUpdatePara(Collect(console_.UpdatePara));
    FormShow();
}

void Tfrm_SysPara::rzbbtnStartClick() {
    console_.SaveUpdatePara(Collect(console_.UpdatePara));
    console_.StartServer();
    console_.SetFrontEndMode(false);
    FormShow();
    // Terminals may now report the file's version: a switch after the upgrade that would not go
    // is told while the operator can still set it, and the server runs all the same.
    WarnOfUnsentSwitch(console_.UpdatePara, console_.File().TurnAfter);
}

void Tfrm_SysPara::rzbbtnStopClick() {
    console_.StopServer();
    console_.SetFrontEndMode(true);
    FormShow();
}
