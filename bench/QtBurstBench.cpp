// The main window on its terminal server under a burst, as the field sees it: many terminals
// log in at once, or many peers each write a long run of frames in one go; and under steady
// streams: four peers writing heartbeats as fast as the window takes them, and many terminals
// each beating every 5 s. The terminals are plain sockets driven by a thread (the beating
// ones, a process) of their own, so they neither slow the window's thread nor hide its stalls.
// Reported: the time from each frame's write to its confirmation, the longest the window's
// event loop went without turning (a 5 ms probe timer) and, for the heartbeats, the window
// thread's processor time a frame.
// BM_HeartbeatWork times the work of one heartbeat alone, with 500 and 5,000 terminals listed.
//
// The steady streams run short by default (2 s of streaming; 50 and 500 terminals for one
// round of heartbeats), so that CI stays quick. The full measurement (20 s of streaming; 500
// and 5,000 terminals for 30 s) is
//   QTBURST_FULL=1 build/bench_QtBurstBench --benchmark_filter='Steady|HeartbeatWork'
// Goals: no stall over 500 ms (stall_ms), and the time a frame at 5,000 terminals within 1.25
// times that at 500 (cpu_ms_per_frame; BM_HeartbeatWork's time). BM_OverloadTurns gives more
// terminals than the window serves (below).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/epoll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

#include "../tests/fakes/LoopbackDial.h"
#include "../tests/fakes/LoopbackPeers.h"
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

int NonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

