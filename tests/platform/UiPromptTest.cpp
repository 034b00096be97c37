// No loop of a box or form inside a handler or a running wait: what a handler or a wait's loop
// has to tell is the notice's (and a handler's a line of the handler sink too); a question, a
// file dialog or a form's modal run inside a wait is refused with the notice naming the wait;
// a form run through Dialogs::Run during a wait shows without a loop of its own. Outside both
// every box, question and form is shown as ever.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>
#include <string>
#include <vector>

#include "PubDef/Common/Errors.h"
#include "fakes/NoticeWindow.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/XDesktop.h"
#include "platform/ActionName.h"
#include "platform/Dialogs.h"
#include "platform/Notice.h"
#include "platform/UiPrompt.h"
#include "platform/WaitLoop.h"
#include "fakes/SafetyBound.h"

namespace {

using Kind = RecordingPrompt::Kind;

// Runs what inside the loop of a wait named "测试方案", which ends once what has run.
void InsideAWait(const std::function<void()>& what) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        what();
        ran = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return ran; }, -1, "测试方案"));
}

TEST(UiPromptTest, ABoxThatAsksNothingIsABoxOutsideAndTheNoticesInsideAHandlerOrAWait) {
    RecordingPrompt prompt;
    std::vector<std::string> lines;
    int owner = 0;
    SetHandlerSink(&owner, [&](const QString& t) { lines.push_back(t.toStdString()); });
    struct Case {
        const char* where;
        std::function<void(const std::function<void()>&)> run;
        Kind kind;
        bool line;  // also a line of the handler sink
    };
    const Case cases[] = {
        {"outside", [](const auto& f) { f(); }, Kind::Box, false},
        {"handler",
         [](const auto& f) {
             const THandlerScope handler;
             f();
         },
         Kind::Notice, true},
        {"wait", InsideAWait, Kind::Notice, false},
        {"handler in a wait",
         [](const auto& f) {
             InsideAWait([&] {
                 const THandlerScope handler;
                 f();
             });
         },
         Kind::Notice, true},
    };
    for (const Case& c : cases) {
        prompt.calls.clear();
        lines.clear();
        c.run([] {
            Prompt().Message(QStringLiteral("终端不在线！！！"));
            Prompt().Warning(QStringLiteral("请选择终端!!!"), QStringLiteral("警告!!!"));
            Prompt().Box(UiPrompt::Icon::Error, {}, QStringLiteral("签名失败"), UiPrompt::Buttons::Ok);
        });
        ASSERT_EQ(prompt.calls.size(), 3u) << c.where;
        for (const auto& call : prompt.calls) EXPECT_EQ(call.kind, c.kind) << c.where << " " << call.text;
        EXPECT_EQ(prompt.calls[1].title, "警告!!!") << c.where;
        const std::vector<std::string> told{"终端不在线！！！", "请选择终端!!!", "签名失败"};
        EXPECT_EQ(lines, c.line ? told : std::vector<std::string>{}) << c.where;
    }

    // Without a sink (its owner gone) a handler's text is the notice's alone.
    ClearHandlerSink(&lines);  // not the owner: stays
    ClearHandlerSink(&owner);
    prompt.calls.clear();
    lines.clear();
    {
        const THandlerScope handler;
        Prompt().Message(QStringLiteral("B"));
    }
    EXPECT_EQ(prompt.Notices(), std::vector<std::string>{"B"});
    EXPECT_TRUE(lines.empty());
}

