#include "editors/A4F209Set.h"

#include "editors/EditorEntry.h"

QPointer<TA4F209SetForm> A4F209SetForm;

namespace {
constexpr const char* kEdits[6] = {"AKEdit", "ADEdit", "BKEdit", "BDEdit", "CKEdit", "CDEdit"};
}

TA4F209SetForm::TA4F209SetForm(QWidget* owner) : TEditorForm(owner, "TA4F209SetForm", QStringLiteral("CT参数配置"), 209) {
    using namespace Ctl;
    Build({Edit("AKEdit", QStringLiteral("A相CT短路参考值")), Edit("ADEdit", QStringLiteral("A相CT开路参考值")),
           Edit("BKEdit", QStringLiteral("B相CT短路参考值")), Edit("BDEdit", QStringLiteral("B相CT开路参考值")),
           Edit("CKEdit", QStringLiteral("C相CT短路参考值")), Edit("CDEdit", QStringLiteral("C相CT开路参考值"))});
}

void BuildA4F209(const TControlValues& v, TAFN4_F209_Class& unit) {
    for (size_t i = 0; i < 6; ++i) unit.Rec.SetUint("CtReference", static_cast<uint8_t>(v.Int(kEdits[i])), i);
}

TControlValues A4F209Values(const TAFN4_F209_Class& unit) {
    TControlValues v;
    for (size_t i = 0; i < 6; ++i) v.SetInt(kEdits[i], static_cast<int64_t>(unit.Rec.Uint("CtReference", i)));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F209SetForm, TAFN4_F209_Class>({
    .MenuItems = {"AFN4FN209"},
    .Fn = 209,
    .Form = &A4F209SetForm,
    .Build = UnitFromValues<TA4F209SetForm>(BuildA4F209),
    .Fill = FillFromValues<TA4F209SetForm>(A4F209Values),
});
}  // namespace
