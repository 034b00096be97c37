/*
 * Provides the dialogs that ask for the point numbers, dates, density or meter indexes of a query,
 * and the box shown while a reply is awaited. In the input dialogs, OK reads and checks the
 * controls, stores the results in members and only then calls accept(), so a refused field leaves
 * the dialog open. The members are therefore meaningful only after the dialog was accepted.
 * Helpers at the top create named controls and encode times, and the range functions turn two
 * edits into a list of points.
 */
#include "editors/QueryInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>
#include <type_traits>
#include <utility>

#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "console/PnList.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/TypedFields.h"

// A QPointer turns null by itself when its dialog is destroyed, for example together with its
// owner, so a test for null is enough before use.
QPointer<TInputDate15Frm> InputDate15Frm;
QPointer<TFormCheckDate> FormCheckDate;

namespace {

template <class W>
W* Named(W* w, const char* name) {
    // The control has no parent yet. It gets one once its layout belongs to a dialog, which then
    // owns and deletes it.
    w->setObjectName(QString::fromLatin1(name));
    // An edit takes what is typed or pasted whole: a filled range can be long, and none is cut.
    if constexpr (std::is_base_of_v<QLineEdit, W>) SetFieldLength(*w, 0);
    return w;
}

QPushButton* Button(const QString& caption, const char* name) { return Named(new QPushButton(caption), name); }

// label: the name a refusal gives the picker, which has no caption beside it.
TDateEdit* DatePicker(const char* name, const QDate& date, const QString& label) {
    auto* d = Named(new TDateEdit(date), name);
    d->setAccessibleName(label);
    d->setCalendarPopup(true);
    return d;
}

TTimeEdit* TimePicker(const char* name, const QTime& time, const QString& label) {
    auto* t = Named(new TTimeEdit(time), name);
    t->setAccessibleName(label);
    return t;
}

// The OK / cancel row of the older forms.
QHBoxLayout* ButtonRow(QPushButton* ok, QPushButton* cancel) {
    // Returned without a parent; the caller must add it to a layout, which takes it over.
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

// Dates go to the terminal as two-digit years.
uint8_t Year2(const QDate& d) { return uint8_t(d.year() % 100); }

// Its callers read the date before the time, not both inside the call (whose order of arguments
// is the compiler's), so that a refusal names the field that stands first.
std::array<uint8_t, 5> A15(const QDate& d, const QTime& t) {
    std::array<uint8_t, 5> tag{};
    // The order is year, month, day, hour, minute, and seconds are dropped: 2024-03-05 14:30:59 is
    // handed over as 24, 3, 5, 14, 30.
    TDataFormat15Class::Encode(
        tag.data(), {Year2(d), uint8_t(d.month()), uint8_t(d.day()), uint8_t(t.hour()), uint8_t(t.minute())});
    return tag;
}

// Text that is no number leaves as the ConversionError of StrToInt, which the caller has to turn
// into a refusal.
int64_t ToInt(const QString& s) { return StrToInt(s.toStdString()); }

}  // namespace

// ---- TInputPnForm -----------------------------------------------------------------------------

namespace {
// What distinguishes the dialog for one Pn kind: its title, its hint and whether OK reads a list
// or a single number.
struct PnKindText {
    uint8_t kind;
    const char* caption;
    const char* hint;  // shown in lgroup, or nullptr
    bool list;         // OK reads a list
};
// A kind without a row here keeps the constructor's title, shows no hint and is read as a single
// Pn.
constexpr PnKindText kPnKinds[] = {
    {1, "总加组号", "多个组号之间用,号隔开", true},
    {2, "测量点号", "多个测量点之间用,号隔开", true},
    {3, "直流模拟量点号", nullptr, true},
    {4, "控制轮次", nullptr, false},
    {5, "任务号", nullptr, true},
    {7, "入户终端号", nullptr, false},
};
// Gives nullptr for a kind that has no row, so callers must test the result. The pointer leads
// into the constant table and stays valid.
const PnKindText* FindPnKind(uint8_t kind) {
    for (const PnKindText& k : kPnKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}
}  // namespace

TInputPnForm::TInputPnForm(QWidget* owner, uint8_t kind) : QDialog(owner), Kind(kind) {
    setObjectName(QStringLiteral("TInputPnForm"));
    // The title for kinds without a row. It is more than decoration, as BtnOKClick uses the window
    // title to name a refused field.
    setWindowTitle(QStringLiteral("测量点号"));

    EdtPN = Named(new QLineEdit(QStringLiteral("1")), "EdtPN");
    edtStart = Named(new QLineEdit(QStringLiteral("1")), "edtStart");
    edtEnd = Named(new QLineEdit(QStringLiteral("1")), "edtEnd");
    lgroup = Named(new QLabel, "lgroup");
    // Stays hidden unless the kind's row has a hint, as those of kinds 1 and 2 do.
    lgroup->hide();
    cbb1 = Named(new QComboBox, "cbb1");
    // SendMode returns the index of the chosen item, so the order of these two is part of its
    // result.
    cbb1->addItems({QStringLiteral("组帧下发"), QStringLiteral("分帧下发")});
    cbb1->setCurrentIndex(0);
    BtnOK = Button(QStringLiteral("确 定"), "BtnOK");
    BtnCancel = Button(QStringLiteral("取 消"), "BtnCancel");

    auto* range = new QHBoxLayout;
    for (auto [caption, edit] : {std::pair{"从", edtStart}, std::pair{"到", edtEnd}}) {
        auto* label = new QLabel(QString::fromUtf8(caption));
        label->setBuddy(edit);  // a refusal names the edit by it
        range->addWidget(label);
        range->addWidget(edit);
    }
    // Constructed on the dialog, this layout makes every control added to it, directly or through
    // an inner layout, a child of the dialog.
    auto* l = new QVBoxLayout(this);
    l->addWidget(EdtPN);
    l->addLayout(range);
    l->addWidget(lgroup);
    l->addWidget(cbb1);
    l->addLayout(ButtonRow(BtnOK, BtnCancel));

    if (const PnKindText* k = FindPnKind(kind)) {
        setWindowTitle(QString::fromUtf8(k->caption));
        if (k->hint) {
            lgroup->setText(QString::fromUtf8(k->hint));
            lgroup->show();
        }
    }

    // The edits got their first text before these connections, so opening the dialog does not
    // rewrite the list. It starts as "1", which already matches the range 1 to 1.
    connect(edtStart, &QLineEdit::textChanged, this, guarded([this] { edtStartChange(); }));
    connect(edtEnd, &QLineEdit::textChanged, this, guarded([this] { edtEndChange(); }));
    connect(BtnOK, &QPushButton::clicked, this, guarded([this] { BtnOKClick(); }));
    connect(BtnCancel, &QPushButton::clicked, this, guarded([this] { BtnCancelClick(); }));
}

// 0 for the first item, "组帧下发", and 1 for "分帧下发".
int TInputPnForm::SendMode() const { return cbb1->currentIndex(); }

// ---- the range of "从" and "到" ------------------------------------------------------------------

namespace {
// Reads one end quietly: a number that is missing, half typed or out of range becomes nullopt
// instead of an error, so this can run at each keystroke.
std::optional<int64_t> RangeEnd(const QLineEdit& edit, const TFieldRange& points) {
    try {
        return TypedWhole(points, edit.text().toStdString());
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}
}  // namespace

// Without a range of its own, the caller gets the bounds that a point list allows.
std::optional<TPointRange> TypedPointRange(const QLineEdit& start, const QLineEdit& end) {
    return TypedPointRange(start, end, PnListRange());
}

std::optional<TPointRange> TypedPointRange(const QLineEdit& start, const QLineEdit& end, const TFieldRange& points) {
    const std::optional<int64_t> s = RangeEnd(start, points);
    const std::optional<int64_t> e = RangeEnd(end, points);
    // Both ends must be readable, but their order is not judged here: 5 and 3 come back as a range
    // with Start 5 and End 3, which the caller has to test.
    if (!s || !e) return std::nullopt;
    return TPointRange{*s, *e};
}

// Both ends are included: 3 to 6 gives "3,4,5,6", and 4 to 4 gives "4" without a comma. A Start
// above End gives an empty text.
QString TPointRange::List() const {
    QString list;
    for (int64_t i = Start; i <= End; ++i) {
        if (i > Start) list += QLatin1Char(',');
        list += QString::number(i);
    }
    return list;
}

void CheckPointRangeEnds(QLineEdit& start, QLineEdit& end) { CheckPointRangeEnds(start, end, PnListRange()); }

void CheckPointRangeEnds(QLineEdit& start, QLineEdit& end, const TFieldRange& points) {
    // Start is checked first, so with two bad ends it is the one refused.
    for (QLineEdit* edit : {&start, &end}) {
        // A blank end is passed over, since the list can be typed without using the range. The
        // number read is dropped; the call matters only for its refusal.
        if (!edit->text().trimmed().isEmpty()) FocusRefused(*edit, [&] { return EditWhole(*edit, points); });
    }
}

// A valid range replaces whatever EdtPN held: 2 to 4 writes "2,3,4". A reversed range such as 4 to
// 2 leaves the list untouched.
void TInputPnForm::edtStartChange() {
    // While the operator types, the list follows the ends once both are points; an end that is
    // no point (yet) changes nothing and says nothing: OK names it.
    if (const auto range = TypedPointRange(*edtStart, *edtEnd); range && range->Start <= range->End)
        EdtPN->setText(range->List());
}

void TInputPnForm::BtnOKClick() {
    // Null for a kind without a row, which then takes the single-number branch below.
    const PnKindText* k = FindPnKind(Kind);
    // A range end the fill could not take leaves the list as it was: refused by its edit, so the
    // list is never sent while the range shows something else.
    CheckPointRangeEnds(*edtStart, *edtEnd);
    const std::string label = windowTitle().toStdString();
    // A line end or tab inside the list, which the edit does not show, is named by its place in
    // the edit and left selected there.
    RefuseEditControlChars(*EdtPN, TControlCharsAt::Inside, label);
    // Trimmed only after the check above, whose places refer to the text as it stands in the edit.
    const std::string text = Trim(EdtPN->text().toStdString());
    // What the caller reads is checked here by the rule it reads by, and refused by the
    // dialog's caption with the dialog left open and the text kept: a list as the send engine
    // reads it, or the single Pn, which DA names (all points included).
    if (k && k->list && !OneNumber) {
        // Reading the list serves as the check. OneNumber sends even a list kind to the other
        // branch, where a text such as "1,2" is not a single whole number.
        const std::vector<uint16_t> pns = ReadPnList(text, label);
        // Pn follows the list only when it holds exactly one number. For "1,2,3" it keeps its
        // former value, so PnList is then the result to use; the other branch sets Pn alone.
        if (pns.size() == 1) Pn = pns.front();
        PnList = text;
    } else {
        Pn = static_cast<uint16_t>(NamedField(label, [&] { return TypedWhole(PnRange(), text); }));
    }
    accept();
}

void TInputPnForm::BtnCancelClick() { reject(); }

// ---- TInputDateForm ---------------------------------------------------------------------------

TInputDateForm::TInputDateForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TInputDateForm"));
    setWindowTitle(QStringLiteral("请求历史数据"));
    DateTimePicker1 = DatePicker("DateTimePicker1", QDate::currentDate().addDays(-1), QStringLiteral("日期"));
    BtnOK = Button(QStringLiteral("确 定"), "BtnOK");
    BtnCancel = Button(QStringLiteral("取 消"), "BtnCancel");
    auto* l = new QVBoxLayout(this);
    l->addWidget(DateTimePicker1);
    l->addLayout(ButtonRow(BtnOK, BtnCancel));
    connect(BtnOK, &QPushButton::clicked, this, guarded([this] { BtnOKClick(); }));
    connect(BtnCancel, &QPushButton::clicked, this, guarded([this] { BtnCancelClick(); }));
}

void TInputDateForm::BtnOKClick() {
    // Read once, so that both tags below describe the same day. The dialog is not told which tag
    // is wanted and fills both: 2024-03-05 passes 24, 3, 5 for the day and 24, 3 for the month.
    const QDate d = DateTimePicker1->Date();
    TDataFormat20Class::Encode(DayTag.data(), {Year2(d), uint8_t(d.month()), uint8_t(d.day())});
    TDataFormat21Class::Encode(MonthTag.data(), {Year2(d), uint8_t(d.month())});
    accept();
}

void TInputDateForm::BtnCancelClick() { reject(); }

// ---- TInputDate15Frm --------------------------------------------------------------------------

TInputDate15Frm::TInputDate15Frm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TInputDate15Frm"));
    setWindowTitle(QStringLiteral("请求2类任务数据"));
    // One reading of the clock serves both pickers. Two readings around midnight could pair the
    // old date with the new time.
    const QDateTime now = QDateTime::currentDateTime();
    Date = DatePicker("Date", now.date(), QStringLiteral("日期"));
    time = TimePicker("time", now.time(), QStringLiteral("时间"));
    BtnOK = Button(QStringLiteral("确 定"), "BtnOK");
    BtnCancel = Button(QStringLiteral("取 消"), "BtnCancel");
    auto* l = new QVBoxLayout(this);
    l->addWidget(Date);
    l->addWidget(time);
    l->addLayout(ButtonRow(BtnOK, BtnCancel));
    connect(BtnOK, &QPushButton::clicked, this, guarded([this] { BtnOKClick(); }));
    connect(BtnCancel, &QPushButton::clicked, this, guarded([this] { BtnCancelClick(); }));
}

void TInputDate15Frm::BtnOKClick() {
    // A statement of its own, so that a bad date is refused before the time is looked at.
    const QDate d = Date->Date();
    TimeTag = A15(d, time->Time());
    accept();
}

void TInputDate15Frm::BtnCancelClick() { reject(); }

// ---- TInputDataForm ---------------------------------------------------------------------------

TInputDataForm::TInputDataForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TInputDataForm"));
    setWindowTitle(QStringLiteral("请求历史数据"));
    BeginDate = DatePicker("BeginDate", QDate::currentDate(), QStringLiteral("起始日期"));
    BeginTime = TimePicker("BeginTime", QTime(0, 0), QStringLiteral("起始时间"));
    CmbP = Named(new QComboBox, "CmbP");
    // BtnOKClick stores the index of the first four items as the density, 0 to 3, so their order
    // must not change. The last two, and the cases in CmbPChange, are recognised by their exact
    // text.
    CmbP->addItems({QStringLiteral("无"), QStringLiteral("15分、30分、45分、0分"), QStringLiteral("30分、0分"),
                    QStringLiteral("60分"), QStringLiteral("5分"), QStringLiteral("1分")});
    // Chosen before CmbPChange is connected, so the count is not set by it here; the preset 96 is
    // the matching one, four points an hour for 24 hours.
    CmbP->setCurrentIndex(1);
    EdtPoint = Named(new QLineEdit(QStringLiteral("96")), "EdtPoint");
    BtnOK = Button(QStringLiteral("确 定"), "BtnOK");
    BtnCancel = Button(QStringLiteral("取 消"), "BtnCancel");

