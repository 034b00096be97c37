/*
 * Editors for four parameter units: two share a grid of data items, two set a single task state. A
 * click in the item menu puts rows into the grid, after the range dialog when the item needs
 * points. On sending, the grid rows are packed into DA/DT identifiers, optionally merged, and
 * written to the unit with the period, base time and ratio. An answer takes the reverse path and
 * unfolds each identifier into one row per point and Fn. The registration at the end ties each
 * form to its Fn, build and fill functions.
 */
#include "editors/A4TaskSets.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <utility>

#include "PubDef/Catalog/PubD1Const.h"
#include "PubDef/Catalog/PubD2Const.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "console/PnList.h"
#include "editors/EditorEntry.h"
#include "editors/QueryInput.h"
#include "editors/TableCells.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/InputChecks.h"
#include "platform/TypedFields.h"
#include "platform/UiPrompt.h"
#include "platform/DataSetGrid.h"

// QPointer turns null by itself when its form is destroyed, so these never dangle.
QPointer<TA4F65SetForm> A4F65SetForm;
QPointer<TA4F66SetForm> A4F66SetForm;
QPointer<TA4F67SetForm> A4F67SetForm;
QPointer<TA4F68SetForm> A4F68SetForm;

namespace {

using namespace Ctl;

using TRanges = std::vector<std::pair<int, int>>;

// Inclusive Fn ranges, used for terminal types 2 and 3; a Fn in a gap, such as 29, is not offered.
const TRanges Class1Restricted = {{1, 28},  {33, 49},  {57, 58},   {65, 67}, {73, 73},
                                  {81, 84}, {89, 103}, {105, 116}, {121, 121}};
// Used for types 0, 1, 4, 5 and 6. It does not contain the whole restricted set: F12 to F16 stand
// only in that one.
const TRanges Class1Full = {{1, 11},  {17, 49},  {57, 58},   {65, 67},   {73, 73},
                            {81, 84}, {89, 103}, {105, 121}, {129, 161}, {165, 170}};
// As for class 1, types 2 and 3. Each range here lies within one of the full class-2 set, so a
// change to one table usually has to be weighed for the other.
const TRanges Class2Restricted = {{1, 12},   {17, 38},   {41, 44},   {49, 52},   {57, 62},   {65, 66},  {73, 76},
                                  {81, 95},  {97, 109},  {113, 118}, {121, 123}, {129, 130}, {138, 138}};
const TRanges Class2Full = {{1, 12},    {17, 39},   {41, 46},   {49, 54},   {57, 62},   {65, 66},
                            {73, 76},   {81, 95},   {97, 110},  {113, 118}, {121, 123}, {129, 130},
                            {138, 138}, {145, 196}, {201, 209}, {213, 218}};

// One shape for the entries of both catalogues, so the menu and the look-ups need no case per
// class. PnKind 0 means the item takes no point and is added at once with PN 0; another value goes
// to SetKind of the range dialog.
struct TCatalogEntry {
    int Fn, Group;
    std::string Name;
    uint8_t PnKind;
};

// Copies the chosen list in its own order, on which the menu grouping depends. A list that does
// not exist gives an empty result, and so an empty menu.
std::vector<TCatalogEntry> Catalogue(bool class2) {
    std::vector<TCatalogEntry> out;
    if (class2) {
        if (D2ConstList)
            for (int i = 0; i < D2ConstList->Count(); ++i) {
                const auto& e = D2ConstList->Objects(i);
                out.push_back({e.Fn, e.Group, e.Name, e.PnKind});
            }
    } else if (D1ConstList) {
        for (int i = 0; i < D1ConstList->Count(); ++i) {
            const auto& e = D1ConstList->Objects(i);
            out.push_back({e.Fn, e.Group, e.Name, e.PnKind});
        }
    }
    return out;
}

// Empty when the catalogue does not exist, so rows can still be shown, only without their text.
std::string FnName(bool class2, int fn) {
    if (class2) return D2ConstList ? D2ConstList->NameOrEmpty(fn) : std::string();
    return D1ConstList ? D1ConstList->NameOrEmpty(fn) : std::string();
}

// Copies the whole catalogue and takes the first entry of that Fn. An unknown Fn gives 0, the same
// as an item without points.
uint8_t FnKind(bool class2, int fn) {
    for (const auto& e : Catalogue(class2))
        if (e.Fn == fn) return e.PnKind;
    return 0;
}

// Leaves DA1 and DA2 out: TaskIdentifiers encodes such a row from its PN. Only the grouped rows of
// AddItemClick add both.
TControlValues::TRow Row(int fn, const std::string& pn, const std::string& name) {
    return {{"FN", IntToStr(fn)}, {"PN", pn}, {"FNEXP", name}};
}

// Shared by the grid and by TaskIdentifiers, so cell names agree. The constructor hides columns 3
// and 4 by position, so DA1 and DA2 must stay there or those indexes must change too.
const TTableColumns& TaskColumns() {
    static const TTableColumns columns = {{"FN", QStringLiteral("FN")},
                                          {"PN", QStringLiteral("PN")},
                                          {"FNEXP", QStringLiteral("说明")},
                                          {"DA1", QStringLiteral("DA1")},
                                          {"DA2", QStringLiteral("DA2")}};
    return columns;
}

}  // namespace

