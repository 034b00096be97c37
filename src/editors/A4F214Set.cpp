// F214, power control trip and recovery delays (menu "214  功控判断和恢复延时").
#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "editors/FlatEditor.h"

namespace {
using U = TAFN4_F214_Class;
// The two delays work as a pair, both in minutes: how long an overload must last before the trip,
// and how long the load must stay recovered before the trip is lifted.
[[maybe_unused]] const bool registered = RegisterFlatEditor<U>({
    .Form = "TA4F214SetForm",
    .Caption = QStringLiteral("功控判断和恢复延时"),
    .Controls = {Ctl::Edit("OccerTimeEdit", QStringLiteral("超过定值告警跳闸的过负荷持续时间（分钟）")),
                 Ctl::Edit("ResumeTimeEdit", QStringLiteral("超过定值告警跳闸恢复的负荷恢复持续时间（分钟）"))},
    .Fields = TFormBindings<U>().Number("OccerTimeEdit", "OverloadTime").Number("ResumeTimeEdit", "RecoveryTime"),
});
}  // namespace
