#pragma once
// The upgrade workers' clock in a test: the wait clock (platform/WaitLoop.h), held, so that no
// wait of a worker ends because the machine is busy. The test moves it on only once everything
// due at the present time has happened (Settle): every byte either side wrote has been read and
// answered, and every worker has looked at the clock and read its connection after that.
// StepUntil moves it on a second at a time, settling before each step, until what the test
// waits for holds. Real time only bounds the waits for those events, as a safety net far
// beyond any load; the workers' passes (their sleeps and read waits) keep the clock's speed.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/WaitLoop.h"
#include "tools/UnitUpdate.h"

inline constexpr int kUpgradeSafetyMs = 300000;

class HeldUpgradeClock {
public:
    // Each worker that runs (by an identity of its own) with the passes it has made.
    using TPasses = std::vector<std::pair<const void*, uint64_t>>;
    std::function<TPasses()> Passes;
    // The test's side of the connections: nothing unread or unwritten; the bytes it has read.
    std::function<bool()> Quiet;
    std::function<uint64_t()> BytesRead;

    HeldUpgradeClock() = default;
    HeldUpgradeClock(const HeldUpgradeClock&) = delete;
    HeldUpgradeClock& operator=(const HeldUpgradeClock&) = delete;
    ~HeldUpgradeClock() { Release(); }

    // The clock stands still; the workers' passes run passSpeed times faster than real time.
    void Hold(double passSpeed = 20) {
        SetWaitClockSpeed(passSpeed);
        HoldWaitClock(true);
        held_ = true;
    }
    void Release() {
        if (!held_) return;
        held_ = false;
        HoldWaitClock(false);
        SetWaitClockSpeed(1);
    }

    // Keeps the message loop running until everything due at the present time has happened.
    // False when the safety time ran out first.
    bool Settle() const {
        const QDeadlineTimer safety(kUpgradeSafetyMs);
        for (;;) {
            if (!RunUntil([this] { return Quiet(); }, safety)) return false;
            const uint64_t read = BytesRead();
            std::unordered_map<const void*, uint64_t> before;
            for (const auto& [worker, passes] : Passes()) before[worker] = passes;
            // Two passes more: the second began after the test's side was quiet, so it read
            // whatever that side had written.
            const auto looked = [&] {
                for (const auto& [worker, passes] : Passes()) {
                    const auto it = before.find(worker);
                    if (passes < (it == before.end() ? 0 : it->second) + 2) return false;
                }
                return true;
            };
            if (!RunUntil(looked, safety)) return false;
            if (Quiet() && BytesRead() == read) return true;
        }
    }

    // Settles, and moves the clock on a second at a time, settling again after each, until
    // done() holds. False when it does not within maxSeconds of the clock.
    bool StepUntil(const std::function<bool()>& done, int maxSeconds = 600) const {
        for (int s = 0;; ++s) {
            if (!Settle()) return false;
            if (done()) return true;
            if (s == maxSeconds) return false;
            AdvanceWaitClock(1000);
        }
    }

    // Moves the clock on seconds, a second at a time, settling before and after each.
    bool Pass(int seconds) const {
        for (int s = 0; s < seconds; ++s) {
            if (!Settle()) return false;
            AdvanceWaitClock(1000);
        }
        return Settle();
    }

    // Keeps the message loop running until cond() holds; false when the safety time ran out.
    static bool RunUntil(const std::function<bool()>& cond, const QDeadlineTimer& safety) {
        while (!cond()) {
            if (safety.hasExpired()) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // Leaves the core to the workers between looks.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    bool held_ = false;
};

// The workers of an upgrade console that run, with their passes.
inline HeldUpgradeClock::TPasses WorkerPasses(const TfrmUpdate* form) {
    HeldUpgradeClock::TPasses passes;
    if (form)
        for (const TUpgradeLink* w : form->Workers())
            if (!w->Ended()) passes.emplace_back(w, w->Passes());
    return passes;
}

// Whether every worker of the console that ended has been freed by the window.
inline bool EndedWorkersFreed(const TfrmUpdate* form) {
    if (form)
        for (const TUpgradeLink* w : form->Workers())
            if (w->Ended()) return false;
    return true;
}
