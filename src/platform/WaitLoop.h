#pragma once
// The system's poll loops: wait while the message loop keeps running, so socket events,
// timers and the receive path go on (and may set the awaited flag) while a request waits.
// Time is read from a clock that tests can speed up.

// Waits until flag becomes 1 or timeoutMs have passed. timeoutMs < 0 waits without limit;
// 0 tests once without running the message loop. Flag seen: it is cleared and the result is
// 0; time-out: 1, flag unchanged.
int WaitFlag(int& flag, int timeoutMs);

// Waits ms milliseconds while the message loop runs.
void Delay(unsigned ms);

// The interval of a timer that should tick every ms milliseconds of the wait clock (at
// least 1).
int ClockInterval(int ms);

// Blocks the thread for ms milliseconds of the wait clock; no message is handled meanwhile.
void BlockingSleep(unsigned ms);

// Tests: the wait clock runs factor times faster than real time (1 = real time).
void SetWaitClockSpeed(double factor);
double WaitClockSpeed();