// A connected loopback socket to the console's terminal server; -1 when it fails.
int Dial(int port) {
    const int fd = DialLoopback(port);
    if (fd < 0) return -1;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// A login (Fn 1) or heartbeat (Fn 3) of terminal 1234-a2, asking for a confirmation.
std::vector<uint8_t> LinkFrame(uint16_t a2, uint16_t fn, uint8_t seq) {
    TerminalSim sim;
    sim.A2 = a2;
    return sim.LinkBytes(fn, seq);
}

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
        std::vector<uint8_t> out;
        for (int k = 0; k < n; ++k) {
            const auto f = LinkFrame(a2, k == 0 ? 1 : 3, static_cast<uint8_t>(k));  // a login, then heartbeats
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
            const int fd = Dial(port);
            if (fd < 0) continue;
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
// a 5 ms timer beyond its interval (and counts in over the gaps beyond 500 ms).
template <class Cond>
double RunLoop(Cond cond, int timeoutMs, int* over = nullptr) {
    QEventLoop loop;
    QElapsedTimer since;
    since.start();
    qint64 worst = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 gap = since.restart() - 5;
        worst = std::max(worst, gap);
        if (over && gap > 500) ++*over;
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

// The window with its terminal server open on a free port, the terminal type chosen.
std::unique_ptr<TMainForm> ServerWindow(MainFormEnv& env) {
    {
        IniFile ini(env.File("Config.INI"));
        ini.WriteInteger("Server", "ChannelType", 2);
        ini.WriteInteger("Server", "Port", ClosedLoopbackPort());
        ini.WriteInteger("Config", "MSA", 1);
    }
    DialogScript script;
    script.Then("TTermForm", {{"TermTypeRadioItem0", true}}, "Button1");
    auto window = std::make_unique<TMainForm>();
    window->resize(1024, 700);
    window->show();
    RunLoop([&] { return script.AllRun() && !TermForm && window->RegistryBuilds() == 1; }, 10000);
    return window;
}

void Burst(benchmark::State& state, int peers, int framesEach) {
    App();
    for (auto _ : state) {
        MainFormEnv env;
        auto window = ServerWindow(env);

        Peers p;
        p.port = window->Channels().SvrSocket.ListeningPort();
        p.count = peers;
        p.framesEach = framesEach;
        std::thread t([&p] { p.Run(120000); });
        RunLoop([&] { return p.connected.load(); }, 60000);
        RunLoop([&] { return window->Channels().SvrSocket.Connections().size() == static_cast<size_t>(peers); }, 60000);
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

// ---- steady streams ---------------------------------------------------------------------------

// QTBURST_FULL=1 runs the full measurement: four peers streaming for 20 s, and 500 and 5,000
// terminals beating every 5 s for 30 s. Without it the runs are short (2 s; 50 and 500
// terminals for one round of heartbeats), so that CI stays quick.
bool FullScale() {
    const char* s = std::getenv("QTBURST_FULL");
    return s && *s && std::strcmp(s, "0") != 0;
}

// The confirmations (AFN 00H F1) that came on fd; -1 when the connection closed.
int ReadConfirmations(int fd, std::vector<uint8_t>& pending) {
    uint8_t buf[65536];
    int count = 0;
    for (;;) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n == 0) return -1;
        if (n < 0) break;
        pending.insert(pending.end(), buf, buf + n);
    }
    for (const TerminalSim::Frame& f : TerminalSim::Parse(pending))
        if (f.Afn == 0x00 && f.Fn == 1) ++count;
    return count;
}

// The calling thread's processor time.
double ThreadCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Four peers log in, then write heartbeats as fast as the console takes them (each keeps up
// to 4,096 frames unconfirmed, more than the console reads at once, so that the console always
// has bytes waiting while the backlog stays bounded), and read the confirmations. Reported:
// the longest the event loop went without turning, the stalls over 0.5 s, the frames
// confirmed a second, and the frames never confirmed (there must be none).
void BM_SteadyStream(benchmark::State& state) {
    App();
    const int seconds = FullScale() ? 20 : 2;
    constexpr int kPeers = 4;
    constexpr long kInFlight = 4096;
    constexpr int kRun = 64;  // heartbeats in one prepared run
    for (auto _ : state) {
        MainFormEnv env;
        auto window = ServerWindow(env);
        const int port = window->Channels().SvrSocket.ListeningPort();
        std::atomic<bool> connected{false}, done{false};
        long written = 0, confirmed = 0;
        double streamed = 0;  // s
        std::thread t([&] {
            std::vector<int> fds;
            for (int k = 0; k < kPeers; ++k)
                if (const int fd = Dial(port); fd >= 0) fds.push_back(NonBlocking(fd));
            connected = true;
            const size_t n = fds.size();
            std::vector<std::vector<uint8_t>> runs(n), pending(n);
            std::vector<size_t> off(n, 0);  // heartbeat bytes written
            std::vector<long> sent(n, 1), got(n, 0);
            size_t frameLen = 0;
            for (size_t k = 0; k < n; ++k) {
                const auto a2 = static_cast<uint16_t>(0x100 + k);
                const auto login = LinkFrame(a2, 1, 0);
                ::send(fds[k], login.data(), login.size(), MSG_NOSIGNAL);
                for (int s = 0; s < kRun; ++s) {
                    const auto f = LinkFrame(a2, 3, static_cast<uint8_t>(s));
                    frameLen = f.size();
                    runs[k].insert(runs[k].end(), f.begin(), f.end());
                }
            }
            std::vector<pollfd> p;
            for (int fd : fds) p.push_back({fd, POLLIN | POLLOUT, 0});
            const auto begin = Clock::now();
            const auto end = begin + std::chrono::seconds(seconds);
            auto read = [&] {
                for (size_t k = 0; k < n; ++k)
                    if (p[k].revents & POLLIN) {
                        const int c = ReadConfirmations(fds[k], pending[k]);
                        if (c > 0) got[k] += c;
                    }
            };
            // Written to the end of the run time, each peer's last frame whole.
            for (bool streaming = true; streaming;) {
                streaming = false;
                ::poll(p.data(), p.size(), 20);
                read();
                const bool stop = Clock::now() >= end;
                for (size_t k = 0; k < n; ++k) {
                    const size_t part = off[k] % frameLen;
                    const long room = kInFlight - (sent[k] - got[k]);
                    size_t want = 0;
                    if (part > 0)
                        want = frameLen - part;
                    else if (!stop && room > 0)
                        want = std::min(runs[k].size() - off[k] % runs[k].size(), static_cast<size_t>(room) * frameLen);
                    p[k].events = static_cast<short>(POLLIN | (want > 0 ? POLLOUT : 0));
                    if (part > 0 || !stop) streaming = true;
                    if (want == 0 || !(p[k].revents & POLLOUT)) continue;
                    const ssize_t w =
                        ::send(fds[k], runs[k].data() + off[k] % runs[k].size(), want, MSG_DONTWAIT | MSG_NOSIGNAL);
                    if (w <= 0) continue;
                    sent[k] += static_cast<long>(part + static_cast<size_t>(w)) / static_cast<long>(frameLen);
                    off[k] += static_cast<size_t>(w);
                }
            }
            streamed = std::chrono::duration<double>(Clock::now() - begin).count();
            // What is on its way is confirmed too.
            auto all = [&] {
                written = confirmed = 0;
                for (size_t k = 0; k < n; ++k) written += sent[k], confirmed += std::min(got[k], sent[k]);
                return confirmed == written;
            };
            const auto drain = Clock::now() + std::chrono::seconds(60);
            while (!all() && Clock::now() < drain) {
                for (auto& q : p) q.events = POLLIN;
                ::poll(p.data(), p.size(), 50);
                read();
            }
            for (int fd : fds) ::close(fd);
            done = true;
        });
        RunLoop([&] { return connected.load(); }, 60000);
        RunLoop([&] { return window->Channels().SvrSocket.Connections().size() == kPeers; }, 60000);
        int over = 0;
        const double stall = RunLoop([&] { return done.load(); }, (seconds + 90) * 1000, &over);
        t.join();
        state.counters["stall_ms"] = stall;
        state.counters["stalls_over_500ms"] = over;
        state.counters["frames"] = static_cast<double>(written);
        state.counters["frames_per_s"] = streamed > 0 ? static_cast<double>(confirmed) / streamed : 0;
        state.counters["unconfirmed"] = static_cast<double>(written - confirmed);
        if (confirmed < written) state.SkipWithError("frames went unconfirmed");
        window.reset();
    }
}
BENCHMARK(BM_SteadyStream)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// A group of terminals in a process of its own (so that the console's process holds only its
// own end of each connection, and neither group's writes wait for the other's): each terminal
// dials the console's terminal server and logs in; once the benchmark says go, each sends a
// heartbeat every periodMs (spread evenly over the period) for the run time, and reads its
// confirmations. A heartbeat's latency is the time from its write to its confirmation. The
// process touches nothing of Qt and reports through a pipe: 'c' connected, 'l' logged in, then
// 'd' and its figures.
class BeatingGroup {
public:
    int port = 0;
    uint16_t firstA2 = 1;  // the group's terminals are firstA2, firstA2 + 1, ...
    int count = 0;
    int periodMs = 5000;
    int seconds = 5;
    // What the process reported.
    bool connected = false, loggedIn = false, done = false;
    long sent = 0, missing = 0;
    std::vector<double> latencies;  // ms, one per confirmed heartbeat
    std::vector<double> longest;    // ms, the longest wait of each terminal's heartbeats

    ~BeatingGroup() {
        for (int fd : {toChild_, fromChild_})
            if (fd >= 0) ::close(fd);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    void Start() {
        int down[2], up[2];
        if (::pipe(down) != 0 || ::pipe(up) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(down[1]);
            ::close(up[0]);
            Run(down[0], up[1]);
            ::_exit(0);
        }
        ::close(down[0]);
        ::close(up[1]);
        toChild_ = down[1];
        fromChild_ = NonBlocking(up[0]);
    }
    void Go() { WriteAll(toChild_, "g", 1); }
    // Takes what the process reported so far.
    void Poll() {
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fromChild_, buf, sizeof buf);
            if (n <= 0) break;
            report_.insert(report_.end(), buf, buf + n);
        }
        while (!report_.empty() && !done) {
            const char tag = report_.front();
            if (tag == 'c' || tag == 'l') {
                (tag == 'c' ? connected : loggedIn) = true;
                report_.erase(report_.begin());
                continue;
            }
            // 'd', sent, missing, the numbers of latencies and of terminals, the latencies, the
            // longest wait of each terminal.
            constexpr size_t head = 1 + 4 * sizeof(long);
            if (report_.size() < head) return;
            long fig[4];
            std::memcpy(fig, report_.data() + 1, sizeof fig);
            const size_t bytes = static_cast<size_t>(fig[2]) * sizeof(double);
            const size_t terminals = static_cast<size_t>(fig[3]) * sizeof(double);
            if (report_.size() < head + bytes + terminals) return;
            sent = fig[0];
            missing = fig[1];
            latencies.resize(static_cast<size_t>(fig[2]));
            longest.resize(static_cast<size_t>(fig[3]));
            std::memcpy(latencies.data(), report_.data() + head, bytes);
            std::memcpy(longest.data(), report_.data() + head + bytes, terminals);
            done = true;
        }
    }

private:
    static void WriteAll(int fd, const void* data, size_t n) {
        const char* p = static_cast<const char*>(data);
        while (n > 0) {
            const ssize_t w = ::write(fd, p, n);
            if (w <= 0) return;
            p += w;
            n -= static_cast<size_t>(w);
        }
    }

    void Run(int fromParent, int toParent) {
        std::vector<int> fds;
        for (int k = 0; k < count; ++k)
            if (const int fd = Dial(port); fd >= 0) fds.push_back(NonBlocking(fd));
        WriteAll(toParent, "c", 1);
        const int ep = ::epoll_create1(0);
        for (size_t k = 0; k < fds.size(); ++k) {
            epoll_event ev{};
            ev.events = EPOLLIN;
            ev.data.u64 = k;
            ::epoll_ctl(ep, EPOLL_CTL_ADD, fds[k], &ev);
        }
        std::vector<std::vector<uint8_t>> pending(fds.size());
        std::vector<std::deque<Clock::time_point>> waiting(fds.size());
        long outstanding = 0;
        longest.assign(fds.size(), 0);
        auto send = [&](size_t k, uint16_t fn, uint8_t seq) {
            const auto f = LinkFrame(static_cast<uint16_t>(firstA2 + k), fn, seq);
            waiting[k].push_back(Clock::now());
            ++outstanding;
            ::send(fds[k], f.data(), f.size(), MSG_NOSIGNAL);
        };
        // Reads what came until the deadline; confirmations of heartbeats are timed.
        auto collect = [&](Clock::time_point until, bool timed) {
            epoll_event evs[256];
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            const int got = ::epoll_wait(ep, evs, 256, static_cast<int>(std::max<long>(left, 0)));
            const auto now = Clock::now();
            for (int e = 0; e < got; ++e) {
                const size_t k = evs[e].data.u64;
                int c = ReadConfirmations(fds[k], pending[k]);
                if (c < 0) {
                    ::epoll_ctl(ep, EPOLL_CTL_DEL, fds[k], nullptr);
                    continue;
                }
                for (; c > 0 && !waiting[k].empty(); --c) {
                    if (timed) {
                        latencies.push_back(Ms(now - waiting[k].front()));
                        longest[k] = std::max(longest[k], latencies.back());
                    }
                    waiting[k].pop_front();
                    --outstanding;
                }
            }
        };
        for (size_t k = 0; k < fds.size(); ++k) send(k, 1, 0);
        const auto loginEnd = Clock::now() + std::chrono::seconds(120);
        while (outstanding > 0 && Clock::now() < loginEnd) collect(Clock::now() + std::chrono::milliseconds(50), false);
        WriteAll(toParent, "l", 1);
        for (pollfd go{fromParent, POLLIN, 0}; ::poll(&go, 1, 0) == 0;)
            collect(Clock::now() + std::chrono::milliseconds(5), false);
        const auto start = Clock::now();
        const auto end = start + std::chrono::seconds(seconds);
        const auto step = std::chrono::microseconds(static_cast<long>(periodMs) * 1000L /
                                                    static_cast<long>(std::max<size_t>(fds.size(), 1)));
        size_t next = 0;
        auto due = start;
        while (due < end && !fds.empty()) {
            while (due <= Clock::now() && due < end) {
                send(next, 3, static_cast<uint8_t>(sent));
                ++sent;
                next = (next + 1) % fds.size();
                due += step;
            }
            collect(std::min(due, end), true);
        }
        const auto drain = Clock::now() + std::chrono::seconds(120);
        while (outstanding > 0 && Clock::now() < drain) collect(Clock::now() + std::chrono::milliseconds(50), true);
        missing = outstanding + static_cast<long>(count - static_cast<int>(fds.size()));
        ::close(ep);
        for (int fd : fds) ::close(fd);
        const long fig[4] = {sent, missing, static_cast<long>(latencies.size()), static_cast<long>(longest.size())};
        WriteAll(toParent, "d", 1);
        WriteAll(toParent, fig, sizeof fig);
        WriteAll(toParent, latencies.data(), latencies.size() * sizeof(double));
        WriteAll(toParent, longest.data(), longest.size() * sizeof(double));
    }

    pid_t pid_ = -1;
    int toChild_ = -1, fromChild_ = -1;
    std::vector<char> report_;
};

// The groups against one window: dialled, logged in, then beating together. Gives the window
// thread's processor time over the beating (ms) and the event loop's longest stall.
struct BeatRun {
    double cpuMs = 0;
    double stallMs = 0;
};
BeatRun RunGroups(TMainForm& window, std::vector<std::unique_ptr<BeatingGroup>>& groups) {
    size_t total = 0;
    for (auto& g : groups) {
        g->port = window.Channels().SvrSocket.ListeningPort();
        total += static_cast<size_t>(g->count);
        g->Start();
    }
    const auto all = [&](bool BeatingGroup::*flag) {
        return std::all_of(groups.begin(), groups.end(), [&](const auto& g) {
            g->Poll();
            return (*g).*flag;
        });
    };
    RunLoop([&] { return all(&BeatingGroup::connected); }, 600000);
    RunLoop([&] { return window.Channels().SvrSocket.Connections().size() == total; }, 60000);
    RunLoop([&] { return all(&BeatingGroup::loggedIn); }, 130000);
    for (auto& g : groups) g->Go();
    BeatRun run;
    const double cpu0 = ThreadCpuMs();
    run.stallMs = RunLoop([&] { return all(&BeatingGroup::done); }, (groups.front()->seconds + 130) * 1000);
    run.cpuMs = ThreadCpuMs() - cpu0;
    return run;
}

double Percentile(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) return 0;
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size())))];
}

