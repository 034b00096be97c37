/*
 * Runs each upgrade connection on a thread of its own and brings the workers' calls to the
 * window's thread. A worker's loop feeds time and received bytes to its protocol core and writes
 * the frames the core gives back; the core reaches the window through Console, whose calls wait in
 * the hub's queue until the window has run them. Window commands go the other way and take the
 * worker's core lock, serving that worker's queued calls meanwhile so that neither side waits for
 * the other. Where locks nest, the order is coreLock_, writeLock_, fdLock_. Closing refuses queued
 * calls, stops the workers, waits for their threads and then frees them.
 */
#include "tools/Upgrade/UpgradeLink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/Guarded.h"
#include "platform/Listener.h"
#include "platform/TcpConnect.h"
#include "platform/WaitLoop.h"

namespace {
// A real wait of ms milliseconds at the wait clock's speed (at least 1 ms): a pass's sleep and
// read wait, which tests run fast while they hold the clock.
int Scaled(int ms) { return std::max(1, static_cast<int>(ms / WaitClockSpeed())); }
// The longest a frame write may wait for room on the connection.
constexpr int kWriteWaitMs = 2000;
// The longest a front-end worker waits for its connection.
constexpr int kConnectWaitMs = 10000;
}  // namespace

TUpgradeTime UpgradeClockNow() { return TUpgradeTime(WaitClockNowMs()); }

// ---- the worker's console: every call a hand-over -----------------------------------------

class TUpgradeLink::Console : public TUpgradeConsole {
public:
    explicit Console(TUpgradeLink& Link) : link_(Link) {}
    // Runs f on the window's thread and brings its result back. Default is the answer when the hub
    // is closing and f does not run. The captured references stay valid because Call returns only
    // when the job is done or refused.
    template <class R, class F>
    R Hand(R Default, F f) {
        R result = Default;
        link_.hub_.Call(link_, [&] { result = f(link_.hub_.Window()); });
        return result;
    }
    template <class F>
    void HandVoid(F f) {
        link_.hub_.Call(link_, [&] { f(link_.hub_.Window()); });
    }

    void AddServerRow() override {
        HandVoid([&](TUpgradeWindow& w) { w.AddServerRow(link_); });
    }
    void RemoveServerRow() override {
        HandVoid([&](TUpgradeWindow& w) { w.RemoveServerRow(link_); });
    }
    void UpdateFrontEndRow(const std::string& Text) override {
        HandVoid([&](TUpgradeWindow& w) { w.UpdateFrontEndRow(&link_, Text); });
    }
    bool ShowWorkerState(const TxSession& Session, TUpgradeState State) override {
        return Hand(false, [&](TUpgradeWindow& w) { return w.ShowWorkerState(link_, Session, State); });
    }
    bool ShowSegmentProgress(int Segment) override {
        return Hand(false, [&](TUpgradeWindow& w) { return w.ShowSegmentProgress(link_, Segment); });
    }
    bool ShowResendProgress(int Position, int Count) override {
        return Hand(false, [&](TUpgradeWindow& w) { return w.ShowResendProgress(link_, Position, Count); });
    }
    void ShowTaskFailed() override {
        HandVoid([&](TUpgradeWindow& w) { w.ShowTaskFailed(link_); });
    }
    std::vector<uint8_t> BuildStartRecord() override {
        return Hand(std::vector<uint8_t>{}, [&](TUpgradeWindow& w) { return w.BuildStartRecord(); });
    }
    std::vector<uint8_t> ReadUpgradeSegment(int Index, bool& Last) override {
        // Set before the hand-over, so that a refused call leaves Last false along with the empty
        // bytes.
        Last = false;
        return Hand(std::vector<uint8_t>{}, [&](TUpgradeWindow& w) { return w.ReadUpgradeSegment(Index, Last); });
    }
    std::vector<uint8_t> BuildSwitchParams() override {
        return Hand(std::vector<uint8_t>{}, [&](TUpgradeWindow& w) { return w.BuildSwitchParams(); });
    }
    void LogSwitchDone() override {
        HandVoid([&](TUpgradeWindow& w) { w.LogSwitchDone(link_); });
    }
    void AddLogLine(const std::string& Text) override {
        HandVoid([&](TUpgradeWindow& w) { w.AddLogLine(Text); });
    }

private:
    TUpgradeLink& link_;
};

// ---- the hub --------------------------------------------------------------------------------

