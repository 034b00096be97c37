// The main window on its terminal server under a burst, as the field sees it: many terminals
// log in at once, or many peers each write a long run of frames in one go. The terminals are
// plain sockets driven by a thread of their own, so they neither slow the window's thread nor
// hide its stalls. Reported: the time from each frame's write to its confirmation (median and
// worst) and the longest the window's event loop went without turning (a 5 ms probe timer).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "../tests/fakes/MainFormEnv.h"
#include "../tests/fakes/TerminalSim.h"
#include "QtBenchApp.h"
#include "console/TermType.h"
#include "console/UnitMain.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The peers: n sockets, each writes its frames in one write, then counts the AFN 00H F1
// confirmations that come back, each stamped with the time since that write.
struct Peers {
    int port = 0;
    int count = 0;
    int framesEach = 1;
    std::atomic<bool> connected{false};
    std::atomic<bool> go{false};
    std::atomic<bool> done{false};
    std::vector<double> latencies;  // ms, one per confirmation
    int missing = 0;

    static std::vector<uint8_t> Frames(uint16_t a2, int n) {
        TerminalSim sim;
        sim.A2 = a2;
        std::vector<uint8_t> out;
        for (int k = 0; k < n; ++k) {
            TerminalSim::Uplink u;
            u.Afn = 0x02;
            u.Fn = k == 0 ? 1 : 3;  // a login, then heartbeats
            u.Prm = u.Con = true;
            u.Func = 9;
            u.Seq = static_cast<uint8_t>(k & 0x0F);
            if (k > 0) u.Data.assign(sim.Clock.begin(), sim.Clock.end());
            const auto f = sim.Build(u);
            out.insert(out.end(), f.begin(), f.end());
        }
        return out;
    }

    void Run(int timeoutMs) {
        std::vector<int> fds;
        std::vector<std::vector<uint8_t>> writes, pending(static_cast<size_t>(count));
        std::vector<int> confirmed(static_cast<size_t>(count), 0);
        std::vector<Clock::time_point> sentAt(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(static_cast<uint16_t>(port));
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
                ::close(fd);
                continue;
            }
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            fds.push_back(fd);
            writes.push_back(Frames(static_cast<uint16_t>(i + 1), framesEach));
        }
        connected = true;
        while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (size_t i = 0; i < fds.size(); ++i) {
            sentAt[i] = Clock::now();
            size_t off = 0;
            while (off < writes[i].size()) {
                const ssize_t n = ::send(fds[i], writes[i].data() + off, writes[i].size() - off, MSG_NOSIGNAL);
                if (n <= 0) break;
                off += static_cast<size_t>(n);
            }
        }
        std::vector<pollfd> pfds;
        for (int fd : fds) pfds.push_back({fd, POLLIN, 0});
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        size_t left = fds.size() * static_cast<size_t>(framesEach);
        uint8_t buf[65536];
        while (left > 0 && Clock::now() < end) {
            if (::poll(pfds.data(), pfds.size(), 50) <= 0) continue;
            for (size_t i = 0; i < pfds.size(); ++i) {
                if (!(pfds[i].revents & POLLIN)) continue;
                const ssize_t n = ::recv(pfds[i].fd, buf, sizeof buf, MSG_DONTWAIT);
                if (n <= 0) {
                    pfds[i].fd = -1;
                    continue;
                }
                const auto now = Clock::now();
                pending[i].insert(pending[i].end(), buf, buf + n);
                for (const TerminalSim::Frame& f : TerminalSim::Parse(pending[i])) {
                    if (f.Afn != 0x00 || f.Fn != 1 || confirmed[i] >= framesEach) continue;
                    ++confirmed[i];
                    --left;
                    latencies.push_back(Ms(now - sentAt[i]));
                }
            }
        }
        missing = static_cast<int>(left) + (count - static_cast<int>(fds.size())) * framesEach;
        for (int fd : fds) ::close(fd);
        done = true;
    }
};

// Runs the window's event loop until cond holds; gives the longest gap between two turns of
// a 5 ms timer beyond its interval.
template <class Cond>
double RunLoop(Cond cond, int timeoutMs) {
    QEventLoop loop;
    QElapsedTimer since;
    since.start();
    qint64 worst = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        worst = std::max(worst, since.restart() - 5);
        if (cond()) loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    probe.start();
    limit.start(timeoutMs);
    loop.exec();
    return static_cast<double>(worst);
}

void Burst(benchmark::State& state, int peers, int framesEach) {
    App();
    for (auto _ : state) {
        MainFormEnv env;
        {
            IniFile ini(env.File("Config.INI"));
            ini.WriteInteger("Server", "ChannelType", 2);
            ini.WriteInteger("Server", "Port", 0);
            ini.WriteInteger("Config", "MSA", 1);
        }
        DialogScript script;
        script.Then("TTermForm", {{"TermTypeRadioItem0", true}}, "Button1");
        auto window = std::make_unique<TMainForm>();
        window->resize(1024, 700);
        window->show();
        RunLoop([&] { return script.AllRun() && !TermForm && window->RegistryBuilds() == 1; }, 10000);

        Peers p;
        p.port = window->Channels().SvrSocket.ListeningPort();
        p.count = peers;
        p.framesEach = framesEach;
        std::thread t([&p] { p.Run(120000); });
        RunLoop([&] { return p.connected.load(); }, 60000);
        RunLoop([&] { return window->Channels().SvrSocket.Connections().size() == static_cast<size_t>(peers); },
                60000);
        p.go = true;
        const double stall = RunLoop([&] { return p.done.load(); }, 130000);
        t.join();

        std::sort(p.latencies.begin(), p.latencies.end());
        const double median = p.latencies.empty() ? 0 : p.latencies[p.latencies.size() / 2];
        const double worst = p.latencies.empty() ? 0 : p.latencies.back();
        state.counters["median_ms"] = median;
        state.counters["worst_ms"] = worst;
        state.counters["stall_ms"] = stall;
        state.counters["unconfirmed"] = p.missing;
        state.counters["up_lines"] = window->RichEdit2->LineCount();
        if (p.missing > 0) state.SkipWithError("frames went unconfirmed");
        window.reset();
    }
}

void BM_LoginBurst(benchmark::State& state) { Burst(state, static_cast<int>(state.range(0)), 1); }
BENCHMARK(BM_LoginBurst)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_FramesInOneWrite(benchmark::State& state) { Burst(state, static_cast<int>(state.range(0)), 121); }
BENCHMARK(BM_FramesInOneWrite)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
