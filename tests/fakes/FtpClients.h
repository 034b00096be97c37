#pragma once
// FTP clients that misbehave the way slow field links do, in threads of their own, so the
// service's thread (the test's) keeps its message loop running: a downloader that stops
// reading its data connection, one that reads 1 KB a second, one that pauses and reads on, a
// client that sends command lines without reading a reply, and crowds of clients that hold
// sessions without being served (silent, or sending one byte at a time); and a client that
// tries again until it is served. Their waits are bounded far beyond any load (kFtpClientWaitMs):
// what a test counts is decided by the service, never by a client's patience.
#include <arpa/inet.h>
#include <dirent.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackDial.h"

// How long a client waits for a reply or a close before it gives up: only a safety net.
constexpr int kFtpClientWaitMs = 600000;

// The descriptor of this process's own end of a loopback TCP connection whose other end is
// fd (the service's socket of a client's connection), or -1.
inline int LoopbackPeerFd(int fd) {
    sockaddr_in mine{}, theirs{};
    socklen_t n = sizeof mine;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&mine), &n) != 0) return -1;
    n = sizeof theirs;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&theirs), &n) != 0) return -1;
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return -1;
    int found = -1;
    while (const dirent* e = ::readdir(dir)) {
        const int other = std::atoi(e->d_name);
        if (other == fd || other == ::dirfd(dir) || e->d_name[0] == '.') continue;
        sockaddr_in a{}, b{};
        socklen_t an = sizeof a, bn = sizeof b;
        if (::getsockname(other, reinterpret_cast<sockaddr*>(&a), &an) == 0 &&
            ::getpeername(other, reinterpret_cast<sockaddr*>(&b), &bn) == 0 && a.sin_family == AF_INET &&
            a.sin_port == theirs.sin_port && a.sin_addr.s_addr == theirs.sin_addr.s_addr &&
            b.sin_port == mine.sin_port && b.sin_addr.s_addr == mine.sin_addr.s_addr) {
            found = other;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// The bytes the service has handed to the kernel for the client's socket fd that the client has
// not read: in fd's receive queue and in the service's send queue. It grows with every byte the
// service writes, whether or not the client can take it; -1 when the service's end is gone.
inline int64_t BytesOnTheWay(int fd) {
    const int peer = LoopbackPeerFd(fd);
    int received = 0, queued = 0;
    if (peer < 0 || ::ioctl(fd, FIONREAD, &received) != 0 || ::ioctl(peer, SIOCOUTQ, &queued) != 0) return -1;
    return int64_t{received} + queued;
}

// One control connection to 127.0.0.1:port; every wait is bounded.
class FtpRawClient {
public:
    explicit FtpRawClient(int port) : ctl_(Connect(port)) {}
    ~FtpRawClient() {
        if (data_ >= 0) ::close(data_);
        if (ctl_ >= 0) ::close(ctl_);
    }
    FtpRawClient(const FtpRawClient&) = delete;
    FtpRawClient& operator=(const FtpRawClient&) = delete;

    bool Open() const { return ctl_ >= 0; }
    int ControlSocket() const { return ctl_; }
    int DataSocket() const { return data_; }

    // The next reply line without its line end; empty on time-out or end of stream.
    std::string Line(int waitMs = kFtpClientWaitMs) {
        std::string line;
        char c = 0;
        while (Wait(ctl_, waitMs) && ::recv(ctl_, &c, 1, 0) == 1) {
            if (c == '\n') {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                return line;
            }
            line += c;
        }
        return {};
    }
    void Send(const std::string& text) {
        const std::string out = text + "\r\n";
        [[maybe_unused]] const ssize_t n = ::send(ctl_, out.data(), out.size(), MSG_NOSIGNAL);
    }
    // The reply to a command.
    std::string Command(const std::string& text) {
        Send(text);
        return Line();
    }
    // The greeting, then an anonymous login; true once the service has said "230".
    bool LogIn() {
        return Line().rfind("220", 0) == 0 && Command("USER anonymous").rfind("331", 0) == 0 &&
               Command("PASS x@y").rfind("230", 0) == 0;
    }
    // A login, binary type, passive data connection, then RETR name; true once the service has
    // said "150". The data socket's receive buffer is small, so the service blocks on its
    // writes soon.
    bool StartDownload(const std::string& name) {
        if (!LogIn()) return false;
        if (Command("TYPE I").rfind("200", 0) != 0) return false;
        const std::string pasv = Command("PASV");
        unsigned h[6] = {};
        const size_t open = pasv.find('(');
        if (pasv.rfind("227", 0) != 0 || open == std::string::npos ||
            std::sscanf(pasv.c_str() + open, "(%u,%u,%u,%u,%u,%u)", &h[0], &h[1], &h[2], &h[3], &h[4], &h[5]) != 6)
            return false;
        data_ = Connect(static_cast<int>(h[4] * 256 + h[5]), 4096);
        if (data_ < 0) return false;
        return Command("RETR " + name).rfind("150", 0) == 0;
    }
    // Whether the service has closed the control connection (end of stream or reset), waiting
    // up to waitMs for it; replies still on the way are skipped.
    bool ClosedByPeer(int waitMs) { return Drained(ctl_, waitMs); }
    bool DataClosedByPeer(int waitMs) { return data_ < 0 || Drained(data_, waitMs); }

    static int Connect(int port, int receiveBuffer = 0) { return DialLoopback(port, receiveBuffer); }

private:
    static bool Wait(int fd, int waitMs) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, waitMs) > 0;
    }
    static bool Drained(int fd, int waitMs) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        char buf[65536];
        while (std::chrono::steady_clock::now() < until) {
            if (!Wait(fd, 50)) continue;
            if (::recv(fd, buf, sizeof buf, 0) <= 0) return true;
        }
        return false;
    }

    int ctl_ = -1;
    int data_ = -1;
};

