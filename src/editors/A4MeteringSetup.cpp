// The second half of the forms of A4Metering.h: step tariffs (F100), line-loss limit (F62 YK), CT
// ratio (F32), copper and iron losses (F27) and DC analog inputs (F61); the collector and
// reading-module forms are in A4MeteringCollectors.cpp.
#include "editors/A4Metering.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "editors/A4CentralReading.h"
#include "editors/EditorEntry.h"
#include "editors/TableCells.h"
#include "editors/EditorLists.h"
#include "platform/InputChecks.h"
#include "platform/TypedFields.h"
#include "platform/UiPrompt.h"

// Builds and registers five parameter editors that produce their data units in different ways. The
// F100 and F27 forms override Commit, fill a unit there and leave it in DataUnit for their entries
// to hand on. The F61 form's Commit gathers its boxes into InputFlags, which the entry then writes
// into the unit, so Commit has to run first. F32 is built from the control values, and F62 YK from
// a field binding without a form class of its own. The F100, F27 and F61 entries have a Fill that
// shows an answered unit.
QPointer<TA4F100SetForm> A4F100SetForm;
QPointer<TFlatForm<TAFN4_F62YK_Class>> A4F62YKSetForm;
QPointer<TA4F32SetForm> A4F32SetForm;
QPointer<TA4F27SetFrm> A4F27SetFrm;
QPointer<TSetInputForm> SetInputForm;

// ---- F100 ----------------------------------------------------------------------------------

namespace {
const TTableColumns& F100Columns() {
    static const TTableColumns columns = {{"Value", QStringLiteral("阶梯值")}};
    return columns;
}
const TListButtons& F100Buttons() {
    // The last function is true up to 254 rows and false at 255, which bounds the number of steps.
    // The constructor and ShowAnswer share this description, so the buttons and the count label
    // work on the same list.
    static const TListButtons b{"tlFeiLv", "btnAdd", "btnDel", "lblCount", [](int n) { return QString::number(n); },
                                {{"Value", "0"}}, [](int n) { return n < 255; }};
    return b;
}
}  // namespace

TA4F100SetForm::TA4F100SetForm(QWidget* owner) : TEditorForm(owner, "TA4F100SetForm", QStringLiteral("终端阶梯参数"), 100) {
    using namespace Ctl;
    Build({Tree("tlFeiLv", F100Columns(), false, true), Label("", QStringLiteral("阶梯段数：")),
           Label("lblCount", QStringLiteral("0")), Button("btnAdd", QStringLiteral("添加")),
           Button("btnDel", QStringLiteral("删除"))});
    ConnectListButtons(*this, F100Buttons());
}

void TA4F100SetForm::Commit() {
    // The count is taken from the list itself, so it agrees with the steps written; an empty list
    // gives 0. DataUnit is assigned last, so an exception while a row is converted leaves it as it
    // was.
    const auto rows = Values().Rows("tlFeiLv");
    auto unit = NewUnit<TAFN4_F100_Class>();
    unit->Rec.SetUint("Count", rows.size());
    for (const TTableRow& row : TableRows(rows, F100Columns())) row.Put(unit->Rec, "Step", "Value", row.Index());
    DataUnit = std::move(unit);
}

void TA4F100SetForm::ShowAnswer(const TAFN4_F100_Class& unit) {
    TControlValues v;
    auto& rows = v.Table("tlFeiLv");
    for (size_t i = 0; i < unit.Rec.Loaded("Step"); ++i)
        rows.push_back({{"Value", FloatToStr(unit.Rec.Value("Step", i))}});
    WriteControls(*this, v);
    // Writing the table does not go through btnAdd or btnDel, so lblCount has to be brought up to
    // date here.
    RefreshCount(*this, F100Buttons());
}

// ---- F62 YK, F32 ---------------------------------------------------------------------------

