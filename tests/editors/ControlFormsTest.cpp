// The control, meter command, reset and event request forms, offscreen: opened by their menu
// commands, answered by a dialog script, their frames taken by a recording host.
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "editors/A5ControlForms.h"
#include "editors/A5MeterForms.h"
#include "editors/AEEventForms.h"
#include "console/Config.h"
#include "fakes/RecordingEditorHost.h"
#include "platform/DateEdit.h"
#include "platform/IniFile.h"

namespace {

// Tests queue a dialog script, run a menu command through the recording host, and compare the
// recorded sends, each given as AFN, Fn, Pn and the data unit in hex. The fixture's sent list,
// prompt calls and link check count add up over a test, so they are cleared or reset wherever one
// test makes several independent checks. Scripts run while the form is open, which is the only
// time its fields can be read; what is needed later is copied out to locals.
class ControlForms : public RecordingEditorTest {};

}  // namespace

TEST_F(ControlForms, EachCommandSendsItsDataUnit) {
    // Worked rows: F1 packs the delay 5 and the limit 2 into one byte, high and low half, as 52,
    // while the control round travels as Pn. F12 sends the ratio 79 as BCD with the top bit set by
    // ComboBox1, giving F9. F56 sends 258 low byte first as 02 01. F57 sends -79.1234 as 23 91 87:
    // low byte first, 8 for the minus sign, then the digits 79123, the fourth decimal dropped. F90
    // reverses the four bytes of its text, but the F40 password keeps the typed order.
    RunSendCases({
        {"AFN5FN001", "TA5F1SetForm", {{"ControlEdit", "3"}, {"LimitTimeEdit", "2"}, {"DelayTimeEdit", "5"}},
         "CommitButton", {0x05, 1, 3, "52"}},
        {"AFN5FN001", "TA5F1SetForm", {{"ControlEdit", "4"}, {"LimitTimeEdit", "2"}, {"DelayTimeEdit", "1"}},
         "CommitButton", {0x05, 1, 4, "12"}},
        {"AFN5FN041", "TA5F41SetForm", {{"ControlEdit", "3"}, {"CheckBox1", true}}, "CommitButton",
         {0x05, 41, 3, "01 00"}},
        {"AFN5FN042", "TA5F42SetForm", {{"ControlEdit", "2"}, {"CheckBox9", true}, {"CheckBox16", true}},
         "CommitButton", {0x05, 42, 2, "00 81"}},
        {"AFN5FN063", "TA5F63SetForm", {{"edt1", "2"}}, "CommitButton", {0x05, 63, 0, "00 02"}},
        {"AFN5FN063", "TA5F63SetForm", {{"cbb1", 1}, {"edt1", "3"}}, "CommitButton", {0x05, 63, 0, "AA 03"}},
        {"AFN5FN012", "TA5F12SetForm",
         {{"ControlEdit", "2"}, {"SlipTimeEdit", "15"}, {"ComboBox1", 1}, {"RatioEdit", "79"}, {"DelayTimeEdit", "5"},
          {"edtControlTime", "4"}, {"edtAlamTime1", "1"}, {"edtAlamTime4", "9"}},
         "CommitButton", {0x05, 12, 2, "0F F9 05 04 01 00 00 09"}},
        {"AFN5FN025", "TA5F25SetForm", {{"SlipTimeEdit", "48"}}, "CommitButton", {0x05, 25, 0, "30"}},
        {"AFN5FN049", "TA5F49Frm", {{"spedtPort", "31"}}, "CommitButton", {0x05, 49, 0, "1F"}},
        {"AFN5FN053", "TA5F49Frm", {{"spedtPort", "2"}}, "CommitButton", {0x05, 53, 0, "02"}},
        {"AFN5FN056M", "TA5F56Frm", {{"Idx", "258"}}, "CommitButton", {0x05, 56, 0, "02 01"}},
        {"AFN5FN149", "TFA5F149", {{"ComboBox1", 2}}, "CommitButton", {0x05, 149, 0, "02"}},
        {"AFN5FN030COR", "TA5F30SetForm", {{"ComboBox1", 1}}, "CommitButton", {0x05, 30, 0, "01"}},
        {"AFN5FN040", "TA5F40Form", {{"Ind", "1"}, {"R2", true}, {"PW", "12345678"}}, "CommitButton",
         {0x05, 40, 0, "01 00 01 12 34 56 78"}},
        {"mniF57ERC1", "TA5F57Frm", {{"seerc", "255"}}, "CommitButton", {0x05, 57, 0, "FF"}},
        {"AFN5FN057C", "TA5F53setFrm", {{"WCEdit", "-79.1234"}}, "CommitButton", {0x05, 57, 0, "23 91 87"}},
        {"AFN5FN090", "TFA5F90", {{"edtInfo", "12345678"}}, "CommitButton", {0x05, 90, 0, "78 56 34 12"}},
        {"AFNEFN001", "TAEEntryForm", {{"StartEdit", "0"}, {"EndEdit", "255"}}, "OKButton", {0x0E, 1, 0, "00 FF"}},
        {"AFNEFN003", "TAEyibanForm", {{"StartEdit", "14"}, {"EndEdit", "3"}}, "OKButton", {0x0E, 3, 0, "0E 03"}},
        {"AFNEFN241", "TAEEntryForm", {{"StartEdit", "1"}, {"EndEdit", "2"}}, "OKButton", {0x0E, 241, 0, "01 02"}},
        {"AFNEFN136", "TAE136Form", {{"StartEdit", "5"}, {"EndEdit", "9"}}, "OKButton", {0x0E, 136, 0, "05 09"}},
    });
}

