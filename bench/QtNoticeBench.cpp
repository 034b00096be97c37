// The notice under a flood of messages from handlers, shown as the operator sees it: each text
// told from a handler, then one pass of the event loop (the list's layout and painting).
// Goal: a repeat of a held text (its count and time change) costs about what laying out that
// one text does, and a new text does not lay out the 50 held ones again.
//   bench/instructions.sh build/bench_QtNoticeBench BM_NoticeRepeatedText TellFromAHandler
//   bench/instructions.sh build/bench_QtNoticeBench BM_NoticeNewText TellFromAHandler
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "QtBenchApp.h"
#include "platform/UiPrompt.h"
#include "platform/WaitLoop.h"

namespace {

constexpr int kHeld = 50;

// A text of the length the program's messages have, long enough to wrap.
QString Text(int i) {
    return QStringLiteral("终端%1-0001上报：文件版本信息不对！请核对文件版本信息后在下传！")
        .arg(i, 4, 10, QLatin1Char('0'));
}

// One message as a socket or timer handler tells it, and the pass of the event loop after it.
void Tell(const QString& text) {
    {
        const THandlerScope handler;
        Prompt().Warning(text);
    }
    QApplication::processEvents();
}

// The message measured (instructions.sh counts this function's calls only).
[[gnu::noinline]] void TellFromAHandler(const QString& text) { Tell(text); }

// The notice holding kHeld entries, shown.
void Fill() {
    App();
    for (int i = 0; i < kHeld; ++i) Tell(Text(i));
}

// Puts the notice away (its "确定"), so the next benchmark starts from an empty one.
void PutAway() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("TNotice"))
            if (auto* ok = w->findChild<QPushButton*>(QStringLiteral("btnNoticeOk"))) ok->click();
    QApplication::processEvents();
}

void BM_NoticeRepeatedText(benchmark::State& state) {
    Fill();
    const QString text = Text(kHeld / 2);
    for (auto _ : state) TellFromAHandler(text);
    state.counters["frames_per_pass"] = 1;
    PutAway();
}
BENCHMARK(BM_NoticeRepeatedText)->Unit(benchmark::kMicrosecond);

void BM_NoticeNewText(benchmark::State& state) {
    Fill();
    int next = kHeld;
    for (auto _ : state) TellFromAHandler(Text(next++));
    state.counters["frames_per_pass"] = 1;
    PutAway();
}
BENCHMARK(BM_NoticeNewText)->Unit(benchmark::kMicrosecond);

}  // namespace
