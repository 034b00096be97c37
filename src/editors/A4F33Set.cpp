/*
 * Edits two parameter sets that share a pattern of 31 day boxes and a list of up to 25 time
 * periods. For F33 the main form keeps a list of blocks, each edited in a modal dialog, and the
 * list row and the block in DataUnit are matched by index, so both must change together. For F801
 * one form is converted directly to and from its unit. The layout helpers give both the same
 * control names, which lets the same wiring, mask and period functions serve the two.
 */
#include "editors/A4F33Set.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "editors/EditorEntry.h"
#include "editors/GetParam.h"
#include "editors/TableCells.h"
#include "platform/Guarded.h"
#include "platform/InputChecks.h"
#include "platform/TypedFields.h"
#include "platform/TreeList.h"

// A QPointer turns null by itself when its form is destroyed.
QPointer<TA4F33SetForm> A4F33SetForm;
QPointer<TFA4F801From> FA4F801From;

namespace {

constexpr const char* kPeriodList = "tlShiDuan";
constexpr const char* kBlocks = "tlParameter";
// Applied twice: the add button stops at this number of rows, and SetPeriods refuses a longer
// list.
constexpr int kMaxPeriods = 25;
constexpr int kMaxBlocks = 31;
constexpr int kDays = 31;

// Indexed("rbD", 2, "_1") gives "rbD2_1".
std::string Indexed(const char* prefix, int n, const char* suffix = "") { return prefix + IntToStr(n) + suffix; }

// Yields null when no child has this name and type. Most callers use the result unchecked, so a
// control renamed in a layout must be renamed in its lookups too.
template <class T>
T* Child(const QWidget& form, const char* name) {
    return form.findChild<T*>(QString::fromUtf8(name));
}

const TTableColumns& PeriodColumns() {
    static const TTableColumns columns = {{"Start", QStringLiteral("开始时间")}, {"End", QStringLiteral("结束时间")}};
    return columns;
}

// The period list: tlShiDuan with its buttons btnAdd (refused at 25 rows) and btnDel (the
// focused row), and lblCount following the row count.
std::vector<TControlDef> PeriodList(const QString& title) {
    // The "GroupBox3" name matters: ShowGroups finds its groups by number, and this is the third.
    return {Ctl::Group(title, 1, false, "GroupBox3"),
            Ctl::Tree(kPeriodList, PeriodColumns(), false, true),
            Ctl::Label("", QStringLiteral("个数：")),
            Ctl::Label("lblCount", QStringLiteral("0")),
            Ctl::Button("btnAdd", QStringLiteral("添加")),
            Ctl::Button("btnDel", QStringLiteral("删除")),
            Ctl::EndGroup()};
}

// Must run after Build, since it looks up the finished controls by name.
void WirePeriodList(QWidget& form) {
    auto* list = Child<TTreeList>(form, kPeriodList);
    auto* count = Child<QLabel>(form, "lblCount");
    // Counted from the model that signals, with the label as the receiver: the list empties its
    // model while it is being destroyed, when it can no longer be asked itself.
    QAbstractItemModel* model = list->model();
    auto show = [model, count] { count->setText(QString::number(model->rowCount())); };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, count, show);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, count, show);
    QObject::connect(model, &QAbstractItemModel::modelReset, count, show);
    // At the limit the click does nothing. A new row starts as 00:00 to 00:00, which PeriodTime
    // accepts as it stands.
    QObject::connect(Child<QPushButton>(form, "btnAdd"), &QPushButton::clicked, &form, [list] {
        if (list->topLevelItemCount() >= kMaxPeriods) return;
        list->AppendRows({{{"Start", "00:00"}, {"End", "00:00"}}});
    });
    QObject::connect(Child<QPushButton>(form, "btnDel"), &QPushButton::clicked, &form, [list] {
        // Deleting a QTreeWidgetItem also takes it out of the tree, and the rowsRemoved signal
        // then updates the count. With no current row nothing happens.
        if (QTreeWidgetItem* item = list->currentItem()) delete item;
    });
}