// ---- the range entry dialog ------------------------------------------------------------------

TPArgEntryForm::TPArgEntryForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TPArgEntryForm"));
    setWindowTitle(QStringLiteral("参数输入"));
    auto* layout = new QVBoxLayout(this);
    BuildControls(*this, *layout,
                  {Label("Label1", QString()),
                   Edit("Edit1", QString(), QStringLiteral("1")).WithHint(QStringLiteral("多个数据用英文逗号隔开,例如：1,2,3")),
                   Edit("edtStart", QStringLiteral("从"), QStringLiteral("1")),
                   Edit("edtEnd", QStringLiteral("到"), QStringLiteral("1")),
                   Combo("ComboBox1", QString(), {QStringLiteral("组帧"), QStringLiteral("单帧")}, 1),
                   Button("OKButton", QStringLiteral("确定(&O)")), Button("CancelButton", QStringLiteral("取消(&C)"))});
    Label1 = findChild<QLabel*>(QStringLiteral("Label1"));
    Edit1 = findChild<QLineEdit*>(QStringLiteral("Edit1"));
    edtStart = findChild<QLineEdit*>(QStringLiteral("edtStart"));
    edtEnd = findChild<QLineEdit*>(QStringLiteral("edtEnd"));
    ComboBox1 = findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    // Both ends share one handler, since either may be the last one typed.
    connect(edtStart, &QLineEdit::textChanged, this, guarded([this] { RangeChange(); }));
    connect(edtEnd, &QLineEdit::textChanged, this, guarded([this] { RangeChange(); }));
    connect(findChild<QPushButton*>(QStringLiteral("OKButton")), &QPushButton::clicked, this,
            guarded([this] { OKButtonClick(); }));
    connect(findChild<QPushButton*>(QStringLiteral("CancelButton")), &QPushButton::clicked, this, &QDialog::reject);
}

// The titles start at kind 1, hence the index kind - 1: kind 2 reads "测量点号". A kind above 5 keeps
// the caption the constructor gave.
void TPArgEntryForm::SetKind(int kind) {
    static const char* const Titles[] = {"总加组号", "测量点号", "直流模拟量点号", "控制轮次", "任务号"};
    Kind = static_cast<uint8_t>(kind);
    if (kind == 0) {
        Label1->hide();
        Edit1->hide();
    } else if (kind >= 1 && kind <= 5) {
        const QString title = QString::fromUtf8(Titles[kind - 1]);
        setWindowTitle(title);
        Label1->setText(title);
    }
}

void TPArgEntryForm::OKButtonClick() {
    const bool grouped = ComboBox1->currentIndex() == 0;
    // A range end the fill could not take is refused by its edit before the list it left.
    CheckPointRangeEnds(*edtStart, *edtEnd);
    // A grouped row is one group of eight, its DA2 the group 1-255: no point 0, none past 2040.
    const TFieldRange range = grouped ? TFieldRange::Whole(1, PnLastNamed) : PnRange();
    // Label1 stays empty until SetKind names the points; the caption then stands in, so a refusal
    // still has a field name.
    const QString label = Label1->text().isEmpty() ? windowTitle() : Label1->text();
    Points = ReadPnList(Edit1->text().toStdString(), FieldLabel(label.toStdString()), range);
    Grouped = grouped;
    // Set only after the checks have passed, because the caller takes Points on the strength of
    // it.
    Confirmed = true;
    accept();
}

