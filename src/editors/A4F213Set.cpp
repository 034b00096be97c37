#include "editors/A4F213Set.h"

#include "editors/EditorEntry.h"

QPointer<TA4F213SetForm> A4F213SetForm;

TA4F213SetForm::TA4F213SetForm(QWidget* owner) : TEditorForm(owner, "TA4F213SetForm", QStringLiteral("电控告警时间"), 213) {
    Build({Ctl::Edit("TeleTimeEdit", QStringLiteral("电控告警时间"))});
    AddPointField(QStringLiteral("控制轮次"), 1, 64, QStringLiteral("信息点标识"), false);
    Query.Way = TQuerySpec::PointRequest;
}

void BuildA4F213(const TControlValues& v, TAFN4_F213_Class& unit) {
    unit.Rec.SetUint("AlarmTime", static_cast<uint8_t>(v.Int("TeleTimeEdit")));
}

TControlValues A4F213Values(const TAFN4_F213_Class& unit) {
    TControlValues v;
    v.SetInt("TeleTimeEdit", static_cast<int64_t>(unit.Rec.Uint("AlarmTime")));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F213SetForm, TAFN4_F213_Class>({
    .MenuItems = {"AFN4FN213"},
    .Fn = 213,
    .Form = &A4F213SetForm,
    .Pn = TPnSource::ControlEdit,
    .Build = UnitFromValues<TA4F213SetForm>(BuildA4F213),
    .Fill = FillFromValues<TA4F213SetForm>(A4F213Values),
});
}  // namespace
