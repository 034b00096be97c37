/*
 * Registers a form of three numeric depth boxes at program start, and converts between their
 * control values and the unit through the shared flat-editor functions.
 */
#include "editors/AA4F2Set.h"

namespace {
using U = TAFNA4_F2_Class;
// The strings edt1 to edt3 link each box to its record field, so rename them in both lists. The
// ranges appear as label text; the bindings carry no bounds.
[[maybe_unused]] const bool registered = RegisterFlatEditor<U>({
    .Form = "TAA4F2SetForm",
    .Caption = QStringLiteral("数据补抄深度"),
    .Controls = {Ctl::Edit("edt1", QStringLiteral("日数据补抄深度")),
                 Ctl::Label("", QStringLiteral("0-不补抄，1-62-设定补抄深度（为1时只抄当日数据）")),
                 Ctl::Edit("edt2", QStringLiteral("月数据补抄深度")),
                 Ctl::Label("", QStringLiteral("0-不补抄，1-12-设定补抄深度（为1时只抄当月数据）")),
                 Ctl::Edit("edt3", QStringLiteral("小时数据补抄深度")),
                 Ctl::Label("", QStringLiteral("0-不补抄，1-96-设定补抄深度（为1时只抄当前小时数据）"))},
    .Fields = TFormBindings<U>().Number("edt1", "DayDepth").Number("edt2", "MonthDepth").Number("edt3", "HourDepth"),
    .Buttons = Buttons::SetQueryCancel(),
});
}  // namespace

void BuildAA4F2(const TControlValues& v, TAFNA4_F2_Class& unit) { BuildFlat(v, unit); }
TControlValues AA4F2Values(const TAFNA4_F2_Class& unit) { return FlatValues(unit); }
