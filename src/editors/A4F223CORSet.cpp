/*
 * Looks up the index that a measuring point is mapped to. The user types a point, the query button
 * sends the request, and the answer fills the other edit. Nothing can be set, so the entry has no
 * Build function.
 */
#include "editors/A4F223CORSet.h"

#include <QLineEdit>
#include <QPushButton>

#include "editors/EditorEntry.h"

QPointer<TA4F223CORSetForm> A4F223CORSetForm;

TA4F223CORSetForm::TA4F223CORSetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F223CORSetForm", QStringLiteral("表序号映射信息"), 223) {
    using namespace Ctl;
    Build({Edit("xzqhEdit", QStringLiteral("测量点号")), Edit("AddrEdit", QStringLiteral("对应序号"))});
    // The index comes from the terminal, so it cannot be typed, and the command button is disabled
    // to match.
    EditNamed(QStringLiteral("AddrEdit"))->setEnabled(false);
    CommitButton->setEnabled(false);
}

void TA4F223CORSetForm::QueryButtonClick() {
    const uint16_t point = EditPn(*EditNamed(QStringLiteral("xzqhEdit")));
    // The host's send function may be unset; the click then sends nothing.
    if (EditorHost().SendRequest) EditorHost().SendRequest(0x0A, 223, point);
}

TControlValues A4F223CORValues(const TAFN4_F223COR_Class& unit) {
    TControlValues v;
    v.SetInt("AddrEdit", static_cast<int64_t>(unit.Rec.Uint("Index")));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F223CORSetForm, TAFN4_F223COR_Class>({
    .MenuItems = {"AFN4FN223COR"},
    .Fn = 223,
    .Form = &A4F223CORSetForm,
    .Fill = FillFromValues<TA4F223CORSetForm>(A4F223CORValues),
    .ForTermType = TermTypes::Vavodo,
});
}  // namespace