TEST(UiPromptTest, InsideAWaitAQuestionOrAFileDialogIsRefusedAsCancelledAndNamesWhatItWouldDo) {
    RecordingPrompt prompt;
    std::vector<UiPrompt::Answer> answers;
    std::vector<QString> files;
    int index = -1;
    InsideAWait([&] {
        answers.push_back(Prompt().Question(QStringLiteral("是否确定删除所选终端！！！")));
        answers.push_back(Prompt().Question(QStringLiteral("保存？"), {}, UiPrompt::Buttons::YesNoCancel));
        answers.push_back(
            Prompt().Box(UiPrompt::Icon::Warning, {}, QStringLiteral("CS"), UiPrompt::Buttons::AbortIgnore));
        files.push_back(Prompt().OpenFileName(QStringLiteral("批量导入"), {}, {}));
        files.push_back(Prompt().SaveFileName({}, {}, {}));
        files.push_back(Prompt().ExportFileName(QStringLiteral("导出"), QStringLiteral("a;;b"), index));
        files.push_back(Prompt().DirectoryName(QStringLiteral("目录"), {}));
    });
    EXPECT_EQ(answers,
              (std::vector<UiPrompt::Answer>{UiPrompt::Answer::No, UiPrompt::Answer::Cancel, UiPrompt::Answer::Abort}));
    EXPECT_EQ(files, std::vector<QString>(4));
    EXPECT_EQ(index, 0);
    std::vector<std::string> named;
    for (const char* what : {"删除所选终端", "保存", "CS", "批量导入", "保存文件", "导出", "目录"})
        named.push_back(std::string(what) + "未执行：测试方案尚未结束，请等它结束后再试。");
    EXPECT_EQ(prompt.Notices(), named);
    EXPECT_EQ(prompt.calls.size(), 7u);

    // Outside the wait, and inside a handler, a question asks.
    prompt.answers = {UiPrompt::Answer::Yes, UiPrompt::Answer::Ok};
    EXPECT_EQ(Prompt().Question(QStringLiteral("继续？")), UiPrompt::Answer::Yes);
    {
        const THandlerScope handler;
        EXPECT_EQ(Prompt().Question(QStringLiteral("更新？"), {}, UiPrompt::Buttons::OkCancel), UiPrompt::Answer::Ok);
    }
    ASSERT_EQ(prompt.Of(Kind::Box).size(), 2u);
    EXPECT_EQ(prompt.Of(Kind::Box)[1].text, "更新？");
}

// The program's own notice (no recording prompt): one window, no loop of its own, a repeat
// counted on its entry; "确定" hides it and forgets what it showed.
TEST(UiPromptTest, TheNoticeCountsARepeatOnItsEntryAndNeverRunsALoop) {
    PutNoticeAway();
    SetNoticeClock([] { return QDateTime(QDate(2024, 5, 6), QTime(9, 30, 0)); });
    {
        const THandlerScope handler;
        for (int i = 0; i < 150; ++i) Prompt().Message(QStringLiteral("终端不在线！！！"));
        Prompt().Error(QStringLiteral("WebService请求超时(10000毫秒)"));
    }
    std::vector<QWidget*> notices;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("TNotice") && w->isVisible()) notices.push_back(w);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_FALSE(static_cast<QDialog*>(notices[0])->isModal());
    EXPECT_EQ(NoticeLines(), (QStringList{QStringLiteral("09:30:00  终端不在线！！！（150次）"),
                                          QStringLiteral("09:30:00  WebService请求超时(10000毫秒)")}));

    notices[0]->findChild<QPushButton*>(QStringLiteral("btnNoticeOk"))->click();
    EXPECT_FALSE(notices[0]->isVisible());
    InsideAWait([] { Prompt().Information(QStringLiteral("测试方案尚未结束，请等它结束后再试。")); });
    EXPECT_TRUE(notices[0]->isVisible());
    EXPECT_EQ(NoticeLines(), QStringList{QStringLiteral("09:30:00  测试方案尚未结束，请等它结束后再试。")});
    notices[0]->findChild<QPushButton*>(QStringLiteral("btnNoticeOk"))->click();
    SetNoticeClock({});
}

// A hold keeps back what is told at its own loop level and tells it when it ends, as it would
// have been told then (a box outside, the notice inside a handler, about what it named); a text
// it forgot is not told; what a loop inside it handles is told at once.
TEST(UiPromptTest, AHoldTellsWhatItKeptWhenItEndsButWhatItForgot) {
    RecordingPrompt prompt;
    {
        const TToldHold hold;
        Prompt().Message(QStringLiteral("box"));
        {
            const THandlerScope handler;
            const TToldAbout about({.Terminal = QStringLiteral("1234-0001"), .Tool = QStringLiteral("自定义报文")});
            Prompt().Error(QStringLiteral("notice"));
            Prompt().Error(QStringLiteral("forgotten"));
        }
        InsideAWait([] { Prompt().Message(QStringLiteral("inside a wait")); });
        TToldHold::Forget(QStringLiteral("forgotten"));
        EXPECT_EQ(prompt.Notices(), std::vector<std::string>{"inside a wait"});
        EXPECT_TRUE(prompt.Of(Kind::Box).empty());
    }
    ASSERT_EQ(prompt.calls.size(), 3u);
    EXPECT_EQ(prompt.calls[1].kind, Kind::Box);
    EXPECT_EQ(prompt.calls[1].text, "box");
    EXPECT_EQ(prompt.calls[2].kind, Kind::Notice);
    EXPECT_EQ(prompt.calls[2].text, "notice");
    EXPECT_EQ(prompt.calls[2].about.Tool, QStringLiteral("自定义报文"));
    EXPECT_EQ(prompt.calls[2].about.Terminal, QStringLiteral("1234-0001"));
}

