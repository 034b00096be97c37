// "升级终端" on the real main window opens the upgrade console, which upgrades a terminal that
// dials its server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDateTime>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <fstream>

#include "fakes/HeldUpgradeClock.h"
#include "fakes/LoopbackConsole.h"
#include "fakes/LoopbackPeers.h"
#include "platform/ProgramDir.h"
#include "platform/WaitLoop.h"
#include "tools/UnitUpdate.h"
#include "fakes/SafetyBound.h"

using ::testing::ElementsAre;
using ::testing::StartsWith;

namespace {

// Drives the upgrade console through the main window's menu, with a simulated terminal dialling in
// over loopback. The fixture writes the settings and the upgrade file first. One test then takes a
// terminal from login to a finished upgrade on a held clock, and the other closes and reopens the
// console inside a running wait. Both follow the console through the global frmUpdate, which must
// be null again once the console is gone.
class UpdateConsoleMenu : public LoopbackConsoleTest {
protected:
    void Configure(IniFile& ini) override {
        ini.WriteInteger("UPDATE_PARA", "SRV_PORT", ClosedLoopbackPort());
        ini.WriteInteger("UPDATE_PARA", "Login_Delay", 1);
        ini.WriteBool("UPDATEINFO", "TurnAfter", false);
        ini.WriteBool("UPDATEINFO", "Compress", false);
        ini.WriteInteger("UPDATEINFO", "BlockSize", 1000);
        ini.WriteString("UPDATEINFO", "FileVer", "1.00");
        ini.WriteString("UPDATEINFO", "FilePath", env.File("app.out"));
        std::ofstream out(env.File("app.out"), std::ios::binary);
        // The pattern repeats every 251 bytes, which does not divide 1000: offset 0 holds 0 but
        // offset 1000 holds 247, so a chunk taken from the wrong thousand shows up as different
        // content.
        for (int i = 0; i < 2500; ++i) out.put(static_cast<char>(i % 251));
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion, so a clock the test held is released before
        // the base class tears down.
        clock.Release();
        LoopbackConsoleTest::TearDown();
    }
    HeldUpgradeClock clock;
};

TEST_F(UpdateConsoleMenu, UpgradesATerminalThatDialsTheServer) {
    TerminalSim term;
    // These three fields make up the address the rows are looked up by: 91, 01 and 00AB give
    // "9101-00AB".
    term.A1High = 0x91;
    term.A1Low = 0x01;
    term.A2 = 0x00AB;
    QString state;
    // The clock hooks capture this by reference, so they see null until the dialog opens and again
    // once it is reset before the close.
    const TfrmUpdate* shown = nullptr;
    clock.Passes = [&] { return WorkerPasses(shown); };
    clock.Quiet = [&] { return term.Quiet() && EndedWorkersFreed(shown); };
    clock.BytesRead = [&] { return term.Bytes.size(); };
    clock.Hold();
    // Registered before the menu action, because the step runs while Trigger is still inside the
    // dialog; the results are checked after it returns.
    script.Then("TfrmUpdate", [&](QDialog& d) {
        auto& form = static_cast<TfrmUpdate&>(d);
        shown = &form;
        EXPECT_EQ(frmUpdate.data(), &form);
        // "升级文件管理" loads the file of the settings.
        form.findChild<QAction*>("N15")->trigger();
        ASSERT_TRUE(form.File().Loaded());
        term.DialServer(form.ServerPort());
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return term.Connected() && form.ConnectionCount() == 1; }));
        term.Login();
        ASSERT_TRUE(clock.StepUntil(
            [&] {
                // The row may not exist yet while the login is being handled, hence the null
                // check.
                const auto* r = form.RowOf("9101-00AB");
                return r && r->text(TfrmUpdate::colVersion) == QStringLiteral("1.02");
            },
            2));
        form.RowOf("9101-00AB")->setSelected(true);
        // The answer has to be in place before the press that asks for it.
        prompt.answers = {UiPrompt::Answer::Yes};
        Press(form, "rzbbtnMoveToUpData");
        ASSERT_TRUE(clock.StepUntil([&] {
            state = form.RowOf("9101-00AB")->text(TfrmUpdate::colState);
            return state == QStringLiteral("升级完成");
        }));
        shown = nullptr;
        d.reject();
    });
    Trigger("N5");
    EXPECT_TRUE(script.AllRun());
    EXPECT_EQ(state, QStringLiteral("升级完成"));
    EXPECT_TRUE(frmUpdate.isNull());
    EXPECT_TRUE(term.Upgrade.Complete());
    std::ifstream check(TfrmUpdate::LogFileName("ok_CHECK_"));
    // getline removes only the line feed, so the carriage return stays and is part of the expected
    // ending.
    std::string line;
    std::getline(check, line);
    EXPECT_THAT(line, StartsWith("终端地址9101-00AB,升级开始时间" +
                                 QDateTime::currentDateTime().toString("yyyy-MM-dd").toStdString()));
    EXPECT_THAT(line, ::testing::EndsWith(",版本1.00\r"));
}

// "升级终端" closed inside a wait and chosen again in it: the console chosen again is a new one,
// which stays once the wait has returned, listens, runs its task timer and takes a terminal
// that dials it; the closed one, shut down at its close, is freed once no wait runs.
TEST_F(UpdateConsoleMenu, AConsoleClosedInsideAWaitAndChosenAgainIsANewOneThatStaysAndWorks) {
    QPointer<TfrmUpdate> first, second;
    bool firstShutDown = false, inside = false;
    // A zero timer fires only when events are processed, so this body runs inside the WaitUntil
    // below.
    QTimer::singleShot(0, [&] {
        // The destructor sets the flag on every exit, including the early return of a failed
        // ASSERT_TRUE, so the wait's condition still comes true.
        const struct TInside {
            bool& inside;
            ~TInside() { inside = true; }
        } mark{inside};
        Trigger("N5");
        first = frmUpdate;
        ASSERT_TRUE(first && first->isVisible() && first->ServerActive());
        first->reject();
        // Recorded now, since the first console may be freed before the checks after the wait.
        firstShutDown = !first->ServerActive() && !first->Timer_Tasks->isActive();
        Trigger("N5");
        second = frmUpdate;
    });
    ASSERT_TRUE(WaitUntil([&] { return inside; }, -1, "测试方案"));
    EXPECT_TRUE(script.unexpected.isEmpty()) << script.unexpected.join(',').toStdString();
    EXPECT_TRUE(firstShutDown);
    ASSERT_TRUE(second);
    EXPECT_NE(second.data(), first.data());
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, kSafetyBoundMs));
    // Carries out any deletion still pending, so a second console wrongly scheduled for deletion
    // would turn its QPointer null before the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(second);
    EXPECT_EQ(frmUpdate.data(), second.data());
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(second->ServerActive());
    EXPECT_TRUE(second->Timer_Tasks->isActive());
    TerminalSim term;
    term.DialServer(second->ServerPort());
    EXPECT_TRUE(TerminalSim::WaitFor([&] { return term.Connected() && second->ConnectionCount() == 1; }));
    second->reject();
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.isNull(); }, kSafetyBoundMs));
    EXPECT_TRUE(frmUpdate.isNull());
}

}  // namespace
