#include "editors/A4F212Set.h"

#include "editors/EditorEntry.h"

QPointer<TA4F212SetForm> A4F212SetForm;

TA4F212SetForm::TA4F212SetForm(QWidget* owner) : TEditorForm(owner, "TA4F212SetForm", QStringLiteral("控制开关参数"), 212) {
    Build({Ctl::Edit("AddCycleEdit", QStringLiteral("补跳间隔周期（分钟）")),
           Ctl::Edit("TurnTimeEdit", QStringLiteral("合闸持续时间（毫秒）"))});
}

// The closing time is the word of bytes 1-2 (the unit's closing byte and the one after it).
void BuildA4F212(const TControlValues& v, TAFN4_F212_Class& unit) {
    const auto turn = static_cast<uint16_t>(v.Int("TurnTimeEdit"));
    unit.Rec.SetUint("TripInterval", static_cast<uint8_t>(v.Int("AddCycleEdit")));
    unit.Rec.SetUint("Closing", turn & 0xFF);
    unit.Rec.SetUint("Spare", turn >> 8);
}

TControlValues A4F212Values(const TAFN4_F212_Class& unit) {
    TControlValues v;
    v.SetInt("AddCycleEdit", static_cast<int64_t>(unit.Rec.Uint("TripInterval")))
        .SetInt("TurnTimeEdit", static_cast<int64_t>(unit.Rec.Uint("Closing") | unit.Rec.Uint("Spare") << 8));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F212SetForm, TAFN4_F212_Class>({
    .MenuItems = {"AFN4FN212"},
    .Fn = 212,
    .Form = &A4F212SetForm,
    .Build = UnitFromValues<TA4F212SetForm>(BuildA4F212),
    .Fill = FillFromValues<TA4F212SetForm>(A4F212Values),
});
}  // namespace
