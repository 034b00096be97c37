#include "editors/A4F199Set.h"

#include "PubDef/AFN04/PubA4Texts.h"
#include "editors/EditorEntry.h"

QPointer<TA4F199SetForm> A4F199SetForm;

namespace {
constexpr const char* kApnEdits[4] = {"xzqhEdit", "AddrEdit", "edt1", "edt2"};
}

TA4F199SetForm::TA4F199SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F199SetForm", QStringLiteral("终端预设APN"), 199) {
    using namespace Ctl;
    Build({Edit("xzqhEdit", QStringLiteral("APN1")), Edit("AddrEdit", QStringLiteral("APN2")),
           Edit("edt1", QStringLiteral("APN3")), Edit("edt2", QStringLiteral("APN4"))});
}

void BuildA4F199(const TControlValues& v, TAFN4_F199_Class& unit) {
    for (size_t i = 0; i < 4; ++i) TextToField(v.Text(kApnEdits[i]), unit.Rec.MutablePtr("Apn", i), 16);
}

TControlValues A4F199Values(const TAFN4_F199_Class& unit) {
    TControlValues v;
    for (size_t i = 0; i < 4; ++i) v.Set(kApnEdits[i], NonZeroBytesToStr(unit.Rec.Ptr("Apn", i), 16));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F199SetForm, TAFN4_F199_Class>({
    .MenuItems = {"N199APN1"},
    .Fn = 199,
    .Form = &A4F199SetForm,
    .Build = UnitFromValues<TA4F199SetForm>(BuildA4F199),
    .Fill = FillFromValues<TA4F199SetForm>(A4F199Values),
    .AtStartup = true,
});
}  // namespace
