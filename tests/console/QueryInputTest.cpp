#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <vector>

#include "editors/QueryInput.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/TypedOnOk.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"

namespace {

using Bytes = std::vector<uint8_t>;
template <size_t N>
Bytes B(const std::array<uint8_t, N>& a) {
    return Bytes(a.begin(), a.end());
}

template <class W>
W* Child(QWidget& form, const char* name) {
    W* w = form.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// ---- TInputPnForm -----------------------------------------------------------------------------

TEST(InputPnForm, CaptionAndHintFollowTheKind) {
    struct Case {
        uint8_t kind;
        const char* caption;
        const char* hint;  // nullptr: lgroup stays hidden
    };
    const Case cases[] = {
        {1, "总加组号", "多个组号之间用,号隔开"},
        {2, "测量点号", "多个测量点之间用,号隔开"},
        {3, "直流模拟量点号", nullptr},
        {4, "控制轮次", nullptr},
        {5, "任务号", nullptr},
        {7, "入户终端号", nullptr},
        {0, "测量点号", nullptr},
        {6, "测量点号", nullptr},
        {9, "测量点号", nullptr},
    };
    for (const Case& c : cases) {
        TInputPnForm form(nullptr, c.kind);
        EXPECT_EQ(form.objectName(), "TInputPnForm");
        EXPECT_EQ(form.Kind, c.kind);
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.caption)) << int(c.kind);
        EXPECT_EQ(form.lgroup->isVisibleTo(&form), c.hint != nullptr) << int(c.kind);
        if (c.hint) {
            EXPECT_EQ(form.lgroup->text(), QString::fromUtf8(c.hint));
        }
    }
}

TEST(InputPnForm, Defaults) {
    TInputPnForm form(nullptr, 2);
    EXPECT_EQ(Child<QLineEdit>(form, "EdtPN")->text(), "1");
    EXPECT_EQ(Child<QLineEdit>(form, "edtStart")->text(), "1");
    EXPECT_EQ(Child<QLineEdit>(form, "edtEnd")->text(), "1");
    QComboBox* mode = Child<QComboBox>(form, "cbb1");
    ASSERT_EQ(mode->count(), 2);
    EXPECT_EQ(mode->itemText(0), "组帧下发");
    EXPECT_EQ(mode->itemText(1), "分帧下发");
    EXPECT_EQ(mode->currentText(), "组帧下发");
    EXPECT_EQ(Child<QPushButton>(form, "BtnOK")->text(), "确 定");
    EXPECT_EQ(Child<QPushButton>(form, "BtnCancel")->text(), "取 消");
    QStringList labels;
    for (QLabel* l : form.findChildren<QLabel*>()) labels << l->text();
    EXPECT_TRUE(labels.contains("从"));
    EXPECT_TRUE(labels.contains("到"));
    EXPECT_EQ(form.Pn, 0);
    EXPECT_EQ(form.SendMode(), 0);
}

TEST(InputPnForm, RangeFillsTheList) {
    TInputPnForm form(nullptr, 2);
    form.edtEnd->setText("6");
    form.edtStart->setText("3");
    EXPECT_EQ(form.EdtPN->text(), "3,4,5,6");
    form.edtStart->setText("6");  // equal: the end alone
    EXPECT_EQ(form.EdtPN->text(), "6");
    form.EdtPN->setText("8,9");
    form.edtEnd->setText("3");  // start above end: untouched
    EXPECT_EQ(form.EdtPN->text(), "8,9");
    form.edtEnd->clear();  // one edit empty: nothing happens
    form.edtStart->setText("1");
    EXPECT_EQ(form.EdtPN->text(), "8,9");

    // The longest range a list takes is kept whole.
    form.edtStart->setText("0");
    form.edtEnd->setText("2040");
    EXPECT_EQ(form.EdtPN->text().count(','), 2040);
    EXPECT_TRUE(form.EdtPN->text().startsWith("0,1,2,"));
    EXPECT_TRUE(form.EdtPN->text().endsWith(",2039,2040"));
}

