#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "console/AddTermForm.h"
#include "console/MeterForm.h"
#include "console/TermList.h"
#include "fakes/Clipboard.h"
#include "platform/PasteRule.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/SafetyBound.h"
#include "platform/Dialogs.h"
#include "platform/ProgramDir.h"
#include "platform/TypedFields.h"

namespace {

// Shows the form as the modal run would and makes it the active window, so focus moves.
void ShowActive(QDialog& form) {
    form.show();
    QApplication::setActiveWindow(&form);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, kSafetyBoundMs));
}

}  // namespace

TEST(AddTermForm, ControlsAndLengthLimitSetAtEveryShow) {
    TMainStationConfigRecord config;
    TAddTermForm form(nullptr, config);
    EXPECT_EQ(form.objectName(), QStringLiteral("TAddTermForm"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("终端地址"));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("终端地址"));
    EXPECT_EQ(form.SureButton->text(), QStringLiteral("确定(&O)"));
    EXPECT_EQ(form.CancelButton->text(), QStringLiteral("取消(&C)"));
    EXPECT_TRUE(form.Label2->isHidden());
    EXPECT_TRUE(form.LblRule->isHidden());  // until the opener gives the rule

    form.Label2->setText(QStringLiteral("1"));
    form.show();
    EXPECT_EQ(FieldLength(*form.TermEdit), 8);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("增加终端"));
    form.hide();
    config.AddrType = 1;
    form.Label2->setText(QStringLiteral("2"));
    form.show();
    EXPECT_EQ(FieldLength(*form.TermEdit), 9);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("修改终端"));
    form.hide();

    DialogScript script;
    script.Then(QStringLiteral("TAddTermForm"), {{QStringLiteral("TermEdit"), QStringLiteral("123400001")}},
                QStringLiteral("SureButton"));
    EXPECT_EQ(Dialogs::exec(form), QDialog::Accepted);
    EXPECT_EQ(form.TermEdit->text(), QStringLiteral("123400001"));
    script.Then(QStringLiteral("TAddTermForm"), {}, QStringLiteral("CancelButton"));
    EXPECT_EQ(Dialogs::exec(form), QDialog::Rejected);
}

TEST(AddTermForm, KeyFilterTakesUpperCaseHexDigitsOnly) {
    TMainStationConfigRecord config;
    TAddTermForm form(nullptr, config);
    form.Label2->setText(QStringLiteral("2"));
    ShowActive(form);
    EXPECT_TRUE(form.LblHint->text().isEmpty());
    // Each dropped character is named under the edit, and stays named.
    const struct {
        const char* typed;
        QString hint;
    } keys[] = {
        {"1", {}},
        {"a", QStringLiteral("“a”未输入：字母请用大写A-F")},
        {"2", QStringLiteral("“a”未输入：字母请用大写A-F")},
        {"G", QStringLiteral("“a”“G”未输入：只能输入0-9和A-F")},
        {"-", QStringLiteral("“a”“G”“-”未输入：只能输入0-9和A-F")},
        {"a", QStringLiteral("“a”“G”“-”未输入：只能输入0-9和A-F")},
    };
    for (const auto& k : keys) {
        QTest::keyClicks(form.TermEdit, QString::fromLatin1(k.typed));
        EXPECT_EQ(form.LblHint->text(), k.hint) << k.typed;
    }
    QTest::keyClicks(form.TermEdit, QStringLiteral("bC 3*F"));
    EXPECT_EQ(form.TermEdit->text(), QStringLiteral("12C3F"));
    QTest::keyClick(form.TermEdit, Qt::Key_Backspace);
    EXPECT_EQ(form.TermEdit->text(), QStringLiteral("12C3"));
    EXPECT_TRUE(TAddTermForm::TermEditKeyPress(QChar(u'\b')));
    EXPECT_FALSE(TAddTermForm::TermEditKeyPress(QChar(u'f')));
}

