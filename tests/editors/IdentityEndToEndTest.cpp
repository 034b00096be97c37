// The extended concentrator editors on the real main window, offscreen: the Vavodo edition
// chosen at start, the serial channel on a pty to the simulated terminal, the editors wired as
// main() wires them.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "console/TermList.h"
#include "console/UnitMain.h"
#include "editors/A4F197Set.h"
#include "editors/A4F218Set.h"
#include "editors/EditorBase.h"
#include "editors/WireEditors.h"
#include "fakes/MainFormEnv.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/TerminalSim.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "fakes/SafetyBound.h"

namespace {

// Each test starts with the main window connected and one simulated terminal logged in and
// selected. SetUp leaves sim, script and window for the test to drive: script answers the dialogs,
// sim records the frames, and window shows the resulting port state.
class IdentityEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string slave = sim.OpenPty();
        ASSERT_FALSE(slave.empty());
        // Set before the window is built, because the window opens its serial port during start-up
        // without a call from SetUp.
        TCOMMER::SetPortLister([slave] { return std::vector<std::string>{slave}; });
        {
            IniFile ini(env.File("Config.INI"));
            ini.WriteInteger("Server", "ChannelType", 0);
            ini.WriteInteger("Server", "Comid", 1);
            ini.WriteInteger("Config", "MSA", 1);
        }
        // Queued before the window exists, since the terminal type dialog comes up during start-up
        // and has to find its answer waiting.
        script.Then("TTermForm", {{"TermTypeRadioItem1", true}}, "Button1");
        window = std::make_unique<TMainForm>();
        WireEditors(*window);
        window->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return script.AllRun() && window->RegistryBuilds() == 1; }, kSafetyBoundMs));
        ASSERT_TRUE(window->Channels().FCommer.IsOpen());
        ASSERT_EQ(window->Channels().SerialOpen, 1);

        // Login needs the open channel asserted above. The wait is for a frame of AFN 00H to come
        // back to the simulator, and only then is the terminal checked as selected.
        sim.Login();
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return !sim.ReceivedOf(0x00).empty(); }));
        ASSERT_TRUE(window->TermList().Selected(1));
    }
    // The window goes first, while sim, prompt and env still exist. EditorHost() outlives the
    // fixture, so it is reset to keep one test's wiring out of the next.
    void TearDown() override {
        window.reset();
        EditorHost() = TEditorHost{};
        EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join("; ").toStdString();
    }

    // Counts whole-line matches, so a test can tell one closing message from two.
    int DownCount(const std::string& line) {
        int n = 0;
        for (int i = 0; i < window->RichEdit1->LineCount(); ++i) n += window->RichEdit1->Line(i) == line;
        return n;
    }
    // The answer is queued before the trigger, and AllRun() is checked as soon as the trigger
    // returns.
    void SetRs232ToDebugging() {
        script.Then("TA4F208SetForm", {{"CbRs232defFun", "1-调试"}}, "CommitButton");
        window->MenuItem(QStringLiteral("AFN4FN208"))->trigger();
        EXPECT_TRUE(script.AllRun());
    }

    MainFormEnv env;
    RecordingPrompt prompt;
    TerminalSim sim;
    DialogScript script;
    std::unique_ptr<TMainForm> window;
};

}  // namespace

TEST_F(IdentityEndToEnd, RS232SwitchedToDebuggingSendsItsFrameThenClosesTheSerialPort) {
    SetRs232ToDebugging();
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return !sim.ReceivedOf(0x04, 208).empty(); }));
    const auto frame = sim.ReceivedOf(0x04, 208).front();
    // Only the first six data bytes are compared.
    EXPECT_EQ(std::vector<uint8_t>(frame.Data.begin(), frame.Data.begin() + 6),
              (std::vector<uint8_t>{0x01, 0x02, 0x01, 0x00, 0x05, 0x00}));
    EXPECT_EQ(window->Channels().SerialOpen, 0);
    EXPECT_FALSE(window->Channels().FCommer.IsOpen());
    EXPECT_EQ(window->MenuItem(QStringLiteral("N2"))->text(), "打开串口");
    EXPECT_EQ(DownCount("关闭串口成功！！！"), 1);
}

TEST_F(IdentityEndToEnd, DebuggingWithTheSerialPortClosedChangesNothing) {
    window->MenuClick("N2");  // the operator closes the port first
    ASSERT_EQ(window->Channels().SerialOpen, 0);
    ASSERT_EQ(DownCount("关闭串口成功！！！"), 1);
    // The form is still committed here, but with the port already closed.
    SetRs232ToDebugging();
    EXPECT_EQ(window->Channels().SerialOpen, 0);
    EXPECT_EQ(window->MenuItem(QStringLiteral("N2"))->text(), "打开串口");
    // The one message is from the operator's own close; a second close would make it 2.
    EXPECT_EQ(DownCount("关闭串口成功！！！"), 1);
}

TEST_F(IdentityEndToEnd, OtherRS232FunctionsKeepThePortOpen) {
    // One step for each trigger below: the first commits function 0, the second picks debugging
    // but leaves by CloseButton, so only one F208 frame is expected.
    script.Then("TA4F208SetForm", {{"CbRs232defFun", "0-通讯(376.1)"}}, "CommitButton");
    script.Then("TA4F208SetForm", {{"CbRs232defFun", "1-调试"}}, "CloseButton");
    window->MenuItem(QStringLiteral("AFN4FN208"))->trigger();
    window->MenuItem(QStringLiteral("AFN4FN208"))->trigger();
    EXPECT_TRUE(script.AllRun());
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return sim.ReceivedOf(0x04, 208).size() == 1; }));
    EXPECT_EQ(window->Channels().SerialOpen, 1);
    EXPECT_TRUE(window->Channels().FCommer.IsOpen());
}

// The forms answer routines find from the start: hidden, subscribed, and replaced and freed
// by their menu commands.
TEST_F(IdentityEndToEnd, StartUpInstancesTakeAnswersUntilTheirCommandReplacesThem) {
    ASSERT_FALSE(A4F218SetForm.isNull());
    ASSERT_FALSE(A4F197SetForm.isNull());
    EXPECT_FALSE(A4F218SetForm->isVisible());
    // A QPointer turns null when its object is deleted, so this one follows the start-up instance
    // even after A4F218SetForm points to another.
    QPointer<TFlatForm<TAFN4_F218_Class>> hidden = A4F218SetForm;

    std::vector<uint8_t> unit(304, 0);
    // The only nonzero byte of the unit, so the "V" read from the hidden form must come from this
    // answer.
    unit[4] = 'V';
    sim.Send({.Afn = 0x0A, .Fn = 218, .Data = unit});
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return hidden->Values().Text("EdtmanufactoryName") == "V"; }));

    // Runs while the new dialog is open: the start-up form is already freed and the global points
    // to this dialog. After the reject the global is null again.
    script.Then("TA4F218SetForm", [&](QDialog& d) {
        EXPECT_TRUE(hidden.isNull());
        EXPECT_EQ(A4F218SetForm.data(), &d);
        d.reject();
    });
    window->MenuItem(QStringLiteral("AFN4FN218"))->trigger();
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(A4F218SetForm.isNull());
}
