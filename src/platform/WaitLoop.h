#pragma once
// The system's poll loops: wait while the message loop keeps running, so socket events,
// timers and the receive path go on (and may set the awaited flag) while a request waits.
// Time is read from a clock that tests can speed up.
//
// One wait at a time: a wait that would start while another runs its message loop (a menu
// command, a form's button or a timer that fired inside that loop) is refused with
// "<action>未执行：<what>尚未结束，请等它结束后再试。" and SilentAbort, action being what the
// operator did (platform/ActionName.h: the menu command, list command or button by its
// caption, a question by what it would do) and what the name of the running wait. It could
// not end before the wait it interrupts, which would lose its own time-out meanwhile. A
// command that shows, sends, starts or changes something before its first wait calls
// RefuseWhileWaiting first, so nothing of it is done. The operator's waits are long runs (a
// test scheme, a production sequence, a calibration run, a paced point list) and the few
// short ones the operator waits for (the front-end link's connect, the channel dialog's
// connection test, the compressor); the program's own web-service calls wait for nothing
// (console/Channels.h), so they refuse nothing.
//
// Nothing else nests a loop inside a running wait either: what is told meanwhile is the
// notice's (platform/UiPrompt.h), a question, a file dialog or a form's modal run is refused
// with the notice naming what it would do and the wait (Dialogs::exec), and the menus' tools
// and editors are shown without a loop of their own (Dialogs::Run), so the wait ends at its
// own time.
//
// Every wait names itself (what): a few words that tell the operator what runs ("测试方案",
// "生产调试", ...).

#include <cstdint>
#include <functional>

class QString;

// Runs the message loop until done() holds or timeoutMs of the wait clock have passed
// (timeoutMs < 0: no limit). done() is asked after every short pass, so the first check comes
// after one pass of message processing. True when done() held. what names the wait in the
// message that refuses a second one. An exception done() throws ends the wait and is the
// caller's.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs, const char* what);

// Waits until flag becomes 1 or timeoutMs have passed. timeoutMs < 0 waits without limit;
// 0 tests once without running the message loop. Flag seen: it is cleared and the result is
// 0; time-out: 1, flag unchanged.
int WaitFlag(int& flag, int timeoutMs, const char* what);

// Waits ms milliseconds while the message loop runs.
void Delay(unsigned ms, const char* what);

// Whether a wait runs its message loop now (in this thread).
bool WaitRunning();
// Runs after from the message loop once no wait runs: at once when none does, else after the
// wait that runs has returned to its caller. A form closed inside a wait (its own, maybe) is
// freed so, never under the handler that waits.
void WhenNoWaitRuns(std::function<void()> after);
// When a wait runs: its message (the notice's, none inside a handler) and SilentAbort. The
// message names what the operator did (CurrentAction), else refused: what the refused thing
// would do (a question's words, a form's or file dialog's title).
void RefuseWhileWaiting();
void RefuseWhileWaiting(const QString& refused);
// The message of a refusal of refused (nothing: unnamed) while the wait what runs.
QString RefusalText(const QString& refused, const char* what);

// A handler is this scope: it is open while a socket, serial or timer event runs, and while
// the receive path reads and parses (a socket's event, the line's turns, the burst timer, a
// serial or web-service reply, the frame parser). Such a handler never waits in the message
// loop (it re-schedules instead), so a wait that can be left out (the front-end link's
// connect before a request) is not started, and no box is shown from it (UiPrompt). A wait
// that runs all the same ends the mark for what its loop handles: a command the operator
// presses meanwhile is refused with the notice.
class THandlerScope {
public:
    THandlerScope();
    ~THandlerScope();
    THandlerScope(const THandlerScope&) = delete;
    THandlerScope& operator=(const THandlerScope&) = delete;
};
bool InHandler();

// The interval of a timer that should tick every ms milliseconds of the wait clock (at
// least 1).
int ClockInterval(int ms);

// Blocks the thread for ms milliseconds of the wait clock; no message is handled meanwhile. A
// held clock (tests) is moved on by ms at once, without blocking.
void BlockingSleep(unsigned ms);

// A point ms milliseconds ahead on the wait clock (ms < 0: never), for a time-out that must
// hold even while something else runs the message loop (check it from a WaitUntil condition,
// which is asked then too).
class TWaitDeadline {
public:
    explicit TWaitDeadline(int ms);
    bool Passed() const;

private:
    double at_;
};

// The wait clock's time in milliseconds, from any thread: real time in the program. The clocks
// of waits outside the message loop read it too (the upgrade workers' passes), so a test that
// holds it holds them.
int64_t WaitClockNowMs();

// Tests: the wait clock runs factor times faster than real time (1 = real time); the time
// it showed so far stays.
void SetWaitClockSpeed(double factor);
double WaitClockSpeed();
// Tests: a held wait clock stands still but for AdvanceWaitClock, so the waits and deadlines
// that read it end at the test's event, never on a busy machine's delays. Timer intervals
// (ClockInterval) keep the speed; a BlockingSleep moves it on by its pause. Releasing it lets
// it run on from there.
void HoldWaitClock(bool held);
void AdvanceWaitClock(int ms);
