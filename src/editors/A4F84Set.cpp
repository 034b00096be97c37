/*
 * Keeps the port table in a list whose rows are the working state: adding, rewriting and deleting
 * change the list, and nothing reaches a data unit until Commit reads the values and BuildA4F84
 * turns the ticked rows into items. A received unit takes the opposite path through ShowParams and
 * A4F84Values. New and changed rows come from the item dialog as text cells under the column
 * names, with the tick as one more cell beside them. The handlers that add or remove rows call
 * ShowCount afterwards.
 */
#include "editors/A4F84Set.h"

#include <QCheckBox>
#include <QPushButton>

#include "PubDef/Common/SysUtils.h"
#include "editors/A4F84ItemSet.h"
#include "editors/EditorEntry.h"
#include "editors/TableCells.h"
#include "platform/Guarded.h"
#include "platform/UiPrompt.h"
#include "platform/TreeList.h"

QPointer<TA4F84SetForm> A4F84SetForm;

namespace {
// Serves as the control's name and as the key of its rows in the control values.
constexpr const char* kList = "lvPeiZhiCanShu";
constexpr int kMaxRows = 31;
// The first name of a column is the key that the dialog's Row writes and BuildA4F84 reads; a
// renamed column has to be renamed there too.
const TTableColumns& Columns() {
    static const TTableColumns columns = {
        {"No", QStringLiteral("序号")},          {"Rate", QStringLiteral("通讯速率")},
        {"Port", QStringLiteral("端口号")},      {"Protocol", QStringLiteral("协议类型")},
        {"Address", QStringLiteral("通讯地址")}, {"Password", QStringLiteral("通讯密码")}};
    return columns;
}
}  // namespace

TA4F84SetForm::TA4F84SetForm(QWidget*)
    : TEditorForm(nullptr, "TA4F84SetForm", QStringLiteral("终端通信端口配置参数"), 84,
                  {"BtnOK", QStringLiteral("设置所选"), "BtnCancel", QStringLiteral("退出"), "btnQuery",
                   QStringLiteral("查询")}) {
    using namespace Ctl;
    Build({Tree(kList, Columns(), true), Group(QString(), 5), Label("", QStringLiteral("通讯端口数量：")),
           Label("LCount", "0"), Check("CheckBox1", QStringLiteral("全选")),
           Button("BtnAdd", QStringLiteral("增加端口")), Button("BtnDel", QStringLiteral("删除所选")), EndGroup()});
    Query.Way = TQuerySpec::CountedTable;
    connect(findChild<QPushButton*>("BtnAdd"), &QPushButton::clicked, this, guarded([this] { BtnAddClick(); }));
    connect(findChild<QPushButton*>("BtnDel"), &QPushButton::clicked, this, guarded([this] { BtnDelClick(); }));
    // Every row takes the state of "全选".
    connect(findChild<QCheckBox*>("CheckBox1"), &QCheckBox::toggled, this, [this](bool on) { List()->CheckAll(on); });
    // For an item that is not at top level the index is -1, which EditRow ignores.
    connect(List(), &QTreeWidget::itemDoubleClicked, this, guarded([this](QTreeWidgetItem* item, int) {
                EditRow(List()->indexOfTopLevelItem(item));
            }));
}

TTreeList* TA4F84SetForm::List() const { return findChild<TTreeList*>(kList); }

void TA4F84SetForm::ShowCount() { SetValues(TControlValues().SetInt("LCount", List()->topLevelItemCount())); }

void TA4F84SetForm::BtnAddClick() {
    if (List()->topLevelItemCount() >= kMaxRows) {
        Prompt().Information(QStringLiteral("最大支持31个通讯端口参数！"));
        return;
    }
    TA4F84ItemSetForm dialog(this);
    A4F84ItemSetForm = &dialog;
    if (Dialogs::exec(dialog) != QDialog::Accepted) return;
    List()->AppendRows({dialog.Row()});
    ShowCount();
}

