// The real main window end to end, offscreen: started with the chooser answered, wired to the
// editors as main() wires it, on the front-end channel to a simulated terminal on loopback.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "console/TermList.h"
#include "console/TermType.h"
#include "console/UnitMain.h"
#include "editors/A4F1Set.h"
#include "editors/EditorBase.h"
#include "editors/WireEditors.h"
#include "fakes/LoopbackConsole.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/TerminalSim.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"

using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

// Adds to LoopbackConsoleTest the check that the terminal is in the list, and two readers of
// RichEdit2, where the window prints frames and their explanation. Frames cross a socket, so a
// test waits on the simulator or on a printed line before it reads the rest.
class MainWindowEndToEnd : public LoopbackConsoleTest {
protected:
    void SetUp() override {
        LoopbackConsoleTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function; without this test the
        // next line would use a window that may not exist.
        if (HasFatalFailure()) return;
        // The terminal sits at index 1, the index the tests pass to Caption and IsOnline.
        ASSERT_EQ(window->TermList().Count(), 2);  // the logged-in terminal was added
    }
    std::vector<std::string> Up() { return Lines(*window->RichEdit2); }
    bool UpHas(const std::string& line) { return Has(*window->RichEdit2, line); }
};

}  // namespace

TEST_F(MainWindowEndToEnd, ClockQueryIsAnsweredExplainedAndResentByF4) {
    EXPECT_EQ(window->TermList().Caption(1), "*1234-0001");
    ASSERT_TRUE(window->QueryFn(0x0C, 2, 0));
    // The other lines are read once, without a wait, so they must be printed by the time this one
    // is.
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return UpHas("时间    = 03.04.05"); }));
    const auto request = sim.ReceivedOf(0x0C, 2);
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(request[0].A2, 1);
    // The low byte of the 1234 in the caption *1234-0001, one digit to each half byte; A2 is its
    // 0001.
    EXPECT_EQ(request[0].A1Low, 0x34);
    const auto up = Up();
    EXPECT_THAT(up, Contains(HasSubstr("Rece Frame (")));
    EXPECT_THAT(up, Contains("------------------报文结构解析-------------------"));
    EXPECT_THAT(up, Contains("AFN=12 PN=00 FN=02"));
    EXPECT_THAT(up, Contains("F2 终端日历时钟 "));
    EXPECT_THAT(up, Contains("日期    = 2025.01.02"));
    EXPECT_TRUE(window->TermList().IsOnline(1));

    // F4: the same frame again.
    window->FormKeyDown(Qt::Key_F4);
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return sim.ReceivedOf(0x0C, 2).size() == 2; }));
    // Whole frames are compared, so a request built anew with a single byte changed would fail.
    EXPECT_EQ(sim.ReceivedOf(0x0C, 2)[1].Raw, request[0].Raw);
}

TEST_F(MainWindowEndToEnd, F1EditorFromTheMenuSendsItsValuesAndItsQueryFillsTheForm) {
    // Queued before the menu command is triggered, since the form is answered while trigger()
    // runs.
    script.Then("TA4F1SetForm",
                {{"RTSEdit", "10"},
                 {"SendDelayEdit", "20"},
                 {"TimeOutEdit", "300"},
                 {"RetryNumEdit", "2"},
                 {"cb1type", true},
                 {"cb3type", true},
                 {"HeartCycleEdit", "15"}},
                "CommitButton");
    window->MenuItem(QStringLiteral("AFN4FN001"))->trigger();
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return !sim.ReceivedOf(0x04, 1).empty(); }));
    const TerminalSim::Frame set = sim.ReceivedOf(0x04, 1)[0];
    EXPECT_EQ(set.Pn, 0);
    EXPECT_EQ(set.A2, 1);
    ASSERT_GE(set.Data.size(), 6u);
    // 10 and 20 give 0A and 14. 300 is 12CH: 2C goes first, and its upper 1 shares 21H with the 2
    // retries. The ticked boxes 1 and 3 set bits 0 and 2, 05H; 15 gives 0F.
    EXPECT_EQ(std::vector<uint8_t>(set.Data.begin(), set.Data.begin() + 6),
              (std::vector<uint8_t>{0x0A, 0x14, 0x2C, 0x21, 0x05, 0x0F}));
    EXPECT_TRUE(A4F1SetForm.isNull());

    // "查询": the terminal's answer (RTS 10, time-out 30 s, 3 retries, heartbeat 15) fills the form.
    bool filled = false;
    script.Then("TA4F1SetForm", [&](QDialog& d) {
        Press(d, "QueryButton");
        auto* timeOut = d.findChild<QLineEdit*>("TimeOutEdit");
        // 30 and 3 differ from the 300 and 2 sent above, so they can only come from the answer;
        // the 10 and the 15 are the same in both.
        filled = TerminalSim::WaitFor([&] { return timeOut->text() == "30"; });
        EXPECT_EQ(d.findChild<QLineEdit*>("RTSEdit")->text(), "10");
        EXPECT_EQ(d.findChild<QLineEdit*>("RetryNumEdit")->text(), "3");
        EXPECT_EQ(d.findChild<QLineEdit*>("HeartCycleEdit")->text(), "15");
        Press(d, "CloseButton");
    });
    window->MenuItem(QStringLiteral("AFN4FN001"))->trigger();
    EXPECT_TRUE(filled);
    EXPECT_EQ(sim.ReceivedOf(0x0A, 1).size(), 1u);
    // Still the one set frame from the first opening: querying and closing send none.
    EXPECT_EQ(sim.ReceivedOf(0x04, 1).size(), 1u);
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(prompt.calls.empty());
}
