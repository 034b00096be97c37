#pragma once
// The threads that carry upgrade workers over real connections, and the hand-over of their
// window and file work to the window's thread.
//
// Each connection has a thread of its own that runs the worker core (TUpgradeWorker) under the
// connection's core lock: it polls with the worker's waits, reads at most 1024 bytes at a time
// and writes every frame whole under the connection's write lock. Whatever the worker asks of
// the console is handed to the window's thread as a blocking call through TUpgradeHub; the
// worker keeps its core lock meanwhile, and the window, when it must reach a worker that waits
// for it, serves that worker's call first, so the window never waits on a worker it serves.
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/Upgrade/UpgradeWorker.h"

class QSocketNotifier;
class TUpgradeLink;

// What a worker's hand-overs reach: the upgrade console's window, on its thread.
class TUpgradeWindow {
public:
    virtual ~TUpgradeWindow() = default;
    virtual void AddServerRow(TUpgradeLink& Worker) = 0;
    virtual void RemoveServerRow(TUpgradeLink& Worker) = 0;
    virtual void UpdateFrontEndRow(TUpgradeLink* Worker, const std::string& AddressText) = 0;
    virtual bool ShowWorkerState(TUpgradeLink& Worker, const TxSession& Session, TUpgradeState State) = 0;
    virtual bool ShowSegmentProgress(TUpgradeLink& Worker, int Segment) = 0;
    virtual bool ShowResendProgress(TUpgradeLink& Worker, int Position, int MissingCount) = 0;
    virtual void ShowTaskFailed(TUpgradeLink& Worker) = 0;
    virtual std::vector<uint8_t> BuildStartRecord() = 0;
    virtual std::vector<uint8_t> ReadUpgradeSegment(int Index, bool& Last) = 0;
    // Every switch of either kind of worker asks here for its bytes (TUpgradeWorker's
    // StartAddressSwitch, the one sender of AFN 04H F3): the console answers SwitchParamsToSend.
    virtual std::vector<uint8_t> BuildSwitchParams() = 0;
    virtual void LogSwitchDone(TUpgradeLink& Worker) = 0;
    virtual void AddLogLine(const std::string& Text) = 0;
    // A worker has ended and been joined; nothing of it may be reached any more.
    virtual void WorkerGone(TUpgradeLink& /*Worker*/) {}
};

// The clock of the workers' waits, in milliseconds: the wait clock (platform/WaitLoop.h), real
// time in the program. A test holds it and moves it on at the events it waits for; a pass's
// sleep and read wait keep the wait clock's speed.
TUpgradeTime UpgradeClockNow();

// Hand-overs to the window's thread. Made and served on that thread; owns the workers.
class TUpgradeHub {
public:
    explicit TUpgradeHub(TUpgradeWindow& Window);
    ~TUpgradeHub();
    TUpgradeHub(const TUpgradeHub&) = delete;
    TUpgradeHub& operator=(const TUpgradeHub&) = delete;

    TUpgradeWindow& Window() { return window_; }

    // Worker threads: runs Job on the window's thread and waits for it. False when it was
    // refused (the window is closing).
    bool Call(TUpgradeLink& From, const std::function<void()>& Job);

    // Any thread: takes a new worker and starts its thread; none (the worker is freed) while
    // the hub is closing.
    TUpgradeLink* Adopt(std::unique_ptr<TUpgradeLink> Worker);
    // Window's thread: runs the hand-overs that wait now and frees the workers that have
    // ended; later hand-overs wait for the next round, so other events come in between.
    void Drain();
    // Window's thread: runs the waiting hand-over of Worker, if it has one; true when it did.
    bool ServeOne(TUpgradeLink& Worker);
    // Whether the window is running a hand-over of Worker now (it waits for it).
    bool Serving(const TUpgradeLink& Worker) const;
    // Window's thread: every worker is stopped; hand-overs are refused until the last has
    // ended; all are joined and freed.
    void Close();
    bool Closing() const;
    size_t Count() const;
    // Window's thread: the workers not yet freed (an ended one stays until the next round).
    std::vector<const TUpgradeLink*> Workers() const;

private:
    friend class TUpgradeLink;
    // One hand-over; it lives on the waiting worker's stack, which it wakes alone.
    struct Job {
        TUpgradeLink* From = nullptr;
        const std::function<void()>* Fn = nullptr;
        std::condition_variable Cv;
        bool Taken = false;
        bool Done = false;
        bool Refused = false;
    };
    void Wake();
    void Ended(TUpgradeLink& Worker);
    void Reap();
    void Run(Job& J);

    TUpgradeWindow& window_;
    std::thread::id owner_;
    int wake_ = -1;  // eventfd
    QSocketNotifier* notifier_ = nullptr;
    mutable std::mutex lock_;
    std::condition_variable cv_;  // a worker has ended
    std::deque<Job*> jobs_;
    std::vector<TUpgradeLink*> ended_;
    int live_ = 0;
    bool closing_ = false;
    std::vector<TUpgradeLink*> serving_stack_;  // window's thread only
    std::vector<std::unique_ptr<TUpgradeLink>> workers_;  // under lock_
};