TA4F32SetForm::TA4F32SetForm(QWidget* owner) : TEditorForm(owner, "TA4F32SetForm", QStringLiteral("CT倍率"), 32) {
    using namespace Ctl;
    Build({Edit("edt1", QStringLiteral("CT倍率"), QStringLiteral("0000")), Label("", QStringLiteral("4位BCD码")),
           Edit("edtcontrol", QStringLiteral("测量点号"), QStringLiteral("1")), Check("chk1", QStringLiteral("全体信息点"))});
    // The point field of this form, with its "全体信息点".
    ControlEdit = EditNamed(QStringLiteral("edtcontrol"));
    // The point field is one of this form's own controls, not one made by AddPointField, so both
    // pointers are set by hand once Build has created the controls. The F32 entry takes its point
    // from ControlEdit.
    AllPointsBox = findChild<QCheckBox*>(QStringLiteral("chk1"));
    Query.Kind = 2;
}

// The text is read as hexadecimal so that each typed digit fills one half byte: "0150" goes out as
// 0150H, where a decimal reading would give 0096H.
void BuildA4F32(const TControlValues& v, TAFN4_F32_Class& unit) {
    // Four BCD digits typed as they go out; a fifth is refused rather than dropped.
    unit.Rec.SetUint("CtRatio", static_cast<uint64_t>(EditWhole(v, "edt1", TFieldRange::OfHexDigits(4), "CT倍率")));
}

// ---- F27 -----------------------------------------------------------------------------------

namespace {
struct TF27Edit {
    const char* Edit;
    const char* Caption;
    TFieldName<Afn4F27Layout> Field;
};
// One row drives the control, the commit and the fill, so a new field needs one new row. Edits and
// record fields are paired by name within the row; the order of the rows decides the order on the
// form.
constexpr TF27Edit kF27Fields[] = {
    {"RA", "A相电阻RA", "ResistanceA"}, {"XA", "A相电抗XA", "ReactanceA"}, {"GA", "A相电导GA", "ConductanceA"},
    {"BA", "A相电钠BA", "SusceptanceA"}, {"RB", "B相电阻RB", "ResistanceB"}, {"XB", "B相电抗XB", "ReactanceB"},
    {"GB", "B相电导GB", "ConductanceB"}, {"BB", "B相电钠BB", "SusceptanceB"}, {"RC", "C相电阻RC", "ResistanceC"},
    {"XC", "C相电抗XC", "ReactanceC"}, {"GC", "C相电导GC", "ConductanceC"}, {"BC", "C相电钠BC", "SusceptanceC"}};
}  // namespace

TA4F27SetFrm::TA4F27SetFrm(QWidget* owner) : TEditorForm(owner, "TA4F27SetFrm", QStringLiteral("测量点铜损、铁损参数"), 27) {
    std::vector<TControlDef> defs{Ctl::Edit("Pt", QStringLiteral(" 测量点"), QStringLiteral("1")),
                                  Ctl::Group(QStringLiteral("(Ω, S)"), 4)};
    for (const TF27Edit& f : kF27Fields) defs.push_back(Ctl::Edit(f.Edit, QString::fromUtf8(f.Caption), QStringLiteral("0")));
    defs.push_back(Ctl::EndGroup());
    Build(defs);
    // QueryButtonClick repeats this range and label, so change both together. The point is not
    // part of the unit: Commit leaves it out, and the F27 entry names "Pt" as its source.
    Checks = {IntCheck("Pt", 1, 64, QStringLiteral("信息点标识"))};
}

void TA4F27SetFrm::QueryButtonClick() { CheckedPointRequest(*this, "Pt", 1, 64, QStringLiteral("信息点标识")); }

void TA4F27SetFrm::Commit() {
    const TControlValues v = Values();
    auto unit = NewUnit<TAFN4_F27_Class>();
    for (const TF27Edit& f : kF27Fields) PutEdit(unit->Rec, f.Field, v, f.Edit, f.Caption);
    DataUnit = std::move(unit);
}

// ---- F61 -----------------------------------------------------------------------------------

