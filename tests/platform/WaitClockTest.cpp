// The wait clock a test holds and moves: a wait ends on the move that covers its length.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/WaitLoop.h"

namespace {

// Each wait moves the held clock by exactly its own length, from wherever the clock stood when it
// was held (a fraction of a millisecond, then ever larger times): the wait ends there as timed
// out. A wait that fell short of its length by a rounding would never end on a held clock; here
// it is seen going on past the move.
TEST(WaitClock, AHeldClockMovedByAWaitsLengthEndsIt) {
    HoldWaitClock(true);
    for (int k = 0; k <= 30; ++k) {
        const int ms = 1 << k;
        int checksAfterMove = -1;
        const bool ended = WaitUntil(
            [&] {
                if (checksAfterMove < 0) AdvanceWaitClock(ms);
                return ++checksAfterMove > 3;
            },
            ms, "测试");
        EXPECT_FALSE(ended) << "a wait of " << ms << " ms went on after the clock moved by as much";
    }
    HoldWaitClock(false);
}

// A blocking pause on a held clock moves it on by the pause at once, whatever its speed: what
// follows the pause reads its length later, as on a clock that runs.
TEST(WaitClock, ABlockingPauseMovesAHeldClockByItsLength) {
    SetWaitClockSpeed(0.001);
    HoldWaitClock(true);
    const int64_t before = WaitClockNowMs();
    BlockingSleep(4000);
    EXPECT_EQ(WaitClockNowMs() - before, 4000);
    HoldWaitClock(false);
    SetWaitClockSpeed(1);
}

}  // namespace