// A typed "12G4-00Z1" keeps only its hex digits: the hint names every character left out until
// the edit holds an address that is taken, and goes with it; it starts empty at every showing.
TEST(AddTermForm, TheHintNamesEveryDroppedCharacterUntilTheAddressIsTaken) {
    TMainStationConfigRecord config;
    TAddTermForm form(nullptr, config);
    form.Label2->setText(QStringLiteral("1"));
    form.Check = [](const QString& text) { return text.size() == 8 ? QString() : QStringLiteral("不合法"); };
    ShowActive(form);
    form.TermEdit->setFocus();
    QTest::keyClicks(form.TermEdit, QStringLiteral("12G4-00Z1"));
    EXPECT_EQ(form.TermEdit->text(), QStringLiteral("124001"));
    EXPECT_EQ(form.LblHint->text(), QStringLiteral("“G”“-”“Z”未输入：只能输入0-9和A-F"));
    QTest::keyClick(form.TermEdit, Qt::Key_Backspace);
    QTest::keyClicks(form.TermEdit, QStringLiteral("1"));
    EXPECT_FALSE(form.LblHint->text().isEmpty());
    form.TermEdit->setFocus();
    QTest::keyClicks(form.TermEdit, QStringLiteral("23"));
    EXPECT_EQ(form.TermEdit->text(), QStringLiteral("12400123"));
    EXPECT_TRUE(form.LblHint->text().isEmpty());

    form.hide();
    form.TermEdit->clear();
    ShowActive(form);
    form.TermEdit->setFocus();
    QTest::keyClicks(form.TermEdit, QStringLiteral("x"));
    EXPECT_EQ(form.LblHint->text(), QStringLiteral("“x”未输入：只能输入0-9和A-F"));
}

TEST(AddTermForm, CompleteAddressMovesFocusToOkWhenAdding) {
    TMainStationConfigRecord config;
    config.AddrType = 1;
    for (const char* mode : {"1", "2"}) {
        TAddTermForm form(nullptr, config);
        form.Label2->setText(QString::fromLatin1(mode));
        ShowActive(form);
        form.TermEdit->setFocus();
        QTest::keyClicks(form.TermEdit, QStringLiteral("12340000"));
        EXPECT_TRUE(form.TermEdit->hasFocus()) << mode;
        QTest::keyClicks(form.TermEdit, QStringLiteral("1"));  // the ninth character
        EXPECT_EQ(form.SureButton->hasFocus(), QString::fromLatin1(mode) == u"1") << mode;
        EXPECT_EQ(form.TermEdit->text(), QStringLiteral("123400001"));
    }
}

