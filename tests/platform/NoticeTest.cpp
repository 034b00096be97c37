// The notice: each entry with the time it last came, what it is about, its icon and count; a
// count that changes leaves the list where it is; the notice shows in free room apart from the
// other windows, and is put away by the operator's click whatever form or question is open,
// without taking the focus from what is typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "fakes/NoticeWindow.h"
#include "fakes/XDesktop.h"
#include "platform/Dialogs.h"
#include "platform/Notice.h"
#include "platform/SendOutcome.h"
#include "platform/UiPrompt.h"
#include "platform/WaitLoop.h"

namespace {

// As a socket or timer handler tells it: no box, an entry of the notice.
void TellFromAHandler(const QString& text, UiPrompt::Icon icon = UiPrompt::Icon::Warning) {
    const THandlerScope handler;
    Prompt().Tell(icon, {}, text);
}

class NoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        PutNoticeAway();
        SetNoticeClock([this] { return now; });
    }
    void TearDown() override {
        PutNoticeAway();
        SetNoticeClock({});
    }

    QDateTime now{QDate(2024, 5, 6), QTime(10, 0, 1)};
};

// The main window maximized on the screen, its keyboard in a line edit (null when it never
// showed).
QLineEdit* ShowMaximized(QMainWindow& home) {
    auto* typing = new QLineEdit(&home);
    home.setCentralWidget(typing);
    home.showMaximized();
    return QTest::qWaitForWindowExposed(&home, kDesktopSafetyMs) ? typing : nullptr;
}

bool SameIcon(const QIcon& icon, QStyle::StandardPixmap kind) {
    return icon.pixmap(16).toImage() == QApplication::style()->standardIcon(kind).pixmap(16).toImage();
}

TEST_F(NoticeTest, AnEntryShowsItsLastTimeWhatItIsAboutItsIconAndItsCount) {
    {
        const TToldAbout tool({.Tool = QStringLiteral("定时查询日历时钟")});
        const TToldAbout terminal({.Terminal = QStringLiteral("1234-0001")});
        TellFromAHandler(QStringLiteral("终端不在线！！！"));
        now = now.addSecs(4);
        TellFromAHandler(QStringLiteral("终端不在线！！！"));
    }
    {
        // The same text about another terminal is an entry of its own.
        const TToldAbout terminal({.Terminal = QStringLiteral("1234-0002")});
        TellFromAHandler(QStringLiteral("终端不在线！！！"));
    }
    now = now.addSecs(60);
    TellFromAHandler(QStringLiteral("测试方案尚未结束，请等它结束后再试。"), UiPrompt::Icon::Information);
    TellFromAHandler(QStringLiteral("终端不在线！！！"), UiPrompt::Icon::None);

    ASSERT_TRUE(NoticeShown());
    EXPECT_EQ(NoticeLines(),
              (QStringList{QStringLiteral("10:00:05  定时查询日历时钟，终端1234-0001：终端不在线！！！（2次）"),
                           QStringLiteral("10:00:05  终端1234-0002：终端不在线！！！"),
                           QStringLiteral("10:01:05  测试方案尚未结束，请等它结束后再试。"),
                           QStringLiteral("10:01:05  终端不在线！！！")}));
    QListWidget& list = *NoticeEntries();
    EXPECT_TRUE(SameIcon(list.item(0)->icon(), QStyle::SP_MessageBoxWarning));
    EXPECT_TRUE(SameIcon(list.item(2)->icon(), QStyle::SP_MessageBoxInformation));
    EXPECT_TRUE(list.item(3)->icon().isNull());
}

// A stop names its tool in its text ("<why>，<tool>已停止。"), a terminal gone from the list names
// the terminal: what the text names is not named again before it.
TEST_F(NoticeTest, WhatTheTextNamesItselfIsNotNamedAgainBeforeIt) {
    const TAbout clock{.Terminal = QStringLiteral("1234-0003"), .Tool = QStringLiteral("定时查询日历时钟")};
    const TAbout scheme{.Terminal = QStringLiteral("1234-0003"), .Tool = QStringLiteral("测试方案")};
    const struct {
        TAbout about;
        QString text;
        QString line;
    } cases[] = {
        {clock, StoppedText("终端不在线！！！", clock.Tool),
         QStringLiteral("终端1234-0003：终端不在线，定时查询日历时钟已停止。")},
        {scheme, StoppedText("终端1234-0003已不在列表中", scheme.Tool),
         QStringLiteral("终端1234-0003已不在列表中，测试方案已停止。")},
        // Another terminal whose address begins with this one's is no name of it.
        {scheme, StoppedText("终端1234-00031已不在列表中", scheme.Tool),
         QStringLiteral("终端1234-0003：终端1234-00031已不在列表中，测试方案已停止。")},
        {scheme, QStringLiteral("终端不在线！！！"), QStringLiteral("测试方案，终端1234-0003：终端不在线！！！")},
    };
    QStringList expected;
    for (const auto& c : cases) {
        const TToldAbout about(c.about);
        TellFromAHandler(c.text);
        expected << QStringLiteral("10:00:01  ") + c.line;
    }
    EXPECT_EQ(NoticeLines(), expected);
}