TEST_F(ControlForms, ClockAndMessageCommandsEncodeTheirFields) {
    script.Then("TA5F31SetForm", [](QDialog& d) {
        auto& f = static_cast<TA5F31SetForm&>(d);
        SetControl(d, "CheckBox1", false);  // the clock no longer overwrites the pickers
        EXPECT_FALSE(f.Timer1->isActive());
        // The month byte combines BCD 12H with the weekday shifted left by five bits: 7 gives E0H,
        // and together they make F2. A Sunday in a two-digit month fills both parts, so a weekday
        // counted from 0 would show.
        f.DateTimePicker1->setDate(QDate(2026, 12, 13));  // a Sunday
        f.DateTimePicker2->setTime(QTime(21, 5, 9));
        Press(d, "CommitButton");
    });
    Run("AFN5FN031");
    script.Then("TA5F32SetForm", [](QDialog& d) {
        // Kind 2 and code 7 share the first byte as 27. The next byte is the text length in bytes,
        // not characters: two Chinese characters in GB encoding take 04.
        SetControl(d, "MesKindEdit", "2");
        SetControl(d, "MesCodeEdit", "7");
        static_cast<TA5F32SetForm&>(d).Memo1->setPlainText(QStringLiteral("停电"));
        Press(d, "CommitButton");
    });
    Run("AFN5FN032");
    script.Then("TA5F88SetForm", [](QDialog& d) {
        // Blanks around each line and the line breaks are dropped before the length is taken,
        // which leaves the six bytes of AT+CSQ.
        static_cast<TA5F88SetForm&>(d).Memo1->setPlainText(QStringLiteral("  AT+\n  CSQ  \n"));
        Press(d, "CommitButton");
    });
    Run("AFN5FN088");
    // A.1 with the weekday in the month's high bits (7: Sunday).
    EXPECT_EQ(sent, (std::vector<TSent>{{0x05, 31, 0, "09 05 21 13 F2 26"},
                                        {0x05, 32, 0, "27 04 CD A3 B5 E7"},
                                        {0x05, 88, 0, "06 41 54 2B 43 53 51"}}));
}

