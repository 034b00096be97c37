#include "editors/AA4F2Set.h"

#include "editors/EditorEntry.h"

QPointer<TAA4F2SetForm> AA4F2SetForm;

TAA4F2SetForm::TAA4F2SetForm(QWidget* owner)
    : TEditorForm(owner, "TAA4F2SetForm", QStringLiteral("数据补抄深度"), 2, Buttons::SetQueryCancel()) {
    using namespace Ctl;
    Build({
        Edit("edt1", QStringLiteral("日数据补抄深度")),
        Label("", QStringLiteral("0-不补抄，1-62-设定补抄深度（为1时只抄当日数据）")),
        Edit("edt2", QStringLiteral("月数据补抄深度")),
        Label("", QStringLiteral("0-不补抄，1-12-设定补抄深度（为1时只抄当月数据）")),
        Edit("edt3", QStringLiteral("小时数据补抄深度")),
        Label("", QStringLiteral("0-不补抄，1-96-设定补抄深度（为1时只抄当前小时数据）")),
    });
    Query.Afn = 0xAA;
}

void BuildAA4F2(const TControlValues& v, TAFNA4_F2_Class& unit) {
    unit.Rec.SetUint("DayDepth", static_cast<uint8_t>(v.Int("edt1")));
    unit.Rec.SetUint("MonthDepth", static_cast<uint8_t>(v.Int("edt2")));
    unit.Rec.SetUint("HourDepth", static_cast<uint8_t>(v.Int("edt3")));
}

TControlValues AA4F2Values(const TAFNA4_F2_Class& unit) {
    TControlValues v;
    v.SetInt("edt1", unit.Rec.Int("DayDepth")).SetInt("edt2", unit.Rec.Int("MonthDepth")).SetInt("edt3", unit.Rec.Int("HourDepth"));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TAA4F2SetForm, TAFNA4_F2_Class>({
    .MenuItems = {"AFNA4FN002"},
    .Afn = 0xA4,
    .Fn = 2,
    .Form = &AA4F2SetForm,
    .Build = UnitFromValues<TAA4F2SetForm>(BuildAA4F2),
    .Fill = FillFromValues<TAA4F2SetForm>(AA4F2Values),
});
}  // namespace