// A scope names what is told in its own code, not what a loop it runs handles meanwhile (another
// terminal's frame read during a transfer's wait).
TEST_F(NoticeTest, WhatALoopRunInsideAScopeHandlesIsNotNamedByIt) {
    {
        const TToldAbout transfer({.Terminal = QStringLiteral("1234-0001"), .Tool = QStringLiteral("文件下装")});
        bool read = false;
        QTimer::singleShot(0, [&] {
            TellFromAHandler(QStringLiteral("所收报文不完整"));
            read = true;
        });
        ASSERT_TRUE(WaitUntil([&] { return read; }, -1, "连接前置机"));
        TellFromAHandler(QStringLiteral("终端不在线！！！"));
    }
    EXPECT_EQ(NoticeLines(), (QStringList{QStringLiteral("10:00:01  所收报文不完整"),
                                          QStringLiteral("10:00:01  文件下装，终端1234-0001：终端不在线！！！")}));
}

TEST_F(NoticeTest, ACountThatChangesLeavesTheListWhereItIsAndANewEntryScrollsToItself) {
    for (int i = 0; i < 50; ++i)
        TellFromAHandler(QStringLiteral("第%1条：文件版本信息不对！请核对文件版本信息后在下传！").arg(i));
    QListWidget& list = *NoticeEntries();
    QScrollBar& bar = *list.verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    list.scrollToTop();
    QApplication::processEvents();

    TellFromAHandler(QStringLiteral("第3条：文件版本信息不对！请核对文件版本信息后在下传！"));
    QApplication::processEvents();
    EXPECT_EQ(bar.value(), 0);
    EXPECT_TRUE(list.item(3)->text().endsWith(QStringLiteral("（2次）")));

    // The 51st text: the oldest entry goes, the list shows the new one.
    TellFromAHandler(QStringLiteral("WebService请求超时(10000毫秒)"));
    QApplication::processEvents();
    ASSERT_EQ(list.count(), 50);
    EXPECT_TRUE(list.item(0)->text().contains(QStringLiteral("第1条")));
    EXPECT_TRUE(list.item(49)->text().endsWith(QStringLiteral("WebService请求超时(10000毫秒)")));
    EXPECT_EQ(bar.value(), bar.maximum());
}

// Where the notice goes, its frame size 430 x 230 (at least 250 x 140), beside a maximized main
// window on a 1366 x 768 screen.
TEST(NoticeRoomTest, TheNoticeGoesToFreeRoomNearestTheMainWindowsCornerAndShrinksToFit) {
    const QRect screen(0, 0, 1366, 768);
    const QSize size(430, 230), least(250, 140);
    struct Case {
        const char* what;
        std::vector<QRect> open;
        QRect expected;  // empty: anywhere free and whole
    };
    const Case cases[] = {
        {"nothing open: the corner", {}, QRect(930, 532, 430, 230)},
        {"a form in the middle", {QRect(483, 184, 400, 300)}, QRect(930, 532, 430, 230)},
        {"a form over the corner", {QRect(700, 300, 666, 468)}, {}},
        {"a form and its question", {QRect(300, 100, 800, 560), QRect(900, 500, 300, 160)}, {}},
        {"only a strip below the form", {QRect(0, 0, 1366, 600)}, QRect(930, 606, 430, 162)},
        {"no room at all: the corner", {screen}, QRect(930, 532, 430, 230)},
    };
    for (const Case& c : cases) {
        const QRect room = NoticeRoom(screen, screen, c.open, size, least);
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(room, c.expected) << c.what;
        }
        EXPECT_TRUE(screen.contains(room)) << c.what;
        if (room.size() != size) continue;
        if (c.open.size() == 1 && c.open[0] == screen) continue;
        for (const QRect& open : c.open) EXPECT_FALSE(room.intersects(open)) << c.what;
    }
    // A free room too small for the least size is not used.
    EXPECT_EQ(NoticeRoom(screen, screen, {QRect(0, 0, 1366, 700)}, size, least), QRect(930, 532, 430, 230));
}

