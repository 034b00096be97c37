// The terminal server must keep up with many terminals logging in at once: every login of a
// new terminal is confirmed and stored in the terminal list's file. Real loopback sockets.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "../tests/fakes/ConsoleRig.h"
#include "QtBenchApp.h"
#include "platform/ProgramDir.h"

namespace {

void BM_LoginStorm(benchmark::State& state) {
    App();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QTemporaryDir dir;
        SetProgramDir(dir.path().toStdString());
        ConsoleRig rig(2);
        const auto sims = LoginTerminals(rig, n);
        if (!AllConfirmed(sims)) state.SkipWithError("a login went unconfirmed");
    }
    SetProgramDir("");
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LoginStorm)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