// A step of a command that failed and will be tried again: what its hold kept is told, when
// the hold ends, in the notice about the command (never in a box; a handler's text keeps its
// pane line), also through an outer plain hold; the failure is told there once, also when its
// step told nothing of it; without a hold it is told at once.
TEST(UiPromptTest, AHoldForTheNoticeTellsWhatItKeptThereAboutItsCommand) {
    RecordingPrompt prompt;
    const int owner = 0;
    std::vector<std::string> lines;
    SetHandlerSink(&owner, [&](const QString& t) { lines.push_back(t.toStdString()); });
    const TAbout transfer{.Terminal = QStringLiteral("1234-0001"), .Tool = QStringLiteral("文件下装")};
    {
        const TToldHold outer;
        {
            const TToldHold step;
            const TToldAbout about({.Terminal = QStringLiteral("1234-0001")});
            Prompt().Message(QStringLiteral("终端不在线！！！"));
            {
                const THandlerScope handler;
                Prompt().Error(QStringLiteral("handler"));
            }
            TToldHold::ToNotice(transfer, QStringLiteral("终端不在线！！！"));
            TToldHold::ToNotice(transfer, QStringLiteral("报文未发出"));
        }
        EXPECT_TRUE(prompt.calls.empty());
    }
    TToldHold::ToNotice(transfer, QStringLiteral("no hold"));
    ClearHandlerSink(&owner);
    EXPECT_EQ(prompt.Notices(), (std::vector<std::string>{"终端不在线！！！", "handler", "报文未发出", "no hold"}));
    for (const RecordingPrompt::Call& c : prompt.calls) {
        EXPECT_EQ(c.kind, Kind::Notice) << c.text;
        EXPECT_EQ(c.about.Terminal, transfer.Terminal) << c.text;
        EXPECT_EQ(c.about.Tool, transfer.Tool) << c.text;
    }
    EXPECT_EQ(lines, std::vector<std::string>{"handler"});
}

// ---------------------------------------------------------------- what a refusal names

TEST(ActionNameTest, ACaptionIsNamedAsTheOperatorReadsIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"删除(&D)", "删除"},     {"&Save", "Save"},       {"升  源", "升源"},
        {" 001 透明转发", "001 透明转发"}, {"A && B", "A & B"}, {"(+)添加项(&A)", "(+)添加项"},
    };
    for (const auto& [caption, name] : cases) EXPECT_EQ(ActionCaption(QString::fromUtf8(caption)), QString::fromUtf8(name));
}

// What the operator did names the refusal: an open scope (the innermost), else the button the
// operator clicked in the loop now; the refused thing's own name only without either. A scope
// or a click outside the wait names nothing inside it.
TEST(ActionNameTest, ARefusalNamesWhatTheOperatorDidInTheLoopThatRuns) {
    RecordingPrompt prompt;
    InstallInputTracker();
    QPushButton button(QStringLiteral("添加文件(&A)"));
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button, kSafetyBoundMs));
    QObject::connect(&button, &QPushButton::clicked, [] { Prompt().Question(QStringLiteral("确定要覆盖吗？")); });
    const TActionScope outside(QStringLiteral("测试方案"));
    InsideAWait([&] {
        Prompt().Question(QStringLiteral("确定要覆盖吗？"));
        {
            const TActionScope outer(QStringLiteral("通讯方式"));
            const TActionScope inner(QStringLiteral("删除终端"));
            Prompt().Question(QStringLiteral("是否确定删除所选终端！！！"));
        }
        QTest::mouseClick(&button, Qt::LeftButton);
        // Once the click's handlers have run, it names nothing more.
        QCoreApplication::processEvents();
        Prompt().OpenFileName({}, {}, {});
    });
    std::vector<std::string> named;
    for (const char* what : {"覆盖", "删除终端", "添加文件", "选择文件"})
        named.push_back(std::string(what) + "未执行：测试方案尚未结束，请等它结束后再试。");
    EXPECT_EQ(prompt.Notices(), named);
}

