#include "platform/WaitLoop.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

namespace {
double g_speed = 1.0;

class WaitClock {
public:
    WaitClock() { timer_.start(); }
    double ElapsedMs() const { return static_cast<double>(timer_.nsecsElapsed()) / 1e6 * g_speed; }

private:
    QElapsedTimer timer_;
};

// Runs the message loop until done() holds; done() is asked after every short pass, so the
// first check comes after one pass of message processing.
void RunUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    tick.start(1);
    loop.exec();
}
}  // namespace

int WaitFlag(int& flag, int timeoutMs) {
    if (timeoutMs == 0) {
        if (flag != 1) return 1;
        flag = 0;
        return 0;
    }
    const WaitClock clock;
    bool seen = false;
    RunUntil([&] {
        seen = flag == 1;
        return seen || (timeoutMs > 0 && clock.ElapsedMs() >= timeoutMs);
    });
    if (!seen) return 1;
    flag = 0;
    return 0;
}

void Delay(unsigned ms) {
    const WaitClock clock;
    RunUntil([&] { return clock.ElapsedMs() >= ms; });
}

int ClockInterval(int ms) { return std::max(1, static_cast<int>(std::lround(ms / g_speed))); }

void BlockingSleep(unsigned ms) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms / g_speed));
}

void SetWaitClockSpeed(double factor) { g_speed = factor > 0 ? factor : 1.0; }

double WaitClockSpeed() { return g_speed; }