// A download that stops reading (Rate 0) or reads Rate bytes a second, in its own thread,
// until Quit. Ready turns true once the transfer has begun.
class FtpSlowDownload {
public:
    FtpSlowDownload(int port, const std::string& name, int rate) : client_(port) {
        thread_ = std::thread([this, name, rate] {
            if (!client_.StartDownload(name)) {
                failed = true;
                return;
            }
            ready = true;
            char buf[1024];
            while (!quit) {
                std::this_thread::sleep_for(std::chrono::milliseconds(rate > 0 ? 1000 : 50));
                if (rate <= 0) continue;
                pollfd p{client_.DataSocket(), POLLIN, 0};
                if (::poll(&p, 1, 0) <= 0) continue;
                const ssize_t n = ::recv(client_.DataSocket(), buf, std::min<size_t>(sizeof buf, rate), 0);
                if (n <= 0) {
                    dataEnded = true;
                    break;
                }
            }
        });
    }
    ~FtpSlowDownload() {
        quit = true;
        if (thread_.joinable()) thread_.join();
    }
    // After the thread has stopped reading: whether the service closed both connections.
    bool ClosedByService(int waitMs) {
        quit = true;
        if (thread_.joinable()) thread_.join();
        return client_.ClosedByPeer(waitMs) && (dataEnded || client_.DataClosedByPeer(waitMs));
    }

    std::atomic<bool> ready{false};
    std::atomic<bool> failed{false};
    std::atomic<bool> quit{false};
    std::atomic<bool> dataEnded{false};

private:
    FtpRawClient client_;
    std::thread thread_;
};

// A download that reads its first bytes, then stops reading until Resume (a terminal writing
// its flash, a reader whose buffer is full and sleeps), then reads to the end and takes the
// reply that ends the transfer; in a thread of its own. While it pauses, the test may read its
// control connection.
class FtpPausingDownload {
public:
    FtpPausingDownload(int port, const std::string& name, size_t first) : client_(port) {
        thread_ = std::thread([this, name, first] {
            if (!client_.StartDownload(name)) {
                failed = true;
                return;
            }
            Read(first);
            {
                std::unique_lock<std::mutex> lock(mutex_);
                paused = true;
                wake_.wait(lock, [this] { return resume_ || quit_; });
                if (quit_) return;
            }
            Read(SIZE_MAX);
            reply_ = client_.Line();
            done = true;
        });
    }
    ~FtpPausingDownload() {
        Quit();
        if (thread_.joinable()) thread_.join();
    }
    void Resume() {
        std::lock_guard<std::mutex> lock(mutex_);
        resume_ = true;
        wake_.notify_all();
    }
    // What the download read, and the reply after it (once done).
    const std::string& Data() const { return data_; }
    const std::string& Reply() const { return reply_; }
    // While paused: the control connection's next line (empty when none comes within waitMs),
    // and whether the service has closed the data connection.
    std::string ControlLine(int waitMs) { return client_.Line(waitMs); }
    bool DataClosedByService(int waitMs) { return client_.DataClosedByPeer(waitMs); }
    int DataSocket() const { return client_.DataSocket(); }

    std::atomic<bool> paused{false};
    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};

