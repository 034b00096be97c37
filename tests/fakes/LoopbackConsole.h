#pragma once
// The real main window, offscreen, on the front-end channel to a simulated terminal on loopback:
// started with the terminal-type chooser answered, its editors wired as main() wires them, the
// terminal logged in and selected. End-to-end fixtures derive from it.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "console/TermType.h"
#include "console/UnitMain.h"
#include "editors/EditorBase.h"
#include "editors/WireEditors.h"
#include "fakes/MainFormEnv.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/TerminalSim.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "SafetyBound.h"

// Starts the real main window as main() does: the first terminal type chosen in the chooser,
// the editors wired, the registries built. Failures are the test's (check HasFatalFailure).
inline void StartMainWindow(DialogScript& script, std::unique_ptr<TMainForm>& window) {
    script.Then("TTermForm", {{"TermTypeRadioItem0", true}}, "Button1");
    window = std::make_unique<TMainForm>();
    WireEditors(*window);
    window->show();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return script.AllRun() && !TermForm && window->RegistryBuilds() == 1; }, kSafetyBoundMs));
}

// Ends what StartMainWindow started: the window freed, the editor host it bound let go, and
// every step the script ran without an error.
inline void EndMainWindow(DialogScript& script, std::unique_ptr<TMainForm>& window) {
    window.reset();
    EditorHost() = TEditorHost{};  // bound to the window's engine, gone now
    EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join("; ").toStdString();
}

class LoopbackConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            IniFile ini(env.File("Config.INI"));
            ini.WriteInteger("Server", "ChannelType", 1);
            ini.WriteString("Server", "ServerAddress", "127.0.0.1");
            ini.WriteInteger("Server", "ServerPort", sim.ListenAsFrontEnd());
            ini.WriteInteger("Config", "MSA", 1);
            Configure(ini);
        }
        StartMainWindow(script, window);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return sim.Connected(); }));
        if (!logIn) return;
        sim.Login();
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return !sim.ReceivedOf(0x00).empty(); }));
        ASSERT_TRUE(window->TermList().Selected(1));
    }
    void TearDown() override {
        EndMainWindow(script, window);
    }

    // Settings of Config.INI beyond the channel, written before the window starts.
    virtual void Configure(IniFile&) {}

    void Trigger(const char* item) { window->MenuItem(QString::fromUtf8(item))->trigger(); }
    static std::vector<std::string> Lines(TPane& pane) {
        std::vector<std::string> out;
        for (int i = 0; i < pane.LineCount(); ++i) out.push_back(pane.Line(i));
        return out;
    }
    static bool Has(TPane& pane, const std::string& line) {
        const auto l = Lines(pane);
        return std::find(l.begin(), l.end(), line) != l.end();
    }

    bool logIn = true;  // false: the terminal stays silent after connecting
    MainFormEnv env;
    RecordingPrompt prompt;
    TerminalSim sim;
    DialogScript script;
    std::unique_ptr<TMainForm> window;
};
