// Stopping the FTP service ("关闭FTP服务", or closing the main window) runs on the window's
// thread: its time is how long the window stands still. Measured with one client that has
// stopped reading mid-download and one that reads 1 KB a second. Real loopback sockets.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "../tests/fakes/FtpClients.h"
#include "QtBenchApp.h"
#include "platform/FtpServer.h"

namespace {

// Runs the message loop until done() or about 20 s have passed.
template <class F>
bool Spin(F done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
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
        TFtpSettings settings;
        settings.Port = 0;
        settings.Home = dir.path().toStdString();
        settings.ListenAddress = "127.0.0.1";
        if (!ftp.Start(settings)) {
            state.SkipWithError("the service did not start");
            break;
        }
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

}  // namespace
