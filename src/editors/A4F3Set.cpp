#include "editors/A4F3Set.h"

#include "editors/EditorEntry.h"

#include <algorithm>

#include "PubDef/AFN04/PubA4Texts.h"

QPointer<TA4F3SetForm> A4F3SetForm;

TA4F3SetForm::TA4F3SetForm(QWidget* owner) : TEditorForm(owner, "TA4F3SetForm", QStringLiteral("主站IP地址和端口"), 3) {
    using namespace Ctl;
    const QString port = QStringLiteral("端口");
    Build({
        Edit("MastIPEdit", QStringLiteral("主用IP地址")),
        Edit("MastPortEdit", port),
        Edit("BackIPEdit", QStringLiteral("备用IP地址")),
        Edit("BackPortEdit", port),
        Edit("GateWayIPEdit", QStringLiteral("网关地址")),
        Edit("GateWayPortEdit", port),
        Edit("ProxyIPEdit", QStringLiteral("代理服务器地址")),
        Edit("ProxyPortEdit", port),
        Edit("APNEdit", QStringLiteral("APN"), QString(), 16),
    });
    Checks = {IntCheck("MastPortEdit", 0, 65535), IntCheck("BackPortEdit", 0, 65535)};
}

void BuildA4F3(const TControlValues& v, TAFN4_F3_Class& unit) {
    const TIPAddress main = OpenerIpCheck(v, "MastIPEdit");
    const TIPAddress backup = OpenerIpCheck(v, "BackIPEdit");
    OpenerIpCheck(v, "GateWayIPEdit");
    OpenerIpCheck(v, "ProxyIPEdit");
    unit.Rec.SetBytes("MainIp", main.data(), main.size());
    unit.Rec.SetUint("MainPort", static_cast<uint16_t>(v.Int("MastPortEdit")));
    unit.Rec.SetBytes("BackupIp", backup.data(), backup.size());
    unit.Rec.SetUint("BackupPort", static_cast<uint16_t>(v.Int("BackPortEdit")));
    TextToField(v.Text("APNEdit"), unit.Rec.MutablePtr("Apn"), 16);
}

TControlValues A4F3Values(const TAFN4_F3_Class& unit) {
    // An address of four zero bytes shows as an empty edit.
    auto ip = [](const uint8_t* b) {
        return std::all_of(b, b + 4, [](uint8_t x) { return x == 0; }) ? std::string() : DottedIp(b);
    };
    TControlValues v;
    v.Set("MastIPEdit", ip(unit.Rec.Ptr("MainIp")))
        .SetInt("MastPortEdit", unit.Rec.Int("MainPort"))
        .Set("BackIPEdit", ip(unit.Rec.Ptr("BackupIp")))
        .SetInt("BackPortEdit", unit.Rec.Int("BackupPort"))
        .Set("APNEdit", unit.Rec.Text("Apn"));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {
TProduceFill ProduceA4F3(const TAFN4_F3_Class& unit) {
    TProduceFill p;
    p.Values = A4F3Values(unit);
    p.MemoBefore = {"接收：参数F3返回"};
    return p;
}

[[maybe_unused]] const bool registered = RegisterEditor<TA4F3SetForm, TAFN4_F3_Class>({
    .MenuItems = {"AFN4FN003"},
    .Fn = 3,
    .Form = &A4F3SetForm,
    .Build = UnitFromValues<TA4F3SetForm>(BuildA4F3),
    .Fill = FillFromValues<TA4F3SetForm>(A4F3Values),
    .Produce = ProduceA4F3,
});
}  // namespace