TUpgradeHub::TUpgradeHub(TUpgradeWindow& Window) : window_(Window), owner_(std::this_thread::get_id()) {
    // Non-blocking, so that the read in the handler returns at once when the counter is already 0
    // and cannot hold up the window.
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    notifier_ = new QSocketNotifier(wake_, QSocketNotifier::Read);
    QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] {
        uint64_t n = 0;
        // The read sets the counter back to 0, otherwise the notifier would fire again at once.
        // Several wake-ups written before it count as one, which is why Drain looks at the whole
        // queue.
        [[maybe_unused]] const ssize_t r = ::read(wake_, &n, sizeof n);
        Drain();
    });
}

// Close comes first because running workers still write to wake_; the notifier goes before the
// descriptor it watches.
TUpgradeHub::~TUpgradeHub() {
    Close();
    delete notifier_;
    if (wake_ >= 0) ::close(wake_);
}

void TUpgradeHub::Wake() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t r = ::write(wake_, &one, sizeof one);
}

bool TUpgradeHub::Closing() const {
    std::lock_guard<std::mutex> g(lock_);
    return closing_;
}

size_t TUpgradeHub::Count() const {
    std::lock_guard<std::mutex> g(lock_);
    return workers_.size();
}

// The pointers are borrowed: Reap frees a worker once its thread has ended, so they must not be
// kept past the next Drain or Close.
std::vector<const TUpgradeLink*> TUpgradeHub::Workers() const {
    std::lock_guard<std::mutex> g(lock_);
    std::vector<const TUpgradeLink*> all;
    all.reserve(workers_.size());
    for (const auto& w : workers_) all.push_back(w.get());
    return all;
}

// Blocks a worker until the window has run Fn. False means the hub was closing and Fn did not run.
bool TUpgradeHub::Call(TUpgradeLink& From, const std::function<void()>& Fn) {
    // A console command on the window's thread reaches the window directly.
    if (std::this_thread::get_id() == owner_) {
        Fn();
        return true;
    }
    // The job lives on this stack and the queue holds only its address, so this function must not
    // return before Done is set.
    Job job;
    job.From = &From;
    job.Fn = &Fn;
    bool first;
    {
        std::lock_guard<std::mutex> g(lock_);
        if (closing_) return false;
        first = jobs_.empty();
        jobs_.push_back(&job);
    }
    // One wake-up serves every job queued before the window takes them.
    if (first) Wake();
    std::unique_lock<std::mutex> l(lock_);
    // The window may finish the job before this wait begins; testing Done under the lock keeps
    // that notification from being lost.
    job.Cv.wait(l, [&] { return job.Done; });
    return !job.Refused;
}

// Fn runs without lock_, since it may call hub methods that take it. From stays on the stack
// meanwhile, which tells Command that this worker is waiting. It is a stack because a command
// inside Fn can serve another worker's job through ServeOne.
void TUpgradeHub::Run(Job& J) {
    serving_stack_.push_back(J.From);
    RunGuarded(*J.Fn);
    serving_stack_.pop_back();
    // Notified under the lock: the job lives on its worker's stack and goes once it is done.
    std::lock_guard<std::mutex> g(lock_);
    J.Done = true;
    J.Cv.notify_one();
}

// Reads serving_stack_ without a lock, as Run changes it, so both belong on the window's thread.
bool TUpgradeHub::Serving(const TUpgradeLink& Worker) const {
    return std::find(serving_stack_.begin(), serving_stack_.end(), &Worker) != serving_stack_.end();
}

// Runs only as many jobs as were waiting at the start. With three queued and a worker asking again
// during the second, the fourth is left for the next wake-up, so busy workers cannot keep the
// window from its other events.
void TUpgradeHub::Drain() {
    size_t round;
    {
        std::lock_guard<std::mutex> g(lock_);
        round = jobs_.size();
    }
    for (; round > 0; --round) {
        Job* job = nullptr;
        {
            std::lock_guard<std::mutex> g(lock_);
            // A job just run may have emptied the queue through ServeOne or Close, so the count
            // taken at the start is only an upper limit.
            if (jobs_.empty()) break;
            job = jobs_.front();
            jobs_.pop_front();
            job->Taken = true;
        }
        Run(*job);
    }
    {
        std::lock_guard<std::mutex> g(lock_);
        // Call wakes the window only when it finds the queue empty. Jobs added behind others
        // during this round wrote no wake-up, so this one is needed for them to be served.
        if (!jobs_.empty()) Wake();
    }
    Reap();
}