TEST_F(ControlForms, F9SendsOneFramePerGroupOfEightAndRefusesGroupsOutOfRange) {
    script.Then("TA5F9SetForm", {{"ControlEdit", "1,2,9"}, {"StyleEdit", "2"}, {"CheckBox1", true}, {"CheckBox8", true}},
                "CommitButton");
    Run("AFN5FN009");
    // Pn carries DA2 in its high byte and DA1 in its low byte: groups 1 and 2 give 0103 and group
    // 9 gives 0201. CheckBox1 and CheckBox8 are bits 0 and 7, so 81.
    EXPECT_EQ(sent, (std::vector<TSent>{{0x05, 9, 0x0103, "81 01"}, {0x05, 9, 0x0201, "81 01"}}));

    // The scheme goes out as typed minus 1: 0 becomes FFH; group 2040 is the last of DA2 255.
    sent.clear();
    script.Then("TA5F9SetForm", {{"ControlEdit", "2040"}, {"StyleEdit", "0"}}, "CommitButton");
    Run("AFN5FN009");
    // Group 2040 is the eighth of block 255: (2040 - 1) / 8 + 1 = 255 gives FF, and the remainder
    // 7 sets bit 7, giving 80.
    EXPECT_EQ(sent, (std::vector<TSent>{{0x05, 9, 0xFF80, "00 FF"}}));

    // A group whose frame did not go ends the command there: no frame for the groups after it,
    // and the notice says so once.
    sent.clear();
    // The host's outcome is swapped for a refusal and put back below, so that the last case runs
    // against the normal host again.
    const auto outcome = std::exchange(EditorHost().Outcome, [] { return TSendOutcome::NotSent("终端不在线！！！"); });
    script.Then("TA5F9SetForm", {{"ControlEdit", "1,9"}, {"StyleEdit", "2"}}, "CommitButton");
    Run("AFN5FN009");
    // The host records a frame even when it answers that it was not sent, so one entry means that
    // group 1 was tried and group 9 was not.
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(prompt.Notices(), std::vector<std::string>{"终端不在线，时段功控投入已停止。"});
    EditorHost().Outcome = outcome;
    // The notice just checked has to go, or the count of one box below would include it.
    prompt.calls.clear();

    // One number past 2040 stops the command before the first frame, with the form open.
    sent.clear();
    script.Then("TA5F9SetForm", {{"ControlEdit", "1,2041"}}, "CommitButton");
    Run("AFN5FN009");
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(prompt.calls.size(), 1u);
    EXPECT_EQ(prompt.calls[0].text, "总加组号2041超出范围(1-2040)！");
    EXPECT_EQ(script.leftOpen, QStringList{"TA5F9SetForm"});
}

