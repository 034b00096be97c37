/*
 * Tests the input checks against a recording prompt and the real prompt against live Qt dialogs.
 * In the first half a check runs on a line edit in a shown window, and the helpers compare the
 * recorded box, the thrown SilentAbort and the focus with what is expected. Recorded calls and
 * focus carry over within a test, so a further check there starts by clearing or restoring what
 * the last one changed. In the second half a zero timer is armed before each blocking dialog call
 * and answers the dialog from inside its own event loop.
 */
#include "platform/InputChecks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

#include <gtest/gtest.h>

#include "PubDef/Common/Errors.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/SafetyBound.h"
#include "platform/UiPrompt.h"

namespace {

using Icon = UiPrompt::Icon;

// A shown, active window with the edit under test and another field that holds the focus
// when the check starts, so focus moves and their order against the box can be seen.
class InputChecks : public ::testing::Test {
protected:
    // The window must be active before the focus is set, because QApplication::focusWidget()
    // reports only a widget that really holds the keyboard focus. A fatal failure here keeps the
    // test body from running on a window without focus.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        edit = new QLineEdit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kSafetyBoundMs));
        other->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), other);
    }

    // Runs a check that must fail, then tests the one box it showed.
    void ExpectAbort(const std::function<void()>& check, const std::string& msg, Icon icon, QWidget* focusAtBox,
                     QWidget* focusAfter) {
        EXPECT_THROW(check(), SilentAbort);
        // This must be fatal, since front() on an empty list is undefined. Exactly one call is
        // expected, so a caller that runs several checks clears prompt.calls before each.
        ASSERT_EQ(prompt.calls.size(), 1u);
        const auto& c = prompt.calls.front();
        EXPECT_EQ(c.kind, RecordingPrompt::Kind::Box);
        EXPECT_EQ(c.text, msg);
        EXPECT_EQ(c.icon, icon);
        EXPECT_EQ(c.buttons, UiPrompt::Buttons::Ok);
        EXPECT_EQ(c.title, "");
        // c.focus is the focus recorded when the box was asked for, and the next line reads the
        // focus after the throw. Together they tell a check that focuses first (edit, edit) from
        // one that shows its box first (other, edit).
        EXPECT_EQ(c.focus, focusAtBox);
        EXPECT_EQ(QApplication::focusWidget(), focusAfter);
    }

    // Holds only if no box was recorded earlier in the test and the focus is back on the other
    // field, so after a failing check both have to be reset first.
    void ExpectPassedQuietly() {
        EXPECT_TRUE(prompt.calls.empty());
        EXPECT_EQ(QApplication::focusWidget(), other);
    }

    RecordingPrompt prompt;
    QWidget window;
    // Both edits are children of the window, which deletes them; the fixture must not.
    QLineEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(InputChecks, IntEditWritesTrimmedTextBackAndGivesTheValue) {
    edit->setText("  12 ");
    int32_t v = 0;
    CheckIntEdit(edit, v, 0, 100, "", false);
    EXPECT_EQ(v, 12);
    EXPECT_EQ(edit->text(), "12");
    ExpectPassedQuietly();
}

TEST_F(InputChecks, IntEditMaxBelowMinSkipsTheRange) {
    edit->setText("123456");
    int32_t v = 0;
    // With min 1 and max 0 no number could lie in the range, yet 123456 passes: a maximum below
    // the minimum means no limit.
    CheckIntEdit(edit, v, 1, 0, "", false);
    EXPECT_EQ(v, 123456);
    ExpectPassedQuietly();
}

struct IntEditFailure {
    QString text;
    int32_t min, max;
    QString name;
    bool allowNegative;
    std::string msg;
    // The edit keeps its trimmed text even when the check fails, so " 12a " is left as "12a".
    QString textAfter;
};

