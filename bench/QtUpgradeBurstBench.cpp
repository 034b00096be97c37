// A thousand terminals dial into the upgrade console at once, log in and are upgraded together
// (the console is sized for 1,000). Reported: the rows that got their terminal and the
// upgrades done, the seconds until every terminal had its row and version and until every
// upgrade was done, and how late a one-second timer of the window ran meanwhile. Real loopback
// sockets; the workers' clock runs five times fast.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include "../tests/fakes/TerminalSim.h"
#include "QtBenchApp.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/UiPrompt.h"
#include "platform/WaitLoop.h"
#include "tools/UnitUpdate.h"

namespace {

// Says yes to the console's question; nothing else is asked.
class YesPrompt : public UiPrompt {
public:
    // Installs itself as the program's prompt for as long as it lives; the destructor takes it out
    // again, so no pointer to a dead object stays behind. In the benchmark it is declared before
    // the form, and so outlives it.
    YesPrompt() { SetPrompt(this); }
    ~YesPrompt() override { SetPrompt(nullptr); }

protected:
    Answer ShowBox(Icon, const QString&, const QString&, Buttons) override { return Answer::Yes; }
    QString AskOpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString AskSaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    void ShowNotice(Icon, const QString&, const QString&, const TAbout&) override {}
};

// Counts the rows carrying the mark by walking the whole list on each call, so a wait on it
// rescans all n rows at each check. With withVersion, a row counts only once its version column
// reads 1.02.
int Rows(const TfrmUpdate& form, TfrmUpdate::TMark mark, bool withVersion = false) {
    int n = 0;
    for (int i = 0; i < form.rlvWaitTerm->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* r = form.rlvWaitTerm->topLevelItem(i);
        n += TfrmUpdate::Mark(*r) == mark && (!withVersion || r->text(TfrmUpdate::colVersion) == "1.02");
    }
    return n;
}

void BM_UpgradeBurst(benchmark::State& state) {
    App();
    const int n = static_cast<int>(state.range(0));
    // Checked before the loop, so a machine that cannot hold n connections is reported as skipped
    // and not as a slow console.
    if (!RoomForTerminals(n)) {
        state.SkipWithError("too few file descriptors");
        return;
    }
    for (auto _ : state) {
        QTemporaryDir dir;
        SetProgramDir(dir.path().toStdString() + "/");
        SetWaitClockSpeed(5);
        {
            // This block ends before the form is built: the stream is closed there, so app.out is
            // complete on disk when it is loaded. Port 0 leaves the choice to the system, which is
            // why the terminals dial form->ServerPort().
            IniFile ini(ProgramFile("Config.INI"));
            ini.WriteInteger("UPDATE_PARA", "SRV_PORT", 0);
            ini.WriteInteger("UPDATE_PARA", "Login_Delay", 1);
            ini.WriteInteger("UPDATE_PARA", "TERMHB_DELAY", 60);
            ini.WriteInteger("UPDATE_PARA", "Max_Task", n);
            ini.WriteBool("UPDATEINFO", "TurnAfter", false);
            ini.WriteBool("UPDATEINFO", "AutoUpdate", false);
            std::ofstream out(ProgramFile("app.out"), std::ios::binary);
            // 2,500 bytes against the BlockSize of 1000 set below: two full blocks and a rest of
            // 500. The pattern repeats every 251 bytes, so the blocks differ (the second starts
            // with 247, not 0).
            for (int i = 0; i < 2500; ++i) out.put(static_cast<char>(i % 251));
        }
        YesPrompt prompt;
        auto form = std::make_unique<TfrmUpdate>();
        form->show();
        form->File().FilePath = ProgramFile("app.out");
        form->File().Compress = false;
        form->File().BlockSize = 1000;
        form->File().FileVer = "1.00";
        if (!form->LoadUpgradeFile()) {
            state.SkipWithError("no upgrade file");
            break;
        }

        qint64 lag = 0;
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            // restart() gives the time since the last tick and begins the next span: a tick after
            // 1,350 ms is 350 late. An early tick gives a negative figure, which max drops.
            lag = std::max(lag, sinceTick.restart() - 1000);
        });
        tick.start(1000);

        QElapsedTimer clock;
        clock.start();
        std::vector<std::unique_ptr<TerminalSim>> terms;
        for (int i = 0; i < n; ++i) {
            terms.push_back(std::make_unique<TerminalSim>());
            terms.back()->A1High = 0x91;
            terms.back()->A1Low = 0x01;
            // Addresses run from 1 to n, so no two terminals share one.
            terms.back()->A2 = static_cast<uint16_t>(i + 1);
            terms.back()->DialServer(form->ServerPort());
        }
        TerminalSim::WaitFor([&] {
            return std::all_of(terms.begin(), terms.end(), [](const auto& t) { return t->Connected(); });
        }, 60000);
        for (int i = 0; i < n; ++i) terms[static_cast<size_t>(i)]->Login(static_cast<uint8_t>(i % 16));
        // The result is not looked at: when the time runs out, the run goes on and rows_ready
        // comes out below n.
        TerminalSim::WaitFor([&] { return Rows(*form, TfrmUpdate::TMark::Ready, true) == n; }, 60000);
        const double ready = clock.elapsed() / 1000.0;
        state.counters["rows_ready"] = Rows(*form, TfrmUpdate::TMark::Ready, true);
        state.counters["ready_s"] = ready;

        form->rlvWaitTerm->selectAll();
        Press(*form, "rzbbtnMoveToUpData");
        TerminalSim::WaitFor([&] { return Rows(*form, TfrmUpdate::TMark::Done) == n; }, 120000);
        state.counters["done"] = Rows(*form, TfrmUpdate::TMark::Done);
        // Counted from the same start as ready_s, before the first dial; the upgrades alone took
        // done_s less ready_s.
        state.counters["done_s"] = clock.elapsed() / 1000.0;
        state.counters["timer_lag_max_ms"] = static_cast<double>(lag);

        form.reset();
        terms.clear();
        // Clock speed and program folder are process-wide, so both are put back once the form and
        // the terminals are gone.
        SetWaitClockSpeed(1);
        SetProgramDir("");
    }
}
// The iteration's own time also holds building and tearing down the form; the counters carry the
// figures to read.
BENCHMARK(BM_UpgradeBurst)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