    auto* points = new QLabel(QStringLiteral("点数"));
    points->setBuddy(EdtPoint);  // a refusal names the count by it

    auto* grid = new QGridLayout;
    grid->addWidget(BeginDate, 0, 0);
    grid->addWidget(BeginTime, 0, 1, 1, 2);
    grid->addWidget(CmbP, 1, 0);
    grid->addWidget(points, 1, 1);
    grid->addWidget(EdtPoint, 1, 2);
    auto* l = new QVBoxLayout(this);
    l->addLayout(grid);
    l->addLayout(ButtonRow(BtnOK, BtnCancel));

    connect(CmbP, &QComboBox::currentIndexChanged, this, guarded([this] { CmbPChange(); }));
    connect(BtnOK, &QPushButton::clicked, this, guarded([this] { BtnOKClick(); }));
    connect(BtnCancel, &QPushButton::clicked, this, guarded([this] { BtnCancelClick(); }));
}

void TInputDataForm::CmbPChange() {
    // Overwrites the count with a new preset, even one typed by hand. For 60, 30 and 15 minutes it
    // is one day: 24, 48 and 96 points. The remaining items also get 96, which at "5分" spans eight
    // hours.
    const QString item = CmbP->currentText();
    if (item == QStringLiteral("60分"))
        EdtPoint->setText(QStringLiteral("24"));
    else if (item == QStringLiteral("30分、0分"))
        EdtPoint->setText(QStringLiteral("48"));
    else
        EdtPoint->setText(QStringLiteral("96"));
}