// Replaces the text of Edit1 rather than adding to it, so the list can be edited by hand after the
// range has filled it.
void TPArgEntryForm::RangeChange() {
    // Silent while the operator types: only a range of two points fills the list, and start
    // equal to end leaves it as it is.
    if (const auto range = TypedPointRange(*edtStart, *edtEnd); range && range->Start < range->End)
        Edit1->setText(range->List());
}

// ---- the task forms --------------------------------------------------------------------------

TA4TaskSetForm::TA4TaskSetForm(QWidget* owner, const char* className, const QString& caption, uint16_t fn, bool class2)
    : TEditorForm(owner, className, caption, fn), class2_(class2) {
    AddPointField(QStringLiteral("任务号"), 1, 64, QStringLiteral("任务号"), false);
    std::vector<TControlDef> defs{Combo("CycleComboBox", QStringLiteral("周期单位"),
                                        {QStringLiteral("分"), QStringLiteral("时"), QStringLiteral("日"), QStringLiteral("月")}),
                                  Edit("CycleValueEdit", QStringLiteral("发送周期"), QStringLiteral("1")),
                                  Edit("REdit", QStringLiteral("抽取倍率"), QStringLiteral("2")),
                                  Check("CheckBox1", QStringLiteral("组帧"), class2)};
    // Only the class-2 form has this box, yet BuildA4Task asks for "chk1" in both forms; for F65 a
    // missing box has to count as not ticked.
    if (class2) defs.push_back(Check("chk1", QStringLiteral("组帧2  "), true));
    defs.insert(
        defs.end(),
        {Group(QStringLiteral("数据单元标识"), 1, false, "GroupBox2"), Grid("DBGrid1", DataSet(), TaskColumns()),
         Label("Label1", QString()), Button("AddSpeedButton", QStringLiteral("加入")),
         Button("DelSpeedButton", QStringLiteral("删除")), Button("btn1", QStringLiteral("清空")), EndGroup()});
    // Creates the controls, so the findChild calls below must come after it.
    Build(defs);
    // The base time, between the period and the ratio.
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("发送基准时间"), this);
    DateTimePicker1 = new TDateEdit(QDate::currentDate(), this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    label->setBuddy(DateTimePicker1);  // a refusal names the date by it, and the time by its name
    DateTimePicker2 = new TTimeEdit(QTime::currentTime(), this);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    DateTimePicker2->setAccessibleName(label->text());
    row->addWidget(DateTimePicker1);
    row->addWidget(DateTimePicker2);
    QWidget* period = findChild<QWidget*>(QStringLiteral("CycleValueEdit"));
    // The form may hold several form layouts, so each is asked for the period edit.
    // getWidgetPosition gives row -1 where the edit is not found; the base time goes in one row
    // below it where it is.
    for (QFormLayout* rows : findChildren<QFormLayout*>()) {
        int at = -1;
        QFormLayout::ItemRole role{};
        rows->getWidgetPosition(period, &at, &role);
        if (at < 0) continue;
        rows->insertRow(at + 1, label, row);
        break;
    }

    auto* grid = findChild<TDataSetGrid*>(QStringLiteral("DBGrid1"));
    // A grouped row is sent by its hidden DA1 and DA2, not by its PN text, so an edit of the
    // visible cell would show points other than those sent.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->SetFixedRows(true);
    // DA1 and DA2, hidden from the operator but kept in the data set for TaskIdentifiers.
    grid->setColumnHidden(3, true);
    grid->setColumnHidden(4, true);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Fills the menu made just above; it clears PopupMenu1 first, so the menu must exist by now.
    BuildItemMenu();
    auto* add = findChild<QPushButton*>(QStringLiteral("AddSpeedButton"));
    // Opens at the button's lower left corner and returns at once; the choice arrives later
    // through the triggered signal of the item.
    connect(add, &QPushButton::clicked, this, [this, add] { PopupMenu1->popup(add->mapToGlobal(QPoint(0, add->height()))); });
    // Removes the current row only, and does nothing when the grid has none.
    connect(findChild<QPushButton*>(QStringLiteral("DelSpeedButton")), &QPushButton::clicked, this, [grid] {
        if (grid->currentIndex().isValid()) grid->DataSet()->removeRow(grid->currentIndex().row());
    });
    connect(findChild<QPushButton*>(QStringLiteral("btn1")), &QPushButton::clicked, this,
            [grid] { grid->DataSet()->removeRows(0, grid->DataSet()->rowCount()); });

    // In the order the fields stand: the base time between the period and the ratio.
    Checks = {PointCheck(), IntCheck("CycleValueEdit", 1, 63, QStringLiteral("发送周期")),
              CustomCheck([this](TEditorForm&) {
                  // Read only for the refusal a bad entry raises; the values are dropped here and
                  // read again in BuildA4Task.
                  DateTimePicker1->Date();
                  DateTimePicker2->Time();
              }),
              IntCheck("REdit", 0, 255, QStringLiteral("抽取倍率"))};
    Query.Way = TQuerySpec::PointRequest;
}

