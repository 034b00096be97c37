#include "editors/A4F219CORSet.h"

#include <QLineEdit>

#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/Common/SysUtils.h"
#include "editors/EditorEntry.h"

QPointer<TA4F219CORSetForm> A4F219CORSetForm;

namespace {
// Edit and field, in wire order after the password.
struct TEditField {
    const char* Edit;
    TFieldName<Afn4F219CORLayout> Field;
};
constexpr TEditField kFields[] = {
    {"edtlcdtime", "Backlight"}, {"edtinttime", "RotationInterval"}, {"edt1", "KeyRecovery"}, {"edt2", "RotationPages"},
    {"edt3", "PasswordValidity"}, {"Edit1", "PtCtRatio"},          {"Edit2", "RotationPoint"}};
}  // namespace

TA4F219CORSetForm::TA4F219CORSetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F219CORSetForm", QStringLiteral("LCD参数信息"), 219) {
    using namespace Ctl;
    Build({Edit("edtpsw", QStringLiteral("lcd密码"), {}, 6), Edit("edtlcdtime", QStringLiteral("背光时间"), {}, 1),
           Edit("edtinttime", QStringLiteral("轮显间隔"), {}, 1), Edit("edt1", QStringLiteral("键显恢复时间"), {}, 1),
           Edit("edt2", QStringLiteral("轮显页面总数"), {}, 1), Edit("edt3", QStringLiteral("密码有效时间"), {}, 2),
           Edit("Edit1", QStringLiteral("PT-CT"), {}, 2), Edit("Edit2", QStringLiteral("轮显测量点"), {}, 2)});
}

void TA4F219CORSetForm::Commit() {
    QLineEdit* psw = EditNamed(QStringLiteral("edtpsw"));
    psw->setText(QString::fromStdString(Trim(psw->text().toStdString())));
}

void BuildA4F219COR(const TControlValues& v, TAFN4_F219COR_Class& unit) {
    TextToField(Trim(v.Text("edtpsw")), unit.Rec.MutablePtr("LcdPassword"), 8);
    for (const auto& [edit, field] : kFields) unit.Rec.SetUint(field, static_cast<uint64_t>(v.Int(edit)));
}

TControlValues A4F219CORValues(const TAFN4_F219COR_Class& unit) {
    TControlValues v;
    v.Set("edtpsw", NonZeroBytesToStr(unit.Rec.Ptr("LcdPassword"), 8));
    for (const auto& [edit, field] : kFields) v.SetInt(edit, static_cast<int64_t>(unit.Rec.Uint(field)));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F219CORSetForm, TAFN4_F219COR_Class>({
    .MenuItems = {"AFN4FN219COR"},
    .Fn = 219,
    .Form = &A4F219CORSetForm,
    .LinkCheck = false,
    .Build = UnitFromValues<TA4F219CORSetForm>(BuildA4F219COR),
    .Fill = FillFromValues<TA4F219CORSetForm>(A4F219CORValues),
    .ForTermType = TermTypes::Vavodo,
});
}  // namespace