// A form run as Dialogs::exec runs it outside a wait (application-modal), a question asked from
// it while the notice shows: the operator puts the notice away by clicking its 确定 each time,
// answers the question, and keeps typing where he was.
TEST_F(NoticeTest, TheOperatorPutsItAwayWhateverFormOrQuestionIsOpenAndItCoversNeither) {
    QDialog form;
    form.setObjectName(QStringLiteral("StandInForm"));
    auto* edit = new QLineEdit(&form);
    (new QVBoxLayout(&form))->addWidget(edit);
    form.resize(480, 320);
    bool ran = false;
    QTimer::singleShot(0, &form, [&] {
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("12"));
        TellFromAHandler(QStringLiteral("终端不在线！！！"));
        ASSERT_TRUE(NoticeShown());
        QDialog& notice = *NoticeWindow();
        EXPECT_TRUE(ApartOnScreen(notice, form));
        ClickAsTheOperator(NoticeOk());
        EXPECT_FALSE(notice.isVisible());
        EXPECT_TRUE(form.isVisible());

        // A question after the notice.
        TellFromAHandler(QStringLiteral("文件版本信息不对！请核对文件版本信息后在下传！"));
        ASSERT_TRUE(notice.isVisible());
        QTimer::singleShot(0, &form, [&] {
            auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(question, nullptr);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !Overlap(notice, *question); }, kDesktopSafetyMs) &&
                        ApartOnScreen(notice, *question));
            EXPECT_TRUE(ApartOnScreen(notice, form));
            ClickAsTheOperator(NoticeOk());
            EXPECT_FALSE(notice.isVisible());
            // Told while the question is open: shown apart from it, and put away again.
            TellFromAHandler(QStringLiteral("WebService请求超时(10000毫秒)"));
            ASSERT_TRUE(notice.isVisible());
            EXPECT_TRUE(ApartOnScreen(notice, *question));
            EXPECT_TRUE(ApartOnScreen(notice, form));
            ClickAsTheOperator(NoticeOk());
            EXPECT_FALSE(notice.isVisible());
            TellFromAHandler(QStringLiteral("终端不在线！！！"));
            EXPECT_TRUE(question->isVisible());
            ClickAsTheOperator(question->button(QMessageBox::Yes));
        });
        EXPECT_EQ(Prompt().Question(QStringLiteral("确定要删除所选文件")), UiPrompt::Answer::Yes);

        // The question gone, the notice told during it is the form's to put away.
        ASSERT_TRUE(notice.isVisible());
        ClickAsTheOperator(NoticeOk());
        EXPECT_FALSE(notice.isVisible());
        EXPECT_TRUE(form.isVisible());
        QTest::keyClicks(edit, QStringLiteral("3"));
        form.accept();
        ran = true;
    });
    form.exec();
    EXPECT_TRUE(ran);
    EXPECT_EQ(edit->text(), QStringLiteral("123"));
}

// Inside a wait a form opened from the menus shows window-modal over the main window without a
// loop of its own (Dialogs::Run): it blocks the notice no more than a modal run does.
TEST_F(NoticeTest, TheFormAWaitShowsWithoutALoopDoesNotBlockItEither) {
    QMainWindow home;
    home.resize(700, 500);
    home.show();
    QPointer<QDialog> form = new QDialog(&home);
    form->setObjectName(QStringLiteral("StandInForm"));
    form->resize(300, 200);
    bool done = false;
    QTimer::singleShot(0, [&] {
        Dialogs::Run(form, [](QDialog&, int) { return Dialogs::TAfter::Free; });
        ASSERT_TRUE(form->isVisible());
        TellFromAHandler(QStringLiteral("终端不在线！！！"));
        ASSERT_TRUE(NoticeShown());
        EXPECT_TRUE(ApartOnScreen(*NoticeWindow(), *form));
        ClickAsTheOperator(NoticeOk());
        EXPECT_FALSE(NoticeShown());
        EXPECT_TRUE(form->isVisible());
        done = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return done; }, -1, "测试方案"));
    form->reject();
}