// The constructor already calls this while it builds the grid, so class2_ has to be set in the
// initialiser list. Two names keep the rows of F65 and F66 apart.
const char* TA4TaskSetForm::DataSet() const { return class2_ ? "Task2SetClientDataSet" : "Task1SetClientDataSet"; }

// A type outside 0 to 6 is offered nothing. The bounds of a range count as inside: F117 of class 1
// lies in 105 to 121 for type 1 and is offered, but for type 2 the range ends at 116 and it is
// not.
bool TaskMenuOffers(bool class2, int termType, int fn) {
    if (termType < 0 || termType > 6) return false;
    const bool restricted = termType == 2 || termType == 3;
    const TRanges& set = class2 ? (restricted ? Class2Restricted : Class2Full) : (restricted ? Class1Restricted : Class1Full);
    for (const auto& [from, to] : set)
        if (fn >= from && fn <= to) return true;
    return false;
}

// Reads the terminal type once, so a change of CurTermType shows only after the next call.
// Submenus follow the catalogue order, and those left without an item are taken out at the end.
void TA4TaskSetForm::BuildItemMenu() {
    PopupMenu1->clear();
    const int type = Globals().CurTermType;
    QMenu* group = nullptr;
    int lastGroup = -1;
    for (const TCatalogEntry& e : Catalogue(class2_)) {
        // Compares with the previous entry only: entries of one group must stand together in the
        // catalogue, or the group gets a second submenu.
        if (!group || e.Group != lastGroup) {
            group = PopupMenu1->addMenu(QStringLiteral("组%1").arg(e.Group));
            lastGroup = e.Group;
        }
        // Tested after the submenu has been made, which is why empty ones can arise.
        if (!TaskMenuOffers(class2_, type, e.Fn)) continue;
        QAction* item = group->addAction(QString::fromStdString(Format("%.3d %s", e.Fn, e.Name.c_str())));
        // The Fn travels with the action; AddItemClick reads it from there and not from the text,
        // which is padded to three digits ("007").
        item->setData(e.Fn);
        connect(item, &QAction::triggered, this, guarded([this, item] { AddItemClick(item); }));
    }
    // A copy of the action list, so removing entries from the menu does not disturb the loop.
    const QList<QAction*> top = PopupMenu1->actions();
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        if ((*it)->menu() && (*it)->menu()->actions().isEmpty()) {
            // Must come before the delete: the action belongs to its submenu and goes with it.
            PopupMenu1->removeAction(*it);
            delete (*it)->menu();
        }
}