void TInputDataForm::BtnOKClick() {
    // StartTime and Density are stored before the count is checked, so a refused count leaves them
    // changed although the dialog was not accepted.
    const QDate d = BeginDate->Date();
    StartTime = A15(d, BeginTime->Time());
    const QString item = CmbP->currentText();
    // These two have codes of their own instead of their index: "5分" stands at index 4 but is
    // stored as 254, and "1分" at index 5 as 255.
    if (item == QStringLiteral("5分"))
        Density = 254;
    else if (item == QStringLiteral("1分"))
        Density = 255;
    else
        Density = uint8_t(CmbP->currentIndex());
    // A count past a byte is refused by its label, never sent as its low byte.
    Points = static_cast<uint8_t>(FocusRefused(*EdtPoint, [this] { return EditWhole(*EdtPoint, TFieldRange::OfBytes(1)); }));
    accept();
}

void TInputDataForm::BtnCancelClick() { reject(); }

// ---- TReadEmInfoForm --------------------------------------------------------------------------

TReadEmInfoForm::TReadEmInfoForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TReadEmInfoForm"));
    setWindowTitle(QStringLiteral("读所有电表或某块电表某时间段的抄收情况"));
    // Begin and end start from the same instant, so the span is empty until one of them is
    // changed.
    const QDateTime now = QDateTime::currentDateTime();
    BeginDate = DatePicker("BeginDate", now.date(), QStringLiteral("起始日期"));
    BeginTime = TimePicker("BeginTime", now.time(), QStringLiteral("起始时间"));
    EndDate = DatePicker("EndDate", now.date(), QStringLiteral("结束日期"));
    EndTime = TimePicker("EndTime", now.time(), QStringLiteral("结束时间"));
    CheckBox1 = Named(new QCheckBox(QStringLiteral("添加指定电表序号：")), "CheckBox1");
    BtnOK = Button(QStringLiteral("确 定"), "BtnOK");
    BtnCancel = Button(QStringLiteral("取 消"), "BtnCancel");

    auto* grid = new QGridLayout;
    grid->addWidget(BeginDate, 0, 0);
    grid->addWidget(BeginTime, 0, 1);
    grid->addWidget(EndDate, 1, 0);
    grid->addWidget(EndTime, 1, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(grid);
    l->addWidget(CheckBox1);
    l->addLayout(ButtonRow(BtnOK, BtnCancel));

    // Connected to clicked, which follows the operator's action only. The setChecked(false) in
    // CheckBox1Click therefore does not call the handler again.
    connect(CheckBox1, &QCheckBox::clicked, this, guarded([this] { CheckBox1Click(); }));
    connect(BtnOK, &QPushButton::clicked, this, guarded([this] { BtnOKClick(); }));
    connect(BtnCancel, &QPushButton::clicked, this, guarded([this] { BtnCancelClick(); }));
}

