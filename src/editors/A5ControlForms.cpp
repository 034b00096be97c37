/*
 * Lays out the command dialogs and fixes what may be typed into them. A constructor passes its Fn
 * and captions to TEditorForm, describes its controls through Build or AddPointField, and puts its
 * limits, where it has some, into Checks. Layout, checks and lookups meet through the controls'
 * name strings, so a renamed control has to be renamed wherever it is spelled. F31 also runs a
 * timer, the reset form turns its radio buttons into an Fn, and F9Groups converts typed group
 * numbers into address byte pairs.
 */
#include "editors/A5ControlForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <array>

#include "PubDef/AFN05/TAFN5_Basic_Class.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "platform/DateEdit.h"
#include "platform/InputChecks.h"
#include "platform/TypedFields.h"
#include "platform/UiPrompt.h"

// A QPointer starts null and falls back to null when its form is destroyed, for example along with
// the owner window. Test it before use; CreateStartupControlForms relies on the same test.
QPointer<TA5F1SetForm> A5F1SetForm;
QPointer<TA5F2SetForm> A5F2SetForm;
QPointer<TA5F9SetForm> A5F9SetForm;
QPointer<TA5F12SetForm> A5F12SetForm;
QPointer<TA5F25SetForm> A5F25SetForm;
QPointer<TA5F31SetForm> A5F31SetForm;
QPointer<TA5F32SetForm> A5F32SetForm;
QPointer<TA5F41SetForm> A5F41SetForm;
QPointer<TA5F42SetForm> A5F42SetForm;
QPointer<TA5F49Frm> A5F49Frm;
QPointer<TA5F56Frm> A5F56Frm;
QPointer<TA5F63SetForm> A5F63SetForm;
QPointer<TA5F88SetForm> A5F88SetForm;
QPointer<TFA5F149> FA5F149;
QPointer<TA1SetForm> A1SetForm;
QPointer<TA54F1SetForm> A54F1SetForm;

namespace {

// Starts from the standard buttons and empties only the query name, so a change to the standard
// set reaches these forms too. TA54F1SetForm does not use it, because it has a query.
TButtonNames NoQuery() {
    TButtonNames b = Buttons::Standard();
    b.Query = "";
    return b;
}

// A memo with its caption, added below the form's controls. It takes whatever is typed: a text
// its field cannot hold is refused on OK, never cut as it is typed.
QPlainTextEdit* AddMemo(QWidget& form, QVBoxLayout& body, const QString& caption) {
    auto* label = new QLabel(caption, &form);
    body.addWidget(label);
    auto* memo = new QPlainTextEdit(&form);
    // The name is fixed, so a lookup by name can tell memos apart only while a form has a single
    // one.
    memo->setObjectName(QStringLiteral("Memo1"));
    label->setBuddy(memo);
    body.addWidget(memo);
    return memo;
}

}  // namespace

// The check runs later than this call and keeps the control pointer itself, not the characters, so
// pass a string literal or other text that lives as long as the program. The message is captured
// by value and needs no such care.
TFieldCheck ControlRangeCheck(const char* control, int32_t min, int32_t max, const QString& message) {
    return CustomCheck([control, min, max, message](TEditorForm& form) {
        QLineEdit* edit = form.EditNamed(QString::fromUtf8(control));
        // This has to come first: it deals with empty and non-numeric text, so that the next line
        // reads an integer from something already known to be a number.
        CheckFloatEdit(edit, false, false);
        // Held in 64 bits, so the comparison with the limits is done in 64 bits as well. With
        // limits 1 and 8, a typed 8 passes, while 9 makes the condition true and the message
        // points at this edit.
        const int64_t value = EditInteger(*edit);
        ShowCheckError(value < min || value > max, message, edit);
    });
}

// ---- F1, F2: remote trip and closing permission ----------------------------------------------

TA5F1SetForm::TA5F1SetForm(QWidget* owner) : TEditorForm(owner, "TA5F1SetForm", QStringLiteral("遥控跳闸"), 1, NoQuery()) {
    using namespace Ctl;
    Build({Edit("LimitTimeEdit", QStringLiteral("限电时间(0.5h)"), QStringLiteral("0")),
           Edit("DelayTimeEdit", QStringLiteral("告警延时(min)"), QStringLiteral("0"))});
    AddPointField(QStringLiteral("控制轮次"), 1, 8, {}, false);
    // ControlEdit is not in the Build list above; the check counts on AddPointField having added
    // it. The power limit time is in half hours, so its maximum of 15 stands for 7.5 hours.
    Checks = {ControlRangeCheck("ControlEdit", 1, 8, QStringLiteral("控制轮次范围为1~8")),
              ControlRangeCheck("LimitTimeEdit", 0, 15, QStringLiteral("限电时间数值范围为0~15")),
              ControlRangeCheck("DelayTimeEdit", 0, 15, QStringLiteral("告警延时数值范围为0~15"))};
}