// No box comes while the operator types an end: each key lands in the edit, and an end that is no
// point of a list (yet) leaves the list as it was (a box came mid-typing and swallowed the next
// keys). OK then refuses that end by its edit, the dialog open and the text kept, rather than
// send the last list that passed; the end put right fills the list, and OK sends what it shows.
TEST(InputPnForm, RangeEndsAreCheckedOnOkNotWhileTyping) {
    struct Case {
        const char* edit;
        const char* typed;
        std::string refusal;
        const char* corrected;
        std::string sent;
    };
    const Case cases[] = {
        {"edtEnd", "3000", "到：数值范围为0~2040", "6", "1,2,3,4,5,6"},
        {"edtEnd", "2000000000", "到：数值范围为0~2040", "4", "1,2,3,4"},
        {"edtStart", "x", "从：'x' 不是有效的整数值", "3", "3,4"},
        {"edtStart", "-3", "从：数值范围为0~2040", "0", "0,1,2,3,4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        RecordingPrompt prompt;
        TTypedOnOk typed;
        DialogScript script;
        script.Then("TInputPnForm", [&](QDialog& d) {
            auto& f = static_cast<TInputPnForm&>(d);
            SetControl(d, "edtEnd", "4");
            typed = TypeAndPress(d, *Child<QLineEdit>(d, c.edit), QString::fromUtf8(c.typed), "BtnOK", prompt);
            EXPECT_TRUE(f.PnList.empty());
            SetControl(d, c.edit, QString::fromUtf8(c.corrected));
            Press(d, "BtnOK");
        });
        TInputPnForm form(nullptr, 2);
        EXPECT_EQ(Dialogs::exec(form), QDialog::Accepted);
        ExpectRefusedAndKept(typed, QString::fromUtf8(c.typed));
        EXPECT_EQ(prompt.onlyText(), c.refusal);
        EXPECT_EQ(form.PnList, c.sent);
    }
    // An empty end is no range: the list stays, and OK takes it as it shows.
    RecordingPrompt prompt;
    DialogScript script;
    script.Then("TInputPnForm", {{"edtEnd", ""}, {"EdtPN", "7,9"}, {"edtStart", "3"}}, "BtnOK");
    TInputPnForm form(nullptr, 2);
    EXPECT_EQ(Dialogs::exec(form), QDialog::Accepted);
    EXPECT_EQ(form.PnList, "7,9");
    EXPECT_TRUE(prompt.calls.empty());
}

TEST(InputPnForm, OkReadsAListOrOneNumberByKind) {
    RecordingPrompt prompt;  // no message may appear
    struct Case {
        uint8_t kind;
        QString text;
        std::string list;
        uint16_t pn;
        bool oneNumber = false;  // the caller reads the single Pn of a list kind
    };
    const Case cases[] = {
        {2, "0,9,10", "0,9,10", 0},  // a list: Pn untouched
        {2, " 7 ", "7", 7},          // one number: both
        {1, "12", "12", 12},
        {3, "4", "4", 4},
        {5, "2040, 0 ,1", "2040, 0 ,1", 0},  // the last point a list takes; blanks around entries
        {4, "3", "", 3},  // no list for the other kinds
        {6, "65535", "", 65535},  // all points
        {7, "2040", "", 2040},    // the last point DA names
        {3, "65535", "", 65535, true},  // all points, where the caller reads one number
    };
    for (const Case& c : cases) {
        DialogScript script;
        script.Then("TInputPnForm", {{"EdtPN", c.text}}, "BtnOK");
        TInputPnForm form(nullptr, c.kind);
        form.OneNumber = c.oneNumber;
        EXPECT_EQ(Dialogs::exec(form), QDialog::Accepted);
        EXPECT_EQ(form.PnList, c.list) << c.text.toStdString();
        EXPECT_EQ(form.Pn, c.pn) << c.text.toStdString();
        EXPECT_TRUE(script.AllRun());
        EXPECT_TRUE(script.errors.isEmpty());
    }
    EXPECT_TRUE(prompt.calls.empty());
}

// What the caller would read and could not send is refused by the caption: the dialog stays open
// with the text and neither Pn nor the list is taken. A single Pn DA cannot name (65537 once went
// out as 1, 2041 as DA 01 00, 3000 as P952); a list with an entry no group of eight holds, checked
// by the rule the send engine reads it by ("1,3000" and "65535" passed the dialog and were refused
// once it had closed).
TEST(InputPnForm, OkRefusesWhatItsCallerCannotSend) {
    struct Case {
        uint8_t kind;
        QString text;
        std::string refusal;
        bool oneNumber = false;  // the caller reads the single Pn of a list kind
    };
    const Case cases[] = {
        {6, "65536", "测量点号：数值范围为0~2040或65535"},
        {2, "65537", "测量点号：数值范围为0~2040或65535", true},
        {2, "1,3000", "测量点号：'3000' 数值范围为0~2040"},
        {2, "65535", "测量点号：'65535' 数值范围为0~2040"},
        {1, "1,,2", "总加组号：'' 不是有效的整数值"},
        {1, "3,", "总加组号：'' 不是有效的整数值"},
        {5, "4,x", "任务号：'x' 不是有效的整数值"},
        {3, "2041", "直流模拟量点号：'2041' 数值范围为0~2040"},
        {3, "2041", "直流模拟量点号：数值范围为0~2040或65535", true},
        {4, "3000", "控制轮次：数值范围为0~2040或65535"},
        {5, "65534", "任务号：数值范围为0~2040或65535", true},
        {7, "2041", "入户终端号：数值范围为0~2040或65535"},
        {4, "abc", "控制轮次：'abc' 不是有效的整数值"},
        {7, "1,2", "入户终端号：'1,2' 不是有效的整数值"},  // one number only for the other kinds
        {5, "x1", "任务号：'x1' 不是有效的整数值"},
        {3, "1,2", "直流模拟量点号：'1,2' 不是有效的整数值", true},
        {5, "3,4", "任务号：'3,4' 不是有效的整数值", true},
    };
    for (const Case& c : cases) {
        RecordingPrompt prompt;
        bool open = false;
        QString kept;
        DialogScript script;
        script.Then("TInputPnForm", [&](QDialog& d) {
            SetControl(d, "EdtPN", c.text);
            Press(d, "BtnOK");
            open = d.isVisible();
            kept = Child<QLineEdit>(d, "EdtPN")->text();
            d.reject();
        });
        TInputPnForm form(nullptr, c.kind);
        form.OneNumber = c.oneNumber;
        EXPECT_EQ(Dialogs::exec(form), QDialog::Rejected);
        EXPECT_EQ(prompt.onlyText(), c.refusal);
        EXPECT_TRUE(open) << c.refusal;
        EXPECT_EQ(kept, c.text);
        EXPECT_EQ(form.Pn, 0);
        EXPECT_EQ(form.PnList, "");
    }
}

TEST(InputPnForm, SendModeAndCancel) {
    DialogScript script;
    script.Then("TInputPnForm", {{"EdtPN", "1,2"}, {"cbb1", "分帧下发"}}, "BtnOK");
    script.Then("TInputPnForm", {{"EdtPN", "5"}}, "BtnCancel");
    TInputPnForm first(nullptr, 2);
    EXPECT_EQ(Dialogs::exec(first), QDialog::Accepted);
    EXPECT_EQ(first.SendMode(), 1);
    TInputPnForm second(nullptr, 2);
    EXPECT_EQ(Dialogs::exec(second), QDialog::Rejected);
    EXPECT_EQ(second.Pn, 0);
    EXPECT_EQ(second.PnList, "");
    EXPECT_TRUE(script.leftOpen.isEmpty());
}

// ---- date dialogs -----------------------------------------------------------------------------

TEST(InputDateForm, OpensOnYesterdayAndGivesDayAndMonthTags) {
    TInputDateForm form;
    EXPECT_EQ(form.objectName(), "TInputDateForm");
    EXPECT_EQ(form.windowTitle(), "请求历史数据");
    EXPECT_EQ(form.DateTimePicker1->Date(), QDate::currentDate().addDays(-1));

    DialogScript script;
    script.Then("TInputDateForm", [](QDialog& d) {
        d.findChild<TDateEdit*>("DateTimePicker1")->setDate(QDate(2024, 3, 5));
        Press(d, "BtnOK");
    });
    ASSERT_EQ(Dialogs::exec(form), QDialog::Accepted);
    EXPECT_EQ(B(form.DayTag), (Bytes{0x05, 0x03, 0x24}));
    EXPECT_EQ(B(form.MonthTag), (Bytes{0x03, 0x24}));

    script.Then("TInputDateForm", {}, "BtnCancel");
    TInputDateForm cancelled;
    EXPECT_EQ(Dialogs::exec(cancelled), QDialog::Rejected);
}

TEST(InputDate15Frm, GivesAnA15TagFromDateAndTime) {
    TInputDate15Frm form;
    EXPECT_EQ(form.objectName(), "TInputDate15Frm");
    EXPECT_EQ(form.windowTitle(), "请求2类任务数据");
    DialogScript script;
    script.Then("TInputDate15Frm", [](QDialog& d) {
        d.findChild<TDateEdit*>("Date")->setDate(QDate(2023, 12, 31));
        d.findChild<TTimeEdit*>("time")->setTime(QTime(23, 45, 59));
        Press(d, "BtnOK");
    });
    ASSERT_EQ(Dialogs::exec(form), QDialog::Accepted);
    EXPECT_EQ(B(form.TimeTag), (Bytes{0x45, 0x23, 0x31, 0x12, 0x23}));
}

// ---- TInputDataForm ---------------------------------------------------------------------------

TEST(InputDataForm, Defaults) {
    TInputDataForm form;
    EXPECT_EQ(form.objectName(), "TInputDataForm");
    EXPECT_EQ(form.windowTitle(), "请求历史数据");
    EXPECT_EQ(form.BeginDate->Date(), QDate::currentDate());
    QStringList items;
    for (int i = 0; i < form.CmbP->count(); ++i) items << form.CmbP->itemText(i);
    EXPECT_EQ(items, (QStringList{"无", "15分、30分、45分、0分", "30分、0分", "60分", "5分", "1分"}));
    EXPECT_EQ(form.CmbP->currentIndex(), 1);
    EXPECT_EQ(form.EdtPoint->text(), "96");
}

TEST(InputDataForm, DensityAndPoints) {
    struct Case {
        QString item;
        QString points;  // the count the choice sets
        uint8_t density;
    };
    const Case cases[] = {
        {"无", "96", 0},        {"15分、30分、45分、0分", "96", 1},
        {"30分、0分", "48", 2}, {"60分", "24", 3},
        {"5分", "96", 254},     {"1分", "96", 255},
    };
    for (const Case& c : cases) {
        TInputDataForm form;
        form.CmbP->setCurrentIndex(-1);  // no item, so every choice is a change
        form.EdtPoint->setText("7");
        DialogScript script;
        QString shownPoints;
        script.Then("TInputDataForm", [&](QDialog& d) {
            SetControl(d, "CmbP", c.item);
            shownPoints = d.findChild<QLineEdit*>("EdtPoint")->text();
            Press(d, "BtnOK");
        });
        ASSERT_EQ(Dialogs::exec(form), QDialog::Accepted) << c.item.toStdString();
        EXPECT_EQ(shownPoints, c.points) << c.item.toStdString();
        EXPECT_EQ(form.Density, c.density) << c.item.toStdString();
        EXPECT_EQ(form.Points, uint8_t(shownPoints.toInt()));
    }
}

// The count is refused by the label the operator reads beside it.
TEST(InputDataForm, OkGivesTheCurveTagAndRefusesABadCount) {
    RecordingPrompt prompt;
    TInputDataForm form;
    const QLabel* label = nullptr;
    for (const QLabel* l : form.findChildren<QLabel*>())
        if (l->buddy() == form.EdtPoint) label = l;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "点数");
    DialogScript script;
    bool openAfterError = false;
    script.Then("TInputDataForm", [&](QDialog& d) {
        d.findChild<TDateEdit*>("BeginDate")->setDate(QDate(2024, 2, 29));
        d.findChild<TTimeEdit*>("BeginTime")->setTime(QTime(8, 15));
        SetControl(d, "EdtPoint", "9x");
        Press(d, "BtnOK");
        openAfterError = d.isVisible();
        SetControl(d, "EdtPoint", "300");  // once sent as 44 points
        Press(d, "BtnOK");
        openAfterError = openAfterError && d.isVisible();
        SetControl(d, "EdtPoint", "12");
        Press(d, "BtnOK");
    });
    ASSERT_EQ(Dialogs::exec(form), QDialog::Accepted);
    EXPECT_TRUE(openAfterError);
    ASSERT_EQ(prompt.calls.size(), 2u);
    EXPECT_EQ(prompt.calls[0].text, "点数：'9x' 不是有效的整数值");
    EXPECT_EQ(prompt.calls[1].text, "点数：数值范围为0~255");
    EXPECT_EQ(B(form.StartTime), (Bytes{0x15, 0x08, 0x29, 0x02, 0x24}));
    EXPECT_EQ(form.Density, 1);
    EXPECT_EQ(form.Points, 12);
}