// n terminals log in, then each sends a heartbeat every 5 s (spread evenly over the 5 s) for
// the run time, and reads its confirmations. Reported, from the last login confirmed to the
// last heartbeat confirmed: the window thread's processor time a heartbeat (cpu_ms_per_frame:
// everything, the window's repainting and the panes' layout included, which a pass of the
// event loop does once for all the frames it read, so that it weighs less per frame the more
// frames come; BM_HeartbeatWork below gives the work of a frame alone), the time from a
// heartbeat's write to its confirmation, and the longest stall of the event loop.
void BM_SteadyHeartbeats(benchmark::State& state) {
    App();
    const int n = static_cast<int>(state.range(0));
    if (!RoomForDescriptors(n)) {  // the terminals' ends are in processes of their own
        state.SkipWithError("too few file descriptors");
        return;
    }
    for (auto _ : state) {
        MainFormEnv env;
        auto window = ServerWindow(env);
        std::vector<std::unique_ptr<BeatingGroup>> groups;
        groups.push_back(std::make_unique<BeatingGroup>());
        groups[0]->count = n;
        groups[0]->seconds = FullScale() ? 30 : 5;
        const BeatRun run = RunGroups(*window, groups);
        const BeatingGroup& g = *groups[0];
        std::vector<double> latencies = g.latencies;
        std::sort(latencies.begin(), latencies.end());
        state.counters["cpu_ms_per_frame"] = g.sent > 0 ? run.cpuMs / static_cast<double>(g.sent) : 0;
        state.counters["frames"] = static_cast<double>(g.sent);
        state.counters["p50_ms"] = Percentile(latencies, 0.5);
        state.counters["p99_ms"] = Percentile(latencies, 0.99);
        state.counters["stall_ms"] = run.stallMs;
        state.counters["unconfirmed"] = static_cast<double>(g.missing);
        if (g.missing > 0) state.SkipWithError("frames went unconfirmed");
        window.reset();
    }
}
BENCHMARK(BM_SteadyHeartbeats)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (int n : FullScale() ? std::vector<int>{500, 5000} : std::vector<int>{50, 500}) b->Arg(n);
    })
    ->ArgName("terminals")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// More terminals than the window's thread serves: n terminals in two groups (two client