void TA4F84SetForm::EditRow(int row) {
    TControlValues::TRows rows = List()->Rows();
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    TA4F84ItemSetForm dialog(this);
    A4F84ItemSetForm = &dialog;
    dialog.ShowRow(rows[row]);
    if (Dialogs::exec(dialog) != QDialog::Accepted) return;
    // The dialog's row carries no tick, so replacing the row would lose it; it is saved first and
    // put back.
    const std::string tick = rows[row][kRowChecked];
    rows[row] = dialog.Row();
    rows[row][kRowChecked] = tick;
    List()->SetRows(rows);
}

void TA4F84SetForm::BtnDelClick() {
    TControlValues::TRows rows = List()->Rows();
    // at throws for a row without a tick cell, so the list's rows must have one.
    std::erase_if(rows, [](const TControlValues::TRow& r) { return r.at(kRowChecked) == "1"; });
    List()->SetRows(rows);
    ShowCount();
}

void TA4F84SetForm::Commit() {
    auto unit = TAFN4_ItemBasic_Class::Create<TAFN4_F84_Class>();
    // Built in a local unit first: if a cell is refused by an exception, DataUnit keeps what it
    // held.
    BuildA4F84(Values(), *unit);
    DataUnit = std::move(unit);
}

void TA4F84SetForm::ShowParams(TAFN4_ItemBasic_Class& obj, uint16_t) {
    if (auto* unit = dynamic_cast<TAFN4_F84_Class*>(&obj)) SetValues(A4F84Values(*unit));
}

void BuildA4F84(const TControlValues& v, TAFN4_F84_Class& unit) {
    // Start empty, since the items are appended below.
    unit.ClearItems();
    for (const TTableRow& row : TableRows(v.Rows(kList), Columns())) {
        // A row that has no tick cell at all is taken, so values without ticks build the whole
        // table; a cell other than "1" leaves the row out.
        if (row.Cells().count(kRowChecked) && row.Text(kRowChecked) != "1") continue;
        auto item = TAFN4_ArgGrpItem_Class::Create<TAFN4_F84Item_Class>();
        item->SetNo(static_cast<uint8_t>(row.Int("No", 0, MaxOfBytes(1))));
        item->SetBaudCode(static_cast<int>(row.Int("Rate", 0, 7)));
        item->SetPort(static_cast<int>(row.Int("Port", 0, 31)));
        item->SetProtocol(static_cast<uint8_t>(row.Int("Protocol", 0, MaxOfBytes(1))));
        item->SetAddress(row.Int("Address", 0, MaxOfDigits(12)));
        // The low six bytes of the number hold the password.
        item->SetPassword(row.Int("Password", 0, MaxOfBytes(6)));
        unit.Items.push_back(std::move(item));
    }
}

TControlValues A4F84Values(const TAFN4_F84_Class& unit) {
    TControlValues v;
    auto& rows = v.Table(kList);
    for (const auto& it : unit.Items) {
        // The unchecked cast relies on Items holding F84 items, as BuildA4F84 puts there. The
        // address is printed in hex because its digits are BCD: 0x1234 gives "1234", where decimal
        // would give 4660.
        const auto& item = static_cast<const TAFN4_F84Item_Class&>(*it);
        // The address's BCD digits, as typed.
        rows.push_back({{"No", IntToStr(item.GetNo())},
                        {"Rate", IntToStr(item.GetBaudCode())},
                        {"Port", IntToStr(item.GetPort())},
                        {"Protocol", IntToStr(item.GetProtocol())},
                        {"Address", IntToHex(static_cast<uint64_t>(item.GetAddress()), 1)},
                        {"Password", IntToStr(item.GetPassword())},
                        {kRowChecked, "0"}});
    }
    v.SetInt("LCount", static_cast<int64_t>(rows.size()));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {
// ShowParams takes a non-const unit, hence the cast in Fill; it does no more than read it.
[[maybe_unused]] const bool registered = RegisterEditor<TA4F84SetForm, TAFN4_F84_Class>({
    .MenuItems = {"AFN4FN084"},
    .Fn = 84,
    .Form = &A4F84SetForm,
    .LinkCheck = false,
    .Build = FormDataUnit<TA4F84SetForm>(),
    .Fill = [](TA4F84SetForm& f, const TAFN4_F84_Class& u) { f.ShowParams(const_cast<TAFN4_F84_Class&>(u), 0); },
});
}  // namespace