TEST_F(ControlForms, FailedChecksShowTheirMessageAndKeepTheFormOpen) {
    struct Case {
        const char* item;
        const char* form;
        const char* field;
        const char* text;
        const char* button;
        const char* message;
    };
    // Apart from the calibration text, each value is the first one above its upper limit, for
    // example 49 where 0 to 48 is allowed, so a limit that is off by one is caught.
    const Case cases[] = {
        {"AFN5FN001", "TA5F1SetForm", "ControlEdit", "9", "CommitButton", "控制轮次范围为1~8"},
        {"AFN5FN001", "TA5F1SetForm", "DelayTimeEdit", "16", "CommitButton", "告警延时数值范围为0~15"},
        {"AFN5FN025", "TA5F25SetForm", "SlipTimeEdit", "49", "CommitButton", "保电持续时间时间数值范围为0~48"},
        {"AFN5FN032", "TA5F32SetForm", "MesCodeEdit", "8", "CommitButton", "中文信息种类编号为0~7"},
        {"AFN5FN009", "TA5F9SetForm", "StyleEdit", "3", "CommitButton", "时段功控定值方案号：数值范围为0~2"},
        {"AFN5FN054C", "TA5F53setFrm", "WCEdit", "-80.5", "CommitButton", "数据不合法!!!"},
        {"AFNEFN002", "TAEyibanForm", "EndEdit", "256", "OKButton", "数值范围为0~255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.field);
        prompt.calls.clear();
        script.Then(c.form, [&](QDialog& d) {
            // Only the field under test is changed and the others keep their defaults, so the
            // message can be put down to that field.
            SetControl(d, c.field, QString::fromUtf8(c.text));
            Press(d, c.button);
            EXPECT_TRUE(d.isVisible());
            // The event form is closed by CancelButton, the others by CloseButton. Making one side
            // a std::string compares the text; two plain char pointers would compare addresses.
            Press(d, c.form == std::string("TAEyibanForm") ? "CancelButton" : "CloseButton");
        });
        Run(c.item);
        ASSERT_EQ(prompt.calls.size(), 1u);
        EXPECT_EQ(prompt.calls[0].text, c.message);
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(ControlForms, CalibrationTextCheck) {
    // The cases mark the borders: a leading minus is allowed, and a decimal point is optional but
    // needs one to four digits after it, so "12" and "-79.1234" pass while "12." and "12.12345"
    // fail. Values such as -80.5 and 100.5 are well formed but out of range.
    const std::pair<const char*, bool> cases[] = {
        {"-79.1234", true}, {"1.5", true},       {"12", true},     {"-5.0", true},   {"-80.5", false},
        {"100.5", false},   {"12.12345", false}, {"12.", false},   {"1000", false},  {"-7a.1", false},
        {"12.x", false},
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(CalibrationTextValid(QString::fromUtf8(text)), valid) << text;
}

TEST_F(ControlForms, LinkIsCheckedAfterOkOrBeforeTheFormOrNotAtAll) {
    // Starts at -1, a value the counter does not take, so a script that never ran cannot pass for
    // a form shown without a check.
    int checksWhenShown = -1;
    script.Then("TFA5F90", [&](QDialog& d) {
        checksWhenShown = linkChecks;
        Press(d, "CloseButton");
    });
    Run("AFN5FN090");
    EXPECT_EQ(checksWhenShown, 1);  // before the form; Cancel sends nothing
    EXPECT_TRUE(sent.empty());

    linkChecks = 0;
    // This form serves several commands, and its title is what tells the operator which one is
    // being sent.
    script.Then("TA5F49Frm", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "命令指定通信端口恢复抄表");
        Press(d, "CommitButton");
    });
    Run("AFN5FN050");
    script.Then("TA5F57Frm", {}, "CommitButton");
    Run("mniF57ERC1");
    // Both commands above were committed, so a count still at 0 means they leave the link unasked,
    // not that they were cancelled.
    EXPECT_EQ(linkChecks, 0);
    script.Then("TA5F2SetForm", {{"ControlEdit", "8"}}, "CommitButton");
    Run("AFN5FN002");
    EXPECT_EQ(linkChecks, 1);
    // F2 has no data of its own; the control round 8 goes out as Pn.
    EXPECT_EQ(sent.back(), (TSent{0x05, 2, 8, ""}));
}

TEST_F(ControlForms, ResetOffersTheChoicesOfTheTerminalType) {
    // Lists the first word of each button on offer. isHidden reports a button that was itself
    // hidden, whereas isVisible would also depend on whether its parents are on screen.
    auto visible = [](QDialog& d) {
        QStringList v;
        for (QRadioButton* r : d.findChildren<QRadioButton*>())
            if (!r->isHidden()) v << r->text().section(QLatin1Char(' '), 0, 0);
        return v.join(",");
    };
    QString type0, type1;
    // The terminal type is set before the command runs, because the form chooses its buttons as it
    // opens. The expected lists differ in F4, F9 and F10, which type 0 does not offer.
    Globals().CurTermType = 0;
    script.Then("TA1SetForm", [&](QDialog& d) {
        type0 = visible(d);
        SetControl(d, "RadioButton3", true);
        Press(d, "CommitButton");
    });
    Run("AFN1");
    Globals().CurTermType = 1;
    script.Then("TA1SetForm", [&](QDialog& d) {
        type1 = visible(d);
        SetControl(d, "RadioButtonF9", true);
        Press(d, "CommitButton");
    });
    Run("AFN1");
    EXPECT_EQ(type0, "F1,F2,F3");
    EXPECT_EQ(type1, "F1,F2,F3,F4,F9,F10");
    // The chosen button decides the Fn: RadioButton3 gives 3 and RadioButtonF9 gives 9.
    EXPECT_EQ(sent, (std::vector<TSent>{{0x01, 3, 0, "request"}, {0x01, 9, 0, "request"}}));
}

TEST_F(ControlForms, EventCounterAnswerPresetsTheEndPointer) {
    script.Then("TAEyibanForm", [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "请求一般事件");
        // The query goes out while the form stays open, and the answer is published from inside
        // the script, since a closed form has no fields left to fill.
        Press(d, "Button1");
        EXPECT_EQ(sent, (std::vector<TSent>{{0x0C, 7, 0, "query"}}));
        // The terminal's counters: EC1 4, EC2 17.
        TBasciFrameStream f;
        // The data unit starts at position 18 of the frame, so the two counters are written there.
        // They differ on purpose: general events must take the second, 17, and picking the first
        // would show 4.
        f.SetFn(7);
        f.SetPosition(18);
        f.WriteByte(4);
        f.WriteByte(17);
        replies.Publish({0x0C, 7, f, 2});
        EXPECT_EQ(d.findChild<QLineEdit*>("ECEdit")->text(), "17");
        EXPECT_EQ(d.findChild<QLineEdit*>("EndEdit")->text(), "17");
        Press(d, "OKButton");
    });
    Run("AFNEFN002");
    // The start was left at 0 and the end came from the counter: 17 is 11H.
    EXPECT_EQ(sent.back(), (TSent{0x0E, 2, 0, "00 11"}));

    // The same form serves F3 with another meaning: its fields become an event code and a number
    // of recent events instead of two pointers. A counter would make no sense there, so its button
    // is hidden.
    script.Then("TAEyibanForm", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "按事件代码ERC请求事件");
        EXPECT_TRUE(d.findChild<QWidget*>("Button1")->isHidden());
        EXPECT_EQ(d.findChild<QLabel*>("Label1")->text(), "请求事件代码ERC");
        EXPECT_EQ(d.findChild<QLabel*>("Label2")->text(), "请求最近发生的事件数量");
        Press(d, "CancelButton");
    });
    Run("AFNEFN003");
    script.Then("TAEEntryForm", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "请求电子门锁报警事件");
        Press(d, "CancelButton");
    });
    Run("AFNEFN242");
}