private:
    void Quit() {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        wake_.notify_all();
    }
    // Up to n more bytes, or to the end of the data connection.
    void Read(size_t n) {
        char buf[65536];
        for (size_t got = 0; got < n;) {
            const ssize_t r = ::recv(client_.DataSocket(), buf, std::min(sizeof buf, n - got), 0);
            if (r <= 0) return;
            data_.append(buf, static_cast<size_t>(r));
            got += static_cast<size_t>(r);
        }
    }

    FtpRawClient client_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool resume_ = false;
    bool quit_ = false;
    std::string data_;
    std::string reply_;
    std::thread thread_;
};

// A client that sends one command line over and over and never reads a reply (after its
// greeting, or after an anonymous login), in a thread of its own, until it has sent limit bytes,
// the connection fails, or it is destroyed.
class FtpFloodingClient {
public:
    FtpFloodingClient(int port, bool logIn, const std::string& line, size_t limit) : client_(port) {
        thread_ = std::thread([this, logIn, line, limit] {
            if (!client_.Open() || !(logIn ? client_.LogIn() : client_.Line().rfind("220", 0) == 0)) {
                failed = true;
                return;
            }
            ready = true;
            std::string block;
            while (block.size() < 65536) block += line + "\r\n";
            size_t at = 0;
            while (!quit_ && sent < limit) {
                pollfd p{client_.ControlSocket(), POLLOUT, 0};
                if (::poll(&p, 1, 50) <= 0) continue;
                if (p.revents & (POLLERR | POLLHUP)) break;
                const ssize_t n =
                    ::send(client_.ControlSocket(), block.data() + at, block.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
                if (n <= 0) break;
                at = (at + static_cast<size_t>(n)) % block.size();
                sent += static_cast<size_t>(n);
            }
        });
    }
    ~FtpFloodingClient() {
        quit_ = true;
        if (thread_.joinable()) thread_.join();
    }
    int Socket() const { return client_.ControlSocket(); }
    // Whether the service has closed (or reset) the connection; the replies stay unread.
    bool ClosedByService() const {
        pollfd p{client_.ControlSocket(), POLLRDHUP, 0};
        return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
    }

    std::atomic<bool> ready{false};   // greeted (and logged in)
    std::atomic<bool> failed{false};
    std::atomic<size_t> sent{0};

private:
    FtpRawClient client_;
    std::atomic<bool> quit_{false};
    std::thread thread_;
};

// Clients that hold sessions and never get anything done, all driven by one thread: Silent
// ones connect and send nothing; Dribbling ones send one byte of a command line that never
// ends every StepMs, some right after the greeting and some after an anonymous login. Each
// runs until the service closes it.
class FtpHoggingClients {
public:
    struct TCounts {
        int Silent = 0;
        int Dribbling = 0;
        int DribblingLoggedIn = 0;
    };
    FtpHoggingClients(int port, TCounts counts, int stepMs) {
        thread_ = std::thread([this, port, counts, stepMs] { Run(port, counts, stepMs); });
    }
    ~FtpHoggingClients() {
        quit = true;
        if (thread_.joinable()) thread_.join();
    }
    // How many clients ended with each last line from the service (once all are closed).
    std::map<std::string, int> LastLines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lastLines_;
    }

    std::atomic<int> greeted{0};      // got "220"
    std::atomic<int> loggedIn{0};     // got "230"
    std::atomic<int> closed{0};       // closed by the service
    std::atomic<bool> failed{false};  // a connection could not be made
    std::atomic<bool> quit{false};

private:
    enum class TKind { Silent, Dribbling, DribblingLoggedIn };
    enum class TState { Greeting, User, Pass, Holding };
    struct THog {
        int Fd;
        TKind Kind;
        TState State = TState::Greeting;
        std::string In;
        std::string Last;
        size_t Sent = 0;
    };