// Takes this worker's job out of turn and leaves the others queued. Command uses it to let a
// worker finish the step that holds its core lock.
bool TUpgradeHub::ServeOne(TUpgradeLink& Worker) {
    Job* job = nullptr;
    {
        std::lock_guard<std::mutex> g(lock_);
        const auto it = std::find_if(jobs_.begin(), jobs_.end(), [&](Job* j) { return j->From == &Worker; });
        if (it == jobs_.end()) return false;
        job = *it;
        jobs_.erase(it);
        job->Taken = true;
    }
    Run(*job);
    return true;
}

// Takes ownership and starts the thread. Null means the hub is closing: the worker is then freed
// without having run. The pointer returned is borrowed and goes stale once the worker is reaped.
TUpgradeLink* TUpgradeHub::Adopt(std::unique_ptr<TUpgradeLink> Worker) {
    TUpgradeLink& w = *Worker;
    std::lock_guard<std::mutex> g(lock_);
    if (closing_) return nullptr;
    // Counted before the thread starts, so that Close waits for this worker even if it has hardly
    // begun, and Ended cannot lower the count first.
    ++live_;
    workers_.push_back(std::move(Worker));
    // Started under the lock: the thread reaches the hub only after thread_ is set.
    w.thread_ = std::thread([&w] {
        w.Run();
        w.ended_.store(true);
        w.hub_.Ended(w);
    });
    return &w;
}

// A thread cannot join itself, so it lists its worker here and leaves the joining to Reap. Joining
// the list and lowering live_ happen under one lock, so when Close sees 0 each ended worker is in
// ended_. Reap's join also keeps the hub alive until the wake-up below is written.
void TUpgradeHub::Ended(TUpgradeLink& Worker) {
    {
        std::lock_guard<std::mutex> g(lock_);
        ended_.push_back(&Worker);
        --live_;
    }
    cv_.notify_all();
    Wake();
}

void TUpgradeHub::Reap() {
    std::vector<TUpgradeLink*> gone;
    {
        std::lock_guard<std::mutex> g(lock_);
        // The list is taken in one swap so that the joins run without lock_, which other workers
        // need for their calls and their own end.
        gone.swap(ended_);
    }
    for (TUpgradeLink* w : gone) {
        if (w->thread_.joinable()) w->thread_.join();
        // The window is told while the worker still exists, so it can drop its row and pointers
        // before the worker is freed.
        window_.WorkerGone(*w);
        // Declared outside the locked block, so the worker's destructor runs after lock_ is
        // released.
        std::unique_ptr<TUpgradeLink> freed;
        {
            std::lock_guard<std::mutex> g(lock_);
            const auto it = std::find_if(workers_.begin(), workers_.end(), [w](const auto& p) { return p.get() == w; });
            if (it == workers_.end()) continue;
            freed = std::move(*it);
            workers_.erase(it);
        }
    }
}

// Belongs on the window's thread, and a second call finds nothing left to do. While it waits no
// job is served, so waiting workers must be refused or live_ would never reach 0.
void TUpgradeHub::Close() {
    // Needs lock_ held by the caller: a refused worker then cannot leave its wait, and its job
    // with it, before the notification is done.
    const auto refuseWaiting = [this] {
        for (Job* j : jobs_) {
            j->Done = j->Refused = true;
            j->Cv.notify_one();
        }
        jobs_.clear();
    };
    std::vector<TUpgradeLink*> all;
    {
        std::lock_guard<std::mutex> g(lock_);
        // From here Call and Adopt refuse, so neither the queue nor the list of workers can grow
        // again.
        closing_ = true;
        refuseWaiting();
        for (const auto& w : workers_) all.push_back(w.get());
    }
    // No worker is added any more; none is freed before Reap below.
    for (TUpgradeLink* w : all) w->Stop();
    {
        std::unique_lock<std::mutex> l(lock_);
        while (live_ > 0) {
            refuseWaiting();
            // Ended notifies this wait; the 20 ms limit makes the loop look again by itself as
            // well.
            cv_.wait_for(l, std::chrono::milliseconds(20));
        }
        refuseWaiting();
    }
    Reap();
    std::vector<std::unique_ptr<TUpgradeLink>> rest;
    {
        std::lock_guard<std::mutex> g(lock_);
        rest.swap(workers_);
    }
    for (const auto& w : rest)
        if (w->thread_.joinable()) w->thread_.join();
}

