// F213, the electricity control alarm time of a turn (menu "213  电控告警时间").
#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "editors/FlatEditor.h"

namespace {
using U = TAFN4_F213_Class;
[[maybe_unused]] const bool registered = RegisterFlatEditor<U>({
    .Form = "TA4F213SetForm",
    .Caption = QStringLiteral("电控告警时间"),
    .Controls = {Ctl::Edit("TeleTimeEdit", QStringLiteral("电控告警时间"))},
    .Fields = TFormBindings<U>().Number("TeleTimeEdit", "AlarmTime"),
    .Point = TFlatPoint{QStringLiteral("控制轮次"), 1, 64, QStringLiteral("信息点标识")},
});
}  // namespace