TA5F2SetForm::TA5F2SetForm(QWidget* owner) : TEditorForm(owner, "TA5F2SetForm", QStringLiteral("允许合闸"), 2, NoQuery()) {
    // The round number is the form's sole field, so there is no Build call; the check below finds
    // it as ControlEdit.
    AddPointField(QStringLiteral("控制轮次"), 1, 8, {}, false);
    Checks = {ControlRangeCheck("ControlEdit", 1, 8, QStringLiteral("控制轮次范围为1~8"))};
}

// ---- F9: period power control ----------------------------------------------------------------

TA5F9SetForm::TA5F9SetForm(QWidget* owner)
    : TEditorForm(owner, "TA5F9SetForm", QStringLiteral("时段功控投入"), 9, NoQuery()) {
    using namespace Ctl;
    // These are UTF-8 byte strings, hence fromUtf8 where the boxes are made. The array must keep
    // at least as many entries as the loop below has rounds.
    static const char* const periods[] = {"第一时段", "第二时段", "第三时段", "第四时段",
                                          "第五时段", "第六时段", "第七时段", "第八时段"};
    std::vector<TControlDef> defs{
        Edit("ControlEdit", QStringLiteral("总加组号"), QStringLiteral("1"))
            .WithHint(QStringLiteral("多个组号之间用,号隔开")),
        Edit("StyleEdit", QStringLiteral("时段功控定值方案号"), QStringLiteral("1")),
        Group(QStringLiteral("功控时段"), 4)};
    // Names the boxes CheckBox1 to CheckBox8 in period order, one above the loop index. They must
    // be added between Group and EndGroup to belong to the frame.
    for (int i = 0; i < 8; ++i) {
        const std::string name = "CheckBox" + IntToStr(i + 1);
        defs.push_back(Check(name.c_str(), QString::fromUtf8(periods[i])));
    }
    defs.push_back(EndGroup());
    Build(defs);
    // Only the scheme number is checked here. The group list may hold several numbers, which a
    // single range check cannot judge; F9Groups tests them one by one.
    Checks = {ControlRangeCheck("StyleEdit", 0, 2, QStringLiteral("时段功控定值方案号：数值范围为0~2"))};
}