// The day boxes cb0 ... cb30 ("1" ... "31") with the buttons that tick and clear them all.
std::vector<TControlDef> DayBoxes(const QString& title, const QString& all, const QString& none) {
    std::vector<TControlDef> defs{Ctl::Group(title, 8, false, "GroupBox2")};
    // The names are static because the definitions are given bare c_str() pointers, which must
    // outlive this call. All names are added before the first pointer is taken, as a growing
    // vector may move its strings.
    static std::vector<std::string> names;
    if (names.empty())
        for (int n = 0; n < kDays; ++n) names.push_back(Indexed("cb", n));
    // Box names count from 0 and captions from 1, so cb0 is day 1 and cb30 is day 31.
    for (int n = 0; n < kDays; ++n)
        defs.push_back(Ctl::Check(names[static_cast<size_t>(n)].c_str(), QString::number(n + 1)));
    defs.push_back(Ctl::Button("btn1", all));
    defs.push_back(Ctl::Button("btn2", none));
    defs.push_back(Ctl::EndGroup());
    return defs;
}

// Call it after Build, because the two buttons are looked up at once. The boxes are looked up at
// each click, and one that is not found is skipped.
void WireDayBoxes(QWidget& form) {
    auto setAll = [&form](bool on) {
        for (int n = 0; n < kDays; ++n)
            if (auto* b = form.findChild<QCheckBox*>(QString::fromStdString(Indexed("cb", n)))) b->setChecked(on);
    };
    QObject::connect(Child<QPushButton>(form, "btn1"), &QPushButton::clicked, &form, [setAll] { setAll(true); });
    QObject::connect(Child<QPushButton>(form, "btn2"), &QPushButton::clicked, &form, [setAll] { setAll(false); });
}

// A template because the F33 block and the F801 record are different types that share the field
// names PeriodCount, Start and End.
template <class TRec>
void SetPeriods(TRec& rec, const TControlValues::TRows& rows) {
    // The record keeps 25 periods; more would be cut off without a word.
    ShowCheckError(rows.size() > static_cast<size_t>(kMaxPeriods), QStringLiteral("时段个数不能超过25个"));
    rec.SetUint("PeriodCount", rows.size());
    // Each cell is converted by PeriodTime just before it is written. If a later cell is refused,
    // the count and the earlier periods are already in the record, so a record that must stay
    // whole should not be the first to receive unchecked rows.
    for (const TTableRow& row : TableRows(rows, PeriodColumns())) {
        rec.template Encode<TDataFormat19Class>("Start", row.Convert("Start", PeriodTime), row.Index());
        rec.template Encode<TDataFormat19Class>("End", row.Convert("End", PeriodTime), row.Index());
    }
}

// Pads both parts to two digits, so 7 and 5 give "07:05", a form PeriodTime reads back.
std::string TimeText(const TDataFormat19Rec& t) { return Format("%.2d:%.2d", t.Hour, t.Minute); }

// The inverse of SetPeriods. The number of rows comes from what the record reports as loaded, and
// zero gives an empty list.
template <class TRec>
TControlValues::TRows PeriodRows(const TRec& rec) {
    TControlValues::TRows rows;
    for (size_t i = 0; i < rec.Loaded("Period"); ++i)
        rows.push_back({{"Start", TimeText(rec.template Decode<TDataFormat19Class>("Start", i))},
                        {"End", TimeText(rec.template Decode<TDataFormat19Class>("End", i))}});
    return rows;
}

// The captions of the six radio pairs: the button that sets the bit, the one that clears it.
const char* const kControlTexts[6][2] = {
    {"不允许自动抄表", "根据抄表时段自动抄表"}, {"只抄重点表", "抄所有表"},         {"采用广播冻结抄表", "不要求"},
    {"定时对电表广播校时", "不要求"},           {"搜寻新增或更换的电表", "不要求"}, {"抄读\"电表状态字\"", "不要求"}};

}  // namespace