    void Run(int port, TCounts counts, int stepMs) {
        std::vector<THog> hogs;
        const auto add = [&](int n, TKind kind) {
            for (int i = 0; i < n; ++i) {
                const int fd = FtpRawClient::Connect(port);
                if (fd < 0)
                    failed = true;
                else
                    hogs.push_back(THog{fd, kind, TState::Greeting, {}, {}, 0});
            }
        };
        add(counts.Silent, TKind::Silent);
        add(counts.Dribbling, TKind::Dribbling);
        add(counts.DribblingLoggedIn, TKind::DribblingLoggedIn);
        auto drip = std::chrono::steady_clock::now();
        std::vector<pollfd> polls;
        while (!quit) {
            polls.clear();
            for (const THog& h : hogs)
                if (h.Fd >= 0) polls.push_back(pollfd{h.Fd, POLLIN, 0});
            if (polls.empty()) break;
            ::poll(polls.data(), polls.size(), 20);
            size_t p = 0;
            for (THog& h : hogs) {
                if (h.Fd < 0) continue;
                if (polls[p++].revents != 0) Read(h);
            }
            if (std::chrono::steady_clock::now() < drip) continue;
            drip += std::chrono::milliseconds(stepMs);
            for (THog& h : hogs) {
                if (h.Fd < 0 || h.Kind == TKind::Silent || h.State != TState::Holding) continue;
                const std::string head = h.Kind == TKind::Dribbling ? "USER " : "NOOP ";
                const char c = h.Sent < head.size() ? head[h.Sent] : 'A';
                ++h.Sent;
                [[maybe_unused]] const ssize_t n = ::send(h.Fd, &c, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            }
        }
        for (THog& h : hogs)
            if (h.Fd >= 0) ::close(h.Fd);
    }
    void Read(THog& h) {
        char buf[4096];
        const ssize_t n = ::recv(h.Fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (n <= 0) {
            ::close(h.Fd);
            h.Fd = -1;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ++lastLines_[h.Last];
            }
            ++closed;
            return;
        }
        h.In.append(buf, static_cast<size_t>(n));
        for (size_t nl; (nl = h.In.find('\n')) != std::string::npos;) {
            std::string line = h.In.substr(0, nl);
            h.In.erase(0, nl + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            h.Last = line;
            OnLine(h, line);
        }
    }
    void OnLine(THog& h, const std::string& line) {
        const auto send = [&](const char* text) {
            [[maybe_unused]] const ssize_t n = ::send(h.Fd, text, std::char_traits<char>::length(text), MSG_NOSIGNAL);
        };
        if (h.State == TState::Greeting && line.rfind("220", 0) == 0) {
            ++greeted;
            if (h.Kind == TKind::DribblingLoggedIn) {
                send("USER anonymous\r\n");
                h.State = TState::User;
            } else {
                h.State = TState::Holding;
            }
        } else if (h.State == TState::User && line.rfind("331", 0) == 0) {
            // The first byte of the endless line comes with the password, so the line is under
            // way from the login on, whenever the service reads on.
            send("PASS x@y\r\nN");
            h.Sent = 1;
            h.State = TState::Pass;
        } else if (h.State == TState::Pass && line.rfind("230", 0) == 0) {
            ++loggedIn;
            h.State = TState::Holding;
        }
    }

    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, int> lastLines_;
};

// A client that connects every tryMs until it is greeted (at most tries times), then logs in
// and sends NOOP: the replies of the session it got, and how many times it was refused.
struct FtpTriedUntilServed {
    int Refused = 0;
    std::vector<std::string> Replies;
};
inline FtpTriedUntilServed FtpTryUntilServed(int port, int tryMs, int tries) {
    FtpTriedUntilServed out;
    for (int i = 0; i < tries; ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(tryMs));
        FtpRawClient c(port);
        const std::string greeting = c.Line();
        if (greeting.rfind("220", 0) != 0) {
            ++out.Refused;
            continue;
        }
        out.Replies = {greeting, c.Command("USER anonymous"), c.Command("PASS x@y"), c.Command("NOOP")};
        break;
    }
    return out;
}

// n clients connect at once (one thread, every connection opened before any reply is read) and
// hold their connections until each has its first reply line or has been closed without one;
// then the first of them that was greeted logs in and sends NOOP. How many got each first line
// ("" for a connection closed or failed without one), and the replies of that login.
struct FtpBurstResult {
    std::map<std::string, int> First;
    std::vector<std::string> Served;
};
inline FtpBurstResult FtpBurst(int port, int n) {
    FtpBurstResult out;
    std::vector<std::unique_ptr<FtpRawClient>> clients;
    for (int i = 0; i < n; ++i) clients.push_back(std::make_unique<FtpRawClient>(port));
    FtpRawClient* greeted = nullptr;
    for (auto& c : clients) {
        const std::string line = c->Open() ? c->Line() : std::string();
        ++out.First[line.substr(0, 3)];
        if (!greeted && line.rfind("220", 0) == 0) greeted = c.get();
    }
    if (greeted) out.Served = {greeted->Command("USER anonymous"), greeted->Command("PASS x@y"), greeted->Command("NOOP")};
    return out;
}