// processes), each beating every 5 s. Every connection must be served in turn, so no terminal
// is left waiting while others are served: reported are the median and the 99th percentile of
// every heartbeat's wait for its confirmation, the longest wait of all (max_ms) and of each
// group, the median of each terminal's longest wait, and the longest wait over that median
// (max_over_terminal_p50; goal: within 3). A terminal waits up to one round of all
// connections, which grows with the backlog; one passed over stands out. The full
// measurement (10,000 terminals for 60 s) is
//   QTBURST_FULL=1 build/bench_QtBurstBench --benchmark_filter=OverloadTurns
// QTBURST_PERIOD_MS sets the period of each terminal's heartbeat (default 5,000).
void BM_OverloadTurns(benchmark::State& state) {
    App();
    const int n = static_cast<int>(state.range(0));
    if (!RoomForDescriptors(n)) {  // the terminals' ends are in processes of their own
        state.SkipWithError("too few file descriptors");
        return;
    }
    const char* period = std::getenv("QTBURST_PERIOD_MS");
    for (auto _ : state) {
        MainFormEnv env;
        auto window = ServerWindow(env);
        std::vector<std::unique_ptr<BeatingGroup>> groups;
        for (int k = 0; k < 2; ++k) {
            groups.push_back(std::make_unique<BeatingGroup>());
            groups[k]->firstA2 = static_cast<uint16_t>(1 + k * (n / 2));
            groups[k]->count = k == 0 ? n / 2 : n - n / 2;
            groups[k]->seconds = FullScale() ? 60 : 5;
            if (period && std::atoi(period) > 0) groups[k]->periodMs = std::atoi(period);
        }
        const BeatRun run = RunGroups(*window, groups);
        std::vector<double> all, longest;
        long sent = 0, missing = 0;
        for (size_t k = 0; k < groups.size(); ++k) {
            const auto& g = *groups[k];
            all.insert(all.end(), g.latencies.begin(), g.latencies.end());
            longest.insert(longest.end(), g.longest.begin(), g.longest.end());
            sent += g.sent;
            missing += g.missing;
            const double worst = g.latencies.empty() ? 0 : *std::max_element(g.latencies.begin(), g.latencies.end());
            state.counters["max_ms_group" + std::to_string(k + 1)] = worst;
        }
        std::sort(all.begin(), all.end());
        const double p50 = Percentile(all, 0.5);
        const double worst = all.empty() ? 0 : all.back();
        state.counters["frames"] = static_cast<double>(sent);
        state.counters["cpu_ms_per_frame"] = sent > 0 ? run.cpuMs / static_cast<double>(sent) : 0;
        state.counters["p50_ms"] = p50;
        state.counters["p99_ms"] = Percentile(all, 0.99);
        state.counters["max_ms"] = worst;
        // Each terminal's longest wait: a terminal left out while others are served stands out
        // against the median terminal's.
        std::sort(longest.begin(), longest.end());
        const double terminalP50 = Percentile(longest, 0.5);
        state.counters["terminal_longest_p50_ms"] = terminalP50;
        state.counters["max_over_terminal_p50"] = terminalP50 > 0 ? worst / terminalP50 : 0;
        state.counters["stall_ms"] = run.stallMs;
        state.counters["unconfirmed"] = static_cast<double>(missing);
        if (missing > 0) state.SkipWithError("frames went unconfirmed");
        window.reset();
    }
}
BENCHMARK(BM_OverloadTurns)
    ->Apply([](benchmark::internal::Benchmark* b) { b->Arg(FullScale() ? 10000 : 1000); })
    ->ArgName("terminals")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// The work of one heartbeat from one of n listed terminals, without sockets and without the
