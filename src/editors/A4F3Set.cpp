#include "editors/A4F3Set.h"

#include <algorithm>

#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/Checks/PubCheck.h"

namespace {
using U = TAFN4_F3_Class;

// An address as its dotted text, four zero bytes as an empty edit; the text back as the
// check read it.
TFieldAccess<U, std::string> IpText(TBytesFieldName<Afn4F3Layout> field) {
    return {[field](const U& u) {
                const uint8_t* b = u.Rec.Ptr(field);
                return std::all_of(b, b + 4, [](uint8_t x) { return x == 0; }) ? std::string() : DottedIp(b);
            },
            [field](U& u, const std::string& text) {
                TIPAddress a{};
                ValidateIPEdit(text, a);
                u.Rec.SetBytes(field, a.data(), a.size());
            }};
}

[[maybe_unused]] const bool registered = RegisterFlatEditor<U>({
    .Form = "TA4F3SetForm",
    .Caption = QStringLiteral("主站IP地址和端口"),
    .Controls = {Ctl::Edit("MastIPEdit", QStringLiteral("主用IP地址")), Ctl::Edit("MastPortEdit", QStringLiteral("端口")),
                 Ctl::Edit("BackIPEdit", QStringLiteral("备用IP地址")), Ctl::Edit("BackPortEdit", QStringLiteral("端口")),
                 Ctl::Edit("GateWayIPEdit", QStringLiteral("网关地址")),
                 Ctl::Edit("GateWayPortEdit", QStringLiteral("端口")),
                 Ctl::Edit("ProxyIPEdit", QStringLiteral("代理服务器地址")),
                 Ctl::Edit("ProxyPortEdit", QStringLiteral("端口")), Ctl::Edit("APNEdit", QStringLiteral("APN"), {}, 16)},
    // All four addresses are checked when the unit is built, which the entry does before the
    // form closes (a bad one keeps it open); only the master and backup addresses are sent.
    .Fields = TFormBindings<U>()
                  .IpCheck("MastIPEdit")
                  .OnBuildOnly()
                  .IpCheck("BackIPEdit")
                  .OnBuildOnly()
                  .IpCheck("GateWayIPEdit")
                  .OnBuildOnly()
                  .IpCheck("ProxyIPEdit")
                  .OnBuildOnly()
                  .Text("MastIPEdit", IpText("MainIp"))
                  .Int("MastPortEdit", "MainPort", 0, 65535)
                  .Text("BackIPEdit", IpText("BackupIp"))
                  .Int("BackPortEdit", "BackupPort", 0, 65535)
                  .Text("APNEdit", FieldGbk<U>("Apn", 16)),
    .Produce = [](const U& unit) {
        TProduceFill p;
        p.Values = FlatValues(unit);
        p.MemoBefore = {"接收：参数F3返回"};
        return p;
    },
});
}  // namespace

void BuildA4F3(const TControlValues& v, TAFN4_F3_Class& unit) { BuildFlat(v, unit); }
TControlValues A4F3Values(const TAFN4_F3_Class& unit) { return FlatValues(unit); }
