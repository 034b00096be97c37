// The panes must stay responsive with 100,000 lines: appending them one by one (each scrolled
// into view, as the text sinks do) into a shown pane, adding to a pane that holds them, and
// moving them to the log file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <string>

#include "console/Panes.h"
#include "QtBenchApp.h"
#include "platform/ProgramDir.h"

namespace {
constexpr int kLines = 100000;

const std::string kLine = "      AFN=[0C]  FN=2  PN=0 Size=6  68 32 00 32 00 68 C9 34 12 01 00 00 0C 70 00 00 02 00";

void BM_Append100kLines(benchmark::State& state) {
    PaneColor = "黑色";
    for (auto _ : state) {
        QPlainTextEdit down, up;
        up.resize(800, 600);
        up.show();
        TPaneLogs logs(&down, &up);
        for (int i = 0; i < kLines; ++i) logs.OutputMessage2(kLine, 0);
        QApplication::processEvents();
        benchmark::DoNotOptimize(logs.Up().LineCount());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_Append100kLines)->Unit(benchmark::kMillisecond);

// One frame's worth of lines into a shown pane that already holds 100,000, each batch put into
// the widget and scrolled to, as one pass of the event loop does.
void BM_AppendToAFullPane(benchmark::State& state) {
    PaneColor = "黑色";
    QPlainTextEdit down, up;
    up.resize(800, 600);
    up.show();
    TPaneLogs logs(&down, &up);
    for (int i = 0; i < kLines; ++i) logs.OutputMessage2(kLine, 0);
    logs.Up().Commit();
    QApplication::processEvents();
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) logs.OutputMessage2(kLine, 0);
        logs.Up().Commit();
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_AppendToAFullPane)->Unit(benchmark::kMicrosecond);

void BM_Flush100kLinesToTheLog(benchmark::State& state) {
    QTemporaryDir dir;
    SetProgramDir(dir.path().toStdString());
    PaneColor = "黑色";
    for (auto _ : state) {
        state.PauseTiming();
        QPlainTextEdit down, up;
        TPaneLogs logs(&down, &up);
        logs.SetLogUp(true);
        for (int i = 0; i < kLines; ++i) logs.OutputMessage2(kLine, 0);
        state.ResumeTiming();
        logs.FlushLogs(50);
        benchmark::DoNotOptimize(logs.Up().LineCount());
    }
    SetProgramDir("");
}
BENCHMARK(BM_Flush100kLinesToTheLog)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

// The application lives on main's stack, so it is gone before Qt's own globals are.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
