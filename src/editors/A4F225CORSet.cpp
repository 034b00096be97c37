/*
 * Assigns a measuring point index to one of the terminal's pulse ports. The port is not part of
 * the record: it travels as the point number of the request, both when querying and when setting,
 * and the record carries the index alone. An answer therefore fills only the index edit and leaves
 * the port as typed.
 */
#include "editors/A4F225CORSet.h"

#include <QLineEdit>

#include "PubDef/Common/SysUtils.h"
#include "editors/EditorEntry.h"
#include "platform/InputChecks.h"
#include "platform/TypedFields.h"

QPointer<TA4F225CORSetForm> A4F225CORSetForm;

TA4F225CORSetForm::TA4F225CORSetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F225CORSetForm", QStringLiteral("终端脉冲端口信息"), 225) {
    using namespace Ctl;
    Build({Edit("xzqhEdit", QStringLiteral("脉冲端口")), Edit("AddrEdit", QStringLiteral("测量点序号"))});
}

void TA4F225CORSetForm::QueryButtonClick() {
    int32_t port = 0;
    // The check puts the number into port; within 1 to 4 the later cast to uint16_t loses nothing.
    CheckIntEdit(EditNamed(QStringLiteral("xzqhEdit")), port, 1, 4, QStringLiteral("脉冲端口号"), false);
    if (EditorHost().SendRequest) EditorHost().SendRequest(0x0A, 225, static_cast<uint16_t>(port));
}

// Only tidies the text of both edits. The unit is built by the entry's Build function, not here.
void TA4F225CORSetForm::Commit() {
    for (const char* name : {"xzqhEdit", "AddrEdit"}) {
        QLineEdit* e = EditNamed(QString::fromUtf8(name));
        e->setText(QString::fromStdString(Trim(e->text().toStdString())));
    }
}

void BuildA4F225COR(const TControlValues& v, TAFN4_F225COR_Class& unit) {
    PutEdit(unit.Rec, "Index", v, "AddrEdit", "测量点序号");
}

TControlValues A4F225CORValues(const TAFN4_F225COR_Class& unit) {
    TControlValues v;
    v.SetInt("AddrEdit", static_cast<int64_t>(unit.Rec.Uint("Index")));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

// NamedEdit together with PnEdit makes the port edit supply the point number, so the name must
// stay the same as in the constructor.
[[maybe_unused]] const bool registered = RegisterEditor<TA4F225CORSetForm, TAFN4_F225COR_Class>({
    .MenuItems = {"AFN4FN225COR"},
    .Fn = 225,
    .Form = &A4F225CORSetForm,
    .Pn = TPnSource::NamedEdit,
    .LinkCheck = false,
    .PnEdit = "xzqhEdit",
    .Build = UnitFromValues<TA4F225CORSetForm>(BuildA4F225COR),
    .Fill = FillFromValues<TA4F225CORSetForm>(A4F225CORValues),
});
}  // namespace