// Turns one menu choice into grid rows: a single row with PN 0 for an item without points, else
// one row per point or, when grouped, one row per group of eight. New rows are appended, and those
// already there are not compared.
void TA4TaskSetForm::AddItemClick(QAction* sender) {
    TB_ASSERT(sender != nullptr, "A4TaskSets");
    const int fn = sender->data().toInt();
    const std::string name = FnName(class2_, fn);
    const uint8_t kind = FnKind(class2_, fn);
    auto* grid = findChild<TDataSetGrid*>(QStringLiteral("DBGrid1"));
    if (kind == 0) {
        grid->AppendRows({Row(fn, "0", name)});
        return;
    }
    TPArgEntryForm entry(this);
    entry.SetKind(kind);
    // The dialog checked its list on OK; the rows take what it checked.
    if (Dialogs::exec(entry) != QDialog::Accepted || !entry.Confirmed) return;
    if (!entry.Grouped) {
        TControlValues::TRows rows;
        // These rows carry no DA1 or DA2, so whether points of one group share an identifier is
        // left to "组帧" at sending.
        for (uint16_t n : entry.Points) rows.push_back(Row(fn, IntToStr(n), name));
        grid->AppendRows(rows);
        return;
    }
    // One row per group of eight points: its points, DA1 their bits, DA2 the group.
    std::vector<std::vector<int>> buckets(256);
    // Points 1, 3 and 9 give bucket 0 with 1 and 3, and bucket 1 with 9. The highest point, 2040,
    // lands in bucket 254. This relies on the grouped range of the dialog: point 0 would give a
    // negative shift below, and 65535 an index past the 256 buckets.
    for (const int n : entry.Points) buckets[static_cast<size_t>((n - 1) / 8)].push_back(n);
    TControlValues::TRows rows;
    for (size_t b = 0; b < buckets.size(); ++b) {
        if (buckets[b].empty()) continue;
        uint8_t mask = 0;
        std::string pns;
        for (const int n : buckets[b]) {
            // Bit 0 is the first point of the group: points 1 and 3 set bits 0 and 2, so DA1
            // becomes 5, and the row shows "1,3".
            mask = static_cast<uint8_t>(mask | (1u << ((n - 1) % 8)));
            pns += (pns.empty() ? "" : ",") + IntToStr(n);
        }
        auto row = Row(fn, pns, name);
        row["DA1"] = IntToStr(mask);
        // DA2 counts groups from 1, the buckets from 0; DA2 0 is kept for Pn 0 and the all-points
        // form.
        row["DA2"] = IntToStr(static_cast<int64_t>(b + 1));
        rows.push_back(std::move(row));
    }
    grid->AppendRows(rows);
}

TA4F65SetForm::TA4F65SetForm(QWidget* owner)
    : TA4TaskSetForm(owner, "TA4F65SetForm", QStringLiteral("定时发送1类数据任务设置"), 65, false) {}

TA4F66SetForm::TA4F66SetForm(QWidget* owner)
    : TA4TaskSetForm(owner, "TA4F66SetForm", QStringLiteral("定时发送2类数据任务设置"), 66, true) {}

TA4F67SetForm::TA4F67SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F67SetForm", QStringLiteral("定时发送1类数据任务启动/停止设置"), 67) {
    AddPointField(QStringLiteral("任务号"), 0, -1, QString(), false);
    Build({RadioGroup("Task1SetRadioGroup", QStringLiteral("参数"),
                      {QStringLiteral("启动"), QStringLiteral("停止"), QStringLiteral("无效")})});
    Query.Way = TQuerySpec::PointRequest;
}

TA4F68SetForm::TA4F68SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F68SetForm", QStringLiteral("定时发送2类数据任务启动/停止设置"), 68) {
    AddPointField(QStringLiteral("任务号"), 0, -1, QString(), false);
    Build({Group(QStringLiteral("参数"), 3), Radio("StartRadioButton", QStringLiteral("启动")),
           Radio("StopRadioButton", QStringLiteral("停止")), Radio("NoneRadioButton", QStringLiteral("无效")), EndGroup()});
    Query.Way = TQuerySpec::PointRequest;
}

// ---- identifiers -----------------------------------------------------------------------------

