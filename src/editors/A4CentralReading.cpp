// Centralised-reading editors of A4CentralReading.h, first half: F30, F31, F35 and F89 GB; the
// rest are in A4CentralReadingKeyAndOutage.cpp.
#include "editors/A4CentralReading.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItem>

#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "editors/EditorEntry.h"
#include "editors/EditorLists.h"
#include "editors/FlatEditor.h"
#include "editors/TableCells.h"
#include "platform/Guarded.h"
#include "platform/InputChecks.h"
#include "platform/TreeList.h"

// RegisterEditor is given the addresses of these pointers in the entries at the end. A QPointer
// turns null by itself when its form is destroyed, so test it before each use.
QPointer<TA4F31SetForm> A4F31SetForm;
QPointer<TA4F35SetForm> A4F35SetForm;
QPointer<TAFN4F89SetFrm> AFN4F89SetFrm;

namespace {

// Address is the key that Commit reads, ShowAnswer writes and F31Buttons names; change it in all
// of them together. The static is built on the first call, so it is ready whatever the order in
// which file-scope objects are initialised.
const TTableColumns& F31Columns() {
    static const TTableColumns columns = {{"Address", QStringLiteral("从节点附属节点地址")}};
    return columns;
}

const TTableColumns& F35Columns() {
    static const TTableColumns columns = {{"XuHao", QStringLiteral("电能表/交流采样装置序号")}};
    return columns;
}

// BuildA4F89GB fetches its cells by these keys, so a renamed key must be renamed there too; the
// second text is the caption.
const TTableColumns& F89Columns() {
    static const TTableColumns columns = {{"Idx", QStringLiteral("序号")},
                                          {"Pt", QStringLiteral("测量点")},
                                          {"Address", QStringLiteral("通信地址")},
                                          {"LineNo", QStringLiteral("线路编号")},
                                          {"BoxNo", QStringLiteral("表箱编号")}};
    return columns;
}

const TListButtons& F31Buttons() {
    // At most 21 rows: one is added while 20 or fewer are there.
    static const TListButtons b{"tlAddrs", "btnAdd", "btnDel", "lblCount",
                                [](int n) { return QString::number(n); }, {{"Address", ""}},
                                [](int n) { return n <= 20; }};
    return b;
}

// The limit is strict here: with 19 rows a twentieth can be added, with 20 none, while F31 admits
// one more. A new row starts at 1, the lowest number CheckRows accepts.
const TListButtons& F35Buttons() {
    static const TListButtons b{"tlXuHao", "btnAdd", "btnDel", "lblCount",
                                [](int n) { return QString::number(n); }, {{"XuHao", "1"}},
                                [](int n) { return n < 20; }};
    return b;
}

}  // namespace

// The check runs before the send and puts the typed number into pn. The cast to uint16_t keeps
// values only up to 65535, so max must not exceed that. With no SendRequest handler set, the check
// still runs but nothing goes out.
void CheckedPointRequest(TEditorForm& form, const char* edit, int32_t min, int32_t max, const QString& name) {
    int32_t pn = 0;
    CheckIntEdit(form.EditNamed(QString::fromUtf8(edit)), pn, min, max, name, false);
    if (EditorHost().SendRequest) EditorHost().SendRequest(0x0A, form.Fn, static_cast<uint16_t>(pn));
}

// ---- F31 -----------------------------------------------------------------------------------

TA4F31SetForm::TA4F31SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F31SetForm", QStringLiteral("载波从节点附属节点地址"), 31) {
    using namespace Ctl;
    Build({Edit("edtPn", QStringLiteral("测量点号"), QStringLiteral("1")), Tree("tlAddrs", F31Columns(), false, true),
           Label("", QStringLiteral("个数：")), Label("lblCount", QStringLiteral("0")),
           Button("btnAdd", QStringLiteral("添加")), Button("btnDel", QStringLiteral("删除"))});
    // The same 1 to 64 stands as separate literals in QueryButtonClick, so change both together.
    Checks = {IntCheck("edtPn", 1, 64, QStringLiteral("测量点号"))};
    // F31Buttons refers to the list, buttons and label by name, so this has to follow Build, which
    // creates them.
    ConnectListButtons(*this, F31Buttons());
}

void TA4F31SetForm::QueryButtonClick() { CheckedPointRequest(*this, "edtPn", 1, 64, QStringLiteral("测量点号")); }

