/*
 * Keeps a list of ports on screen and turns it into an F34 data unit and back. Adding and
 * double-clicking go through a modal TFParam, whose row reaches the list only on acceptance.
 * Commit has BuildA4F34 fill a fresh unit from the controls and leaves it in DataUnit; a received
 * unit travels the other way through A4F34Values. The count label is an input to the build, so
 * code that changes the number of rows must refresh it.
 */
#include "editors/A4F34Set.h"

#include <QLabel>
#include <QPushButton>

#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "editors/A4F34ItemSet.h"
#include "editors/EditorEntry.h"
#include "editors/TableCells.h"
#include "platform/Guarded.h"
#include "platform/UiPrompt.h"
#include "platform/TreeList.h"

QPointer<TA4F34SetForm> A4F34SetForm;

namespace {
constexpr const char* kList = "tlParams";
// The data unit holds 31 ports.
constexpr int kMaxRows = 31;
// The keys must match those that TFParam::Row and A4F34Values put in a row, since BuildA4F34 looks
// the cells up by them.
const TTableColumns& Columns() {
    static const TTableColumns columns = {{"Port", QStringLiteral("终端通信端口号")},
                                          {"Control", QStringLiteral("通信控制字")},
                                          {"Baud", QStringLiteral("通信速率")}};
    return columns;
}
}  // namespace

TA4F34SetForm::TA4F34SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F34SetForm", QStringLiteral("集中器下行通信模块的参数设置"), 34,
                  {"btnSet", QStringLiteral("设置"), "", QString(), "btnQuery", QStringLiteral("查询")}) {
    using namespace Ctl;
    Build({Tree(kList, Columns()), Group(QString(), 4), Label("", QStringLiteral("个数：")), Label("lCount", "0"),
           Button("btnAdd", QStringLiteral("添加")), Button("btnDel", QStringLiteral("删除")), EndGroup()});
    Query.Way = TQuerySpec::CountedTable;
    connect(findChild<QPushButton*>("btnAdd"), &QPushButton::clicked, this, guarded([this] { btnAddClick(); }));
    connect(findChild<QPushButton*>("btnDel"), &QPushButton::clicked, this, guarded([this] { btnDelClick(); }));
    connect(List(), &QTreeWidget::itemDoubleClicked, this, guarded([this](QTreeWidgetItem* item, int) {
                EditRow(List()->indexOfTopLevelItem(item));
            }));
}

TTreeList* TA4F34SetForm::List() const { return findChild<TTreeList*>(kList); }

void TA4F34SetForm::ShowCount() { SetValues(TControlValues().SetInt("lCount", List()->topLevelItemCount())); }

void TA4F34SetForm::btnAddClick() {
    // Tested before the dialog opens, so nobody fills in a 32nd port only to lose it.
    if (List()->topLevelItemCount() >= kMaxRows) {
        Prompt().Information(QStringLiteral("最大支持31个通讯端口参数！"));
        return;
    }
    TFParam dialog(this);
    // The dialog lives on the stack; FParam is a QPointer and becomes null by itself when the
    // dialog is destroyed on return.
    FParam = &dialog;
    if (Dialogs::exec(dialog) != QDialog::Accepted) return;
    List()->AppendRows({dialog.Row()});
    ShowCount();
}

void TA4F34SetForm::EditRow(int row) {
    TControlValues::TRows rows = List()->Rows();
    // An item that is not at the top level gives -1 and is ignored here.
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    TFParam dialog(this);
    FParam = &dialog;
    dialog.ShowRow(rows[row]);
    if (Dialogs::exec(dialog) != QDialog::Accepted) return;
    rows[row] = dialog.Row();
    // One row is replaced in a copy and the whole list set again. The number of rows stays the
    // same, so the label needs no refresh.
    List()->SetRows(rows);
}

void TA4F34SetForm::btnDelClick() {
    const int row = List()->indexOfTopLevelItem(List()->currentItem());
    if (row < 0) return;
    // takeTopLevelItem passes ownership to the caller, so the item has to be deleted here.
    delete List()->takeTopLevelItem(row);
    ShowCount();
}

void TA4F34SetForm::Commit() {
    auto unit = TAFN4_ItemBasic_Class::Create<TAFN4_F34_Class>();
    BuildA4F34(Values(), StrToInt(findChild<QLabel*>("lCount")->text().toStdString()), *unit);
    // Moved in only after the build returns: an exception from a bad cell leaves the earlier
    // DataUnit in place.
    DataUnit = std::move(unit);
}

void TA4F34SetForm::ShowParams(TAFN4_ItemBasic_Class& obj, uint16_t) {
    if (auto* unit = dynamic_cast<TAFN4_F34_Class*>(&obj)) SetValues(A4F34Values(*unit));
}

void BuildA4F34(const TControlValues& v, int64_t count, TAFN4_F34_Class& unit) {
    const auto& rows = v.Rows(kList);
    // The count is written before the loop, which ends at the smaller of the number of rows and
    // the unit's Block count.
    unit.Rec.SetUint("Count", static_cast<uint8_t>(count));
    const std::vector<TTableRow> cells = TableRows(rows, Columns());
    for (size_t i = 0; i < cells.size() && i < unit.Rec.Count("Block"); ++i) {
        unit.Rec.SetUint("Port", static_cast<uint64_t>(cells[i].Int("Port", 0, MaxOfBytes(1))), i);
        // The control word is read as two hexadecimal digits, the other cells as decimal: "1",
        // "C3", "9600" are stored as 1, 0xC3 and 9600.
        unit.Rec.SetUint("Control", cells[i].Hex("Control", 2), i);
        unit.Rec.SetUint("Baud", static_cast<uint64_t>(cells[i].Int("Baud", 0, MaxOfBytes(4))), i);
    }
}

TControlValues A4F34Values(const TAFN4_F34_Class& unit) {
    TControlValues v;
    auto& rows = v.Table(kList);
    for (size_t i = 0; i < unit.Rec.Count("Block"); ++i)
        rows.push_back({{"Port", unit.Rec.Text("Port", i)},
                        {"Control", IntToHex(unit.Rec.Uint("Control", i), 2)},
                        {"Baud", unit.Rec.Text("Baud", i)}});
    v.SetInt("lCount", static_cast<int64_t>(rows.size()));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {
[[maybe_unused]] const bool registered = RegisterEditor<TA4F34SetForm, TAFN4_F34_Class>({
    .MenuItems = {"AFN4FN034"},
    .Fn = 34,
    .Form = &A4F34SetForm,
    .Build = FormDataUnit<TA4F34SetForm>(),
    .Preset = [](TA4F34SetForm&) { Globals().CurArgQueryFn = 0; },
    .Fill = [](TA4F34SetForm& f, const TAFN4_F34_Class& u) { f.ShowParams(const_cast<TAFN4_F34_Class&>(u), 0); },
});
}  // namespace