// ---------------------------------------------------------------- forms

class StandInForm : public QDialog {
public:
    StandInForm() {
        setObjectName(QStringLiteral("StandInForm"));
        ++alive;
    }
    ~StandInForm() override { --alive; }
    static inline int alive = 0;
};

TEST(DialogsTest, InsideAWaitAFormsModalRunIsRefusedBeforeItShows) {
    RecordingPrompt prompt;
    DialogScript script;
    script.Then("StandInForm", [](QDialog& d) { d.accept(); });
    StandInForm form;
    form.setWindowTitle(QStringLiteral("添加下装文件"));
    int result = -1;
    InsideAWait([&] { result = Dialogs::exec(form); });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(script.shown.isEmpty());
    EXPECT_EQ(prompt.Notices(), std::vector<std::string>{"添加下装文件未执行：测试方案尚未结束，请等它结束后再试。"});
    // Outside a wait it runs.
    EXPECT_EQ(Dialogs::exec(form), QDialog::Accepted);
    EXPECT_TRUE(script.AllRun());
}

TEST(DialogsTest, RunIsModalOutsideAWaitAndInsideOneShowsTheFormWithoutHoldingTheWait) {
    RecordingPrompt prompt;
    std::vector<int> results;
    const auto then = [&](Dialogs::TAfter after) {
        return [&results, after](QDialog&, int result) {
            results.push_back(result);
            return after;
        };
    };
    {
        // Outside: the script's run, `then` before Run returns, freed or kept as it says.
        DialogScript script;
        script.Then("StandInForm", [](QDialog& d) { d.accept(); }).Then("StandInForm", [](QDialog& d) { d.reject(); });
        Dialogs::Run(new StandInForm, then(Dialogs::TAfter::Free));
        EXPECT_EQ(StandInForm::alive, 0);
        QPointer<QDialog> kept = new StandInForm;
        Dialogs::Run(kept, then(Dialogs::TAfter::Keep));
        ASSERT_TRUE(kept);
        EXPECT_FALSE(kept->isVisible());
        delete kept;
        EXPECT_EQ(results, (std::vector<int>{QDialog::Accepted, QDialog::Rejected}));
        EXPECT_TRUE(script.AllRun());
    }

    // Inside a wait held on its clock: the form shows and the wait ends at its own time with
    // the form still open; closing it runs `then` and frees it.
    results.clear();
    HoldWaitClock(true);
    QPointer<QDialog> shown;
    bool advanced = false;
    QTimer::singleShot(0, [&] {
        shown = new StandInForm;
        Dialogs::Run(shown, then(Dialogs::TAfter::Free));
        EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(results.empty());
        // A millisecond past the wait's time: the held clock's fractions may fall just short.
        AdvanceWaitClock(1001);
        advanced = true;
    });
    Delay(1000, "测试方案");
    HoldWaitClock(false);
    EXPECT_TRUE(advanced);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(results.empty());
    shown->accept();
    EXPECT_EQ(results, std::vector<int>{QDialog::Accepted});
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isNull(); }, kSafetyBoundMs));
    EXPECT_TRUE(prompt.calls.empty());
}

