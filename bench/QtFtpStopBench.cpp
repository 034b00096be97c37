// Stopping the FTP service ("关闭FTP服务", or closing the main window) runs on the window's
// thread: its time is how long the window stands still. Measured with one client that has
// stopped reading mid-download and one that reads 1 KB a second. Real loopback sockets.
//
// Slow clients: 200 clients hold every session of the service with its settings as shipped
// (100 silent, 50 sending a byte a second, 50 more doing so after a login); a terminal that
// tries every 5 s is served once the service closes them. Its wait is the time reported (goal:
// within 35 s). By default the times are cut thirty-fold (1 s to log in, a try every 200 ms) so
// that a run stays short; the full measurement takes that long:
//   QTFTP_FULL=1 build/bench_QtFtpStopBench --benchmark_filter=SlowClients
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

#include "../tests/fakes/FtpClients.h"
#include "QtBenchApp.h"
#include "platform/FtpServer.h"

namespace {

// The service on a free loopback port, serving dir; false (the run marked) when it did not start.
bool StartOnLoopback(TFtpServer& ftp, TFtpSettings settings, const QTemporaryDir& dir, benchmark::State& state) {
    settings.Port = 0;
    settings.Home = dir.path().toStdString();
    settings.ListenAddress = "127.0.0.1";
    if (ftp.Start(settings)) return true;
    state.SkipWithError("the service did not start");
    return false;
}

// Runs the message loop until done() or about limit have passed.
template <class F>
bool Spin(F done, std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void BM_FtpStopWithStalledClients(benchmark::State& state) {
    App();
    QTemporaryDir dir;
    {
        std::ofstream big((dir.path() + "/big.bin").toStdString(), std::ios::binary);
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 64; ++i) big << block;
    }
    for (auto _ : state) {
        TFtpServer ftp;
        if (!StartOnLoopback(ftp, TFtpSettings{}, dir, state)) break;
        auto stalled = std::make_unique<FtpSlowDownload>(ftp.Port(), "big.bin", 0);
        auto slow = std::make_unique<FtpSlowDownload>(ftp.Port(), "big.bin", 1024);
        if (!Spin([&] { return (stalled->ready && slow->ready) || stalled->failed || slow->failed; }) ||
            stalled->failed || slow->failed) {
            state.SkipWithError("the downloads did not begin");
            break;
        }
        // Let the service fill the socket buffers and block on its writes.
        Spin([start = std::chrono::steady_clock::now()] {
            return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(500);
        });
        const auto t0 = std::chrono::steady_clock::now();
        ftp.Stop();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        stalled.reset();
        slow.reset();
    }
}
BENCHMARK(BM_FtpStopWithStalledClients)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FtpServedPastSlowClients(benchmark::State& state) {
    App();
    QTemporaryDir dir;
    for (auto _ : state) {
        TFtpServer ftp;
        // As shipped: 200 sessions, 30 s to log in and to finish a line, 300 s idle.
        const bool full = std::getenv("QTFTP_FULL") != nullptr;
        TFtpSettings settings;
        if (!full) {
            settings.LoginSeconds = 1;
            settings.IdleSeconds = 10;
        }
        const int byteMs = full ? 1000 : 200;
        const int tryMs = full ? 5000 : 200;
        if (!StartOnLoopback(ftp, settings, dir, state)) break;
        FtpHoggingClients hogs(ftp.Port(), {100, 50, 50}, byteMs);
        if (!Spin([&] { return hogs.greeted == 200 || hogs.failed || hogs.closed > 0; }) || hogs.greeted != 200) {
            state.SkipWithError("the slow clients did not all get a session");
            break;
        }
        // Tries for up to 6 minutes (past the idle time of the silent clients).
        std::atomic<bool> done{false};
        FtpTriedUntilServed terminal;
        const auto t0 = std::chrono::steady_clock::now();
        std::thread t([&] {
            terminal = FtpTryUntilServed(ftp.Port(), tryMs, 360000 / tryMs);
            done = true;
        });
        Spin([&] { return done.load(); }, std::chrono::seconds(400));
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        t.join();
        if (terminal.Replies.empty()) {
            state.SkipWithError("the terminal was never served");
            break;
        }
        state.SetIterationTime(waited);
        state.counters["refused_tries"] = terminal.Refused;
        state.counters["slow_closed"] = hogs.closed.load();
    }
}
BENCHMARK(BM_FtpServedPastSlowClients)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