// Fills a local unit and moves it into DataUnit as the last step, so an exception from a row or
// from the point leaves the previous DataUnit in place. An empty list gives Count 0 and no
// addresses.
void TA4F31SetForm::Commit() {
    const TControlValues v = Values();
    const auto& rows = v.Rows("tlAddrs");
    auto unit = NewUnit<TAFN4_F31_Class>();
    unit->Rec.SetUint("Count", rows.size());
    // All twelve digits of an address count.
    for (const TTableRow& row : TableRows(rows, F31Columns()))
        unit->Rec.Encode<TDataFormat12Class>("Address", static_cast<uint64_t>(row.Int("Address", 0, MaxOfDigits(12))),
                                             row.Index());
    // The point is not a field of the unit: it travels in Pn, which the F31 entry selects with
    // TPnSource::FormPn.
    Pn = EditPn(*EditNamed(QStringLiteral("edtPn")));
    DataUnit = std::move(unit);
}

void TA4F31SetForm::ShowAnswer(const TAFN4_F31_Class& unit, uint16_t pn) {
    TControlValues v;
    v.SetInt("edtPn", pn);
    auto& rows = v.Table("tlAddrs");
    for (size_t i = 0; i < unit.Rec.Loaded("Address"); ++i)
        rows.push_back({{"Address", IntToHex(unit.Rec.Decode<TDataFormat12Class>("Address", i), 12)}});
    WriteControls(*this, v, TRowFill::Append);
    // The rows were written without the buttons, so the count label has to be brought up to date,
    // and only after WriteControls has changed the list.
    RefreshCount(*this, F31Buttons());
}

// ---- F35 -----------------------------------------------------------------------------------

TA4F35SetForm::TA4F35SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F35SetForm", QStringLiteral("台区集中抄表重点户设置"), 35) {
    using namespace Ctl;
    Build({Tree("tlXuHao", F35Columns(), false, true), Label("", QStringLiteral("重点户个数:")),
           Label("lblCount", QStringLiteral("0")), Button("btnAdd", QStringLiteral("添加")),
           Button("btnDel", QStringLiteral("删除"))});
    // The downcast holds because the check is stored in this form's own Checks and so receives
    // this form.
    Checks = {CustomCheck([](TEditorForm& f) { static_cast<TA4F35SetForm&>(f).CheckRows(); })};
    ConnectListButtons(*this, F35Buttons());
}

// The form has no point edit, so the request carries point 0 and needs no check first.
void TA4F35SetForm::QueryButtonClick() {
    if (EditorHost().SendRequest) EditorHost().SendRequest(0x0A, 35, 0);
}

// Walks the rows in order and passes over those holding a whole number from 1 to 2040; for another
// row it selects the item and reports the cell.
void TA4F35SetForm::CheckRows() {
    TTreeList& list = ListNamed(*this, "tlXuHao");
    const TControlValues::TRows rows = list.Rows();
    for (const TTableRow& row : TableRows(rows, F35Columns())) {
        const std::string text = row.Trimmed("XuHao");
        // Only the characters 0 to 9 count, so "-5", "12a" and an empty cell are called
        // non-numeric. "2041" is called out of range, and so is a run of digits too long to
        // convert: value is then empty but digits is still true.
        const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        const std::optional<int64_t> value = digits ? TryStrToInt(text) : std::nullopt;
        if (value && *value >= 1 && *value <= 2040) continue;
        // The row is selected before the error is shown, so the operator sees which one the
        // message means.
        list.setCurrentItem(list.topLevelItem(static_cast<int>(row.Index())));
        ShowCheckError(
            true, QString::fromStdString(row.Refusal("XuHao", value || digits ? "数值超出范围！" : "非数值！")), &list);
    }
}

void TA4F35SetForm::Commit() {
    // Values() is not kept in a variable here, so rows is a copy; a reference into a temporary
    // could dangle in the loop below. F31 can use a reference because its v lives until the end of
    // Commit.
    const auto rows = Values().Rows("tlXuHao");
    auto unit = NewUnit<TAFN4_F35_Class>();
    unit->Rec.SetUint("Count", rows.size());
    // The limits 1 and 2040 repeat those of CheckRows and must stay in step with them.
    for (const TTableRow& row : TableRows(rows, F35Columns()))
        unit->Rec.SetUint("Meter", static_cast<uint64_t>(row.Int("XuHao", 1, 2040)), row.Index());
    DataUnit = std::move(unit);
}

void TA4F35SetForm::ShowAnswer(const TAFN4_F35_Class& unit) {
    TControlValues v;
    auto& rows = v.Table("tlXuHao");
    // Runs over the meters actually loaded, not over the Count field, so each index read has an
    // entry behind it.
    for (size_t i = 0; i < unit.Rec.Loaded("Meter"); ++i) rows.push_back({{"XuHao", unit.Rec.Text("Meter", i)}});
    WriteControls(*this, v);
    RefreshCount(*this, F35Buttons());
}