// ---- one worker -----------------------------------------------------------------------------

TUpgradeLink::TUpgradeLink(TUpgradeHub& Hub, TKind Kind, const TUpgradeSettings& Settings,
                           const TUpgradeFrameSettings& Frames)
    : hub_(Hub),
      kind_(Kind),
      console_(std::make_unique<Console>(*this)),
      core_(*console_, Settings, Frames,
            Kind == TKind::Server ? TUpgradeVariant::Server : TUpgradeVariant::FrontEnd) {}

// The thread is joined before the socket is closed, as it may still be reading from it. This also
// closes a connection whose worker was never started.
TUpgradeLink::~TUpgradeLink() {
    if (thread_.joinable()) thread_.join();
    CloseSocket();
}

// Runs a window command on the worker's core, then writes the frames it produced. f must return a
// value because the result is stored, which is why commands without one return true.
template <class F>
auto TUpgradeLink::Command(F f) {
    // The worker waits for the window right now: its core is ours, and its frames go out when
    // its step ends.
    if (hub_.Serving(*this)) return f();
    // A plain lock could wait for ever: the worker may hold coreLock_ while its Call waits for
    // this very thread. Trying the lock and serving that worker's job in between lets its step end
    // and release it.
    std::unique_lock<std::mutex> l(coreLock_, std::defer_lock);
    while (!l.try_lock())
        if (!hub_.ServeOne(*this)) std::this_thread::yield();
    const auto result = f();
    Publish();
    // Written while coreLock_ is still held, so these frames go out before those of the worker's
    // next step.
    WriteFrames(core_.TakeFrames());
    return result;
}

bool TUpgradeLink::StartUpgrade() {
    return Command([&] { return core_.StartUpgrade(); });
}
void TUpgradeLink::PauseWorker(bool Pause) {
    Command([&] {
        core_.PauseWorker(Pause);
        return true;
    });
}
void TUpgradeLink::RequestReset() {
    Command([&] {
        core_.RequestReset();
        return true;
    });
}
bool TUpgradeLink::StartAddressSwitch() {
    return Command([&] { return core_.StartAddressSwitch(); });
}
void TUpgradeLink::SendCancel() {
    Command([&] {
        core_.SendCancel();
        return true;
    });
}

