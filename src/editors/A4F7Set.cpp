#include "editors/A4F7Set.h"

#include "editors/EditorEntry.h"

#include <QLineEdit>
#include <algorithm>
#include <cstring>

#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/Common/SysUtils.h"
#include "platform/InputChecks.h"

QPointer<TA4F7SetForm> A4F7SetForm;

namespace {

// The text's length (in wire bytes) must be the one its length field gives.
TFieldCheck LengthCheck(const char* lenEdit, const char* textEdit, const QString& msg) {
    return CustomCheck([=](TEditorForm& f) {
        const int64_t len = StrToInt(f.EditNamed(QString::fromUtf8(lenEdit))->text().toStdString());
        QLineEdit* text = f.EditNamed(QString::fromUtf8(textEdit));
        ShowCheckError(static_cast<int64_t>(WireText(text->text().toStdString()).size()) != len, msg, text);
    });
}

void SetIp(TAFN4_F7_Class& unit, TFieldName<Afn4F7Layout> field, const TIPAddress& ip) {
    unit.Rec.SetBytes(field, ip.data(), ip.size());
}

}  // namespace

TA4F7SetForm::TA4F7SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F7SetForm", QStringLiteral("终端IP地址和端口"), 7,
                  Buttons::Standard(QStringLiteral("设置(&O)"))) {
    using namespace Ctl;
    Build({
        Edit("edtMastIPEdit", QStringLiteral("终端IP地址")),
        Edit("edtNetMaskIPEdit", QStringLiteral("子网掩码")),
        Edit("edtGateWayIPEdit", QStringLiteral("网关地址")),
        Combo("cbProxyType", QStringLiteral("代理类型"),
              {QStringLiteral("不使用代理"), QStringLiteral("http代理"), QStringLiteral("socks4代理"),
               QStringLiteral("socks5代理")}),
        Edit("edtProxyIPEdit", QStringLiteral("代理服务器地址")),
        Edit("edtProxyPortEdit", QStringLiteral("端口")),
        Combo("cbConnectType", QStringLiteral("代理服务器连接方式"),
              {QStringLiteral("无需验证"), QStringLiteral("需要用户名/密码")}),
        Edit("edtUserNameLen", QStringLiteral("用户名长度m")),
        Edit("edtUserName", QStringLiteral("用户名")),
        Edit("edtPWDLen", QStringLiteral("密码长度m")),
        Edit("edtPWD", QStringLiteral("密码")),
        Edit("edtListeningPort", QStringLiteral("终端侦听端口")),
    });
    Checks = {
        IpCheck("edtMastIPEdit"),
        IpCheck("edtNetMaskIPEdit"),
        IpCheck("edtGateWayIPEdit"),
        IpCheck("edtProxyIPEdit"),
        IntCheck("edtProxyPortEdit", 0, 65535),
        IntCheck("edtUserNameLen", 0, 20),
        LengthCheck("edtUserNameLen", "edtUserName", QStringLiteral("输入的用户名和定义的长度不一致")),
        IntCheck("edtPWDLen", 0, 20),
        LengthCheck("edtPWDLen", "edtPWD", QStringLiteral("输入的密码和定义的长度不一致")),
        IntCheck("edtListeningPort", 0, 65535),
    };
}

void TA4F7SetForm::Commit() {
    auto unit = TAFN4_ItemBasic_Class::Create<TAFN4_F7_Class>();
    BuildA4F7(Values(), *unit);
    DataUnit = std::move(unit);
}

void TA4F7SetForm::ShowParams(TAFN4_ItemBasic_Class& obj, uint16_t) {
    if (auto* unit = dynamic_cast<TAFN4_F7_Class*>(&obj)) SetValues(A4F7Values(*unit));
}

void BuildA4F7(const TControlValues& v, TAFN4_F7_Class& unit) {
    SetIp(unit, "Ip", OpenerIpCheck(v, "edtMastIPEdit"));
    SetIp(unit, "Mask", OpenerIpCheck(v, "edtNetMaskIPEdit"));
    SetIp(unit, "Gateway", OpenerIpCheck(v, "edtGateWayIPEdit"));
    unit.Rec.SetUint("ProxyType", static_cast<uint8_t>(v.Index("cbProxyType")));
    SetIp(unit, "ProxyIp", OpenerIpCheck(v, "edtProxyIPEdit"));
    unit.Rec.SetUint("ProxyPort", static_cast<uint16_t>(v.Int("edtProxyPortEdit")));
    unit.Rec.SetUint("ProxyMode", static_cast<uint8_t>(v.Index("cbConnectType")));
    unit.SetText("UserLen", "UserName", static_cast<uint8_t>(v.Int("edtUserNameLen")), WireText(v.Text("edtUserName")));
    unit.SetText("PasswordLen", "Password", static_cast<uint8_t>(v.Int("edtPWDLen")), WireText(v.Text("edtPWD")));
    unit.Rec.SetUint("ListenPort", static_cast<uint16_t>(v.Int("edtListeningPort")));
}

TControlValues A4F7Values(const TAFN4_F7_Class& unit) {
    const auto& r = unit.Rec;
    TControlValues v;
    v.Set("edtMastIPEdit", DottedIp(r.Ptr("Ip")))
        .Set("edtNetMaskIPEdit", DottedIp(r.Ptr("Mask")))
        .Set("edtGateWayIPEdit", DottedIp(r.Ptr("Gateway")))
        .SetIndex("cbProxyType", r.Int("ProxyType"))
        .Set("edtProxyIPEdit", DottedIp(r.Ptr("ProxyIp")))
        .SetInt("edtProxyPortEdit", r.Int("ProxyPort"))
        .SetIndex("cbConnectType", r.Int("ProxyMode"))
        .SetInt("edtUserNameLen", r.Int("UserLen"))
        .Set("edtUserName", unit.TextOf("UserName"))
        .SetInt("edtPWDLen", r.Int("PasswordLen"))
        .Set("edtPWD", unit.TextOf("Password"))
        .SetInt("edtListeningPort", r.Int("ListenPort"));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {
TProduceFill ProduceA4F7(const TAFN4_F7_Class& unit) {
    TProduceFill fill;
    fill.Values = A4F7Values(unit);
    fill.MemoAfter = {"接收：参数F7返回"};
    return fill;
}

[[maybe_unused]] const bool registered = RegisterEditor<TA4F7SetForm, TAFN4_F7_Class>({
    .MenuItems = {"AFN4FN007"},
    .Fn = 7,
    .Form = &A4F7SetForm,
    .Build = FormDataUnit<TA4F7SetForm>(),
    .Fill = FillFromValues<TA4F7SetForm>(A4F7Values),
    .Produce = ProduceA4F7,
});
}  // namespace
