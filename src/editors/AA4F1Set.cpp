#include "editors/AA4F1Set.h"

#include "editors/EditorEntry.h"

QPointer<TAA4F1SetForm> AA4F1SetForm;

TAA4F1SetForm::TAA4F1SetForm(QWidget* owner)
    : TEditorForm(owner, "TAA4F1SetForm", QStringLiteral("月数据指定日"), 1, Buttons::SetQueryCancel()) {
    using namespace Ctl;
    Build({
        Edit("edtMonthDate", QStringLiteral("月数据指定日")),
        Label("", QStringLiteral("0-未指定 1-31正常指定日 FF-电表结算日")),
    });
    Query.Afn = 0xAA;
}

void BuildAA4F1(const TControlValues& v, TAFNA4_F1_Class& unit) {
    unit.Rec.SetUint("Day", v.Text("edtMonthDate") == "FF" ? 0xFF : static_cast<uint8_t>(v.Int("edtMonthDate")));
}

TControlValues AA4F1Values(const TAFNA4_F1_Class& unit) {
    TControlValues v;
    if (unit.Rec.Uint("Day") == 0xFF)
        v.Set("edtMonthDate", "FF");
    else
        v.SetInt("edtMonthDate", unit.Rec.Int("Day"));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TAA4F1SetForm, TAFNA4_F1_Class>({
    .MenuItems = {"AFNA4FN001"},
    .Afn = 0xA4,
    .Fn = 1,
    .Form = &AA4F1SetForm,
    .Build = UnitFromValues<TAA4F1SetForm>(BuildAA4F1),
    .Fill = FillFromValues<TAA4F1SetForm>(AA4F1Values),
});
}  // namespace