// An address pasted into the dialog (the key filter does not see a paste) stays whole: past its
// 8 characters (9 in the decimal address mode) OK refuses it naming the field and the list adds
// nothing (cut, it would add another terminal); at its length it is added as pasted.
TEST(AddTermForm, AnAddressPastedPastItsLengthAddsNoTerminal) {
    QTemporaryDir dir;
    SetProgramDir(dir.path().toStdString() + "/");
    RecordingPrompt prompt;
    const struct {
        int AddrType;
        const char* Pasted;
        std::string Refusal;  // none: added as Added
        const char* Added;
    } cases[] = {{0, "123400001", "终端地址：长度为9个字符，最多8个字符", nullptr},
                 {0, "12340001", "", "1234-0001"},
                 {1, "1234000012", "终端地址：长度为10个字符，最多9个字符", nullptr},
                 {1, "123400012", "", "1234-00012"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        TMainStationConfigRecord config;
        config.AddrType = c.AddrType;
        TTermList list(config);
        list.LoadTermList(0);
        QString kept;
        int result = -1;
        DialogScript script;
        script.Then(QStringLiteral("TAddTermForm"), [&](QDialog& f) {
            auto* edit = f.findChild<QLineEdit*>(QStringLiteral("TermEdit"));
            PasteOver(*edit, QString::fromLatin1(c.Pasted));
            Press(f, QStringLiteral("SureButton"));
            kept = edit->text();
            result = f.result();
        });
        prompt.calls.clear();
        prompt.answers = {UiPrompt::Answer::Ok};  // "是否确定增加该终端！！！"
        list.AddMenuClick();
        EXPECT_TRUE(script.AllRun());
        EXPECT_EQ(kept, QString::fromLatin1(c.Pasted));
        std::vector<std::string> captions;
        for (int i = 1; i < list.Count(); ++i) captions.push_back(list.Caption(i));
        if (c.Added) {
            EXPECT_EQ(result, QDialog::Accepted);
            EXPECT_EQ(captions, std::vector<std::string>{c.Added});
        } else {
            EXPECT_NE(result, QDialog::Accepted);
            ASSERT_FALSE(prompt.calls.empty());
            EXPECT_TRUE(prompt.calls.front().text.starts_with(c.Refusal)) << prompt.calls.front().text;
            EXPECT_TRUE(captions.empty());
        }
    }
    SetProgramDir("");
}

// The operator pastes an address as he would anywhere (ctrl+V, shift+Insert, the edit's menu 粘贴,
// a drop): each goes in whole past the key filter, and OK refuses what the list cannot take,
// naming the field (a line end or a blank copied with the address) or saying why, with nothing
// added; an address as the list takes it is added.
TEST(AddTermForm, EveryWayOfPastingGoesInWholeAndOkRefusesWhatTheListCannotTake) {
    RecordingPrompt prompt;
    const struct {
        QString Pasted;
        std::string Refusal;  // the start of the refusal; none: added as Added
        const char* Added;
        QString Selected;  // what the edit then shows selected
    } cases[] = {{"12340002", "", "1234-0002", {}},
                 // A cell's line end is left out at the paste.
                 {"12340002\r\n", "", "1234-0002", {}},
                 {"1234\r\n0002", "终端地址：第5个字符是回车符", nullptr, "\r"},
                 {"12340002 ", "终端地址：最后一个字符是空格", nullptr, " "},
                 {"1234000\t", "该终端地址不合法！！！", nullptr, "\t"},
                 {"1234000G", "该终端地址不合法！！！", nullptr, "1234000G"}};
    for (const TPasteWay way : kPasteWays)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(PasteWayName(way)) + " " + c.Pasted.toStdString());
            QTemporaryDir dir;  // a list of its own
            SetProgramDir(dir.path().toStdString() + "/");
            TMainStationConfigRecord config;
            TTermList list(config);
            list.LoadTermList(0);
            QString held, kept, selected;
            DialogScript script;
            script.Then(QStringLiteral("TAddTermForm"), [&](QDialog& f) {
                auto* edit = f.findChild<QLineEdit*>(QStringLiteral("TermEdit"));
                PasteBy(way, *edit, c.Pasted);
                held = edit->text();
                Press(f, QStringLiteral("SureButton"));
                kept = edit->text();
                selected = edit->selectedText();
                if (f.isVisible()) Press(f, QStringLiteral("CancelButton"));
            });
            prompt.calls.clear();
            prompt.answers = {UiPrompt::Answer::Ok};  // "是否确定增加该终端！！！"
            list.AddMenuClick();
            EXPECT_TRUE(script.AllRun());
            EXPECT_EQ(held, OneLinePaste(c.Pasted));
            std::vector<std::string> captions;
            for (int i = 1; i < list.Count(); ++i) captions.push_back(list.Caption(i));
            if (c.Added) {
                EXPECT_EQ(captions, std::vector<std::string>{c.Added});
                continue;
            }
            EXPECT_EQ(kept, held);
            EXPECT_EQ(selected, c.Selected);
            ASSERT_FALSE(prompt.calls.empty());
            EXPECT_TRUE(prompt.calls.front().text.starts_with(c.Refusal)) << prompt.calls.front().text;
            EXPECT_TRUE(captions.empty());
        }
    SetProgramDir("");
}