// event loop's own work around it (repainting, laying out the panes' lines): the frame is cut,
// shown, dispatched and confirmed, and its terminal marked online and selected. This is the
// part that must not grow with the number of terminals.
void BM_HeartbeatWork(benchmark::State& state) {
    App();
    const int n = static_cast<int>(state.range(0));
    MainFormEnv env;
    auto window = ServerWindow(env);
    // The connections are made up: their confirmations find no socket to go to.
    std::vector<std::vector<uint8_t>> beats;
    for (int k = 1; k <= n; ++k) {
        const auto login = LinkFrame(static_cast<uint16_t>(k), 1, 0);
        window->ParseInBuf(login.data(), static_cast<int>(login.size()), static_cast<TermConnId>(k));
        beats.push_back(LinkFrame(static_cast<uint16_t>(k), 3, static_cast<uint8_t>(k)));
    }
    RunLoop([] { return false; }, 500);  // the logins' deferred work
    size_t k = 0;
    const auto beat = [&] {
        window->ParseInBuf(beats[k].data(), static_cast<int>(beats[k].size()), static_cast<TermConnId>(k + 1));
        k = (k + 7919) % beats.size();  // terminals all over the list
    };
    for (int warm = 0; warm < 1000; ++warm) beat();  // the panes at their cap
    for (auto _ : state) beat();
    state.SetItemsProcessed(state.iterations());
    window.reset();
}
BENCHMARK(BM_HeartbeatWork)->ArgName("terminals")->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