// Splits at the first colon after trimming. " 7:05 " gives hour "7" and minute "05", so {7, 5}.
// "7:5" fails because the minute needs two digits, "24:00" fails on the hour, and "12:30:00" fails
// because "30:00" is taken as the minute.
TDataFormat19Rec PeriodTime(const std::string& text) {
    const std::string t = Trim(text);
    const size_t colon = t.find(':');
    // Allows one or two ASCII digits, so signs and inner blanks are refused and StrToInt cannot
    // overflow.
    auto digits = [](const std::string& s) {
        return !s.empty() && s.size() <= 2 &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (colon != std::string::npos) {
        const std::string h = t.substr(0, colon), m = t.substr(colon + 1);
        if (digits(h) && m.size() == 2 && digits(m)) {
            const int hour = static_cast<int>(StrToInt(h)), minute = static_cast<int>(StrToInt(m));
            if (hour <= 23 && minute <= 59) return {static_cast<uint8_t>(hour), static_cast<uint8_t>(minute)};
        }
    }
    // Every refusal ends here, whether the colon is missing, a part is malformed or a number is
    // out of range.
    throw InvalidValue(text, TValueKind::Time);
}

namespace {
// The broadcast clock, a time of day as the periods are: an hour past 23 or a minute past 59 is
// refused by its label.
TDataFormat19Rec BroadcastClock(const TControlValues& v) {
    // NamedField puts the caption on the error, because PeriodTime knows just the text and not the
    // control it came from.
    return NamedField("广播校时定时时间（时:分）", [&] { return PeriodTime(v.Text("medtJiaoShi")); });
}
}  // namespace

// Boxes cb0 and cb30 give 1 + 0x40000000 = 0x40000001. With 31 boxes, bit 31 stays 0.
uint32_t DayMask(const TControlValues& v) {
    uint32_t mask = 0;
    for (int n = 0; n < kDays; ++n)
        if (v.Checked(Indexed("cb", n))) mask |= 1u << n;
    return mask;
}

// Sets a value for all 31 boxes, so a day missing from the mask is cleared and does not keep an
// earlier tick. Bit 31 is ignored.
void SetDayBoxes(TControlValues& v, uint32_t mask) {
    for (int n = 0; n < kDays; ++n) v.SetChecked(Indexed("cb", n), (mask >> n & 1u) != 0);
}

// With rbD0_1 and rbD2_1 checked the word is 1 + 4 = 5. The "_0" buttons are not read, since an
// unchecked "_1" already means a clear bit. Bits 6 to 15 stay 0.
uint16_t ControlWord(const TControlValues& v) {
    uint16_t word = 0;
    for (int n = 0; n < 6; ++n)
        if (v.Checked(Indexed("rbD", n, "_1"))) word = static_cast<uint16_t>(word | 1u << n);
    return word;
}

// The three blank columns are the ones a double click opens as a group of the dialog; their
// content is too long for a cell. Keys must match the column names given to the tree in the form's
// constructor.
TControlValues::TRow F33Row(const TAFN4_F33Item_Class& item) {
    const auto& r = item.Rec;
    const TDataFormat18Rec clock = r.Decode<TDataFormat18Class>("ClockTime");
    return {{"Port", IntToStr(static_cast<int64_t>(r.Uint("Port")))},
            {"Control", ""},
            {"Days", ""},
            {"ReadTime", TimeText(r.Decode<TDataFormat19Class>("ReadTime"))},
            {"Interval", IntToStr(static_cast<int64_t>(r.Uint("Interval")))},
            {"ClockTime", Format("%d日%d:%d", clock.Day, clock.Hour, clock.Minute)},
            {"Periods", ""}};
}

// ---- the item dialog -----------------------------------------------------------------------

TFA4F33SetItemFrom::TFA4F33SetItemFrom(QWidget* owner)
    : TEditorForm(owner, "TFA4F33SetItemFrom", QStringLiteral("终端抄表运行参数设置子项"), 33,
                  TButtonNames{"btnOK", QStringLiteral("确定"), "btnCancel", QStringLiteral("取消"), "", {}}) {
    std::vector<TControlDef> defs{Ctl::Edit("edtComPort", QStringLiteral("端口号"), QStringLiteral("1"), 2),
                                  Ctl::Group(QStringLiteral("控制字"), 2, false, "GroupBox1")};
    // Static for the same reason as the day box names: the radio definitions receive pointers into
    // these strings.
    static std::vector<std::string> names;
    // Each pair takes two neighbouring places, the setting button at 2n and the clearing one at 2n
    // + 1. For n = 2 these are names[4] = "rbD2_1" and names[5] = "rbD2_0".
    if (names.empty())
        for (int n = 0; n < 6; ++n) names.push_back(Indexed("rbD", n, "_1")), names.push_back(Indexed("rbD", n, "_0"));
    for (int n = 0; n < 6; ++n) {
        defs.push_back(Ctl::Radio(names[2 * static_cast<size_t>(n)].c_str(), QString::fromUtf8(kControlTexts[n][0])));
        defs.push_back(
            Ctl::Radio(names[2 * static_cast<size_t>(n) + 1].c_str(), QString::fromUtf8(kControlTexts[n][1]), true));
    }
    defs.push_back(Ctl::EndGroup());
    // This adds GroupBox2, between the control word's GroupBox1 above and the periods' GroupBox3
    // below, the numbers ShowGroups counts on.
    for (TControlDef& d :
         DayBoxes(QStringLiteral("抄表日-日期"), QStringLiteral("抄表日全选"), QStringLiteral("抄表日取消全选")))
        defs.push_back(std::move(d));
    defs.push_back(Ctl::Edit("medtTime", QStringLiteral("抄表日-时间"), QStringLiteral("00:00")));
    defs.push_back(Ctl::Edit("edtIntervalMinute", QStringLiteral("抄表间隔时间"), QStringLiteral("1"), 3));
    defs.push_back(Ctl::Label("", QStringLiteral("分钟 (0-255)")));
    defs.push_back(Ctl::Edit("edtDay", QStringLiteral("广播校时定时时间"), QStringLiteral("1"), 2));
    defs.push_back(Ctl::Edit("medtJiaoShi", QStringLiteral("日"), QStringLiteral("00:00")));
    for (TControlDef& d : PeriodList(QStringLiteral("允许抄表时段(时:分)"))) defs.push_back(std::move(d));
    // The times take what is typed or pasted, whole (a mask would drop what passes "hh:mm"); OK
    // refuses a text that is no time of day.
    Build(defs);
    // The two buttons of a pair exclude each other, and only each other.
    for (int n = 0; n < 6; ++n) {
        // Qt makes radio buttons with the same parent exclude one another, which would leave a
        // single choice for all twelve. A QButtonGroup is exclusive within itself, so each pair
        // gets its own, owned by the dialog.
        auto* pair = new QButtonGroup(this);
        for (const char* bit : {"_1", "_0"})
            pair->addButton(findChild<QAbstractButton*>(QString::fromStdString(Indexed("rbD", n, bit))));
        // Siblings in one box unchecked each other while they were built.
        findChild<QAbstractButton*>(QString::fromStdString(Indexed("rbD", n, "_0")))->setChecked(true);
    }
    // Both calls need the controls that Build has created.
    WireDayBoxes(*this);
    WirePeriodList(*this);
    // The whole-number limits come first and the trial store last. Zero is accepted for the
    // interval and for the day of the broadcast clock, but not for the port.
    Checks = {IntCheck("edtComPort", 1, 31, QStringLiteral("端口号")),
              IntCheck("edtIntervalMinute", 0, 255, QStringLiteral("间隔时间")),
              IntCheck("edtDay", 0, 31, QStringLiteral("广播校时定时时间")),
              // What the editor stores once the dialog closed, stored here into a block that is
              // dropped: a time of day or a period cell that is none, or a 26th period, is refused
              // with the dialog open and what was typed kept.
              CustomCheck([](TEditorForm& f) {
                  auto scratch = TAFN4_ArgGrpItem_Class::Create<TAFN4_F33Item_Class>();
                  static_cast<const TFA4F33SetItemFrom&>(f).StoreItem(*scratch);
              })};
}

// Collects all values first and hands them to the controls in one go. The dialog object is reused
// for block after block, so whatever is not set here would still show the previous one.
void TFA4F33SetItemFrom::LoadItem(const TAFN4_F33Item_Class& item) {
    const auto& r = item.Rec;
    TControlValues v;
    // Assigned even when the block has no periods, so that the table is present in the values and
    // the old rows go.
    v.Table(kPeriodList) = PeriodRows(r);
    SetDayBoxes(v, static_cast<uint32_t>(r.Uint("Days")));
    for (int n = 0; n < 6; ++n) {
        const bool on = r.Bit("Control", static_cast<unsigned>(n));
        // Both buttons of a pair get an explicit state; one of them is on in either case.
        v.SetChecked(Indexed("rbD", n, "_1"), on).SetChecked(Indexed("rbD", n, "_0"), !on);
    }
    const TDataFormat18Rec clock = r.Decode<TDataFormat18Class>("ClockTime");
    // The clock is one field in the block but two controls here. Day 3 at 8:05 becomes "3" and
    // "08:05"; the padding is needed because PeriodTime wants two minute digits.
    v.SetInt("edtDay", clock.Day).Set("medtJiaoShi", Format("%.2d:%.2d", clock.Hour, clock.Minute));
    v.SetInt("edtComPort", static_cast<int64_t>(r.Uint("Port")))
        .Set("medtTime", TimeText(r.Decode<TDataFormat19Class>("ReadTime")))
        .SetInt("edtIntervalMinute", static_cast<int64_t>(r.Uint("Interval")));
    SetValues(v);
}

// Writes field by field, so an exception halfway leaves the item partly rewritten. This is why the
// last entry in Checks tries the same call on a scratch block before OK is accepted and a real
// block is touched.
void TFA4F33SetItemFrom::StoreItem(TAFN4_F33Item_Class& item) const {
    const TControlValues v = Values();
    auto& r = item.Rec;
    PutEdit(r, "Port", v, "edtComPort", "端口号");
    r.SetUint("Control", ControlWord(v));
    r.SetUint("Days", DayMask(v));
    r.Encode<TDataFormat19Class>("ReadTime", NamedField("抄表日-时间", [&] { return PeriodTime(v.Text("medtTime")); }));
    PutEdit(r, "Interval", v, "edtIntervalMinute", "抄表间隔时间");
    // Two digits at most, so the value fits a uint8_t. The narrower limit of 31 is set by the
    // constructor's check.
    const auto day = static_cast<uint8_t>(EditWhole(v, "edtDay", TFieldRange::OfDigits(2), "广播校时定时时间"));
    // Hour and minute are parsed in the period format, then joined with the day into the one field
    // that holds all three.
    const TDataFormat19Rec clock = BroadcastClock(v);
    r.Encode<TDataFormat18Class>("ClockTime", {day, clock.Hour, clock.Minute});
    SetPeriods(r, v.Rows(kPeriodList));
}

// Call before each showing, because the dialog keeps the visibility of its last use. With only =
// 2, GroupBox2 stays visible and groups 1 and 3 are hidden; with 0 all three show.
void TFA4F33SetItemFrom::ShowGroups(int only) {
    for (int g = 1; g <= 3; ++g) {
        auto* box = Child<QGroupBox>(*this, Indexed("GroupBox", g).c_str());
        box->setEnabled(true);
        box->setVisible(only == 0 || only == g);
    }
    // The period buttons sit inside GroupBox3, so for group 3 they must be hidden separately.
    for (const char* b : {"btnAdd", "btnDel"}) Child<QPushButton>(*this, b)->setVisible(only == 0);
}

// ---- F33 -----------------------------------------------------------------------------------

TA4F33SetForm::TA4F33SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F33SetForm", QStringLiteral("终端抄表运行参数设置"), 33,
                  TButtonNames{"btnSet", QStringLiteral("设置(&O)"), "btnCancel", QStringLiteral("取消(&C)"),
                               "btnQuery", QStringLiteral("查询(&Q)")}),
      item_(std::make_unique<TFA4F33SetItemFrom>()) {
    // The order of the columns is part of the contract: SetRow writes by position to 0, 3, 4 and
    // 5, and the double-click handler picks out 1, 2 and 6.
    Build({Ctl::Tree(kBlocks, {{"Port", QStringLiteral("端口号")},
                               {"Control", QStringLiteral("控制字")},
                               {"Days", QStringLiteral("抄表日-日期")},
                               {"ReadTime", QStringLiteral("抄表日-时间")},
                               {"Interval", QStringLiteral("间隔时间")},
                               {"ClockTime", QStringLiteral("定时时间")},
                               {"Periods", QStringLiteral("抄表时段")}}),
           Ctl::Label("", QStringLiteral("本次设置的参数块个数")), Ctl::Label("lblCount", QStringLiteral("0")),
           Ctl::Button("btnAdd", QStringLiteral("添加")), Ctl::Button("btnDel", QStringLiteral("删除"))});
    // An empty group from the start, so that Group() has an object to refer to before an answer
    // has been shown.
    DataUnit = TAFN4_ItemBasic_Class::Create<TAFN4_F33Group_Class>();
    connect(Child<QPushButton>(*this, "btnAdd"), &QPushButton::clicked, this, guarded([this] { btnAddClick(); }));
    connect(Child<QPushButton>(*this, "btnDel"), &QPushButton::clicked, this, guarded([this] { btnDelClick(); }));
    // The drop-down columns open their group of the dialog; the others edit the block.
    connect(Child<QTreeWidget>(*this, kBlocks), &QTreeWidget::itemDoubleClicked, this,
            guarded([this](QTreeWidgetItem*, int column) {
                if (column == 1 || column == 2 || column == 6)
                    DropDown(column);
                else
                    EditFocused();
            }));
}

