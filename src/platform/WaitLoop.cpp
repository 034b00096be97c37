#include "platform/WaitLoop.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "PubDef/Common/Errors.h"
#include "platform/ActionName.h"
#include "platform/Guarded.h"
#include "platform/UiPrompt.h"

namespace {
// The wait clock, in whole milliseconds: the time it showed at the last change of speed or
// hold, and the real time since, at its speed. Whole numbers keep AdvanceWaitClock(ms) exactly
// ms long, so a wait of ms ends on it.
struct TClockState {
    std::mutex mutex;
    double speed = 1.0;
    bool held = false;
    int64_t baseMs = 0;
    QElapsedTimer sinceBase;
    TClockState() { sinceBase.start(); }
    int64_t NowLocked() const {
        return held ? baseMs
                    : baseMs + static_cast<int64_t>(static_cast<double>(sinceBase.nsecsElapsed()) * speed / 1e6);
    }
    void Rebase() {
        baseMs = NowLocked();
        sinceBase.restart();
    }
};
TClockState& Clock() {
    static TClockState c;
    return c;
}
int64_t ClockNowMs() {
    TClockState& c = Clock();
    std::lock_guard lock(c.mutex);
    return c.NowLocked();
}
// Read by threads of their own (the upgrade workers' passes) while a test may set it.
std::atomic<double> g_speed{1.0};

// Per thread: the wait whose message loop runs (its name) and the handlers that run.
thread_local const char* t_running = nullptr;
thread_local int t_handlers = 0;
// What is to run once no wait runs (WhenNoWaitRuns).
thread_local std::vector<std::function<void()>> t_afterWaits;

// Posted when a wait ends: runs what waited for none, unless another wait runs by then.
void RunAfterWaits() {
    QTimer::singleShot(0, [] {
        if (WaitRunning()) return;  // that wait posts again when it ends
        for (const std::function<void()>& after : std::exchange(t_afterWaits, {})) RunGuarded(after);
    });
}

class WaitClock {
public:
    WaitClock() : start_(ClockNowMs()) {}
    int64_t ElapsedMs() const { return ClockNowMs() - start_; }

private:
    int64_t start_;
};

void Refuse(const QString& refused) {
    const QString action = CurrentAction();
    // The notice's: a box would run a loop inside the wait.
    if (t_handlers == 0) Prompt().Information(RefusalText(action.isEmpty() ? refused : action, t_running));
    throw SilentAbort();
}
}  // namespace

QString RefusalText(const QString& refused, const char* what) {
    const QString wait = QString::fromUtf8(what && *what ? what : "上一个操作") +
                         QStringLiteral("尚未结束，请等它结束后再试。");
    return refused.isEmpty() ? wait : refused + QStringLiteral("未执行：") + wait;
}

bool WaitRunning() { return t_running != nullptr; }

void WhenNoWaitRuns(std::function<void()> after) {
    if (!WaitRunning()) {
        after();
        return;
    }
    t_afterWaits.push_back(std::move(after));
}

void RefuseWhileWaiting() {
    if (WaitRunning()) Refuse({});
}

void RefuseWhileWaiting(const QString& refused) {
    if (WaitRunning()) Refuse(refused);
}

THandlerScope::THandlerScope() { ++t_handlers; }

THandlerScope::~THandlerScope() { --t_handlers; }

bool InHandler() { return t_handlers > 0; }

bool WaitUntil(const std::function<bool()>& done, int timeoutMs, const char* what) {
    RefuseWhileWaiting();
    const WaitClock clock;
    bool held = false;
    // A condition that throws ends the wait, and its exception goes to the waiter.
    std::exception_ptr failed;
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        try {
            held = done();
        } catch (...) {
            failed = std::current_exception();
            tick.stop();
            loop.quit();
            return;
        }
        if (held || (timeoutMs >= 0 && clock.ElapsedMs() >= timeoutMs)) loop.quit();
    });
    // What the loop handles is no part of a handler that started the wait.
    struct TRunning {
        explicit TRunning(const char* w) : handlers(t_handlers) {
            t_running = w ? w : "";
            t_handlers = 0;
        }
        ~TRunning() {
            t_running = nullptr;
            t_handlers = handlers;
            if (!t_afterWaits.empty()) RunAfterWaits();
        }
        int handlers;
    } running(what);
    const TActionLoop names;
    tick.start(1);
    loop.exec();
    if (failed) std::rethrow_exception(failed);
    return held;
}

int WaitFlag(int& flag, int timeoutMs, const char* what) {
    if (timeoutMs == 0) {
        if (flag != 1) return 1;
        flag = 0;
        return 0;
    }
    if (!WaitUntil([&] { return flag == 1; }, timeoutMs, what)) return 1;
    flag = 0;
    return 0;
}

void Delay(unsigned ms, const char* what) {
    const WaitClock clock;
    WaitUntil([&] { return clock.ElapsedMs() >= ms; }, -1, what);
}

int ClockInterval(int ms) { return std::max(1, static_cast<int>(std::lround(ms / g_speed.load()))); }

void BlockingSleep(unsigned ms) {
    {
        // Held, the clock moves on by the pause at once: what follows it reads ms later, as it
        // does on a clock that runs.
        TClockState& c = Clock();
        std::lock_guard lock(c.mutex);
        if (c.held) {
            c.baseMs += ms;
            return;
        }
    }
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms / g_speed.load()));
}

TWaitDeadline::TWaitDeadline(int ms) : at_(ms < 0 ? -1 : ClockNowMs() + ms) {}

bool TWaitDeadline::Passed() const { return at_ >= 0 && ClockNowMs() >= at_; }

void SetWaitClockSpeed(double factor) {
    TClockState& c = Clock();
    std::lock_guard lock(c.mutex);
    c.Rebase();
    c.speed = factor > 0 ? factor : 1.0;
    g_speed.store(c.speed);
}

void HoldWaitClock(bool held) {
    TClockState& c = Clock();
    std::lock_guard lock(c.mutex);
    c.Rebase();
    c.held = held;
}

void AdvanceWaitClock(int ms) {
    TClockState& c = Clock();
    std::lock_guard lock(c.mutex);
    c.baseMs += ms;
}

double WaitClockSpeed() { return g_speed.load(); }

int64_t WaitClockNowMs() { return ClockNowMs(); }