std::vector<TTaskIdent> TaskIdentifiers(const TControlValues::TRows& rows, bool merge, bool merge2) {
    // Works in two passes, first joining points of one Fn, then joining Fn of the same points.
    // Identifiers keep the order in which they first appeared; with both options off there is one
    // per row, repeats included.
    std::vector<TTaskIdent> idents;
    for (const TTableRow& row : TableRows(rows, TaskColumns())) {
        TTaskIdent id;
        // The PN of a grouped row is a list such as "1,3" and no single number, so a row with DA1
        // is taken by its two stored bytes.
        if (!row.Text("DA1").empty()) {
            id.DA1 = static_cast<uint8_t>(row.Int("DA1", 0, MaxOfBytes(1)));
            id.DA2 = static_cast<uint8_t>(row.Int("DA2", 0, MaxOfBytes(1)));
        } else {
            // A point or Fn that DA/DT cannot name is refused by its cell, never sent as another.
            EncodePnDA(id.DA1, id.DA2, static_cast<uint16_t>(row.Whole("PN", PnRange())));
        }
        // EncodeFn fills a whole four-byte identifier; only its last two bytes, the DT part, are
        // needed here.
        uint8_t dadt[4] = {};
        EncodeFn(dadt, static_cast<uint16_t>(row.Whole("FN", FnRange())));
        id.DT1 = dadt[2];
        id.DT2 = dadt[3];
        bool merged = false;
        if (merge)
            for (TTaskIdent& kept : idents) {
                // In this pass each identifier still names a single Fn, so equal DT1 and DT2 mean
                // the same Fn.
                if (kept.DT1 != id.DT1 || kept.DT2 != id.DT2 || kept.DA2 != id.DA2) continue;
                // Points of one group share the identifier; Pn 0 (and the all-points form)
                // only repeats itself.
                if (id.DA2 == 0 && kept.DA1 != id.DA1) continue;
                // Points 1 and 3 of one Fn, 0x01 and 0x04 under DA2 1, become 0x05. A repeated
                // point sets a bit that is already there and changes nothing.
                kept.DA1 = static_cast<uint8_t>(kept.DA1 | id.DA1);
                merged = true;
                break;
            }
        if (!merged) idents.push_back(id);
    }
    if (!merge2) return idents;
    // Needs the finished DA1 of the first pass: two Fn join only when their point sets are equal.
    // With DA1 0x05 and DA2 1 on both, DT1 0x01 and 0x02 under one DT2 become 0x03; had one of
    // them DA1 0x01, both would stay.
    std::vector<TTaskIdent> kept;
    for (const TTaskIdent& id : idents) {
        auto same = std::find_if(kept.begin(), kept.end(), [&](const TTaskIdent& k) {
            return k.DA1 == id.DA1 && k.DA2 == id.DA2 && k.DT2 == id.DT2;
        });
        if (same != kept.end())
            same->DT1 = static_cast<uint8_t>(same->DT1 | id.DT1);
        else
            kept.push_back(id);
    }
    return kept;
}

// The reverse of TaskIdentifiers, unfolding the merged bits. The rows hold single points without
// DA1 and DA2, so sending them again packs them afresh by the boxes ticked then.
TControlValues::TRows TaskRows(const std::vector<TTaskIdent>& idents, bool class2) {
    TControlValues::TRows rows;
    for (const TTaskIdent& id : idents) {
        auto fnOf = [&](int k) { return DecodeFn(static_cast<uint8_t>(1u << k), id.DT2); };
        if (id.DA1 != 0) {
            // Walks the points first and the Fn within each: DA1 0x03 with DT1 0x05 gives four
            // rows, two for the first point and then two for the second.
            for (int j = 0; j < 8; ++j) {
                if (!((id.DA1 >> j) & 1)) continue;
                for (int k = 0; k < 8; ++k)
                    if ((id.DT1 >> k) & 1)
                        rows.push_back(Row(fnOf(k), IntToStr(DecodePn(static_cast<uint8_t>(1u << j), id.DA2)),
                                           FnName(class2, fnOf(k))));
            }
        } else {
            // No DA1 bit means there is no point to walk, so the identifier is decoded as a whole
            // and gives one row per DT1 bit.
            const uint8_t dadt[4] = {id.DA1, id.DA2, id.DT1, id.DT2};
            for (int k = 0; k < 8; ++k)
                if ((id.DT1 >> k) & 1) rows.push_back(Row(fnOf(k), IntToStr(PnOfDADT(dadt)), FnName(class2, fnOf(k))));
        }
    }
    return rows;
}