// ---- TReadEmInfoForm and TSetEmIdForm ---------------------------------------------------------

TEST(SetEmIdForm, ListsTheEditsThatAreNotZero) {
    TSetEmIdForm form;
    EXPECT_EQ(form.objectName(), "TSetEmIdForm");
    EXPECT_EQ(form.windowTitle(), "抄收的电表序号");
    EXPECT_EQ(Child<QGroupBox>(form, "GroupBox1")->title(), "表序号");
    for (int i = 1; i <= 15; ++i)
        EXPECT_EQ(Child<QLineEdit>(form, QStringLiteral("Edit%1").arg(i).toLatin1().constData())->text(), "0");

    RecordingPrompt prompt;
    DialogScript script;
    bool openAfterError = false;
    script.Then("TSetEmIdForm", [&](QDialog& d) {
        SetControl(d, "Edit2", "7");
        SetControl(d, "Edit15", "3");
        SetControl(d, "Edit9", "x");
        Press(d, "BtnOK");
        openAfterError = d.isVisible();
        SetControl(d, "Edit9", "00");  // a zero in another spelling is left out too
        Press(d, "BtnOK");
    });
    ASSERT_EQ(Dialogs::exec(form), QDialog::Accepted);
    EXPECT_TRUE(openAfterError);
    EXPECT_EQ(prompt.onlyText(), "表序号：'x' 不是有效的整数值");
    // The retried OK lists each meter once.
    EXPECT_EQ(form.IndexList, (QStringList{"7", "3"}));
}