// ---- F89 GB --------------------------------------------------------------------------------

TAFN4F89SetFrm::TAFN4F89SetFrm(QWidget* owner)
    : TEditorForm(owner, "TAFN4F89SetFrm", QStringLiteral("终端电能表/交流采样装置配置参数（集中抄表扩充部分）"), 89,
                  Buttons::Standard()) {
    using namespace Ctl;
    // DsF89 is the name under which BuildA4F89GB looks up the rows; the two must match.
    Build({Grid("DBGrid1", "DsF89", F89Columns()), Navigator("DBNavigator1", "DBGrid1")});
    // Its query button does nothing.
    Query.Way = TQuerySpec::None;
}

void BuildA4F89GB(const TControlValues& v, TAFN4_F89GB_Class& unit) {
    const auto& rows = v.Rows("DsF89");
    unit.Rec.SetUint("Count", rows.size());
    for (const TTableRow& row : TableRows(rows, F89Columns())) {
        // The position in the grid decides where a record goes, while No is whatever was typed in
        // Idx. The first row with Idx 7 is written at index 0 with No 7, and two rows with the
        // same Idx both go out.
        const size_t i = row.Index();
        unit.Rec.SetUint("No", static_cast<uint64_t>(row.Int("Idx", 0, MaxOfBytes(2))), i);
        unit.Rec.SetUint("Point", static_cast<uint64_t>(row.Int("Pt", 0, MaxOfBytes(2))), i);
        unit.Rec.Encode<TDataFormat12Class>("Address", static_cast<uint64_t>(row.Int("Address", 0, MaxOfDigits(12))),
                                            i);
        // A.8 holds four digits.
        unit.Rec.SetValue("LineNo", static_cast<int32_t>(row.Int("LineNo", 0, MaxOfDigits(4))), i);
        unit.Rec.SetValue("BoxNo", static_cast<int32_t>(row.Int("BoxNo", 0, MaxOfDigits(4))), i);
    }
}

// ---- the entries ---------------------------------------------------------------------------

namespace {

// These constants exist for their initialisers, which register the editors during static
// initialisation; their values are not read here.
[[maybe_unused]] const bool f30 = RegisterFlatEditor<TAFN4_F30_Class>({
    .Form = "TFrmAFN4F30",
    .Caption = QStringLiteral("台区集中抄表停抄/投抄设置"),
    .Controls = {Ctl::Combo("cbChaoBiao", QStringLiteral("抄表方式"), {QStringLiteral("投抄"), QStringLiteral("停抄")}),
                 Ctl::Edit("edtPn", QStringLiteral("测量点号"), QStringLiteral("1"))},
    .Fields = TFormBindings<TAFN4_F30_Class>().Enum("cbChaoBiao", FieldNumber<TAFN4_F30_Class>("Stop")),
    .Point = TFlatPoint{.CheckName = QStringLiteral("测量点号"), .Checked = true, .Edit = "edtPn", .ShowsAnswerPn = true},
});

// FillPn is used instead of Fill because ShowAnswer also needs the answer's point for edtPn.
[[maybe_unused]] const bool f31 = RegisterEditor<TA4F31SetForm, TAFN4_F31_Class>({
    .MenuItems = {"AFN4FN031"},
    .Fn = 31,
    .Form = &A4F31SetForm,
    .Pn = TPnSource::FormPn,
    .Build = FormDataUnit<TA4F31SetForm>(),
    .FillPn = [](TA4F31SetForm& f, const TAFN4_F31_Class& u, uint16_t pn) { f.ShowAnswer(u, pn); },
});

[[maybe_unused]] const bool f35 = RegisterEditor<TA4F35SetForm, TAFN4_F35_Class>({
    .MenuItems = {"AFN4FN035"},
    .Fn = 35,
    .Form = &A4F35SetForm,
    .Build = FormDataUnit<TA4F35SetForm>(),
    .Fill = [](TA4F35SetForm& f, const TAFN4_F35_Class& u) { f.ShowAnswer(u); },
});

// There is no Fill here, in keeping with the form's disabled query: the entry only builds and
// sends.
[[maybe_unused]] const bool f89 = RegisterEditor<TAFN4F89SetFrm, TAFN4_F89GB_Class>({
    .MenuItems = {"AFN4FN089GB"},
    .Fn = 89,
    .Form = &AFN4F89SetFrm,
    .Build = UnitFromValues<TAFN4F89SetFrm>(BuildA4F89GB),
});

}  // namespace
