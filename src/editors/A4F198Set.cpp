#include "editors/A4F198Set.h"

#include "PubDef/AFN04/PubA4Texts.h"
#include "editors/EditorEntry.h"

QPointer<TA4F198SetForm> A4F198SetForm;

TA4F198SetForm::TA4F198SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F198SetForm", QStringLiteral("终端运行标志码"), 198) {
    using namespace Ctl;
    Build({Group(QStringLiteral("终端运行标识码")), Edit("xzqhEdit", QStringLiteral("终端运行标识码")), EndGroup()});
}

void BuildA4F198(const TControlValues& v, TAFN4_F198_Class& unit) {
    TextToField(v.Text("xzqhEdit"), unit.Rec.MutablePtr("RunId"), 20);
}

TControlValues A4F198Values(const TAFN4_F198_Class& unit) {
    TControlValues v;
    v.Set("xzqhEdit", NonZeroBytesToStr(unit.Rec.Ptr("RunId"), 20));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F198SetForm, TAFN4_F198_Class>({
    .MenuItems = {"N1981"},
    .Fn = 198,
    .Form = &A4F198SetForm,
    .Build = UnitFromValues<TA4F198SetForm>(BuildA4F198),
    .Fill = FillFromValues<TA4F198SetForm>(A4F198Values),
    .AtStartup = true,
});
}  // namespace
