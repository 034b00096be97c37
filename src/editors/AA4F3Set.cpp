#include "editors/AA4F3Set.h"

#include "editors/EditorEntry.h"

QPointer<TAA4F3SetForm> AA4F3SetForm;

TAA4F3SetForm::TAA4F3SetForm(QWidget* owner)
    : TEditorForm(owner, "TAA4F3SetForm", QStringLiteral("补抄阀值参数"), 3, Buttons::SetQueryCancel()) {
    using namespace Ctl;
    Build({
        Edit("edt1", QStringLiteral("平日进入补抄状态的抄表成功率阀值")),
        Edit("edt2", QStringLiteral("新装表时进入补抄状态的抄表成功率阀值")),
        Label("", QStringLiteral("0-100")),
        Edit("edt3", QStringLiteral("进入补抄状态前，不成功表的连续失败次数")),
        Label("", QStringLiteral("0-255")),
    });
    Query.Afn = 0xAA;
}

void BuildAA4F3(const TControlValues& v, TAFNA4_F3_Class& unit) {
    unit.Rec.SetUint("NormalRate", static_cast<uint8_t>(v.Int("edt1")));
    unit.Rec.SetUint("NewMeterRate", static_cast<uint8_t>(v.Int("edt2")));
    unit.Rec.SetUint("FailCount", static_cast<uint8_t>(v.Int("edt3")));
}

TControlValues AA4F3Values(const TAFNA4_F3_Class& unit) {
    TControlValues v;
    v.SetInt("edt1", unit.Rec.Int("NormalRate")).SetInt("edt2", unit.Rec.Int("NewMeterRate")).SetInt("edt3", unit.Rec.Int("FailCount"));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TAA4F3SetForm, TAFNA4_F3_Class>({
    .MenuItems = {"AFNA4FN003"},
    .Afn = 0xA4,
    .Fn = 3,
    .Form = &AA4F3SetForm,
    .Build = UnitFromValues<TAA4F3SetForm>(BuildAA4F3),
    .Fill = FillFromValues<TAA4F3SetForm>(AA4F3Values),
});
}  // namespace