// Every way a form's window closes is one close that each of its runs hears once, inside a wait
// too; a run whose handle has gone hears nothing, and a stop that raises is reported without
// keeping the others from theirs. The form is closed until it is shown again.
TEST(DialogsTest, EveryCloseOfAFormReachesEachOfItsRunsOnce) {
    RecordingPrompt prompt;
    struct Case {
        const char* how;
        std::function<void(QDialog&)> close;
        bool inWait;
    };
    const Case cases[] = {
        {"OK", [](QDialog& d) { d.accept(); }, false},
        {"Cancel", [](QDialog& d) { d.reject(); }, false},
        {"its X", [](QDialog& d) { d.close(); }, false},
        {"hidden by the program", [](QDialog& d) { d.hide(); }, false},
        {"Cancel inside a wait", [](QDialog& d) { d.reject(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        prompt.calls.clear();
        StandInForm form;
        int first = 0, second = 0, gone = 0;
        const TOnClose a(form, [&] { ++first; });
        const TOnClose raising(form, [] { throw std::runtime_error("坏了"); });
        const TOnClose b(form, [&] { ++second; });
        {
            // A run that has gone before the close.
            const TOnClose dropped(form, [&] { ++gone; });
        }
        form.show();
        EXPECT_FALSE(Dialogs::Closed(form));
        if (c.inWait)
            InsideAWait([&] { c.close(form); });
        else
            c.close(form);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 1);
        EXPECT_EQ(gone, 0);
        EXPECT_TRUE(Dialogs::Closed(form));
        EXPECT_EQ(prompt.onlyText(), "坏了");
        // Shown again (no opener does so): no longer closed; its next close is heard again.
        form.show();
        EXPECT_FALSE(Dialogs::Closed(form));
        form.hide();
        EXPECT_EQ(first, 2);
    }
}

// A form closed inside a wait is freed once no wait runs, and only if it is still the window
// that was closed: one shown again meanwhile stays. A closed form is never run again.
TEST(DialogsTest, AClosedFormIsFreedOnceNoWaitRunsIfStillClosedAndNeverRunAgain) {
    RecordingPrompt prompt;
    QPointer<QDialog> closed = new StandInForm, shownAgain = new StandInForm;
    bool keptInside = false;
    InsideAWait([&] {
        for (QDialog* d : {closed.data(), shownAgain.data()}) {
            d->show();
            d->reject();
            Dialogs::FreeClosed(*d);
        }
        shownAgain->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        keptInside = closed && !closed->isVisible();
    });
    EXPECT_TRUE(keptInside);
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }, kSafetyBoundMs));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(shownAgain);
    EXPECT_TRUE(shownAgain->isVisible());

    shownAgain->reject();
    EXPECT_THROW(Dialogs::Run(shownAgain, [](QDialog&, int) { return Dialogs::TAfter::Free; }), EAssertionFailed);
    EXPECT_TRUE(shownAgain.isNull());
    EXPECT_EQ(StandInForm::alive, 0);
}

// Under a window manager, as the operator does it: a form a wait shows is closed with the mouse
// on its Cancel button while the wait runs; its run hears the close once, inside the wait, and
// the form is freed once the wait has ended. A form the window manager minimizes is not closed.
TEST(DesktopCloseTest, AFormAWaitShowsClosedWithTheMouseIsHeardOnceAndFreedAfterTheWait) {
    if (!XDesktop()) GTEST_SKIP() << "offscreen there is no mouse: run under X with a window manager";
    RecordingPrompt prompt;
    QMainWindow home;
    home.resize(700, 500);
    home.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&home, kSafetyBoundMs));
    auto* made = new StandInForm;
    made->setParent(&home, Qt::Dialog);
    made->resize(300, 200);
    auto* cancel = new QPushButton(QStringLiteral("取消"), made);
    QObject::connect(cancel, &QPushButton::clicked, made, &QDialog::reject);
    QPointer<QDialog> form = made;
    int heard = 0;
    const TOnClose run(*form, [&] { ++heard; });
    bool clicked = false, closedInside = false;
    QTimer::singleShot(0, [&] { Dialogs::Run(form, [](QDialog&, int) { return Dialogs::TAfter::Free; }); });
    // The click comes from another process, as the operator's does, once the button is what the
    // screen shows there; the wait runs on until the close is heard.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const QPoint at = cancel->mapToGlobal(cancel->rect().center());
            if (!clicked && form->isVisible() && ShownAt(*cancel, at))
                clicked = QProcess::startDetached(QStringLiteral("xdotool"),
                                                  {QStringLiteral("mousemove"), QString::number(at.x()),
                                                   QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
            closedInside = heard > 0 && form && Dialogs::Closed(*form);
            return heard > 0;
        },
        -1, "测试方案"));
    EXPECT_TRUE(closedInside);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, kSafetyBoundMs));
    EXPECT_EQ(heard, 1);

    StandInForm other;
    other.resize(300, 200);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other, kSafetyBoundMs));
    int otherHeard = 0;
    const TOnClose otherRun(other, [&] { ++otherHeard; });
    ASSERT_TRUE(MinimizeWithTheWindowManager(other));
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.isMinimized(); }, kSafetyBoundMs));
    EXPECT_EQ(otherHeard, 0);
    EXPECT_FALSE(Dialogs::Closed(other));
    other.reject();
    EXPECT_EQ(otherHeard, 1);
}

}  // namespace