TEST(ReadEmInfoForm, Defaults) {
    const QDateTime before = QDateTime::currentDateTime();
    TReadEmInfoForm form;
    EXPECT_EQ(form.objectName(), "TReadEmInfoForm");
    EXPECT_EQ(form.windowTitle(), "读所有电表或某块电表某时间段的抄收情况");
    EXPECT_EQ(form.AllMeters, 1);
    EXPECT_TRUE(form.MeterList.isEmpty());
    EXPECT_EQ(form.CheckBox1->text(), "添加指定电表序号：");
    EXPECT_FALSE(form.CheckBox1->isChecked());
    for (const char* d : {"BeginDate", "EndDate"}) EXPECT_EQ(Child<TDateEdit>(form, d)->Date(), before.date());
    for (const char* t : {"BeginTime", "EndTime"})
        EXPECT_LE(std::abs(Child<TTimeEdit>(form, t)->Time().secsTo(before.time())), 2);
}

TEST(ReadEmInfoForm, TickingAsksForMeters) {
    DialogScript script;
    TReadEmInfoForm form;
    script.Then("TReadEmInfoForm", [&](QDialog& d) {
        SetControl(d, "CheckBox1", true);  // OK with two meters
        EXPECT_EQ(form.AllMeters, 0);
        EXPECT_EQ(form.MeterList, (QStringList{"5", "12"}));
        SetControl(d, "CheckBox1", false);  // unticked: all meters again
        EXPECT_EQ(form.AllMeters, 1);
        SetControl(d, "CheckBox1", true);  // cancelled: the tick goes
        EXPECT_FALSE(form.CheckBox1->isChecked());
        EXPECT_EQ(form.AllMeters, 1);
        SetControl(d, "CheckBox1", true);  // OK with every edit at 0
        EXPECT_TRUE(form.CheckBox1->isChecked());
        d.findChild<TDateEdit*>("BeginDate")->setDate(QDate(2024, 1, 2));
        d.findChild<TTimeEdit*>("BeginTime")->setTime(QTime(3, 4, 5));
        d.findChild<TDateEdit*>("EndDate")->setDate(QDate(2024, 1, 3));
        d.findChild<TTimeEdit*>("EndTime")->setTime(QTime(6, 7, 8));
        Press(d, "BtnOK");
    });
    script.Then("TSetEmIdForm", {{"Edit3", "5"}, {"Edit7", "12"}}, "BtnOK");
    script.Then("TSetEmIdForm", {}, "BtnCancel");
    script.Then("TSetEmIdForm", {}, "BtnOK");
    ASSERT_EQ(Dialogs::exec(form), QDialog::Accepted);
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(script.unexpected.isEmpty());
    EXPECT_EQ(form.AllMeters, 0);
    EXPECT_TRUE(form.MeterList.isEmpty());
    EXPECT_EQ(form.SpanBegin, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(form.SpanEnd, QDateTime(QDate(2024, 1, 3), QTime(6, 7, 8)));

    script.Then("TReadEmInfoForm", {}, "BtnCancel");
    TReadEmInfoForm cancelled;
    EXPECT_EQ(Dialogs::exec(cancelled), QDialog::Rejected);
}

// ---- TFormCheckDate ---------------------------------------------------------------------------

TEST(FormCheckDate, WaitBoxTextsAndCancel) {
    TFormCheckDate form;
    EXPECT_EQ(form.objectName(), "TFormCheckDate");
    EXPECT_EQ(form.windowTitle(), "检查返回...");
    EXPECT_EQ(form.Label1->text(),
              QString::fromUtf8("    为防止多次查询破坏数据正确性检查,本窗口\r在返回结果前不自动关闭,"
                                "如不想等待请按取消\r键!"));
    EXPECT_EQ(form.CloseButton->text(), "取消(&C)");
    DialogScript script;
    script.Then("TFormCheckDate", {}, "CloseButton");
    EXPECT_EQ(Dialogs::exec(form), QDialog::Rejected);
    EXPECT_TRUE(script.leftOpen.isEmpty());

    // The receive path closes it from outside while it waits.
    script.Then("TFormCheckDate", [](QDialog& d) { d.accept(); });
    EXPECT_EQ(Dialogs::exec(form), QDialog::Accepted);
}

}  // namespace