// Sorts the numbers into one bit mask per block of eight. "1,3,9" sets bits 0 and 2 of the first
// mask and bit 0 of the second, giving (05H, 1) and (01H, 2). A repeated number sets the same bit
// again, so duplicates and typing order do not change the result.
std::vector<std::pair<uint8_t, uint8_t>> F9Groups(const std::string& text) {
    // A line end or tab between two numbers is named by its place, as the edit does not show it.
    NamedField("总加组号", [&] { RefuseInnerControlChars(text); });
    // 255 masks of eight groups cover 1 to 2040, and index plus one stays within the 1 to 255 that
    // a byte can hold.
    std::array<uint8_t, 255> buckets{};
    const std::string list = Trim(text);
    size_t from = 0;
    for (;;) {
        const size_t comma = list.find(',', from);
        // Without a further comma the piece runs to the end of the text; otherwise its length is
        // the distance to the comma. The last number therefore needs no separator after it.
        const int64_t g = StrToInt(list.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        // DA2 is one byte: a group past 2040 would wrap to DA2 00H and address nothing.
        if (g < 1 || !PnListRange().HoldsWhole(g)) {
            // The user has seen the reason by the time SilentAbort is thrown. Nothing is returned
            // then, not even the groups read before the bad one.
            Prompt().Message(QString::fromStdString(Format("总加组号%d超出范围(1-%d)！", g, PnLastNamed)));
            throw SilentAbort();
        }
        // Group 10 gives index 9 / 8 = 1 and bit 9 % 8 = 1, so 02H is set in the second mask. The
        // range test above must stay ahead of this line, since it keeps the index inside the
        // array.
        buckets[static_cast<size_t>((g - 1) / 8)] |= static_cast<uint8_t>(1u << ((g - 1) % 8));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    std::vector<std::pair<uint8_t, uint8_t>> out;
    // Walking the masks by index gives the ascending order, and blocks without a group are left
    // out. At least one number has been read by now, so the list is not empty.
    for (size_t k = 0; k < buckets.size(); ++k)
        if (buckets[k]) out.emplace_back(buckets[k], static_cast<uint8_t>(k + 1));
    return out;
}

// ---- F12: current power lowering control -----------------------------------------------------

TA5F12SetForm::TA5F12SetForm(QWidget* owner)
    : TEditorForm(owner, "TA5F12SetForm", QStringLiteral("当前功率下浮控投入"), 12, NoQuery()) {
    using namespace Ctl;
    // The preset values lie within the limits set below: the freeze delay starts at 5 because that
    // is its minimum, and the direction starts at index 1, 下浮, to match the form's title. The
    // control time counts half hours, so 255 means 127.5 hours.
    Build({Edit("SlipTimeEdit", QStringLiteral("定值滑差时间(min)"), QStringLiteral("1")),
           Combo("ComboBox1", QStringLiteral("浮动方向"), {QStringLiteral("上浮"), QStringLiteral("下浮")}, 1),
           Edit("RatioEdit", QStringLiteral("浮动系数(%)"), QStringLiteral("0")),
           Edit("DelayTimeEdit", QStringLiteral("控后总加有功功率冻结延时时间(min)"), QStringLiteral("5")),
           Edit("edtControlTime", QStringLiteral("控制时间(0.5h)"), QStringLiteral("0")),
           Edit("edtAlamTime1", QStringLiteral("第1轮告警时间(min)"), QStringLiteral("0")),
           Edit("edtAlamTime2", QStringLiteral("第2轮告警时间(min)"), QStringLiteral("0")),
           Edit("edtAlamTime3", QStringLiteral("第3轮告警时间(min)"), QStringLiteral("0")),
           Edit("edtAlamTime4", QStringLiteral("第4轮告警时间(min)"), QStringLiteral("0"))});
    AddPointField(QStringLiteral("总加组"), 1, 64, {}, false);
    // The ranges of the spin fields; the ratio stops at 79, the most A.4 holds beside its sign.
    Checks = {IntCheck("ControlEdit", 1, 64),     IntCheck("SlipTimeEdit", 1, 60),   IntCheck("RatioEdit", 0, 79),
              IntCheck("DelayTimeEdit", 5, 60),   IntCheck("edtControlTime", 0, 255), IntCheck("edtAlamTime1", 0, 255),
              IntCheck("edtAlamTime2", 0, 255),   IntCheck("edtAlamTime3", 0, 255),  IntCheck("edtAlamTime4", 0, 255)};
}

// ---- F25, F31, F32 -----------------------------------------------------------------------------

TA5F25SetForm::TA5F25SetForm(QWidget* owner)
    : TEditorForm(owner, "TA5F25SetForm", QStringLiteral("终端保电投入"), 25, NoQuery()) {
    // Half-hour steps again: the upper limit of 48 is 24 hours, and the preset 0 is accepted.
    Build({Ctl::Edit("SlipTimeEdit", QStringLiteral("保电持续时间(0.5h)"), QStringLiteral("0"))});
    Checks = {ControlRangeCheck("SlipTimeEdit", 0, 48, QStringLiteral("保电持续时间时间数值范围为0~48"))};
}

TA5F31SetForm::TA5F31SetForm(QWidget* owner)
    : TEditorForm(owner, "TA5F31SetForm", QStringLiteral("终端对时"), 31, NoQuery()) {
    auto* row = new QHBoxLayout;
    DateTimePicker1 = new TDateEdit(QDate::currentDate(), this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setAccessibleName(QStringLiteral("日期"));  // a refusal names the pickers so
    DateTimePicker2 = new TTimeEdit(QTime::currentTime(), this);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    DateTimePicker2->setAccessibleName(QStringLiteral("时间"));
    row->addWidget(DateTimePicker1);
    row->addWidget(DateTimePicker2);
    Body->addLayout(row);
    Build({Ctl::Check("CheckBox1", QStringLiteral("自动与时钟同步"), true)});
    // Owned by the form, so the timer and its callback, which uses this, end with it. At 500 ms
    // the shown seconds trail the clock by about half a second at most.
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { Synchronize(); });
    // The box exists only after Build has run, so this lookup cannot be moved above that call.
    auto* sync = findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
    connect(sync, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            Timer1->start();
        else
            Timer1->stop();
    });
    // The box is created ticked before its signal is connected, so no toggled signal starts the
    // timer. The first update and the start are therefore done by hand.
    Synchronize();
    Timer1->start();
}

void TA5F31SetForm::Synchronize() {
    // The clock is read once for both pickers. Two readings around midnight could join the old
    // date to the new time and be a whole day off.
    const QDateTime now = QDateTime::currentDateTime();
    DateTimePicker1->setDate(now.date());
    DateTimePicker2->setTime(now.time());
}

TA5F32SetForm::TA5F32SetForm(QWidget* owner)
    : TEditorForm(owner, "TA5F32SetForm", QStringLiteral("中文信息"), 32, NoQuery()) {
    Build({Ctl::Edit("MesKindEdit", QStringLiteral("中文信息种类"), QStringLiteral("0")),
           Ctl::Edit("MesCodeEdit", QStringLiteral("中文信息编号"), QStringLiteral("0"))});
    // Called after Build, so that the memo stands below the two edits. The pointer is kept for
    // access to the text; the form owns the widget.
    Memo1 = AddMemo(*this, *Body, QStringLiteral("信息内容"));
    Checks = {ControlRangeCheck("MesKindEdit", 0, 7, QStringLiteral("中文信息种类范围为0~7")),
              ControlRangeCheck("MesCodeEdit", 0, 7, QStringLiteral("中文信息种类编号为0~7"))};
}

// ---- F41, F42: capacitors ----------------------------------------------------------------------

TA5CapacitorForm::TA5CapacitorForm(QWidget* owner, const char* className, const QString& caption, uint16_t fn)
    : TEditorForm(owner, className, caption, fn, NoQuery()) {
    using namespace Ctl;
    // One caption for each of the sixteen boxes, CheckBox1 to CheckBox16, which F41 and F42 share.
    // The loop bound below must not exceed this list.
    static const char* const names[] = {"组一", "组二", "组三", "组四",   "组五",   "组六",   "组七",   "组八",
                                        "组九", "组十", "组十一", "组十二", "组十三", "组十四", "组十五", "组十六"};
    std::vector<TControlDef> defs{Group(QStringLiteral("电容器组"), 4)};
    for (int i = 0; i < 16; ++i) {
        const std::string name = "CheckBox" + IntToStr(i + 1);
        defs.push_back(Check(name.c_str(), QString::fromUtf8(names[i])));
    }
    defs.push_back(EndGroup());
    Build(defs);
    // The limits 1 to 64 are given to the field itself, and PointCheck takes none of its own, so a
    // new limit is changed here alone.
    AddPointField(QStringLiteral("测量点"), 1, 64, QStringLiteral("测量点"), false);
    Checks = {PointCheck()};
}

TA5F41SetForm::TA5F41SetForm(QWidget* owner)
    : TA5CapacitorForm(owner, "TA5F41SetForm", QStringLiteral("电容器控制投入"), 41) {}
TA5F42SetForm::TA5F42SetForm(QWidget* owner)
    : TA5CapacitorForm(owner, "TA5F42SetForm", QStringLiteral("电容器控制切除"), 42) {}

// ---- F49-F53, F56, F63, F88, F149 --------------------------------------------------------------

TA5F49Frm::TA5F49Frm(QWidget* owner) : TEditorForm(owner, "TA5F49Frm", QString(), 49, NoQuery()) {
    // This form is constructed with an empty caption, unlike the others here. Its port must be 1
    // to 31.
    Build({Ctl::Edit("spedtPort", QStringLiteral("终端通信端口号"), QStringLiteral("1"))});
    Checks = {IntCheck("spedtPort", 1, 31)};
}

TA5F56Frm::TA5F56Frm(QWidget* owner) : TEditorForm(owner, "TA5F56Frm", QStringLiteral("对集中抄表的电能表进行对时"), 56, NoQuery()) {
    Build({Ctl::Edit("Idx", QStringLiteral("被对时的电能表/交流采样装置序号"), QStringLiteral("1"))});
}

TA5F63SetForm::TA5F63SetForm(QWidget* owner)
    : TEditorForm(owner, "TA5F63SetForm", QStringLiteral("立即启动集中器自维护"), 63, NoQuery()) {
    // Start index -1 leaves the combo box without a selection, so neither starting nor stopping is
    // proposed. Code that reads the index has to expect -1.
    Build({Ctl::Combo("cbb1", QStringLiteral("启动/停止"), {QStringLiteral("启动"), QStringLiteral("停止")}, -1),
           Ctl::Edit("edt1", QStringLiteral("终端通讯端口号"), QStringLiteral("1"))});
}

TA5F88SetForm::TA5F88SetForm(QWidget* owner)
    : TEditorForm(owner, "TA5F88SetForm", QStringLiteral("Gprs升级"), 88, NoQuery()) {
    Memo1 = AddMemo(*this, *Body, QStringLiteral("AT指令"));
}

TFA5F149::TFA5F149(QWidget* owner)
    : TEditorForm(owner, "TFA5F149", QStringLiteral("电能表通信参数自动维护功能"), 149, NoQuery()) {
    // The entries stand in the order of the codes in their captions: index 0 is 00, 1 is 01 and 2
    // is 02. Keep that order when adding one.
    Build({Ctl::Combo("ComboBox1", QStringLiteral("自动维护功能"),
                      {QStringLiteral("00－关闭"), QStringLiteral("01－启用并更新F10"),
                       QStringLiteral("02－启用但不更新F10")},
                      0)});
}

// ---- AFN 01H reset, AFN 54H F1 -----------------------------------------------------------------

TA1SetForm::TA1SetForm(QWidget* owner) : TEditorForm(owner, "TA1SetForm", QStringLiteral("复位"), 1, NoQuery()) {
    using namespace Ctl;
    // The names must agree with the tables in ShowChoicesFor and ChosenFn, which use the lookup
    // result without a null test. The first button is ticked so that the form opens with a choice
    // made.
    Build({Radio("RadioButton1", QStringLiteral("F1 硬件初始化"), true),
           Radio("RadioButton2", QStringLiteral("F2 数据区初始化")),
           Radio("RadioButton3", QStringLiteral("F3 参数及全体数据区初始化（即恢复至出厂配置）")),
           Radio("rb1", QStringLiteral("F4 参数（除与系统主站通信有关的）及全体数据区初始化")),
           Radio("RadioButtonF9", QStringLiteral("F9 参数及全体数据区初始化<扩展>")),
           Radio("RadioButtonF10", QStringLiteral("F10 交流采样总清零（需要编程按键配合）<扩展>"))});
}

void TA1SetForm::ShowChoicesFor(int termType) {
    // One flag drives all three calls: type 5 leaves F1 to F3 on show, while type 1 gets all six
    // buttons.
    const bool plain = termType == 0 || termType == 5 || termType == 6;
    findChild<QRadioButton*>(QStringLiteral("rb1"))->setVisible(!plain);
    findChild<QRadioButton*>(QStringLiteral("RadioButtonF9"))->setVisible(!plain);
    findChild<QRadioButton*>(QStringLiteral("RadioButtonF10"))->setVisible(!plain);
}

uint16_t TA1SetForm::ChosenFn() const {
    // A table is needed because the names do not follow the numbers: rb1 stands for F4, and F5 to
    // F8 have no button. A button added in the constructor needs its pair here, or its choice
    // would come back as F1.
    static const std::pair<const char*, uint16_t> choices[] = {{"RadioButton1", 1}, {"RadioButton2", 2},
                                                               {"RadioButton3", 3}, {"rb1", 4},
                                                               {"RadioButtonF9", 9}, {"RadioButtonF10", 10}};
    for (const auto& [name, fn] : choices)
        if (findChild<QRadioButton*>(QString::fromLatin1(name))->isChecked()) return fn;
    // Reached when no listed button is checked; 1 is also the choice the form opens with.
    return 1;
}

TA54F1SetForm::TA54F1SetForm(QWidget* owner)
    : TEditorForm(owner, "TA54F1SetForm", QStringLiteral("终端外部数据采集模式设置"), 1) {
    Build({Ctl::Edit("xzqhEdit", QStringLiteral("行政区划码"))});
    // The base constructor receives the Fn but no AFN, so the query is directed to AFN 54H here.
    Query.Afn = 0x54;
    Query.Kind = 0;
}

void CreateStartupControlForms(QWidget* window) {
    // The null tests make a repeated call harmless: a living form is kept, and one that has been
    // destroyed is created anew.
    if (!A5F63SetForm) A5F63SetForm = new TA5F63SetForm(window);
    if (!A54F1SetForm) A54F1SetForm = new TA54F1SetForm(window);
}