TEST_F(InputChecks, IntEditMessagesFocusTheEditFirst) {
    // The cases also fix the order of the checks. "-1" lies within -10 to 10 but gets the message
    // about negatives, so the sign is judged apart from the range; "-11" with negatives allowed
    // reaches the range message. A name, when given, replaces the general wording in the empty and
    // range messages.
    const IntEditFailure cases[] = {
        {"", 0, 10, "", false, "请输入数值!", ""},
        {"   ", 1, 64, "测量点号", false, "请输入测量点号!", ""},
        {" 12a ", 0, 100, "", false, "输入的数值不正确!", "12a"},
        {"-1", -10, 10, "", false, "输入的数值不能为负数!", "-1"},
        {"256", 0, 255, "", false, "数值范围为0~255", "256"},
        {" 65", 1, 64, "测量点号", false, "测量点号范围为1~64", "65"},
        {"-11", -10, 10, "", true, "数值范围为-10~10", "-11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msg);
        prompt.calls.clear();
        // The previous case left the focus in the edit, so without this the focus move could not
        // be seen.
        other->setFocus();
        edit->setText(c.text);
        int32_t v = 5;
        ExpectAbort([&] { CheckIntEdit(edit, v, c.min, c.max, c.name, c.allowNegative); }, c.msg, Icon::Information,
                    edit, edit);
        EXPECT_EQ(edit->text(), c.textAfter);
    }
}

TEST_F(InputChecks, IntMaskEditOnAMaskedEdit) {
    // Each 0 in a Qt input mask permits a digit without requiring it, so "300" and even an empty
    // text fit this four-place mask.
    edit->setInputMask("0000");
    edit->setText("300");
    int32_t v = 0;
    ExpectAbort([&] { CheckIntMaskEdit(edit, v, 0, 255, "端口", false); }, "端口范围为0~255", Icon::Information, edit,
                edit);
    // The value is written before the range is tested: 300 is over 255 and the check throws, yet v
    // holds 300. A caller cannot take v as unchanged after an abort.
    EXPECT_EQ(v, 300);

    prompt.calls.clear();
    edit->setText("");
    ExpectAbort([&] { CheckIntMaskEdit(edit, v, 0, 255, "端口", false); }, "请输入端口!", Icon::Information, edit,
                edit);

    prompt.calls.clear();
    other->setFocus();
    edit->setText("42");
    CheckIntMaskEdit(edit, v, 0, 255, "端口", false);
    EXPECT_EQ(v, 42);
    ExpectPassedQuietly();
}

TEST_F(InputChecks, FloatEditEmptyAllowedLeavesFocusAlone) {
    // Blanks alone count as empty, and the edit is trimmed to "" although nothing is reported.
    edit->setText("   ");
    CheckFloatEdit(edit, true, false);
    EXPECT_EQ(edit->text(), "");
    ExpectPassedQuietly();

    edit->setText(" 1.5 ");
    CheckFloatEdit(edit, false, false);
    EXPECT_EQ(edit->text(), "1.5");
    ExpectPassedQuietly();
}

TEST_F(InputChecks, FloatEditMessages) {
    struct Case {
        QString text;
        bool allowEmpty, allowNegative;
        std::string msg;
    };
    // "1,5" is run with both permissions on, so only its comma can make it fail.
    const Case cases[] = {
        {" ", false, false, "应该输入数值!"},
        {"1,5", true, true, "输入的数值不正确!"},
        {" -0.5 ", false, false, "输入的数值不能为负数!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msg);
        prompt.calls.clear();
        other->setFocus();
        edit->setText(c.text);
        ExpectAbort([&] { CheckFloatEdit(edit, c.allowEmpty, c.allowNegative); }, c.msg, Icon::Information, edit, edit);
        EXPECT_EQ(edit->text(), c.text.trimmed());
    }
}

TEST_F(InputChecks, IPEditGivesOctetsAndKeepsTheText) {
    TIPAddress a = {1, 1, 1, 1};
    edit->setText("");
    CheckIPEdit(edit, a);
    // An empty address is accepted and overwrites the old octets with 0.0.0.0.
    EXPECT_EQ(a, (TIPAddress{0, 0, 0, 0}));

    edit->setText(" 192.168.0.1 ");
    CheckIPEdit(edit, a);
    // Octets are stored in reading order: 192 is 0xC0 and 168 is 0xA8. Unlike the number checks,
    // this one ignores the outer blanks without removing them from the edit.
    EXPECT_EQ(a, (TIPAddress{0xC0, 0xA8, 0x00, 0x01}));
    EXPECT_EQ(edit->text(), " 192.168.0.1 ");
    ExpectPassedQuietly();
}

TEST_F(InputChecks, IPEditShowsTheMessageBeforeFocusing) {
    for (const QString text : {"255.255.255.255", "192.168.0.256", "1.2.3.x"}) {
        SCOPED_TRACE(text.toStdString());
        prompt.calls.clear();
        other->setFocus();
        edit->setText(text);
        TIPAddress a = {7, 7, 7, 7};
        ExpectAbort([&] { CheckIPEdit(edit, a); }, "IP地址设置不正确", Icon::Information, other, edit);
        // A refused address leaves the caller's octets untouched, unlike the masked integer check,
        // which writes its value first.
        EXPECT_EQ(a, (TIPAddress{7, 7, 7, 7}));
    }
}

TEST_F(InputChecks, ShowCheckError) {
    ShowCheckError(false, "请选择电源接线方式", edit);
    ExpectPassedQuietly();

    ExpectAbort([&] { ShowCheckError(true, "请选择电源接线方式", edit); }, "请选择电源接线方式", Icon::Information,
                edit, edit);

    prompt.calls.clear();
    other->setFocus();
    // Without a control the box still shows and the abort is still thrown, but the focus stays
    // put.
    ExpectAbort([&] { ShowCheckError(true, "无控件", nullptr); }, "无控件", Icon::Information, other, other);
}

TEST_F(InputChecks, RangeChecksUseThePlainBoxAndMoveNoFocus) {
    struct Case {
        std::function<void()> check;
        std::string msg;
    };
    // 4294967296 is one above the limit and gets the range message rather than the bad-input one,
    // so it is parsed in 64 bits. Empty text counts as bad input here and has no message of its
    // own.
    const Case cases[] = {
        {[] { CheckIntRange("10", 1, 9); }, "数据不能超过1~9"},
        {[] { CheckIntRange("abc", 0, 255); }, "输入数据不对！"},
        {[] { CheckInt64Range("4294967296", 0, 4294967295LL); }, "数据不能超过0~4294967295"},
        {[] { CheckInt64Range("", 0, 4294967295LL); }, "输入数据不对！"},
        {[] { CheckFloatRange("800", -799.9, 799.9); }, "数据不能超过-799.9~799.9"},
        {[] { CheckFloatRange("x", -799.9, 799.9); }, "输入数据不对！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msg);
        prompt.calls.clear();
        ExpectAbort(c.check, c.msg, Icon::None, other, other);
    }

    prompt.calls.clear();
    // Both ends belong to the range: 9 passes for 1 to 9, and -799.9 passes as the lower end.
    CheckIntRange("9", 1, 9);
    CheckInt64Range("4294967295", 0, 4294967295LL);
    CheckFloatRange("-799.9", -799.9, 799.9);
    ExpectPassedQuietly();
}

// The real prompt: boxes carry the icon, title, text and buttons asked for, and answer with
// the button pressed.
class RealPrompt : public ::testing::Test {
protected:
    // Presses the button of the box that opens next, after checking it.
    void PressWhenShown(QMessageBox::StandardButton press, QMessageBox::Icon icon, const QString& title,
                        const QString& text, QMessageBox::StandardButtons buttons) {
        seen = false;
        // Call this before the prompt call, which blocks until the box closes; the timer then
        // fires in the box's own loop. The arguments are captured by copy because this function
        // has returned by then.
        QTimer::singleShot(0, [=, this] {
            QMessageBox* box = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
            // Set ahead of the fatal check, which leaves only the lambda, so the test body can
            // still tell whether a box was found.
            seen = box != nullptr;
            ASSERT_TRUE(box);
            EXPECT_EQ(box->icon(), icon);
            EXPECT_EQ(box->windowTitle(), title);
            EXPECT_EQ(box->text(), text);
            EXPECT_EQ(box->standardButtons(), buttons);
            box->button(press)->click();
        });
    }
    bool seen = false;
};

TEST_F(RealPrompt, BoxesAndAnswers) {
    ASSERT_EQ(&Prompt(), &Prompt());
    // The display name is the title expected wherever a prompt call gives none.
    QApplication::setApplicationDisplayName("Termbench");

    PressWhenShown(QMessageBox::Ok, QMessageBox::NoIcon, "Termbench", "打开端口失败", QMessageBox::Ok);
    Prompt().Message("打开端口失败");
    EXPECT_TRUE(seen);

    PressWhenShown(QMessageBox::Ok, QMessageBox::Warning, "系统提示", "请选择终端！！！", QMessageBox::Ok);
    Prompt().Warning("请选择终端！！！", "系统提示");
    EXPECT_TRUE(seen);

    PressWhenShown(QMessageBox::Ok, QMessageBox::Critical, "注意", "厂家名称超过指定长度!", QMessageBox::Ok);
    Prompt().Error("厂家名称超过指定长度!", "注意");
    EXPECT_TRUE(seen);

    // Question is called without buttons below, so Yes and No are its default pair.
    PressWhenShown(QMessageBox::No, QMessageBox::Question, "注意", "是否确定导入终端地址？",
                   QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(Prompt().Question("是否确定导入终端地址？", "注意"), UiPrompt::Answer::No);

    PressWhenShown(QMessageBox::Cancel, QMessageBox::Question, "提示", "是否确定修改该终端！！！",
                   QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(Prompt().Question("是否确定修改该终端！！！", "提示", UiPrompt::Buttons::OkCancel),
              UiPrompt::Answer::Cancel);

    PressWhenShown(QMessageBox::Yes, QMessageBox::Question, "Termbench", "保存？",
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(Prompt().Question("保存？", {}, UiPrompt::Buttons::YesNoCancel), UiPrompt::Answer::Yes);
}

TEST_F(RealPrompt, FileDialogsGiveThePathOrEmpty) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("plan.txt");
    // Answers the file dialog that opens next: picks the file, or cancels when Name is empty.
    auto answer = [](const QString& name) {
        QTimer::singleShot(0, [name] {
            QFileDialog* dlg = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dlg = d;
            ASSERT_TRUE(dlg);
            if (name.isEmpty()) {
                dlg->reject();
            } else {
                dlg->selectFile(name);
                // accept() is protected in QFileDialog, so it is invoked by name through the
                // meta-object.
                QMetaObject::invokeMethod(dlg, "accept");
            }
        });
    };
    // Saving is tested while plan.txt does not exist yet, since a save dialog asks for
    // confirmation before replacing a file.
    answer("plan.txt");
    EXPECT_EQ(Prompt().SaveFileName("保存", dir.path(), "Text files (*.txt)"), path);
    answer({});
    EXPECT_EQ(Prompt().SaveFileName("保存", dir.path(), "Text files (*.txt)"), "");

    // An open dialog accepts only an existing file, so an empty one is created first.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    answer("plan.txt");
    EXPECT_EQ(Prompt().OpenFileName("打开", dir.path(), "Text files (*.txt)"), path);
    answer({});
    EXPECT_EQ(Prompt().OpenFileName("打开", dir.path(), "Text files (*.txt)"), "");
}

TEST_F(RealPrompt, FakeInstallsItselfForItsLifetime) {
    UiPrompt* real = &Prompt();
    {
        RecordingPrompt fake;
        EXPECT_EQ(&Prompt(), &fake);
        // Answers and file names are queued before the calls that use them, because the fake
        // returns at once without a dialog.
        fake.answers.push_back(UiPrompt::Answer::Yes);
        fake.files.push_back("/tmp/a.txt");
        EXPECT_EQ(Prompt().Question("确认要复位终端吗？"), UiPrompt::Answer::Yes);
        EXPECT_EQ(Prompt().OpenFileName("打开", "/tmp", "*.txt"), "/tmp/a.txt");
        ASSERT_EQ(fake.calls.size(), 2u);
        EXPECT_EQ(fake.calls[0].icon, Icon::Question);
        EXPECT_EQ(fake.calls[0].buttons, UiPrompt::Buttons::YesNo);
        EXPECT_EQ(fake.calls[1].kind, RecordingPrompt::Kind::OpenFile);
        EXPECT_EQ(fake.calls[1].title, "打开");
    }
    // Leaving the block destroys the fake, and Prompt() must give the earlier object again, so
    // later tests are not left with a dangling prompt.
    EXPECT_EQ(&Prompt(), real);
}

}  // namespace