// Takes the form and not just its values, because the base time lives in two pickers that were
// added outside Build. Every check comes before the first write, so a refused entry leaves the
// unit as it was.
void BuildA4Task(TA4TaskSetForm& form, TAFN4_TaskItem_Class& unit) {
    const TControlValues v = form.Values();
    // The fields in the order they stand: the task, the period, the base time, the ratio, the
    // data units.
    OpenerIntCheck(v, "ControlEdit", 1, 64, "任务号");
    const int32_t period = OpenerIntCheck(v, "CycleValueEdit", 1, 63, "发送周期");
    const QDate d = form.DateTimePicker1->Date();
    const QTime t = form.DateTimePicker2->Time();
    const int32_t ratio = OpenerIntCheck(v, "REdit", 0, 255, "抽取倍率");
    const auto& rows = v.Rows(form.DataSet());
    // Blank cells are caught here with one message for the grid, before TaskIdentifiers would read
    // them as numbers.
    for (const auto& row : rows)
        ShowCheckError(Trim(Cell(row, "PN")).empty() || Trim(Cell(row, "FN")).empty(),
                       QStringLiteral("指定的数据单元标识不完整!"), form.findChild<QWidget*>(QStringLiteral("DBGrid1")));
    const std::vector<TTaskIdent> idents = TaskIdentifiers(rows, v.Checked("CheckBox1"), v.Checked("chk1"));
    // Counts identifiers after merging, not rows: 300 rows pass when merging brings them to 255 or
    // fewer.
    ShowCheckError(idents.size() > 255, QStringLiteral("数据单元标识不能超过255个!"));
    unit.SetPeriodUnit(v.Index("CycleComboBox"));
    unit.SetPeriod(period);
    unit.Rec.SetUint("Ratio", static_cast<uint8_t>(ratio));
    TDataFormat01Rec base;
    // Only two digits are kept, 2031 becoming 31; FillA4Task adds 2000 again.
    base.Year = static_cast<uint8_t>(d.year() % 100);
    base.Month = static_cast<uint8_t>(d.month());
    base.Day = static_cast<uint8_t>(d.day());
    // Qt counts the weekday from 1 for Monday to 7 for Sunday.
    base.Week = static_cast<uint8_t>(d.dayOfWeek());
    base.Hour = static_cast<uint8_t>(t.hour());
    base.Minute = static_cast<uint8_t>(t.minute());
    base.Second = static_cast<uint8_t>(t.second());
    unit.Rec.Encode<TDataFormat01Class>("BaseTime", base);
    unit.Rec.SetUint("Count", idents.size());
    for (size_t i = 0; i < idents.size(); ++i) {
        unit.Rec.SetUint("DA1", idents[i].DA1, i);
        unit.Rec.SetUint("DA2", idents[i].DA2, i);
        unit.Rec.SetUint("DT1", idents[i].DT1, i);
        unit.Rec.SetUint("DT2", idents[i].DT2, i);
    }
}

void FillA4Task(TA4TaskSetForm& form, const TAFN4_TaskItem_Class& unit) {
    TControlValues v;
    v.SetIndex("CycleComboBox", unit.GetPeriodUnit())
        .SetInt("CycleValueEdit", unit.GetPeriod())
        .SetInt("REdit", static_cast<int64_t>(unit.Rec.Uint("Ratio")));
    const TDataFormat01Rec base = unit.Rec.Decode<TDataFormat01Class>("BaseTime");
    // With year 0 the pickers keep the date and time they show.
    if (base.Year != 0) {
        form.DateTimePicker1->setDate(QDate(2000 + base.Year, base.Month, base.Day));
        form.DateTimePicker2->setTime(QTime(base.Hour, base.Minute, base.Second));
    }
    std::vector<TTaskIdent> idents;
    // Runs over the identifiers the unit reports as loaded, not over its Count field.
    for (size_t i = 0; i < unit.Rec.Loaded("Ident"); ++i)
        idents.push_back({static_cast<uint8_t>(unit.Rec.Uint("DA1", i)), static_cast<uint8_t>(unit.Rec.Uint("DA2", i)),
                          static_cast<uint8_t>(unit.Rec.Uint("DT1", i)), static_cast<uint8_t>(unit.Rec.Uint("DT2", i))});
    const bool class2 = unit.GetFn() == 66;
    // A reference into v, so the rows must be in place before SetValues hands v to the form.
    auto& rows = v.Table(form.DataSet());
    rows = TaskRows(idents, class2);
    // Counts the unfolded rows: one identifier with two points and three Fn shows as 6.
    v.Set("Label1", CountLabel(rows.size()));
    form.SetValues(v);
}

// ---- the entries ---------------------------------------------------------------------------