TA4F33SetForm::~TA4F33SetForm() = default;

// An unchecked downcast: DataUnit must hold a TAFN4_F33Group_Class. The constructor and ShowGroup
// both put one there.
TAFN4_F33Group_Class& TA4F33SetForm::Group() const { return static_cast<TAFN4_F33Group_Class&>(*DataUnit); }

void TA4F33SetForm::ShowCount() {
    Child<QLabel>(*this, "lblCount")->setText(QString::number(Child<QTreeWidget>(*this, kBlocks)->topLevelItemCount()));
}

// Takes the texts from the dialog as typed and not from the block, so it belongs right after an
// accepted dialog. The three drop-down columns are left alone and stay blank.
void TA4F33SetForm::SetRow(int row, const TFA4F33SetItemFrom& dialog) {
    const TControlValues v = dialog.Values();
    QTreeWidgetItem* item = Child<QTreeWidget>(*this, kBlocks)->topLevelItem(row);
    item->setText(0, QString::fromStdString(v.Text("edtComPort")));
    item->setText(3, QString::fromStdString(v.Text("medtTime")));
    item->setText(4, QString::fromStdString(v.Text("edtIntervalMinute")));
    item->setText(5, QString::fromStdString(v.Text("edtDay") + "日" + v.Text("medtJiaoShi")));
}

