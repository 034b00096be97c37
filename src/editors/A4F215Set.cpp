// F215, limit supplements of the Vavodo edition (menu "215  测量点限值补充参数(Vavodo)").
#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "PubDef/Common/SysUtils.h"
#include "editors/FlatEditor.h"

namespace {
using U = TAFN4_F215_Class;
// The three percentages have different bases. The start current is relative to the rated current
// in the first edit, so a rated current of 5 with 10 percent means 0.5, and changing the first
// edit changes what the last one stands for. The two voltages are relative to a rated voltage that
// this form does not hold. The point is fixed, with both limits at 0.
[[maybe_unused]] const bool registered = RegisterFlatEditor<U>({
    .Form = "TA4F215SetForm",
    .Caption = QStringLiteral("测量点限值补充参数"),
    .Controls = {Ctl::Edit("RatingCurrentEdit", QStringLiteral("额定电流（二次侧）")),
                 Ctl::Edit("StartupVolageEdit", QStringLiteral("启动电压（额定电压的百分比）")),
                 Ctl::Edit("ResumeVolageEdit", QStringLiteral("恢复电压（额定电压的百分比）")),
                 Ctl::Edit("StartupCurrentEdit", QStringLiteral("启动电流（额定电流的百分比）"))},
    .Fields = TFormBindings<U>()
                  // A rated current without data shows an empty field.
                  .NumberOr("RatingCurrentEdit", "RatedCurrent", "")
                  .Number("StartupVolageEdit", "StartVoltage")
                  .Number("ResumeVolageEdit", "RecoveryVoltage")
                  .Number("StartupCurrentEdit", "StartCurrent"),
    .Point = TFlatPoint{.Label = QStringLiteral("测量点号"), .Min = 0, .Max = 0, .CheckName = {}, .AllPoints = true, .ZeroOnly = true},
    .ForTermType = TermTypes::Vavodo,
});
}  // namespace
