#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "PubDef/Common/Errors.h"
#include "fakes/RecordingPrompt.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/WaitLoop.h"

namespace {
// A small form of the kind the program shows modally.
class TSampleForm : public QDialog {
public:
    TSampleForm() {
        setObjectName(QStringLiteral("TSampleForm"));
        auto* l = new QVBoxLayout(this);
        edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("Edit1"));
        check = new QCheckBox;
        check->setObjectName(QStringLiteral("CheckBox1"));
        combo = new QComboBox;
        combo->setObjectName(QStringLiteral("ComboBox1"));
        combo->addItems({QStringLiteral("一"), QStringLiteral("二")});
        auto* ok = new QPushButton(QStringLiteral("确定"));
        ok->setObjectName(QStringLiteral("BtnOK"));
        for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(check), static_cast<QWidget*>(combo),
                           static_cast<QWidget*>(ok)})
            l->addWidget(w);
        connect(check, &QCheckBox::clicked, this, [this] { ++clicks; });
        connect(ok, &QPushButton::clicked, this, [this] {
            if (!edit->text().isEmpty()) accept();
        });
    }
    QLineEdit* edit;
    QCheckBox* check;
    QComboBox* combo;
    int clicks = 0;
};
}  // namespace

TEST(Dialogs, ScriptFillsAFormByNameAndAcceptsIt) {
    DialogScript script;
    script.Then("TSampleForm", {{"Edit1", "abc"}, {"CheckBox1", true}, {"ComboBox1", "二"}}, "BtnOK");
    TSampleForm form;
    EXPECT_EQ(Dialogs::exec(form), QDialog::Accepted);
    EXPECT_EQ(form.edit->text(), "abc");
    EXPECT_TRUE(form.check->isChecked());
    EXPECT_EQ(form.clicks, 1);  // the box was clicked, as a user does
    EXPECT_EQ(form.combo->currentIndex(), 1);
    EXPECT_EQ(script.shown, QStringList{"TSampleForm"});
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(script.errors.isEmpty());
}

TEST(Dialogs, FormsOutsideTheScriptAreRejected) {
    DialogScript script;
    script.Then("TOtherForm", [](QDialog& d) { d.accept(); });
    script.Then("TSampleForm", {{"Missing", "x"}}, "BtnOK");
    TSampleForm form;
    EXPECT_EQ(Dialogs::exec(form), QDialog::Rejected);  // expected another form
    EXPECT_EQ(script.unexpected, QStringList{"TSampleForm"});

    DialogScript second;
    second.Then("TSampleForm", {{"Missing", "x"}}, "BtnOK");
    second.Then("TSampleForm", {}, "BtnOK");  // OK refused while the edit is empty
    EXPECT_EQ(Dialogs::exec(form), QDialog::Rejected);
    EXPECT_EQ(second.errors.size(), 1);
    EXPECT_TRUE(second.errors[0].contains("Missing"));
    EXPECT_EQ(Dialogs::exec(form), QDialog::Rejected);
    EXPECT_EQ(second.leftOpen, QStringList{"TSampleForm"});
    EXPECT_FALSE(form.isVisible());
}

TEST(Guarded, SilentAbortIsQuietAndOtherErrorsAreReported) {
    RecordingPrompt prompt;
    RunGuarded([] { throw SilentAbort(); });
    EXPECT_TRUE(prompt.calls.empty());
    RunGuarded([] { throw ConversionError("'x' 不是有效的整数值"); });
    RunGuarded([] { throw 42; });
    ASSERT_EQ(prompt.calls.size(), 2u);
    EXPECT_EQ(prompt.calls[0].icon, UiPrompt::Icon::Error);
    EXPECT_EQ(prompt.calls[0].text, "'x' 不是有效的整数值");
    EXPECT_EQ(prompt.calls[1].text, "Unknown error");
}

TEST(Guarded, WrapsSlotsOfAnyArity) {
    RecordingPrompt prompt;
    QCheckBox box;
    bool seen = false;
    QObject::connect(&box, &QCheckBox::toggled, &box, guarded([&](bool on) {
        seen = on;
        throw std::runtime_error("boom");
    }));
    QObject::connect(&box, &QCheckBox::toggled, &box, guarded([] { throw SilentAbort(); }));
    box.setChecked(true);
    EXPECT_TRUE(seen);
    EXPECT_EQ(prompt.onlyText(), "boom");
}

