#include "editors/A4F211Set.h"

#include "PubDef/DataFormat/PubDatFmt.h"
#include "editors/EditorEntry.h"

QPointer<TA4F211SetForm> A4F211SetForm;

TA4F211SetForm::TA4F211SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F211SetForm", QStringLiteral("月电量控轮次电量"), 211) {
    Build({Ctl::Edit("PowerValueEdit", QStringLiteral("月电量控轮次电量"))});
    AddPointField(QStringLiteral("控制轮次"), 1, 64, QStringLiteral("信息点标识"), false);
    Query.Way = TQuerySpec::PointRequest;
}

void BuildA4F211(const TControlValues& v, TAFN4_F211_Class& unit) {
    TDataFormat03Class::Encode(unit.Rec.MutablePtr("TurnEnergy"), {static_cast<int32_t>(v.Int("PowerValueEdit")), 0});
}

TControlValues A4F211Values(const TAFN4_F211_Class& unit) {
    TControlValues v;
    v.SetInt("PowerValueEdit", TDataFormat03Class::Decode(unit.Rec.Ptr("TurnEnergy")).Value);
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F211SetForm, TAFN4_F211_Class>({
    .MenuItems = {"AFN4FN211"},
    .Fn = 211,
    .Form = &A4F211SetForm,
    .Pn = TPnSource::ControlEdit,
    .Build = UnitFromValues<TA4F211SetForm>(BuildA4F211),
    .Fill = FillFromValues<TA4F211SetForm>(A4F211Values),
});
}  // namespace