TEST_F(ControlForms, StartupFormsAreReplacedByTheirCommand) {
    // Parent of the start-up forms, declared first so that it outlives the script that uses them.
    QWidget owner;
    CreateStartupControlForms(&owner);
    CreateStartupMeterForms(&owner);
    CreateStartupEventForms(&owner);
    // A QPointer of its own keeps following the start-up form after the global pointer has moved
    // to the replacement, and turns null when that form is destroyed.
    QPointer<TAEInnerForm> first = AEInnerForm;
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(A5F63SetForm.isNull());
    ASSERT_FALSE(A5F30SetForm.isNull());
    ASSERT_FALSE(A5F57Frm.isNull());
    ASSERT_FALSE(A54F1SetForm.isNull());
    script.Then("TAEInnerForm", [&](QDialog& d) {
        EXPECT_NE(&d, first.data());
        Press(d, "Button1");
        Press(d, "OKButton");
    });
    Run("AFNEFN003N");
    // Both forms are gone: the start-up one was replaced by the command, and the replacement was
    // released when the command ended.
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(AEInnerForm.isNull());
    EXPECT_EQ(sent, (std::vector<TSent>{{0x0C, 407, 0, "query"}, {0x0E, 3, 0, "00 00"}}));
    // The AFN 54H F1 form's query.
    Press(*A54F1SetForm, "QueryButton");
    // This form was created at start-up and no command has replaced it, so it still answers its
    // button without being run as a dialog.
    EXPECT_EQ(sent.back(), (TSent{0x54, 1, 0, "query"}));
}

TEST_F(ControlForms, MeterSwitchPasswordComesFromTheSetting) {
    // Written before the command runs, because the form takes the password from the setting when
    // it opens.
    IniFile(ConfigFileName()).WriteString(kMeterSwitchSection, kMeterSwitchKey, "00112233");
    script.Then("TA5F40Form", [](QDialog& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>("PW")->text(), "00112233");
        Press(d, "CommitButton");
    });
    Run("AFN5FN040");
    EXPECT_EQ(sent, (std::vector<TSent>{{0x05, 40, 0, "01 00 00 00 11 22 33"}}));
    // Other than four pairs is refused naming the field, the form open with the text: a last
    // digit without its pair went out as a byte of its own ("1234567" as 12 34 56 07).
    for (const auto& [typed, refusal] : {std::pair{"1234567", "密码：'1234567' 不是成对的十六进制数字"},
                                         std::pair{"123", "密码：'123' 不是成对的十六进制数字"},
                                         std::pair{"123456", "密码：长度为3字节，应为4字节"}}) {
        SCOPED_TRACE(typed);
        sent.clear();
        prompt.calls.clear();
        bool open = false;
        QString kept;
        // The init capture makes an ordinary variable of the structured binding, which a lambda
        // could not capture directly before C++20.
        script.Then("TA5F40Form", [&, typed = typed](QDialog& d) {
            auto* pw = d.findChild<QLineEdit*>("PW");
            pw->clear();
            // Typed key by key as an operator would, so whatever the field does with keyboard
            // input applies, which setting the text would bypass.
            QTest::keyClicks(pw, QString::fromLatin1(typed));
            Press(d, "CommitButton");
            open = d.isVisible();
            kept = pw->text();
            // Correcting the text in the same open form shows that a refusal leaves it usable, and
            // the second press ends the dialog so that Run can return.
            SetControl(d, "PW", "12345678");
            Press(d, "CommitButton");
        });
        Run("AFN5FN040");
        EXPECT_TRUE(open);
        EXPECT_EQ(kept, QString::fromLatin1(typed));
        // An odd number of digits fails the pairing check first; "123456" passes it as three pairs
        // and is then refused for its length, since four bytes are needed.
        EXPECT_EQ(prompt.onlyText(), refusal);
        EXPECT_EQ(sent, (std::vector<TSent>{{0x05, 40, 0, "01 00 00 12 34 56 78"}}));
    }
}
