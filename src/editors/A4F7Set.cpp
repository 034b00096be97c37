/*
 * Binds a form's controls to one record of addresses, proxy settings, login texts and ports. Small
 * accessor pairs, one function to read and one to write, bridge the fields that are not plain
 * numbers. The user name and the password each span two controls, a length and a text, and both
 * write through SetText, so the length has to be written before the text. LengthCheck compares the
 * two on the form, while the free functions convert values and units through the flat helpers.
 */
#include "editors/A4F7Set.h"

#include <QLineEdit>
#include <cstring>
#include <limits>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/SysUtils.h"
#include "platform/InputChecks.h"
#include "platform/TypedFields.h"

namespace {
using U = TAFN4_F7_Class;

// Copies the bytes through a local array in both directions, so the record's memory is not aliased
// as a TIPAddress; the field must be as long as the array.
TFieldAccess<U, TIPAddress> Ip(TBytesFieldName<Afn4F7Layout> field) {
    return {[field](const U& u) {
                TIPAddress a{};
                std::memcpy(a.data(), u.Rec.Ptr(field), a.size());
                return a;
            },
            [field](U& u, TIPAddress a) { u.Rec.SetBytes(field, a.data(), a.size()); }};
}

// A text after its length byte: the length as typed, then the text's GBK bytes padded to it
// (the form has checked that the two agree; a text longer than the length is refused).
TFieldAccess<U, int64_t> TextLength(TFieldName<Afn4F7Layout> len, TTextFieldName<Afn4F7Layout> text) {
    // Writing the length goes through SetText with an empty text, which makes this the first of
    // two steps: the text has to be written afterwards.
    return {[len](const U& u) { return u.Rec.Int(len); },
            [len, text](U& u, int64_t n) { u.SetText(len, text, static_cast<uint8_t>(n), {}); }};
}
TFieldAccess<U, std::string> Text(TFieldName<Afn4F7Layout> len, TTextFieldName<Afn4F7Layout> text) {
    return {[text](const U& u) { return u.TextOf(text); },
            [len, text](U& u, const std::string& t) {
                // Takes the length already in the record, not the text's own size, so it depends
                // on TextLength having run first. With 6 stored and "admin" typed, SetText gets 6
                // and the five bytes.
                const auto n = static_cast<uint8_t>(u.Rec.Uint(len));
                u.SetText(len, text, n, TypedGbk(t, n));
            }};
}

// The text's length (in wire bytes) must be the one its length field gives; a character GBK
// lacks is refused naming the text's field.
std::function<void(QWidget&)> LengthCheck(const char* lenEdit, const char* textEdit, const QString& msg) {
    // The lambda keeps the two name pointers and not copies of the names, so they must outlive the
    // check, as string literals do.
    return [=](QWidget& f) {
        const int64_t len = StrToInt(f.findChild<QLineEdit*>(QString::fromUtf8(lenEdit))->text().toStdString());
        auto* text = f.findChild<QLineEdit*>(QString::fromUtf8(textEdit));
        // Bytes are counted, not characters: "ab中" is 4 in GBK, so a length of 3 does not match
        // it.
        const TGbkText gbk = EditGbk(*text, std::numeric_limits<uint8_t>::max());
        ShowCheckError(static_cast<int64_t>(gbk.size()) != len, msg, text);
    };
}

// Chain order matters for the two login texts: the length with its range 0 to 20, then the
// comparison, then the text that reads the length back.
[[maybe_unused]] const bool registered = RegisterFlatEditor<U>({
    .Form = "TA4F7SetForm",
    .Caption = QStringLiteral("终端IP地址和端口"),
    .Controls = {Ctl::Edit("edtMastIPEdit", QStringLiteral("终端IP地址")),
                 Ctl::Edit("edtNetMaskIPEdit", QStringLiteral("子网掩码")),
                 Ctl::Edit("edtGateWayIPEdit", QStringLiteral("网关地址")),
                 Ctl::Combo("cbProxyType", QStringLiteral("代理类型"),
                            {QStringLiteral("不使用代理"), QStringLiteral("http代理"), QStringLiteral("socks4代理"),
                             QStringLiteral("socks5代理")}),
                 Ctl::Edit("edtProxyIPEdit", QStringLiteral("代理服务器地址")),
                 Ctl::Edit("edtProxyPortEdit", QStringLiteral("端口")),
                 Ctl::Combo("cbConnectType", QStringLiteral("代理服务器连接方式"),
                            {QStringLiteral("无需验证"), QStringLiteral("需要用户名/密码")}),
                 Ctl::Edit("edtUserNameLen", QStringLiteral("用户名长度m")),
                 Ctl::Edit("edtUserName", QStringLiteral("用户名")),
                 Ctl::Edit("edtPWDLen", QStringLiteral("密码长度m")), Ctl::Edit("edtPWD", QStringLiteral("密码")),
                 Ctl::Edit("edtListeningPort", QStringLiteral("终端侦听端口"))},
    // The addresses are checked again when the unit is built from values (the production form).
    .Fields = TFormBindings<U>()
                  .Ip("edtMastIPEdit", Ip("Ip"))
                  .OnBuild()
                  .Ip("edtNetMaskIPEdit", Ip("Mask"))
                  .OnBuild()
                  .Ip("edtGateWayIPEdit", Ip("Gateway"))
                  .OnBuild()
                  .Enum("cbProxyType", FieldNumber<U>("ProxyType"))
                  .Ip("edtProxyIPEdit", Ip("ProxyIp"))
                  .OnBuild()
                  .Int("edtProxyPortEdit", "ProxyPort", 0, 65535)
                  .Enum("cbConnectType", FieldNumber<U>("ProxyMode"))
                  .Int("edtUserNameLen", TextLength("UserLen", "UserName"), 0, 20)
                  .Custom(LengthCheck("edtUserNameLen", "edtUserName", QStringLiteral("输入的用户名和定义的长度不一致")))
                  .Text("edtUserName", Text("UserLen", "UserName"))
                  .Int("edtPWDLen", TextLength("PasswordLen", "Password"), 0, 20)
                  .Custom(LengthCheck("edtPWDLen", "edtPWD", QStringLiteral("输入的密码和定义的长度不一致")))
                  .Text("edtPWD", Text("PasswordLen", "Password"))
                  .Int("edtListeningPort", "ListenPort", 0, 65535),
    .Buttons = Buttons::Standard(QStringLiteral("设置(&O)")),
    .Produce = [](const U& unit) {
        TProduceFill fill;
        fill.Values = FlatValues(unit);
        fill.MemoAfter = {"接收：参数F7返回"};
        return fill;
    },
});
}  // namespace

void BuildA4F7(const TControlValues& v, TAFN4_F7_Class& unit) { BuildFlat(v, unit); }
TControlValues A4F7Values(const TAFN4_F7_Class& unit) { return FlatValues(unit); }