namespace {

// F65 and F66 differ only in their types here. WriteUnit comes last, so when BuildA4Task refuses
// an entry nothing has reached the stream.
template <class TForm, class TUnit>
TBuildUnit<TForm> TaskBuild() {
    return [](TForm& form, TSendFrameStream& stream) {
        auto unit = NewUnit<TUnit>();
        BuildA4Task(form, *unit);
        WriteUnit(*unit, stream);
    };
}

// No state chosen: nothing is sent.
uint8_t TaskState(int index) {
    // An index of -1 means that no button is chosen; it leaves by exception before a state is
    // written.
    if (index < 0 || index > 2) throw TNothingToSend();
    // In the order of the buttons: start, stop, invalid. StateIndex must follow the same order.
    static const uint8_t States[] = {0x55, 0xAA, 0x00};
    return States[index];
}

// Not a strict inverse of TaskState: a value other than 0x55 and 0xAA, not just 0x00, shows as
// "无效".
int StateIndex(uint64_t state) { return state == 0x55 ? 0 : state == 0xAA ? 1 : 2; }

void BuildA4F67(const TControlValues& v, TAFN4_F67Item_Class& unit) {
    unit.Rec.SetUint("State", TaskState(v.Index("Task1SetRadioGroup")));
}
TControlValues A4F67Values(const TAFN4_F67Item_Class& unit) {
    return TControlValues().SetIndex("Task1SetRadioGroup", StateIndex(unit.Rec.Uint("State")));
}
void BuildA4F68(const TControlValues& v, TAFN4_F68Item_Class& unit) {
    // Brings three separate buttons to the index F67 gets from its radio group, with -1 when none
    // is ticked, so both share TaskState.
    const int index = v.Checked("StartRadioButton") ? 0 : v.Checked("StopRadioButton") ? 1 : v.Checked("NoneRadioButton") ? 2 : -1;
    unit.Rec.SetUint("State", TaskState(index));
}
TControlValues A4F68Values(const TAFN4_F68Item_Class& unit) {
    const int index = StateIndex(unit.Rec.Uint("State"));
    return TControlValues()
        .SetChecked("StartRadioButton", index == 0)
        .SetChecked("StopRadioButton", index == 1)
        .SetChecked("NoneRadioButton", index == 2);
}

// Runs during static initialisation, for its effect and not its value. The calls are chained with
// &&, so a registration that returns false keeps those after it from running. All four take the Pn
// from ControlEdit, which here holds the task number.
[[maybe_unused]] const bool registered =
    RegisterEditor<TA4F65SetForm, TAFN4_F65Item_Class>({
        .MenuItems = {"AFN4FN065"},
        .Fn = 65,
        .Form = &A4F65SetForm,
        .Pn = TPnSource::ControlEdit,
        .Build = TaskBuild<TA4F65SetForm, TAFN4_F65Item_Class>(),
        .Fill = [](TA4F65SetForm& f, const TAFN4_F65Item_Class& u) { FillA4Task(f, u); },
    }) &&
    RegisterEditor<TA4F66SetForm, TAFN4_F66Item_Class>({
        .MenuItems = {"AFN4FN066"},
        .Fn = 66,
        .Form = &A4F66SetForm,
        .Pn = TPnSource::ControlEdit,
        .Build = TaskBuild<TA4F66SetForm, TAFN4_F66Item_Class>(),
        .Fill = [](TA4F66SetForm& f, const TAFN4_F66Item_Class& u) { FillA4Task(f, u); },
    }) &&
    RegisterEditor<TA4F67SetForm, TAFN4_F67Item_Class>({
        .MenuItems = {"AFN4FN067"},
        .Fn = 67,
        .Form = &A4F67SetForm,
        .Pn = TPnSource::ControlEdit,
        .Build = UnitFromValues<TA4F67SetForm>(BuildA4F67),
        .Fill = FillFromValues<TA4F67SetForm>(A4F67Values),
    }) &&
    RegisterEditor<TA4F68SetForm, TAFN4_F68Item_Class>({
        .MenuItems = {"AFN4FN068"},
        .Fn = 68,
        .Form = &A4F68SetForm,
        .Pn = TPnSource::ControlEdit,
        .Build = UnitFromValues<TA4F68SetForm>(BuildA4F68),
        .Fill = FillFromValues<TA4F68SetForm>(A4F68Values),
    });

}  // namespace