// Under a window manager, as the operator meets it: the notice comes while a form inside a form
// is open, he puts it away with the mouse, it comes again, both forms close and he clicks the
// maximized main window. Each entry that comes then stands above the main window (in the X
// server's own stacking) without taking the keyboard from it.
TEST_F(NoticeTest, UnderAWindowManagerItStaysAboveTheMainWindowAfterNestedFormsClose) {
    if (!XDesktop()) GTEST_SKIP() << "offscreen nothing stacks: run under X with a window manager";
    QMainWindow home;
    QLineEdit* typing = ShowMaximized(home);
    ASSERT_TRUE(typing);
    QDialog table(&home);
    table.setObjectName(QStringLiteral("StandInTable"));
    table.resize(600, 300);
    QDialog add(&table);
    add.setObjectName(QStringLiteral("StandInAdd"));
    auto* field = new QLineEdit(&add);
    (new QVBoxLayout(&add))->addWidget(field);
    add.resize(320, 200);

    QTimer::singleShot(0, &table, [&] {
        QTimer::singleShot(0, &add, [&] {
            // The forms close whatever an assertion ends.
            const auto closeAdd = qScopeGuard([&] { add.reject(); });
            ASSERT_TRUE(QTest::qWaitForWindowActive(&add, kDesktopSafetyMs));
            field->setFocus();
            TellFromAHandler(QStringLiteral("终端不在线！！！"));
            ASSERT_TRUE(NoticeShown());
            QDialog& notice = *NoticeWindow();
            EXPECT_TRUE(ApartOnScreen(notice, add));
            EXPECT_TRUE(ApartOnScreen(notice, table));
            EXPECT_TRUE(QTest::qWaitFor([&] { return StackedAbove(notice, add); }, kDesktopSafetyMs));
            EXPECT_EQ(XInputFocus(), add.winId());
            ASSERT_TRUE(ClickWithTheMouse(*NoticeOk()));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !notice.isVisible(); }, kDesktopSafetyMs));
            EXPECT_TRUE(add.isVisible());
            TellFromAHandler(QStringLiteral("终端不在线！！！"));
            EXPECT_TRUE(ApartOnScreen(notice, add));
            EXPECT_EQ(XInputFocus(), add.winId());
            QTest::keyClicks(field, QStringLiteral("7"));
            EXPECT_EQ(field->text(), QStringLiteral("7"));
        });
        add.exec();
        table.reject();
    });
    table.exec();

    // The forms closed, the operator clicks the main window: the window manager raises it and
    // gives it the keyboard before the click reaches it (the cursor goes to the text's end).
    QDialog& notice = *NoticeWindow();
    ASSERT_TRUE(notice.isVisible());
    const auto clickHome = [&] {
        typing->setText(QStringLiteral("1234"));
        typing->setCursorPosition(0);
        return ClickWithTheMouse(*typing) &&
               QTest::qWaitFor([&] { return typing->cursorPosition() == 4; }, kDesktopSafetyMs);
    };
    ASSERT_TRUE(clickHome());
    EXPECT_EQ(XInputFocus(), home.winId());
    for (const QString& text : {QStringLiteral("终端不在线！！！"), QStringLiteral("所收报文不完整")}) {
        TellFromAHandler(text);
        EXPECT_TRUE(QTest::qWaitFor([&] { return StackedAbove(notice, home); }, kDesktopSafetyMs))
            << text.toStdString();
        EXPECT_EQ(XInputFocus(), home.winId()) << text.toStdString();
        // And it stays there when the main window is clicked again.
        ASSERT_TRUE(clickHome());
        EXPECT_TRUE(StackedAbove(notice, home)) << text.toStdString();
    }
    EXPECT_EQ(NoticeLines().size(), 2);
    EXPECT_TRUE(NoticeLines().value(0).endsWith(QStringLiteral("（2次）")));
    ASSERT_TRUE(ClickWithTheMouse(*NoticeOk()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !notice.isVisible(); }, kDesktopSafetyMs));
    EXPECT_EQ(XInputFocus(), home.winId());

    // Minimized (the window manager minimizes the main window with it), it comes back with the
    // next entry.
    TellFromAHandler(QStringLiteral("所收报文不完整"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return OnTheDesktop(notice); }, kDesktopSafetyMs));
    ASSERT_TRUE(MinimizeWithTheWindowManager(notice));
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice.isMinimized() && !OnTheDesktop(notice); }, kDesktopSafetyMs));
    TellFromAHandler(QStringLiteral("所收报文不完整"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return OnTheDesktop(notice); }, kDesktopSafetyMs));
    EXPECT_TRUE(NoticeLines().value(0).endsWith(QStringLiteral("（2次）")));
}