void TReadEmInfoForm::CheckBox1Click() {
    if (CheckBox1->isChecked()) {
        // The inner dialog lives only within this block, so its IndexList has to be copied before
        // the block ends.
        TSetEmIdForm items(this);
        if (Dialogs::exec(items) == QDialog::Accepted)
            MeterList = items.IndexList;
        else
            CheckBox1->setChecked(false);
    }
    // Taken from the box after a cancelled choice has unticked it: 0 means the meters in
    // MeterList, 1 means all meters. Unticking does not empty MeterList, so AllMeters must be
    // looked at first.
    AllMeters = CheckBox1->isChecked() ? 0 : 1;
}

void TReadEmInfoForm::BtnOKClick() {
    // Begin is read wholly before end, and each date before its time, so with several bad fields
    // the refusal goes to the first one on the form.
    const QDate begin = BeginDate->Date();
    SpanBegin = QDateTime(begin, BeginTime->Time());
    const QDate end = EndDate->Date();
    SpanEnd = QDateTime(end, EndTime->Time());
    accept();
}

void TReadEmInfoForm::BtnCancelClick() { reject(); }

// ---- TSetEmIdForm -----------------------------------------------------------------------------

TSetEmIdForm::TSetEmIdForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TSetEmIdForm"));
    setWindowTitle(QStringLiteral("抄收的电表序号"));
    auto* group = Named(new QGroupBox(QStringLiteral("表序号")), "GroupBox1");
    auto* grid = new QGridLayout(group);
    // Five edits to a row: i = 7 becomes "Edit8" in row 1, column 2, both counted from 0.
    for (size_t i = 0; i < Edits.size(); ++i) {
        Edits[i] = new QLineEdit(QStringLiteral("0"));
        Edits[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        // These names are computed, so the edits do not pass through Named and need its unlimited
        // length set here.
        SetFieldLength(*Edits[i], 0);
        grid->addWidget(Edits[i], int(i / 5), int(i % 5));
    }
    BtnOK = Button(QStringLiteral("确 定"), "BtnOK");
    BtnCancel = Button(QStringLiteral("取 消"), "BtnCancel");
    auto* l = new QVBoxLayout(this);
    l->addWidget(group);
    l->addLayout(ButtonRow(BtnOK, BtnCancel));
    connect(BtnOK, &QPushButton::clicked, this, guarded([this] { BtnOKClick(); }));
    connect(BtnCancel, &QPushButton::clicked, this, guarded([this] { BtnCancelClick(); }));
}