// There is no LoadItem here, so the dialog opens with the values it last held, and a second block
// can start from the one just entered. Cancelling changes neither the list nor the group.
void TA4F33SetForm::btnAddClick() {
    auto* list = Child<TTreeList>(*this, kBlocks);
    if (list->topLevelItemCount() >= kMaxBlocks) return;
    item_->ShowGroups();
    if (Dialogs::exec(*item_) != QDialog::Accepted) return;
    auto block = TAFN4_ArgGrpItem_Class::Create<TAFN4_F33Item_Class>();
    // Stored before the row is added: if this throws, list and group still have the same length.
    item_->StoreItem(*block);
    list->AppendRows({{}});
    SetRow(list->topLevelItemCount() - 1, *item_);
    // Appended at the end like the row, which keeps row n and Items[n] the same block.
    Group().Items.push_back(std::move(block));
    ShowCount();
}

void TA4F33SetForm::EditFocused() {
    auto* list = Child<QTreeWidget>(*this, kBlocks);
    const int row = list->indexOfTopLevelItem(list->currentItem());
    // indexOfTopLevelItem gives -1 when no row is current, and a row without a block behind it is
    // left alone.
    if (row < 0 || static_cast<size_t>(row) >= Group().Items.size()) return;
    auto& block = static_cast<TAFN4_F33Item_Class&>(*Group().Items[static_cast<size_t>(row)]);
    // The block fills the dialog before it opens and is written again after OK, so Cancel leaves
    // it as it was.
    item_->LoadItem(block);
    item_->ShowGroups();
    if (Dialogs::exec(*item_) != QDialog::Accepted) return;
    item_->StoreItem(block);
    SetRow(row, *item_);
}

