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

void CopyIp(const TIPAddress& ip, uint8_t* to) { std::copy(ip.begin(), ip.end(), to); }

void CopyText(const std::string& text, uint8_t len, uint8_t* buf, size_t size) {
    const std::string gbk = WireText(text);
    std::memset(buf, 0, size);
    std::memcpy(buf, gbk.data(), std::min({static_cast<size_t>(len), gbk.size(), size - 1}));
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
    TAFN4_F7_Block& b = unit.Block;
    CopyIp(OpenerIpCheck(v, "edtMastIPEdit"), b.Ip);
    CopyIp(OpenerIpCheck(v, "edtNetMaskIPEdit"), b.Mask);
    CopyIp(OpenerIpCheck(v, "edtGateWayIPEdit"), b.Gateway);
    b.ProxyType = static_cast<uint8_t>(v.Index("cbProxyType"));
    CopyIp(OpenerIpCheck(v, "edtProxyIPEdit"), b.ProxyIp);
    b.ProxyPort = static_cast<uint16_t>(v.Int("edtProxyPortEdit"));
    b.ProxyMode = static_cast<uint8_t>(v.Index("cbConnectType"));
    unit.UserLen = static_cast<uint8_t>(v.Int("edtUserNameLen"));
    CopyText(v.Text("edtUserName"), unit.UserLen, unit.UserName, sizeof unit.UserName);
    unit.PasswordLen = static_cast<uint8_t>(v.Int("edtPWDLen"));
    CopyText(v.Text("edtPWD"), unit.PasswordLen, unit.Password, sizeof unit.Password);
    unit.ListenPort = static_cast<uint16_t>(v.Int("edtListeningPort"));
}

TControlValues A4F7Values(const TAFN4_F7_Class& unit) {
    const TAFN4_F7_Block& b = unit.Block;
    TControlValues v;
    v.Set("edtMastIPEdit", DottedIp(b.Ip))
        .Set("edtNetMaskIPEdit", DottedIp(b.Mask))
        .Set("edtGateWayIPEdit", DottedIp(b.Gateway))
        .SetIndex("cbProxyType", b.ProxyType)
        .Set("edtProxyIPEdit", DottedIp(b.ProxyIp))
        .SetInt("edtProxyPortEdit", b.ProxyPort)
        .SetIndex("cbConnectType", b.ProxyMode)
        .SetInt("edtUserNameLen", unit.UserLen)
        .Set("edtUserName", ZeroTermBytesToStr(unit.UserName, sizeof unit.UserName))
        .SetInt("edtPWDLen", unit.PasswordLen)
        .Set("edtPWD", ZeroTermBytesToStr(unit.Password, sizeof unit.Password))
        .SetInt("edtListeningPort", unit.ListenPort);
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {
TProduceFill ProduceA4F7(const TAFN4_F7_Class& unit) { return {A4F7Values(unit), {}, {"接收：参数F7返回"}}; }

[[maybe_unused]] const bool registered = RegisterEditor<TA4F7SetForm, TAFN4_F7_Class>({
    .MenuItems = {"AFN4FN007"},
    .Fn = 7,
    .Form = &A4F7SetForm,
    .Build = FormDataUnit<TA4F7SetForm>(),
    .Fill = FillFromValues<TA4F7SetForm>(A4F7Values),
    .Produce = ProduceA4F7,
});
}  // namespace