// The flag is set before the descriptor is read. A front-end worker stores its descriptor and then
// looks at the flag, so either this shutdown reaches the connection or the worker sees the stop.
void TUpgradeLink::Stop() {
    stop_.store(true);
    std::lock_guard<std::mutex> g(fdLock_);
    const int fd = fd_.load();
    // Shut down, not closed: this ends a waiting poll or recv, while the number stays the worker's
    // until CloseSocket.
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

// Holds both locks because the system may give a closed number to another connection at once; a
// writer or Stop still using it would hit the wrong one. The exchange to -1 makes a second call do
// nothing.
void TUpgradeLink::CloseSocket() {
    std::lock_guard<std::mutex> w(writeLock_);
    std::lock_guard<std::mutex> g(fdLock_);
    const int fd = fd_.exchange(-1);
    if (fd >= 0) ::close(fd);
}

// The lock covers the whole list, so frames from the window's thread and from the worker do not
// mix. An empty list succeeds even without a connection.
bool TUpgradeLink::WriteFrames(const std::vector<std::vector<uint8_t>>& Frames) {
    std::lock_guard<std::mutex> g(writeLock_);
    const int fd = fd_.load();
    for (const auto& f : Frames) {
        if (fd < 0) return false;
        size_t done = 0;
        while (done < f.size()) {
            // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end
            // the program. send may take less than asked: if 400 of 600 bytes go, the next turn
            // sends the other 200 from offset 400.
            const ssize_t n = ::send(fd, f.data() + done, f.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                done += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // The limit applies to each wait, not to the frame: every time the peer makes
                // room, a later stall gets the full 2000 ms again.
                pollfd p{fd, POLLOUT, 0};
                if (::poll(&p, 1, kWriteWaitMs) > 0 && (p.revents & POLLOUT)) continue;
            }
            // A frame that cannot go out whole ends the connection: the peer never gets half of it.
            ::shutdown(fd, SHUT_RDWR);
            return false;
        }
    }
    return true;
}

// Called with coreLock_ held. Frames go out before the shutdown, so a step can send a last frame
// and close. False ends the loop, either because a write failed or because the step asks to stop.
bool TUpgradeLink::Apply(const TUpgradeStep& Step) {
    Publish();
    if (!WriteFrames(Step.Frames)) return false;
    if (Step.Close) {
        std::lock_guard<std::mutex> g(fdLock_);
        if (fd_.load() >= 0) ::shutdown(fd_.load(), SHUT_RDWR);
    }
    return !Step.Stop;
}

// Begin, the passes and Finish run in this order on the worker's thread. Finish and CloseSocket
// also run when Begin already ends the work.
void TUpgradeLink::Loop() {
    bool go;
    {
        std::lock_guard<std::mutex> g(coreLock_);
        go = Apply(core_.Begin(UpgradeClockNow));
    }
    uint8_t buffer[1024];
    // One pass: the state's action, then up to 1024 bytes read. False: the loop ends.
    const auto pass = [&] {
        // At normal clock speed a pass without input takes about 600 ms: 100 asleep and up to 500
        // waiting for bytes. This sets how often the core gets its Tick.
        std::this_thread::sleep_for(std::chrono::milliseconds(Scaled(100)));
        {
            std::lock_guard<std::mutex> g(coreLock_);
            if (!Apply(core_.Tick(UpgradeClockNow())) || stop_.load()) return false;
        }
        // The wait and the read run without coreLock_, which gives window commands their chance to
        // take the core.
        const int fd = fd_.load();
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, Scaled(500));
        if (ready < 0 && errno != EINTR) return false;
        // Neither a time-out nor an interrupted wait is an error: the pass ends and the next one
        // gives the core its Tick.
        if (ready <= 0) return true;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) return true;
        if (n <= 0) return false;  // closed by the peer, or a read error
        std::lock_guard<std::mutex> g(coreLock_);
        // TCP keeps no frame boundaries: the bytes may be part of a frame or several at once, so
        // the core gets them just as they came.
        return Apply(core_.OnBytes(buffer, static_cast<size_t>(n), UpgradeClockNow()));
    };
    while (go && !stop_.load()) {
        go = pass();
        passes_.fetch_add(1);
    }
    {
        std::lock_guard<std::mutex> g(coreLock_);
        core_.Finish();
    }
    CloseSocket();
}

// ---- server workers -------------------------------------------------------------------------

