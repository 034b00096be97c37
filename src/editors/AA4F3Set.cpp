/*
 * Registers a form with two success-rate thresholds and a failure count, all plain numbers, and
 * converts them to and from the unit.
 */
#include "editors/AA4F3Set.h"

namespace {
using U = TAFNA4_F3_Class;
// The 0-100 label follows the second box but covers both rates. Each binding's box name must match
// its control above.
[[maybe_unused]] const bool registered = RegisterFlatEditor<U>({
    .Form = "TAA4F3SetForm",
    .Caption = QStringLiteral("补抄阀值参数"),
    .Controls = {Ctl::Edit("edt1", QStringLiteral("平日进入补抄状态的抄表成功率阀值")),
                 Ctl::Edit("edt2", QStringLiteral("新装表时进入补抄状态的抄表成功率阀值")),
                 Ctl::Label("", QStringLiteral("0-100")),
                 Ctl::Edit("edt3", QStringLiteral("进入补抄状态前，不成功表的连续失败次数")),
                 Ctl::Label("", QStringLiteral("0-255"))},
    .Fields = TFormBindings<U>().Number("edt1", "NormalRate").Number("edt2", "NewMeterRate").Number("edt3", "FailCount"),
    .Buttons = Buttons::SetQueryCancel(),
});
}  // namespace

void BuildAA4F3(const TControlValues& v, TAFNA4_F3_Class& unit) { BuildFlat(v, unit); }
TControlValues AA4F3Values(const TAFNA4_F3_Class& unit) { return FlatValues(unit); }
