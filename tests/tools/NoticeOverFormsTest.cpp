// The notice over forms opened the way the menus open them (application-modal, outside a
// wait): what a handler tells shows apart from the forms, names its terminal and tool, and the
// operator puts it away with a click on its 确定 while the forms stay open, his typing where it
// was.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "console/UnitMain.h"
#include "editors/EditorBase.h"
#include "fakes/LoopbackConsole.h"
#include "fakes/LoopbackPeers.h"
#include "fakes/MainFormEnv.h"
#include "fakes/NoticeWindow.h"
#include "fakes/RecordingPrompt.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "tools/UFileDownload.h"

namespace {

// Drives the real main window from menu commands, with the checks running inside scripted dialog
// handlers while the forms are still open. Both fixtures let the recording prompt show its notices
// and clear the notice before and after each test, so one test's entries cannot be counted in
// another. Each handler sets a flag as it finishes its checks, and the test body reads that flag,
// the script and the recorded notices once the menu command has returned.
const QString kVersionRefused = QStringLiteral("文件版本信息不对！请核对文件版本信息后在下传！");

class NoticeOverTheDownloadList : public LoopbackConsoleTest {
protected:
    void SetUp() override {
        LoopbackConsoleTest::SetUp();
        prompt.showNotices = true;
        PutNoticeAway();
    }
    void TearDown() override {
        PutNoticeAway();
        LoopbackConsoleTest::TearDown();
    }
};

// 文件下装 with 添加下装文件 open over it: the terminal refuses the transfer's first segment
// meanwhile.
TEST_F(NoticeOverTheDownloadList, ATerminalsRefusalIsPutAwayWhileTheAddDialogStaysOpen) {
    const std::string file = env.File("up.bin");
    {
        QFile f(QString::fromStdString(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(30, '\x11'));
    }
    // An ASSERT that fails inside a handler leaves only that lambda, so this flag, set after the
    // checks, shows that they were all reached.
    bool checked = false;
    // The add button is pressed twice: the first press meets the scripted entry that adds the
    // file, the second the entry that holds the checks. With 30 bytes and a segment size of 10,
    // the file makes three segments.
    script.Then("TFFileDownload", [&](QDialog& list) {
        Press(list, "RzBitBtn3");
        auto* rows = list.findChild<QTreeWidget*>(QStringLiteral("tlDownFiles"));
        rows->setCurrentItem(rows->topLevelItem(0));
        // Set before the download starts, because the refusal has to meet the first segment.
        sim.File.AnswerOnce = {{0, -1}};
        Press(list, "btnDownAll");
        Press(list, "RzBitBtn3");
        Press(list, "btnStop");
        list.reject();
    });
    script.Then("TFaddDownFile", {{"edtfileName", QString::fromStdString(file)}, {"edtSegSize", 10}}, "btnOK");
    script.Then("TFaddDownFile", [&](QDialog& add) {
        QDialog& list = *FFileDownload;
        // The refusal comes back over the loopback connection, so the notice has to be waited for.
        ASSERT_TRUE(TerminalSim::WaitFor([] { return NoticeShown(); }));
        QDialog& notice = *NoticeWindow();
        EXPECT_EQ(NoticeLines().size(), 1);
        // value(0) yields an empty string if there is no line, so the check fails without reading
        // out of range.
        EXPECT_TRUE(NoticeLines().value(0).endsWith(QStringLiteral("  文件下装，终端1234-0001：") + kVersionRefused));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Overlap(notice, add); }, kDesktopSafetyMs) &&
                    ApartOnScreen(notice, add));
        EXPECT_TRUE(ApartOnScreen(notice, list));
        ClickAsTheOperator(NoticeOk());
        EXPECT_FALSE(notice.isVisible());
        EXPECT_TRUE(add.isVisible());
        EXPECT_TRUE(list.isVisible());
        checked = true;
        Press(add, "btnCancel");
    });
    Trigger("mniN5");
    EXPECT_TRUE(checked);
    EXPECT_TRUE(script.AllRun());
    // The recorded text lacks the terminal and tool shown in the window; those are kept in the
    // call's about.
    ASSERT_EQ(prompt.Notices(), std::vector<std::string>{kVersionRefused.toStdString()});
    EXPECT_EQ(prompt.Of(RecordingPrompt::Kind::Notice)[0].about.Tool, QStringLiteral("文件下装"));
}

// The terminal server with a terminal that is not online, and the 04H F1 editor being typed in
// when the clock query's cycle ticks.
class NoticeOverAnEditor : public ::testing::Test {
protected:
    void SetUp() override {
        {
            IniFile ini(env.File("Config.INI"));
            ini.WriteInteger("Server", "ChannelType", 2);
            ini.WriteInteger("Server", "Port", ClosedLoopbackPort());
        }
        StartMainWindow(script, window);
        // A fatal failure in StartMainWindow returns only from that function, so without this
        // check the lines below would use a window that may not exist.
        if (HasFatalFailure()) return;
        window->TermList().Add("1234-0001");
        // Rows count from 1.
        window->TermList().SetSelected(1, true);
        prompt.showNotices = true;
        PutNoticeAway();
    }
    void TearDown() override {
        PutNoticeAway();
        EndMainWindow(script, window);
    }

    MainFormEnv env;
    RecordingPrompt prompt;
    DialogScript script;
    // Declared last and so destroyed first, while the environment, prompt and script still exist.
    std::unique_ptr<TMainForm> window;
};

TEST_F(NoticeOverAnEditor, TheClockQuerysNoticeNamesItsTerminalAndLeavesTheEditorAndItsTypingAlone) {
    bool checked = false;
    script.Then("TA4F1SetForm", [&](QDialog& editor) {
        auto* edit = editor.findChild<QLineEdit*>(QStringLiteral("HeartCycleEdit"));
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("1"));
        // Started with a minute's period so that the timer is active but does not tick by itself
        // here; the direct call below is the tick, and the inactive timer after it proves that the
        // tick stopped the cycle.
        window->tmrQueryF1->start(60000);
        window->tmrQueryF1Timer();
        EXPECT_FALSE(window->tmrQueryF1->isActive());
        ASSERT_TRUE(NoticeShown());
        QDialog& notice = *NoticeWindow();
        ASSERT_EQ(NoticeLines().size(), 1);
        EXPECT_TRUE(NoticeLines()[0].endsWith(
            QStringLiteral("  终端1234-0001：终端不在线，定时查询日历时钟已停止。")));
        EXPECT_TRUE(ApartOnScreen(notice, editor));
        ClickAsTheOperator(NoticeOk());
        EXPECT_FALSE(notice.isVisible());
        EXPECT_TRUE(editor.isVisible());
        // "1" was typed before the notice and "5" after it, so "15" shows the text survived; an
        // emptied box would read "5".
        QTest::keyClicks(edit, QStringLiteral("5"));
        EXPECT_EQ(edit->text(), QStringLiteral("15"));
        checked = true;
        Press(editor, "CloseButton");
    });
    window->MenuItem(QStringLiteral("AFN4FN001"))->trigger();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(script.AllRun());
    ASSERT_EQ(prompt.Notices(), std::vector<std::string>{"终端不在线，定时查询日历时钟已停止。"});
    const TAbout about = prompt.Of(RecordingPrompt::Kind::Notice)[0].about;
    EXPECT_EQ(about.Terminal, QStringLiteral("1234-0001"));
    EXPECT_EQ(about.Tool, QStringLiteral("定时查询日历时钟"));
}

}  // namespace