TEST(MeterForm, ControlsAndKeyFilter) {
    TMeterForm form;
    EXPECT_EQ(form.objectName(), QStringLiteral("TMeterForm"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("表数量和表序号"));
    EXPECT_EQ(form.MeterCount->text(), QStringLiteral("1"));
    EXPECT_EQ(FieldLength(*form.MeterCount), 3);
    EXPECT_EQ(form.MeterIndex->text(), QStringLiteral("1"));
    EXPECT_EQ(FieldLength(*form.MeterIndex), 5);
    EXPECT_EQ(form.Yes->text(), QStringLiteral("确定"));
    EXPECT_EQ(form.No->text(), QStringLiteral("取消"));
    ShowActive(form);
    form.MeterIndex->clear();
    QTest::keyClicks(form.MeterIndex, QStringLiteral("3a-0 0"));
    EXPECT_EQ(form.MeterIndex->text(), QStringLiteral("300"));
}

// Each refusal names its field, as the two share the box.
TEST(MeterForm, YesChecksBothRanges) {
    struct Case {
        QString count, index;
        int result;
        std::string message;
    };
    const Case cases[] = {
        {QStringLiteral("2"), QStringLiteral("300"), QDialog::Accepted, ""},
        {QStringLiteral("256"), QStringLiteral("1"), QDialog::Rejected, "表数量范围为0~255"},
        {QStringLiteral("0"), QStringLiteral("65536"), QDialog::Rejected, "表序号范围为0~65535"},
        {QStringLiteral(""), QStringLiteral("1"), QDialog::Rejected, "请输入表数量!"},
    };
    for (const Case& c : cases) {
        RecordingPrompt prompt;
        TMeterForm form;
        DialogScript script;
        script.Then(QStringLiteral("TMeterForm"), [&](QDialog& f) {
            SetControl(f, QStringLiteral("MeterCount"), c.count);
            SetControl(f, QStringLiteral("MeterIndex"), c.index);
            Press(f, QStringLiteral("Yes"));
            if (f.isVisible()) Press(f, QStringLiteral("No"));
        });
        EXPECT_EQ(Dialogs::exec(form), c.result) << c.count.toStdString();
        if (c.message.empty()) {
            EXPECT_TRUE(prompt.calls.empty());
        } else {
            EXPECT_EQ(prompt.onlyText(), c.message);
        }
    }
}

// A count or a first number pasted by any way goes in whole past the digit filter (but for a
// cell's line end); OK takes a number with blanks around it as the number, which the edit then
// shows alone, and refuses what is none, or past the field's length, naming the field, the edit
// keeping what was pasted.
TEST(MeterForm, EveryWayOfPastingGoesInWholeAndOkRefusesWhatTheFieldCannotHoldNamingIt) {
    const struct {
        const char* Edit;
        QString Pasted;
        std::string Refusal;  // the start of the refusal; none: taken as Taken
        const char* Taken;
    } cases[] = {{"MeterCount", "2\r\n", "", "2"},
                 {"MeterCount", "2 ", "", "2"},
                 {"MeterCount", "2\t", "", "2"},
                 {"MeterCount", "2a", "表数量：输入的数值不正确!", nullptr},
                 // A cell's line end is left out at the paste; one inside is named by its place.
                 {"MeterCount", "25\r\n", "", "25"},
                 {"MeterCount", "2\r\n5", "表数量：第2个字符是回车符", nullptr},
                 {"MeterIndex", "300\t", "", "300"},
                 {"MeterIndex", "3o0", "表序号：输入的数值不正确!", nullptr}};
    for (const TPasteWay way : kPasteWays)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(PasteWayName(way)) + " " + c.Edit + " " + c.Pasted.toStdString());
            RecordingPrompt prompt;
            TMeterForm form;
            QString held, kept;
            DialogScript script;
            script.Then(QStringLiteral("TMeterForm"), [&](QDialog& f) {
                auto* edit = f.findChild<QLineEdit*>(QString::fromLatin1(c.Edit));
                PasteBy(way, *edit, c.Pasted);
                held = edit->text();
                Press(f, QStringLiteral("Yes"));
                kept = edit->text();
                if (f.isVisible()) Press(f, QStringLiteral("No"));
            });
            const int result = Dialogs::exec(form);
            EXPECT_EQ(held, OneLinePaste(c.Pasted));
            if (c.Taken) {
                EXPECT_EQ(result, QDialog::Accepted);
                EXPECT_TRUE(prompt.calls.empty());
                EXPECT_EQ(kept, QString::fromLatin1(c.Taken));
                continue;
            }
            EXPECT_EQ(result, QDialog::Rejected);
            EXPECT_EQ(kept, held);
            ASSERT_EQ(prompt.calls.size(), 1u);
            EXPECT_TRUE(prompt.calls.front().text.starts_with(c.Refusal)) << prompt.calls.front().text;
        }
}

TEST(MeterForm, RangeRequest) {
    const TMeterRangeRequest two = MeterRangeRequest(2, 300);
    EXPECT_EQ(two.DataUnit, (std::vector<uint8_t>{0x02, 0x2C, 0x01}));
    EXPECT_EQ(two.Pn, 0);
    const TMeterRangeRequest none = MeterRangeRequest(0, 300);
    EXPECT_TRUE(none.DataUnit.empty());
    EXPECT_EQ(none.Pn, 255);
}