// One worker and its connection.
class TUpgradeLink {
public:
    enum class TKind { Server, FrontEnd };

    TUpgradeLink(TUpgradeHub& Hub, TKind Kind, const TUpgradeSettings& Settings,
                 const TUpgradeFrameSettings& Frames);
    virtual ~TUpgradeLink();
    TUpgradeLink(const TUpgradeLink&) = delete;
    TUpgradeLink& operator=(const TUpgradeLink&) = delete;

    TKind Kind() const { return kind_; }
    // The peer's address and port (server workers) or the front-end processor's.
    const std::string& PeerIp() const { return peerIp_; }
    int PeerPort() const { return peerPort_; }
    // The worker's state as last published (one byte, read without the core lock).
    TUpgradeState State() const { return static_cast<TUpgradeState>(state_.load()); }
    bool Ended() const { return ended_.load(); }
    // The passes of the loop made so far (any thread): one more has looked at the clock and at
    // the connection.
    uint64_t Passes() const { return passes_.load(); }

    // Console commands, on the window's thread.
    bool StartUpgrade();
    void PauseWorker(bool Pause);
    void RequestReset();
    bool StartAddressSwitch();
    void SendCancel();
    // Tells the worker to stop and shuts its connection down; its own thread closes it.
    void Stop();

protected:
    friend class TUpgradeHub;
    // The thread: connects when needed, then the loop.
    virtual void Run() = 0;
    // The loop of the server worker over an open descriptor.
    void Loop();
    // Runs F on the core under the core lock (or directly while this worker waits for the
    // window), then writes what it queued.
    template <class F>
    auto Command(F f);
    // Writes each frame whole; false when a write failed.
    bool WriteFrames(const std::vector<std::vector<uint8_t>>& Frames);
    bool Apply(const TUpgradeStep& Step);
    void Publish() { state_.store(static_cast<uint8_t>(core_.State())); }
    void CloseSocket();

    class Console;
    TUpgradeHub& hub_;
    TKind kind_;
    std::unique_ptr<Console> console_;
    TUpgradeWorker core_;
    std::mutex coreLock_;
    std::mutex writeLock_;
    std::mutex fdLock_;  // closing and shutting the descriptor down
    std::atomic<int> fd_{-1};
    std::atomic<bool> stop_{false};
    std::atomic<bool> ended_{false};
    std::atomic<uint8_t> state_{0};
    std::atomic<uint64_t> passes_{0};
    std::string peerIp_;
    int peerPort_ = 0;
    std::thread thread_;
};

// A worker for a terminal that connected to the console's server.
class TServerThread : public TUpgradeLink {
public:
    TServerThread(TUpgradeHub& Hub, int Descriptor, const TUpgradeSettings& Settings,
                  const TUpgradeFrameSettings& Frames);

protected:
    void Run() override;
};

// A worker for a listed terminal, reached through the front-end processor over a connection of
// its own (made in the thread, with a time-out); in provincial mode it asks for a channel first.
class TClientThread : public TUpgradeLink {
public:
    TClientThread(TUpgradeHub& Hub, const TUpgradeSettings& Settings, const TUpgradeFrameSettings& Frames,
                  const std::string& Host, int Port, const std::string& AddressText, bool Provincial);
    const std::string& AddressText() const { return address_; }

protected:
    void Run() override;

private:
    std::string address_;
    bool provincial_;
};

// The console's server socket. It listens with the program's long queue, and a thread of its
// own takes the connections, so a burst of terminals is taken in at once whatever the window's
// thread is doing; every accepted connection gets a new server worker with the settings last
// published.
class TUpgradeServer {
public:
    explicit TUpgradeServer(TUpgradeHub& Hub);
    ~TUpgradeServer();
    TUpgradeServer(const TUpgradeServer&) = delete;
    TUpgradeServer& operator=(const TUpgradeServer&) = delete;

    // The settings the next workers copy (any thread).
    void SetWorkerSettings(const TUpgradeSettings& Settings, const TUpgradeFrameSettings& Frames);
    // Window's thread.
    bool Listen(const QHostAddress& Address, quint16 Port);
    void Close();
    bool IsListening() const { return server_.isListening(); }
    quint16 Port() const { return server_.isListening() ? server_.serverPort() : 0; }

private:
    void AcceptLoop(int Listener, int StopEvent);
    void Accepted(int Descriptor);

    TUpgradeHub& hub_;
    QTcpServer server_;  // listens only: it never accepts
    int stopEvent_ = -1;  // eventfd that ends the accept thread
    std::thread thread_;
    std::mutex settingsLock_;
    TUpgradeSettings settings_;
    TUpgradeFrameSettings frames_;
};