// The row number is taken before the deletion, because the current item changes once the row is
// gone. Removing the same index from both sides keeps the later rows in step: with three blocks,
// deleting row 1 moves old block 2 to index 1 in both.
void TA4F33SetForm::btnDelClick() {
    auto* list = Child<QTreeWidget>(*this, kBlocks);
    const int row = list->indexOfTopLevelItem(list->currentItem());
    if (row < 0) return;
    delete list->topLevelItem(row);
    if (static_cast<size_t>(row) < Group().Items.size()) Group().Items.erase(Group().Items.begin() + row);
    ShowCount();
}

// For viewing: the result of the dialog is not used and nothing is stored, so changes made there
// are dropped.
void TA4F33SetForm::DropDown(int column) {
    auto* list = Child<QTreeWidget>(*this, kBlocks);
    const int row = list->indexOfTopLevelItem(list->currentItem());
    if (row < 0 || static_cast<size_t>(row) >= Group().Items.size()) return;
    item_->LoadItem(static_cast<const TAFN4_F33Item_Class&>(*Group().Items[static_cast<size_t>(row)]));
    // Columns 1 and 2 have the group of the same number; the remaining one, column 6, maps to
    // group 3.
    item_->ShowGroups(column == 1 ? 1 : column == 2 ? 2 : 3);
    Dialogs::exec(*item_);
}

