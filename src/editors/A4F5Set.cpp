#include "editors/A4F5Set.h"

#include "editors/EditorEntry.h"

QPointer<TA4F5SetForm> A4F5SetForm;

TA4F5SetForm::TA4F5SetForm(QWidget* owner) : TEditorForm(owner, "TA4F5SetForm", QStringLiteral("终端密码设置"), 5) {
    using namespace Ctl;
    Build({
        Edit("HourEdit", QStringLiteral("消息认证方案号")),
        Edit("MinEdit", QStringLiteral("消息认证方案参数")),
    });
    Checks = {IntCheck("HourEdit", 0, 255), IntCheck("MinEdit", 0, 65535)};
}

void BuildA4F5(const TControlValues& v, TAFN4_F5_Class& unit) {
    unit.Rec.SetUint("Scheme", static_cast<uint8_t>(OpenerIntCheck(v, "HourEdit", 0, 255)));
    unit.Rec.SetUint("Param", static_cast<uint16_t>(OpenerIntCheck(v, "MinEdit", 0, 65535)));
}

TControlValues A4F5Values(const TAFN4_F5_Class& unit) {
    TControlValues v;
    v.SetInt("HourEdit", unit.Rec.Int("Scheme")).SetInt("MinEdit", unit.Rec.Int("Param"));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F5SetForm, TAFN4_F5_Class>({
    .MenuItems = {"AFN4FN005"},
    .Fn = 5,
    .Form = &A4F5SetForm,
    .Build = UnitFromValues<TA4F5SetForm>(BuildA4F5),
    .Fill = FillFromValues<TA4F5SetForm>(A4F5Values),
});
}  // namespace