TSetInputForm::TSetInputForm(QWidget* owner)
    : TEditorForm(owner, "TSetInputForm", QStringLiteral("直流模拟量接入参数"), 61, Buttons::Old()) {
    std::vector<TControlDef> defs{Ctl::Group(QStringLiteral("接入模拟量输入端口"), 2)};
    for (int k = 1; k <= 8; ++k) {
        const QByteArray name = QStringLiteral("CheckBox%1").arg(k).toLatin1();
        defs.push_back(Ctl::Check(name.constData(), QStringLiteral("第%1路的模拟量输入端口").arg(k)));
    }
    defs.push_back(Ctl::EndGroup());
    Build(defs);
}

void TSetInputForm::Commit() {
    // Cleared first because the loop can only add bits, and a box unchecked since the last commit
    // would otherwise stay set. Boxes 1, 3 and 8 give 01H + 04H + 80H = 85H.
    InputFlags = 0;
    for (int k = 1; k <= 8; ++k)
        if (findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(k))->isChecked()) InputFlags |= 1u << (k - 1);
}

// ---- the entries ---------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool f100 = RegisterEditor<TA4F100SetForm, TAFN4_F100_Class>({
    .MenuItems = {"AFN4FN100"},
    .Fn = 100,
    .Form = &A4F100SetForm,
    .Build = FormDataUnit<TA4F100SetForm>(),
    .Fill = [](TA4F100SetForm& f, const TAFN4_F100_Class& u) { f.ShowAnswer(u); },
});

using U62 = TAFN4_F62YK_Class;
[[maybe_unused]] const bool f62 = RegisterFlatEditor<U62>(
    {
        .Form = "TA4F62YKSetForm",
        .Caption = QStringLiteral("台区线损率上限"),
        .Controls = {Ctl::Edit("edt1", QStringLiteral("台区线损率阈值参数"), QStringLiteral("0")),
                     Ctl::Label("", QStringLiteral("按格式25输入(±000.000)"))},
        .Fields = TFormBindings<U62>().Number("edt1", "LossRateLimit"),
        .MenuItems = {"AFN4FN062YK"},
        .AtStartup = true,
    },
    &A4F62YKSetForm);

[[maybe_unused]] const bool f32 = RegisterEditor<TA4F32SetForm, TAFN4_F32_Class>({
    .MenuItems = {"AFN4FN032"},
    .Fn = 32,
    .Form = &A4F32SetForm,
    .Pn = TPnSource::ControlEdit,
    .Build = UnitFromValues<TA4F32SetForm>(BuildA4F32),
    .AtStartup = true,
});

[[maybe_unused]] const bool f27 = RegisterEditor<TA4F27SetFrm, TAFN4_F27_Class>({
    .MenuItems = {"AFN4FN027"},
    .Fn = 27,
    .Form = &A4F27SetFrm,
    .Pn = TPnSource::NamedEdit,
    .LinkCheck = false,
    .PnEdit = "Pt",
    .Build = FormDataUnit<TA4F27SetFrm>(),
    .Fill =
        [](TA4F27SetFrm& f, const TAFN4_F27_Class& u) {
            TControlValues v;
            // This f is a row of the table and hides the form of the same name; after the loop f
            // is the form again.
            for (const TF27Edit& f : kF27Fields) v.Set(f.Edit, FloatToStr(u.Rec.Value(f.Field)));
            f.SetValues(v);
        },
});

// The plus sign turns the lambda, which captures nothing, into a plain function pointer. Fill
// checks the boxes and leaves InputFlags alone; the next Commit works it out again from the boxes.
[[maybe_unused]] const bool f61 = RegisterEditor<TSetInputForm, TAFN4_F61_Class>({
    .MenuItems = {"AFN4FN061"},
    .Fn = 61,
    .Form = &SetInputForm,
    .Build = UnitFromForm<TSetInputForm>(+[](TSetInputForm& f, TAFN4_F61_Class& u) {
        u.Rec.SetUint("Inputs", f.InputFlags);
    }),
    .Fill =
        [](TSetInputForm& f, const TAFN4_F61_Class& u) {
            TControlValues v;
            for (unsigned k = 1; k <= 8; ++k) v.SetChecked("CheckBox" + std::to_string(k), u.Rec.Bit("Inputs", k - 1));
            f.SetValues(v);
        },
});

}  // namespace