TEST(WaitLoop, WaitFlagSeesAFlagSetWhileTheLoopRuns) {
    int flag = 0;
    QTimer::singleShot(5, [&] { flag = 1; });
    EXPECT_EQ(WaitFlag(flag, 5000, "测试"), 0);
    EXPECT_EQ(flag, 0);

    flag = 1;
    EXPECT_EQ(WaitFlag(flag, 0, "测试"), 0);  // tested at once
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(WaitFlag(flag, 0, "测试"), 1);
    flag = 2;
    EXPECT_EQ(WaitFlag(flag, 0, "测试"), 1);
    EXPECT_EQ(flag, 2);

    flag = 0;
    QTimer::singleShot(5, [&] { flag = 1; });
    EXPECT_EQ(WaitFlag(flag, -1, "测试"), 0);  // no limit
}

// A wait started while another runs its message loop would end only after it: it is refused
// with the name of the running wait (a box, except inside a socket, serial or timer handler),
// and the next wait after it runs.
TEST(WaitLoop, ASecondWaitWhileOneRunsIsRefusedWithTheRunningWaitsName) {
    RecordingPrompt prompt;
    int flag = 0;
    std::vector<std::string> refused;
    const auto attempt = [&](const char* name, const std::function<void()>& wait) {
        try {
            wait();
        } catch (const SilentAbort&) {
            refused.push_back(name);
        }
    };
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(WaitRunning());
        attempt("Delay", [] { Delay(10, "测试"); });
        attempt("WaitFlag", [] {
            int other = 1;
            WaitFlag(other, 10, "测试");
        });
        attempt("RefuseWhileWaiting", [] { RefuseWhileWaiting(); });
        {
            const THandlerScope handler;
            EXPECT_TRUE(InHandler());
            attempt("in a handler", [] { Delay(10, "测试"); });
        }
        int once = 1;
        EXPECT_EQ(WaitFlag(once, 0, "测试"), 0);  // a test without the message loop is no wait
        flag = 1;
    });
    EXPECT_EQ(WaitFlag(flag, 60000, "WebService调用"), 0);
    EXPECT_EQ(refused, (std::vector<std::string>{"Delay", "WaitFlag", "RefuseWhileWaiting", "in a handler"}));
    ASSERT_EQ(prompt.calls.size(), 3u);  // none from the handler
    for (const auto& c : prompt.calls) EXPECT_EQ(c.text, "WebService调用尚未结束，请等它结束后再试。");
    EXPECT_FALSE(WaitRunning());
    EXPECT_FALSE(InHandler());
    flag = 1;
    EXPECT_EQ(WaitFlag(flag, 1000, "测试"), 0);
}

// A wait a handler started all the same belongs to the operator's program: a command pressed
// meanwhile gets its notice, a handler that runs in its loop none, and the mark of the starting
// handler is back once the wait ends.
TEST(WaitLoop, ACommandInsideAWaitAHandlerStartedIsToldWhatRuns) {
    RecordingPrompt prompt;
    int refusals = 0;
    int flag = 0;
    QTimer::singleShot(0, [&] {
        EXPECT_FALSE(InHandler());
        try {
            RefuseWhileWaiting();  // a button pressed during the call
        } catch (const SilentAbort&) {
            ++refusals;
        }
        try {
            const THandlerScope handler;  // a read handler during the call
            RefuseWhileWaiting();
        } catch (const SilentAbort&) {
            ++refusals;
        }
        flag = 1;
    });
    {
        const THandlerScope posted;
        EXPECT_EQ(WaitFlag(flag, 60000, "WebService调用"), 0);
        EXPECT_TRUE(InHandler());
    }
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(prompt.onlyText(), "WebService调用尚未结束，请等它结束后再试。");
}

TEST(WaitLoop, TimeOutsRunOnTheSpeedableClock) {
    SetWaitClockSpeed(1000);
    int flag = 0;
    QElapsedTimer real;
    real.start();
    EXPECT_EQ(WaitFlag(flag, 60000, "测试"), 1);  // a minute of wait clock
    EXPECT_EQ(flag, 0);
    Delay(30000, "测试");
    // On the real clock the first wait alone would take its minute: a busy machine never does.
    EXPECT_LT(real.elapsed(), 60000);

    // Messages keep flowing during a Delay.
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    Delay(100, "测试");
    EXPECT_TRUE(fired);
    SetWaitClockSpeed(1);
    EXPECT_EQ(WaitClockSpeed(), 1);
}
