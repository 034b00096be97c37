#include "editors/A4F214Set.h"

#include "editors/EditorEntry.h"

QPointer<TA4F214SetForm> A4F214SetForm;

TA4F214SetForm::TA4F214SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F214SetForm", QStringLiteral("功控判断和恢复延时"), 214) {
    Build({Ctl::Edit("OccerTimeEdit", QStringLiteral("超过定值告警跳闸的过负荷持续时间（分钟）")),
           Ctl::Edit("ResumeTimeEdit", QStringLiteral("超过定值告警跳闸恢复的负荷恢复持续时间（分钟）"))});
}

void BuildA4F214(const TControlValues& v, TAFN4_F214_Class& unit) {
    unit.Rec.SetUint("OverloadTime", static_cast<uint8_t>(v.Int("OccerTimeEdit")));
    unit.Rec.SetUint("RecoveryTime", static_cast<uint8_t>(v.Int("ResumeTimeEdit")));
}

TControlValues A4F214Values(const TAFN4_F214_Class& unit) {
    TControlValues v;
    v.SetInt("OccerTimeEdit", static_cast<int64_t>(unit.Rec.Uint("OverloadTime")))
        .SetInt("ResumeTimeEdit", static_cast<int64_t>(unit.Rec.Uint("RecoveryTime")));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F214SetForm, TAFN4_F214_Class>({
    .MenuItems = {"AFN4FN214"},
    .Fn = 214,
    .Form = &A4F214SetForm,
    .Build = UnitFromValues<TA4F214SetForm>(BuildA4F214),
    .Fill = FillFromValues<TA4F214SetForm>(A4F214Values),
});
}  // namespace
