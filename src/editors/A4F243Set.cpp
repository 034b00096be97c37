#include "editors/A4F243Set.h"

#include "editors/A4F152Set.h"
#include "editors/EditorEntry.h"

QPointer<TA4F243SetForm> A4F243SetForm;

TA4F243SetForm::TA4F243SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F243SetForm", QStringLiteral("终端sim卡号码"), 243) {
    Build({Ctl::Edit("EdtSIMNo", QStringLiteral("sim卡号码"), QStringLiteral("0000000000000000"), 16)});
}

void BuildA4F243(const TControlValues& v, TAFN4_F243_Class& unit) {
    const auto number = SimNumberBytes(v.Text("EdtSIMNo"));
    unit.Rec.SetBytes("Number", number.data(), number.size());
}

TControlValues A4F243Values(const TAFN4_F243_Class& unit) {
    const std::string text = SimNumberText(unit.Rec.Ptr("Number"));
    TControlValues v;
    v.Set("EdtSIMNo", text.empty() ? std::string(16, '0') : text);
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F243SetForm, TAFN4_F243_Class>({
    .MenuItems = {"AFN4FN243"},
    .Fn = 243,
    .Form = &A4F243SetForm,
    .Build = UnitFromValues<TA4F243SetForm>(BuildA4F243),
    .Fill = FillFromValues<TA4F243SetForm>(A4F243Values),
});
}  // namespace
