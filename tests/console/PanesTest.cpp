/*
 * Checks the two text panes and their log files, from a single added line up to the main window
 * that drives them. An added line is counted at once, waits for its widget until an event loop
 * pass, `Edit()` or `Commit()`, and leaves the pane when a flush moves it into a log or a cap
 * drops it. Pane text colour comes from the globals `PaneColor` and `RedText`, and log paths from
 * the program directory, so the fixture sets these before each test and resets them after.
 * Flushing needs the log switched on first, since that creates the file.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "console/Panes.h"
#include "console/SCommer.h"
#include "console/UnitMain.h"
#include "fakes/RecordingPrompt.h"
#include "platform/ProgramDir.h"
#include "fakes/SafetyBound.h"

namespace {
// Reads in binary so line ends compare byte for byte. A file that cannot be opened also gives "",
// so an empty result alone does not prove that the file exists.
std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class PanesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramDir(dir_.path().toStdString());
        // the main window opens the configured channel: no serial device for it
        TCOMMER::SetPortLister([] { return std::vector<std::string>{}; });
        // These are globals shared by all tests. The uplink pane needs a known colour name here,
        // as `OutputMessage2` drops its line for an unknown one.
        PaneColor = "黑色";
        RedText = 0;
    }
    void TearDown() override {
        SetProgramDir("");
        TCOMMER::SetPortLister({});
        PaneColor = "黑色";
        RedText = 0;
    }
    void Fill(TPane& pane, int n, const std::string& prefix = "line") {
        for (int i = 1; i <= n; ++i) pane.Add(prefix + std::to_string(i));
    }
    // Goes through `Edit()`, so waiting lines are in the document before the block is looked up.
    // It reads the first fragment only, so the line asked for must have text.
    static QColor ColorOfLine(TPane& pane, int index) {
        const QTextBlock b = pane.Edit()->document()->findBlockByNumber(index);
        return b.begin().fragment().charFormat().foreground().color();
    }

    // Declaration order matters: `logs_` holds pointers to both edits, and members are destroyed
    // in reverse order, so it goes while the widgets still exist.
    QTemporaryDir dir_;
    QPlainTextEdit downEdit_, upEdit_;
    TPaneLogs logs_{&downEdit_, &upEdit_};
};
}  // namespace

TEST_F(PanesTest, LinesAreCountedAsAdded) {
    TPane& p = logs_.Down();
    EXPECT_EQ(p.LineCount(), 0);
    p.Add("");
    EXPECT_EQ(p.LineCount(), 1);
    p.Add("a\nb\r\nc");
    EXPECT_EQ(p.LineCount(), 4);
    EXPECT_EQ(p.Line(0), "");
    EXPECT_EQ(p.Line(2), "b");
    EXPECT_EQ(p.Line(4), "");
    // Takes off "" and "a", so "b" moves to index 0.
    p.DeleteFirst(2);
    EXPECT_EQ(p.LineCount(), 2);
    EXPECT_EQ(p.Line(0), "b");
    p.Clear();
    EXPECT_EQ(p.LineCount(), 0);
    p.Add("x");
    EXPECT_EQ(p.Line(0), "x");
    EXPECT_EQ(p.LineCount(), 1);
}

TEST_F(PanesTest, AddedLinesReachTheWidgetAtTheNextLoopPass) {
    TPane& p = logs_.Up();
    p.Add("one");
    p.Add("two");
    EXPECT_EQ(p.LineCount(), 2);
    EXPECT_EQ(upEdit_.toPlainText(), "");  // still waiting
    QCoreApplication::processEvents();
    EXPECT_EQ(upEdit_.toPlainText(), "one\ntwo");
    p.Add("three");
    EXPECT_EQ(p.Edit()->toPlainText(), "one\ntwo\nthree");  // Edit() puts them in
    p.Add("four");
    EXPECT_EQ(p.Text(), "one\ntwo\nthree\nfour");
    p.Add("gone");
    // Clearing must also discard the line still waiting, or the next loop pass would bring "gone"
    // back.
    p.Clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(upEdit_.toPlainText(), "");
    // A pane freed with lines waiting leaves its widget alone.
    {
        QPlainTextEdit edit;
        {
            // The pane dies before the loop runs, while the edit outlives it, so work left pending
            // by the pane must not run on the freed object.
            TPane shortLived(&edit);
            shortLived.Add("never shown");
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(edit.toPlainText(), "");
    }
}

TEST_F(PanesTest, AFloodIsLaidOutOverSeveralPassesAndEndsAtItsLastLine) {
    for (int i = 1; i <= 5000; ++i) logs_.OutputMessage2("line" + std::to_string(i), 0);
    QCoreApplication::processEvents();
    // One pass lays out part of it: the window gets to repaint in between.
    const int first = upEdit_.document()->blockCount();
    EXPECT_GT(first, 1);
    EXPECT_LT(first, 5000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return upEdit_.document()->blockCount() == 5000; }, kSafetyBoundMs));
    EXPECT_EQ(upEdit_.textCursor().block().text(), "line5000");
    EXPECT_EQ(logs_.Up().LineCount(), 5000);
}

TEST_F(PanesTest, UplinkLinesTakeThePaneColourAndUnknownNamesAreDropped) {
    const std::pair<const char*, QColor> table[] = {{"绿色", QColor(0, 100, 255)},
                                                    {"红色", QColor(255, 0, 0)},
                                                    {"黑色", QColor(0, 0, 0)},
                                                    {"紫色", QColor(255, 0, 255)},
                                                    {"橙色", QColor(255, 0, 100)}};
    // The pane is not cleared between colours, so `i` is both the number of lines accepted so far
    // and the index of the next one.
    int i = 0;
    for (const auto& [name, color] : table) {
        PaneColor = name;
        logs_.OutputMessage2(name, 0);
        EXPECT_EQ(logs_.Up().Line(i), name);
        EXPECT_EQ(ColorOfLine(logs_.Up(), i), color) << name;
        ++i;
    }
    PaneColor = "蓝色";
    logs_.OutputMessage2("dropped", 0);
    PaneColor = "";
    logs_.OutputMessage2("dropped too", 0);
    EXPECT_EQ(logs_.Up().LineCount(), 5);
    // A plain append keeps the colour last set.
    logs_.Up().Add("plain");
    // Index 5 is the sixth line. Its colour is that of the last table row, so the two dropped
    // calls did not change the current colour either.
    EXPECT_EQ(ColorOfLine(logs_.Up(), 5), QColor(255, 0, 100));
}

TEST_F(PanesTest, DownlinkTurnsRedWhileRedTextIsSet) {
    logs_.OutputMessage("black", 0);
    RedText = 1;
    logs_.OutputMessage("red", 0);
    RedText = 0;
    logs_.OutputMessage("after", 0);
    // The colours are read after all three calls, when `RedText` is 0 again, so each line has to
    // carry the colour it was added with.
    EXPECT_EQ(ColorOfLine(logs_.Down(), 0), QColor(0, 0, 0));
    EXPECT_EQ(ColorOfLine(logs_.Down(), 1), QColor(255, 0, 0));
    // The colour is not touched once RedText is back to 0.
    EXPECT_EQ(ColorOfLine(logs_.Down(), 2), QColor(255, 0, 0));
}

TEST_F(PanesTest, LogFilesAreNamedByTheRunsStamp) {
    // The stamp stays empty until a log is first switched on; the second log then reuses it, so
    // both files of a run share one prefix.
    EXPECT_EQ(logs_.FLogStamp, "");
    logs_.SetLogUp(true);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{6}-\\d{6}$")).match(QString::fromStdString(logs_.FLogStamp)).hasMatch())
        << logs_.FLogStamp;
    const std::string folder = dir_.path().toStdString() + "/Log/";
    EXPECT_EQ(logs_.LogUpFileName(), folder + logs_.FLogStamp + "-LogUp.txt");
    EXPECT_EQ(logs_.LogDownFileName(), folder + logs_.FLogStamp + "-LogDown.txt");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(logs_.LogUpFileName())));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(logs_.LogDownFileName())));
    const std::string stamp = logs_.FLogStamp;
    logs_.SetLogDown(true);
    EXPECT_EQ(logs_.FLogStamp, stamp);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(logs_.LogDownFileName())));
}

TEST_F(PanesTest, FlushMovesTheOldestLinesAndKeepsOneLessThanAsked) {
    logs_.SetLogUp(true);
    logs_.SetLogDown(true);
    Fill(logs_.Up(), 60, "up");
    Fill(logs_.Down(), 50, "down");
    logs_.FlushLogs(50);
    std::string expected;
    // With more lines than Keep, count - Keep + 1 lines move: 60 - 50 + 1 = 11, which leaves 49
    // starting at up12.
    for (int i = 1; i <= 11; ++i) expected += "up" + std::to_string(i) + "\n";
    EXPECT_EQ(ReadFile(logs_.LogUpFileName()), expected);
    EXPECT_EQ(logs_.Up().LineCount(), 49);
    EXPECT_EQ(logs_.Up().Line(0), "up12");
    // Not more than Keep lines: nothing moves.
    EXPECT_EQ(ReadFile(logs_.LogDownFileName()), "");
    EXPECT_EQ(logs_.Down().LineCount(), 50);
}

TEST_F(PanesTest, ShutdownFlushWritesEveryLineAndAnEmptyOne) {
    logs_.SetLogDown(true);
    Fill(logs_.Down(), 3);
    Fill(logs_.Up(), 3);  // its log is off: it stays
    logs_.FlushLogs(0);
    // The same count gives 3 - 0 + 1 = 4 lines for a pane of three. The fourth is the empty line
    // at the end of the file.
    EXPECT_EQ(ReadFile(logs_.LogDownFileName()), "line1\nline2\nline3\n\n");
    EXPECT_EQ(logs_.Down().LineCount(), 0);
    EXPECT_EQ(logs_.Up().LineCount(), 3);
    // An empty pane has nothing to move.
    logs_.FlushLogs(0);
    EXPECT_EQ(ReadFile(logs_.LogDownFileName()), "line1\nline2\nline3\n\n");
}

TEST_F(PanesTest, SwitchingALogOffAndOnAgainAppendsToTheRunsFile) {
    logs_.SetLogDown(true);
    Fill(logs_.Down(), 2);
    // Two lines with Keep 1 move 2 - 1 + 1 = 2, so the pane is empty before the "off" lines
    // arrive.
    logs_.FlushLogs(1);
    logs_.SetLogDown(false);
    Fill(logs_.Down(), 2, "off");
    logs_.FlushLogs(1);  // off: nothing moves
    EXPECT_EQ(logs_.Down().LineCount(), 2);
    logs_.SetLogDown(true);
    logs_.FlushLogs(1);
    EXPECT_EQ(ReadFile(logs_.LogDownFileName()), "line1\nline2\noff1\noff2\n");
}

TEST_F(PanesTest, RemovedLogFileRaisesAndTheLinesStay) {
    logs_.SetLogUp(true);
    Fill(logs_.Up(), 5);
    ASSERT_TRUE(QFile::remove(QString::fromStdString(logs_.LogUpFileName())));
    // The flush must neither recreate the file nor delete lines before they are written; otherwise
    // the five lines would be lost.
    EXPECT_THROW(logs_.FlushLogs(2), std::runtime_error);
    EXPECT_EQ(logs_.Up().LineCount(), 5);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(logs_.LogUpFileName())));
    // Ticking the box again makes a new file and the lines move on.
    logs_.SetLogUp(true);
    logs_.FlushLogs(2);
    // 5 - 2 + 1 = 4 lines move, leaving one.
    EXPECT_EQ(ReadFile(logs_.LogUpFileName()), "line1\nline2\nline3\nline4\n");
    EXPECT_EQ(logs_.Up().LineCount(), 1);
}

TEST_F(PanesTest, UncreatableLogFolderRaisesTheSystemsText) {
    // A file where the folder should be.
    QFile blocker(dir_.filePath(QStringLiteral("Log")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        logs_.SetLogDown(true);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // The path follows "Cannot create" with no space between them.
        EXPECT_EQ(std::string(e.what()), "Cannot create" + ProgramDir() + "Log");
    }
}

// What goes into a capped pane, line by line: 250 numbered lines with a three-line entry
// among them, put into the widget every `every` lines (0: never).
std::vector<std::string> FillCapped(TPane& pane, int every, int& most) {
    std::vector<std::string> all;
    for (int i = 1; i <= 250; ++i) {
        if (i == 120) {
            pane.Add("dump1\ndump2\ndump3");
            all.insert(all.end(), {"dump1", "dump2", "dump3"});
        }
        pane.Add("line" + std::to_string(i));
        all.push_back("line" + std::to_string(i));
        // Only ever raised here, so the caller sets it to 0 before each fill. The count includes
        // lines still waiting for the widget.
        most = std::max(most, pane.LineCount());
        if (every > 0 && i % every == 0) pane.Commit();
    }
    return all;
}

std::vector<std::string> PaneLines(TPane& pane) {
    std::vector<std::string> out;
    for (int i = 0; i < pane.LineCount(); ++i) out.push_back(pane.Line(i));
    return out;
}

TEST_F(PanesTest, APaneKeepsAtMostItsCapAndDropsTheOldestLines) {
    logs_.SetMaxLines(100);
    // The mix of waiting and shown lines differs per round, and the cap has to hold for each mix.
    for (int every : {0, 1, 7, 60}) {
        SCOPED_TRACE(every);
        logs_.Clear();
        int most = 0;
        const auto all = FillCapped(logs_.Up(), every, most);
        EXPECT_LE(most, 100);
        // What stays is the newest lines, whole and in order.
        const auto kept = PaneLines(logs_.Up());
        // Trimming may go somewhat below the cap, so 90 to 100 lines are accepted rather than
        // exactly 100.
        ASSERT_GE(kept.size(), 90u);
        // Compares with the tail of `all`, which has 253 entries: 95 kept lines would have to
        // match those from index 158 on.
        EXPECT_TRUE(std::equal(kept.begin(), kept.end(), all.end() - static_cast<long>(kept.size())));
    }
}

TEST_F(PanesTest, WithItsLogOnAPaneOverItsCapMovesTheOldestLinesIntoTheFile) {
    logs_.SetMaxLines(100);
    logs_.SetLogUp(true);
    int most = 0;
    const auto all = FillCapped(logs_.Up(), 7, most);
    EXPECT_LE(most, 100);
    // Nothing is lost: the file, then the pane, hold every line in order.
    logs_.FlushLogs(0);
    std::string expected;
    for (const auto& l : all) expected += l + "\n";
    // The extra line end is the empty line that a flush with Keep 0 adds.
    EXPECT_EQ(ReadFile(logs_.LogUpFileName()), expected + "\n");

    // A log that cannot be written keeps its lines, up to twice the cap.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(logs_.LogUpFileName())));
    most = 0;
    FillCapped(logs_.Up(), 0, most);
    EXPECT_GT(most, 150);
    EXPECT_LE(most, 200);
    EXPECT_THROW(logs_.FlushLogs(50), std::runtime_error);
}

TEST_F(PanesTest, MainWindowWiresBoxesTimerAndClear) {
    TMainForm main;
    EXPECT_EQ(main.TimerLog->interval(), 10000);
    EXPECT_TRUE(main.TimerLog->isActive());
    EXPECT_EQ(main.cbLogDown->text(), "记录日志");
    // A window that ticks the box from code switches the log on too.
    main.cbLogDown->setChecked(true);
    EXPECT_TRUE(main.PaneLogs().LogDown());
    for (int i = 0; i < 60; ++i) main.OutputMessage("d" + std::to_string(i), 0);
    // Called directly rather than waiting ten seconds. 60 lines becoming 49 matches a flush with
    // Keep 50.
    main.TimerLogTimer();
    EXPECT_EQ(main.RichEdit1->LineCount(), 49);
    EXPECT_TRUE(main.TimerLog->isActive());

    // A failing flush is reported and the timer runs on.
    RecordingPrompt prompt;
    QFile::remove(QString::fromStdString(main.PaneLogs().LogDownFileName()));
    // Brings the pane to 59 lines. At 50 or fewer the flush would have nothing to move and would
    // not touch the missing file.
    for (int i = 0; i < 10; ++i) main.OutputMessage("d", 0);
    // An interval of 0 fires on every loop pass, so the failure may be reported several times
    // within the 50 ms; hence the check for at least one call, not a count.
    main.TimerLog->setInterval(0);
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    main.TimerLog->stop();
    ASSERT_FALSE(prompt.calls.empty());
    EXPECT_EQ(prompt.calls[0].icon, UiPrompt::Icon::Error);

    PaneColor = "红色";
    main.OutputMessage2("up", 0);
    main.BtnClearClick();
    EXPECT_EQ(main.RichEdit1->LineCount(), 0);
    EXPECT_EQ(main.RichEdit2->LineCount(), 0);
}