void TA4F33SetForm::QueryButtonClick() { CountedTableQuery(33, nullptr); }

// An object of another type gives a null cast and is ignored.
void TA4F33SetForm::ShowParams(TAFN4_ItemBasic_Class& obj, uint16_t) {
    if (auto* unit = dynamic_cast<TAFN4_F33Group_Class*>(&obj)) ShowGroup(*unit);
}

void TA4F33SetForm::ShowGroup(const TAFN4_F33Group_Class& unit) {
    // The form keeps its own copy: the answer's object belongs to the dispatch.
    auto copy = TAFN4_ItemBasic_Class::Create<TAFN4_F33Group_Class>();
    // Rows and copied blocks are built in one pass over the answer, so their indexes agree from
    // the beginning.
    TControlValues v;
    auto& rows = v.Table(kBlocks);
    for (const auto& item : unit.Items) {
        auto block = TAFN4_ArgGrpItem_Class::Create<TAFN4_F33Item_Class>();
        block->Assign(*item);
        rows.push_back(F33Row(*block));
        copy->Items.push_back(std::move(block));
    }
    // The old unit is replaced after every block has been copied, so a failure in the loop leaves
    // the previous group in place.
    DataUnit = std::move(copy);
    SetValues(v);
    // The block count has no model signals behind it, unlike the period count, so each method that
    // changes the list has to refresh it.
    ShowCount();
}

// ---- F801 ----------------------------------------------------------------------------------

TFA4F801From::TFA4F801From(QWidget* owner)
    : TEditorForm(owner, "TFA4F801From", QStringLiteral("终端抄读电压电流时段设置"), 801,
                  TButtonNames{"btnOK", QStringLiteral("设置"), "", {}, "btnCancel", QStringLiteral("查询")}) {
    // The period list and the day boxes come from the helpers the item dialog uses, in the
    // opposite order.
    std::vector<TControlDef> defs = PeriodList(QStringLiteral("允许抄读电压、电流时段"));
    for (TControlDef& d :
         DayBoxes(QStringLiteral("抄读电压、电流-日期"), QStringLiteral("全选"), QStringLiteral("全消")))
        defs.push_back(std::move(d));
    // Creates the controls that the two wiring calls below look up.
    Build(defs);
    WirePeriodList(*this);
    WireDayBoxes(*this);
}

// Days and periods go in through the same conversions as for an F33 block, so the limit of 25
// periods and the time format hold here too.
void BuildA4F801(const TControlValues& v, TAFN4_F801_Class& unit) {
    unit.Rec.SetUint("Days", DayMask(v));
    SetPeriods(unit.Rec, v.Rows(kPeriodList));
}

// The mask decides all 31 boxes, while the rows are just the periods of this one answer.
TControlValues A4F801Values(const TAFN4_F801_Class& unit) {
    TControlValues v;
    SetDayBoxes(v, static_cast<uint32_t>(unit.Rec.Uint("Days")));
    v.Table(kPeriodList) = PeriodRows(unit.Rec);
    return v;
}

// ---- the entries ---------------------------------------------------------------------------

namespace {

// Build takes the unit the form keeps in DataUnit, because the list shows a block just in part and
// could not be turned back into one. Fill goes through ShowGroup, the same path ShowParams uses.
[[maybe_unused]] const bool registered33 = RegisterEditor<TA4F33SetForm, TAFN4_F33Group_Class>({
    .MenuItems = {"AFN4FN033"},
    .Fn = 33,
    .Form = &A4F33SetForm,
    .Build = FormDataUnit<TA4F33SetForm>(),
    .Preset = [](TA4F33SetForm&) { Globals().CurArgQueryFn = 0; },  // a one-byte count
    .Fill = [](TA4F33SetForm& form, const TAFN4_F33Group_Class& unit) { form.ShowGroup(unit); },
});
// Answers add their periods to the list.
[[maybe_unused]] const bool registered801 = RegisterEditor<TFA4F801From, TAFN4_F801_Class>({
    .MenuItems = {"AFN4FN801"},
    .Fn = 801,
    .Form = &FA4F801From,
    .Build = UnitFromValues<TFA4F801From>(BuildA4F801),
    .Fill = [](TFA4F801From& form,
               const TAFN4_F801_Class& unit) { WriteControls(form, A4F801Values(unit), TRowFill::Append); },
});

}  // namespace