void TSetEmIdForm::BtnOKClick() {
    // Built afresh, so an OK retried after a bad number does not list meters twice.
    QStringList list;
    // Edits are read in grid order, and the first bad one ends the loop before anything is stored.
    for (QLineEdit* e : Edits) {
        // The edits share the group's caption: the refusal names it, the focus shows which one.
        const int64_t index = FocusRefused(*e, [e] { return NamedField("表序号", [e] { return ToInt(e->text()); }); });
        // 0, the preset, marks an unused edit: 3, 0, 12, 0 gives the list 3, 12. The text is kept
        // as typed, and a number entered in two edits is listed twice.
        if (index != 0) list << e->text();
    }
    // Assigned only after every edit has passed, so a refused OK leaves the earlier list whole.
    IndexList = list;
    accept();
}

void TSetEmIdForm::BtnCancelClick() { reject(); }

// ---- TFormCheckDate ---------------------------------------------------------------------------

TFormCheckDate::TFormCheckDate(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TFormCheckDate"));
    setWindowTitle(QStringLiteral("检查返回..."));
    Label1 = Named(new QLabel(QStringLiteral("    为防止多次查询破坏数据正确性检查,本窗口\r在返回结果前不自动关闭,"
                                             "如不想等待请按取消\r键!")),
                   "Label1");
    CloseButton = Button(QStringLiteral("取消(&C)"), "CloseButton");
    auto* l = new QVBoxLayout(this);
    l->addWidget(Label1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(CloseButton);
    l->addLayout(row);
    connect(CloseButton, &QPushButton::clicked, this, guarded([this] { CloseButtonClick(); }));
}

// Ends the waiting only; nothing here recalls the request that has already gone out.
void TFormCheckDate::CloseButtonClick() { reject(); }