// Under a window manager: a form opened over the maximized main window while the notice shows,
// and closed again, leaves the notice above the main window, where the operator sees it.
TEST_F(NoticeTest, UnderAWindowManagerAFormOpenedWhileItShowsLeavesItAboveTheMainWindow) {
    if (!XDesktop()) GTEST_SKIP() << "offscreen nothing stacks: run under X with a window manager";
    QMainWindow home;
    QLineEdit* typing = ShowMaximized(home);
    ASSERT_TRUE(typing);
    TellFromAHandler(QStringLiteral("终端不在线！！！"));
    ASSERT_TRUE(NoticeShown());
    QDialog& notice = *NoticeWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return OnTheDesktop(notice) && StackedAbove(notice, home); }, kDesktopSafetyMs));
    // The operator clicks the main window (its menu) and the form opens from there.
    ASSERT_TRUE(ClickWithTheMouse(*typing));
    ASSERT_TRUE(QTest::qWaitFor([&] { return XInputFocus() == home.winId(); }, kDesktopSafetyMs));
    ASSERT_TRUE(StackedAbove(notice, home));

    QDialog form(&home);
    form.setObjectName(QStringLiteral("StandInForm"));
    form.resize(320, 200);
    bool shown = false;
    QTimer::singleShot(0, &form, [&] {
        shown = QTest::qWaitForWindowActive(&form, kDesktopSafetyMs) &&
                QTest::qWaitFor([&] { return XInputFocus() == form.winId(); }, kDesktopSafetyMs);
        EXPECT_TRUE(QTest::qWaitFor([&] { return StackedAbove(notice, home) && StackedAbove(notice, form); },
                                    kDesktopSafetyMs));
        form.reject();
    });
    form.exec();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(QTest::qWaitFor([&] { return StackedAbove(notice, home); }, kDesktopSafetyMs));
    EXPECT_TRUE(notice.isVisible());
}

// Under a window manager that holds another parent for the notice than the window it follows (as
// when the manager missed a change) and raises the window followed over it, the maximized main
// window and then a form: the notice is back above it at once, the manager told its parent
// again, the keyboard staying where it was.
TEST_F(NoticeTest, UnderAWindowManagerARestackThatPutsItUnderTheWindowItFollowsIsUndone) {
    if (!XDesktop()) GTEST_SKIP() << "offscreen nothing stacks: run under X with a window manager";
    QMainWindow home;
    QLineEdit* typing = ShowMaximized(home);
    ASSERT_TRUE(typing);
    // A window of its own beside the main window (a tool shown without blocking).
    QWidget tool;
    tool.resize(300, 200);
    tool.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tool, kDesktopSafetyMs));
    ASSERT_TRUE(ClickWithTheMouse(*typing));
    ASSERT_TRUE(QTest::qWaitFor([&] { return XInputFocus() == home.winId(); }, kDesktopSafetyMs));
    TellFromAHandler(QStringLiteral("终端不在线！！！"));
    ASSERT_TRUE(NoticeShown());
    QDialog& notice = *NoticeWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return OnTheDesktop(notice) && StackedAbove(notice, home); }, kDesktopSafetyMs));

    TellTransientFor(notice, tool);
    ASSERT_TRUE(RaiseWithTheWindowManager(home));
    EXPECT_TRUE(QTest::qWaitFor([&] { return StackedAbove(notice, home) && XTransientFor(notice) == home.winId(); },
                                kDesktopSafetyMs));
    EXPECT_EQ(XInputFocus(), home.winId());

    QDialog form(&home);
    form.setObjectName(QStringLiteral("StandInForm"));
    form.resize(320, 200);
    bool checked = false;
    QTimer::singleShot(0, &form, [&] {
        const auto close = qScopeGuard([&] { form.reject(); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return XInputFocus() == form.winId(); }, kDesktopSafetyMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return StackedAbove(notice, form) && XTransientFor(notice) == form.winId(); },
                                    kDesktopSafetyMs));
        TellTransientFor(notice, home);
        ASSERT_TRUE(RaiseWithTheWindowManager(form));
        EXPECT_TRUE(QTest::qWaitFor([&] { return StackedAbove(notice, form) && XTransientFor(notice) == form.winId(); },
                                    kDesktopSafetyMs));
        EXPECT_TRUE(StackedAbove(notice, home));
        EXPECT_EQ(XInputFocus(), form.winId());
        checked = true;
    });
    form.exec();
    EXPECT_TRUE(checked);
}

}  // namespace