TServerThread::TServerThread(TUpgradeHub& Hub, int Descriptor, const TUpgradeSettings& Settings,
                             const TUpgradeFrameSettings& Frames)
    : TUpgradeLink(Hub, TKind::Server, Settings, Frames) {
    // The worker owns the descriptor from here on; CloseSocket closes it, through the destructor
    // if the hub does not adopt the worker.
    fd_.store(Descriptor);
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    // This fails when the peer has already gone; address and port then keep their initial values
    // and the worker is still built.
    if (::getpeername(Descriptor, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        char text[INET6_ADDRSTRLEN] = {};
        if (addr.ss_family == AF_INET) {
            const auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
            ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
            peerPort_ = ntohs(a->sin_port);
        } else if (addr.ss_family == AF_INET6) {
            const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
            // An IPv4 peer on an IPv6 socket arrives as a mapped address whose last four bytes,
            // from index 12, are the IPv4 one. It is shown in dotted form, so the same peer reads
            // alike on either kind of socket.
            if (IN6_IS_ADDR_V4MAPPED(&a->sin6_addr))
                ::inet_ntop(AF_INET, &a->sin6_addr.s6_addr[12], text, sizeof text);
            else
                ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
            peerPort_ = ntohs(a->sin6_port);
        }
        peerIp_ = text;
    }
}

void TServerThread::Run() { Loop(); }

// ---- front-end workers ----------------------------------------------------------------------

TClientThread::TClientThread(TUpgradeHub& Hub, const TUpgradeSettings& Settings, const TUpgradeFrameSettings& Frames,
                             const std::string& Host, int Port, const std::string& AddressText, bool Provincial)
    : TUpgradeLink(Hub, TKind::FrontEnd, Settings, Frames), address_(AddressText), provincial_(Provincial) {
    // Here these are the target to connect to, known before there is a connection, not the result
    // of getpeername.
    peerIp_ = Host;
    peerPort_ = Port;
}

void TClientThread::Run() {
    // No such host, refused, time-out or stop: the row stays as it is.
    const int fd = ConnectInSteps(peerIp_, peerPort_, kConnectWaitMs, stop_);
    if (fd < 0) return;
    {
        // Stop reads the descriptor under the same lock from the window's thread.
        std::lock_guard<std::mutex> g(fdLock_);
        fd_.store(fd);
    }
    // A Stop that came before the store found no descriptor to shut down, so the flag has to be
    // looked at again here.
    if (stop_.load()) {
        CloseSocket();
        return;
    }
    bool ok;
    {
        // The core is set up under its lock, since window commands can reach this worker as soon
        // as it is adopted. Its waiting frames go out before Loop calls Begin.
        std::lock_guard<std::mutex> g(coreLock_);
        ok = core_.SetFrontEnd(address_, provincial_);
        core_.SetLinkOpen(true);
        ok = ok && WriteFrames(core_.TakeFrames());
    }
    // Loop closes the socket itself at its end; without it the closing has to be done here.
    if (ok)
        Loop();
    else
        CloseSocket();
}

// ---- the server socket ----------------------------------------------------------------------

TUpgradeServer::TUpgradeServer(TUpgradeHub& Hub) : hub_(Hub) { PrepareListener(server_); }

TUpgradeServer::~TUpgradeServer() { Close(); }

// Accepted reads these for each new connection, so a change counts for connections accepted after
// it. The lock is needed because that happens on the accept thread.
void TUpgradeServer::SetWorkerSettings(const TUpgradeSettings& Settings, const TUpgradeFrameSettings& Frames) {
    std::lock_guard<std::mutex> g(settingsLock_);
    settings_ = Settings;
    frames_ = Frames;
}

// Ends an earlier listener first, so after false nothing is listening, not even on the old port.
bool TUpgradeServer::Listen(const QHostAddress& Address, quint16 Port) {
    Close();
    if (!server_.listen(Address, Port)) return false;
    // The accept thread takes every connection; the window's thread never does.
    server_.pauseAccepting();
    stopEvent_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (stopEvent_ < 0) {
        server_.close();
        return false;
    }
    // Both descriptors are passed by value, so the thread touches neither server_ nor stopEvent_,
    // which Close changes from another thread.
    thread_ = std::thread([this, fd = static_cast<int>(server_.socketDescriptor()), stop = stopEvent_] {
        AcceptLoop(fd, stop);
    });
    return true;
}

// The order matters: signal, join, then close the descriptors, as the thread polls both until it
// ends. With no thread running it only tidies up, so Listen and the destructor can call it at any
// time.
void TUpgradeServer::Close() {
    if (thread_.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t r = ::write(stopEvent_, &one, sizeof one);
        thread_.join();
    }
    if (stopEvent_ >= 0) ::close(stopEvent_);
    stopEvent_ = -1;
    server_.close();
}

// The accept thread: every waiting connection at once, until told to stop.
void TUpgradeServer::AcceptLoop(int Listener, int StopEvent) {
    for (;;) {
        // Waits without a time limit; writing the stop event is how Close gets the thread out of
        // here.
        pollfd p[2] = {{Listener, POLLIN, 0}, {StopEvent, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Looked at before the listener, so a stop wins over connections that are still waiting.
        if (p[1].revents != 0) return;
        if (p[0].revents & (POLLERR | POLLNVAL)) return;
        // Takes connections until accept4 reports that none is left. The listener must be
        // non-blocking, or the last call would wait here, where the stop event is not seen.
        for (;;) {
            const int fd = ::accept4(Listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                Accepted(fd);
                continue;
            }
            // ECONNABORTED means a peer gave up while queued; others may wait behind it, so the
            // loop goes on.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            // Out of descriptors: the connection stays queued; try again in a moment.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // The queued connection keeps the listener readable, so the outer poll would
                // return at once and spin. Waiting 100 ms on the stop event slows the retries and
                // still lets Close through without delay.
                pollfd stop{StopEvent, POLLIN, 0};
                if (::poll(&stop, 1, 100) > 0) return;
            }
            break;  // nothing more waits
        }
    }
}

// Runs on the accept thread. The settings are copied under the lock, which is released before the
// worker is built and the hub takes its own lock.
void TUpgradeServer::Accepted(int Descriptor) {
    TUpgradeSettings settings;
    TUpgradeFrameSettings frames;
    {
        std::lock_guard<std::mutex> g(settingsLock_);
        settings = settings_;
        frames = frames_;
    }
    // While the window closes, the worker is freed at once and its connection closed.
    hub_.Adopt(std::make_unique<TServerThread>(hub_, Descriptor, settings, frames));
}
