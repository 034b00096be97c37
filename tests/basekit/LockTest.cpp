/*
 * Exercises the library's mutexes, signals, gate event and semaphores through their return codes
 * and through what a second thread or process sees. Tests of blocking share one pattern: the
 * helper thread publishes its thread id in an atomic, the test waits for a non-zero id, and
 * WaitUntilBlocked then confirms that the thread is asleep. Only after that does the test check
 * that the helper has not got through, release the lock and join, so no result rests on a guessed
 * delay.
 */
#include <sys/mman.h>

#include <atomic>
#include <memory>
#include <thread>

#include "Support.h"

using namespace bktest;

namespace {

class BasekitLock : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QuietLog(); }
};

// An identifier of its own per run, so parallel runs never share a named signal.
int UniqueSignalId() { return 700000 + static_cast<int>(getpid() % 100000); }

}  // namespace

TEST_F(BasekitLock, MutexIsRecursiveAndExcludesOtherThreads) {
    CMyMutex m;
    ASSERT_TRUE(m.Lock());
    ASSERT_TRUE(m.TryLock());  // the owner may enter again
    bool otherGot = true;
    // Tried from another thread, because the owner's own try would succeed. The join makes the
    // plain bool fit to read afterwards.
    std::thread([&] { otherGot = m.TryLock(); }).join();
    EXPECT_FALSE(otherGot);
    // Two successful locks need two unlocks; after one the mutex would still be owned and the next
    // thread's try would fail.
    m.UnLock();
    m.UnLock();
    std::thread([&] {
        otherGot = m.TryLock();
        if (otherGot) m.UnLock();
    }).join();
    EXPECT_TRUE(otherGot);
}

TEST_F(BasekitLock, ReadAndWriteExcludeEachOther) {
    CRWMutex rw;
    std::atomic<bool> inside{false};
    std::atomic<pid_t> tid{0};
    // The flag selects the direction: true enters, false leaves.
    rw.EnterOrLeaveRead(true);
    std::thread t([&] {
        tid = ThreadId();
        rw.EnterOrLeaveWrite(true);
        inside = true;
        rw.EnterOrLeaveWrite(false);
    });
    ASSERT_TRUE(WaitUntil([&] { return tid.load() != 0; }));
    ASSERT_TRUE(WaitUntilBlocked(tid));
    EXPECT_FALSE(inside.load());
    // Must come before the join, since the writer cannot finish while this read lock is held.
    rw.EnterOrLeaveRead(false);
    t.join();
    EXPECT_TRUE(inside.load());
}

TEST_F(BasekitLock, SignalWaitResults) {
    CSignal manual;  // manual reset, not signalled
    // Wait gives 1 when the time runs out and 0 when the signal is set.
    EXPECT_EQ(manual.Wait(0), 1);
    EXPECT_EQ(manual.Wait(20), 1);
    EXPECT_TRUE(manual.TurnOn());
    EXPECT_EQ(manual.Wait(0), 0);
    EXPECT_EQ(manual.Wait(-1), 0);  // stays set
    EXPECT_TRUE(manual.TurnOff());
    EXPECT_EQ(manual.Wait(0), 1);

    CSignal automatic(0, -1, 0, 1);  // auto reset, initially set
    EXPECT_EQ(automatic.Wait(0), 0);
    EXPECT_EQ(automatic.Wait(0), 1);  // the wait consumed it
}

TEST_F(BasekitLock, SignalWakesWaiterOfAnotherThread) {
    CSignal s(0, -1, 0, 0);
    // 99 is neither result of a wait, so a final 0 proves that Wait returned it.
    std::atomic<int> result{99};
    std::atomic<pid_t> tid{0};
    std::thread t([&] {
        tid = ThreadId();
        result = s.Wait(10000);
    });
    ASSERT_TRUE(WaitUntil([&] { return tid.load() != 0; }));
    ASSERT_TRUE(WaitUntilBlocked(tid));
    s.TurnOn();
    t.join();
    EXPECT_EQ(result.load(), 0);
}

TEST_F(BasekitLock, DestroyingSignalReleasesItsWaiters) {
    auto* s = new CSignal;
    std::atomic<int> results[2] = {99, 99};
    std::atomic<pid_t> tids[2] = {0, 0};
    std::thread waiters[2];
    // The index and pointer are captured by value because the loop variable changes; the arrays
    // are captured by reference and outlive the joined threads.
    for (int i = 0; i < 2; ++i)
        waiters[i] = std::thread([&results, &tids, s, i] {
            tids[i] = ThreadId();
            results[i] = s->Wait(-1);
        });
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(WaitUntil([&] { return tids[i].load() != 0; }));
        ASSERT_TRUE(WaitUntilBlocked(tids[i]));
    }
    // Both threads must already be inside Wait here; one that called it later would touch a
    // deleted object.
    delete s;
    for (auto& w : waiters) w.join();
    EXPECT_EQ(results[0].load(), -1);
    EXPECT_EQ(results[1].load(), -1);
}

TEST_F(BasekitLock, NamedSignalIsSharedBetweenProcesses) {
    // Computed before the fork, so both processes use the same id; the child's own getpid would
    // give another.
    const int id = UniqueSignalId();
    const std::string shmName = "/dev/shm/KR207_Signal" + std::to_string(id);
    {
        auto parent = std::make_unique<CSignal>(1, id, 0, 0);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(20);
            CSignal mine(1, id, 0, 0);
            char c = 'r';
            if (write(ready[1], &c, 1) != 1) _exit(3);
            int r = mine.Wait(10000);  // woken by the parent
            mine.TurnOff();            // seen by the parent
            // _exit runs no destructors, so the child never destroys its inherited copy of the
            // parent's object. Code 3 means the pipe write failed, 2 that the wait was not
            // signalled.
            _exit(r == 0 ? 0 : 2);
        }
        char c;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        close(ready[1]);
        EXPECT_EQ(parent->Wait(0), 1);
        parent->TurnOn();
        // The child must have ended before the next check, or its TurnOff might not have happened
        // yet.
        EXPECT_EQ(WaitChild(child), 0);
        EXPECT_EQ(parent->Wait(0), 1);  // reset by the other process
        EXPECT_TRUE(fs::exists(shmName));
    }
    EXPECT_FALSE(fs::exists(shmName));  // removed at the last close
}

TEST_F(BasekitLock, KtnEventWriterWaitsForReadersAndBarsNewOnes) {
    KtnEvent gate;
    ASSERT_EQ(gate.BeginGet(), 0);
    ASSERT_EQ(gate.BeginGet(), 0);
    // The Try calls only report and enter nothing: 1 means the way is barred. No EndGet matches
    // the TryGet below.
    EXPECT_EQ(gate.TrySet(), 1);
    EXPECT_EQ(gate.TryGet(), 0);

    std::atomic<bool> writerIn{false}, release{false}, readerIn{false};
    std::atomic<pid_t> writerTid{0}, readerTid{0};
    std::thread writer([&] {
        writerTid = ThreadId();
        if (gate.BeginSet() != 0) return;
        writerIn = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        gate.EndSet();
    });
    // The writer shuts the gate before it waits for the readers, so TryGet turning to 1 shows that
    // it has arrived.
    ASSERT_TRUE(WaitUntil([&] { return gate.TryGet() == 1; }));  // gate shut
    ASSERT_TRUE(WaitUntilBlocked(writerTid));
    std::thread reader([&] {
        readerTid = ThreadId();
        if (gate.BeginGet() != 0) return;
        readerIn = true;
        gate.EndGet();
    });
    ASSERT_TRUE(WaitUntil([&] { return readerTid.load() != 0; }));
    ASSERT_TRUE(WaitUntilBlocked(readerTid));

    gate.EndGet();
    ASSERT_TRUE(WaitUntilBlocked(writerTid));
    EXPECT_FALSE(writerIn.load());  // one reader still inside
    gate.EndGet();
    ASSERT_TRUE(WaitUntil([&] { return writerIn.load(); }));
    // TrySet looks at readers only, so it gives 0 even while a writer is inside.
    EXPECT_EQ(gate.TrySet(), 0);
    ASSERT_TRUE(WaitUntilBlocked(readerTid));
    EXPECT_FALSE(readerIn.load());  // waits at the gate until the writer leaves
    release = true;
    writer.join();
    reader.join();
    EXPECT_TRUE(readerIn.load());
    EXPECT_EQ(gate.TryGet(), 0);
    EXPECT_EQ(gate.TrySet(), 0);
}

TEST_F(BasekitLock, SemaphoreCountsAndKeepsItsMaximum) {
    CKTNSemaphore sem(2);
    sem.Unlock();  // already at its maximum: no third count
    // An argument of 0 is no mere try: the third Lock(0) below sleeps until an Unlock.
    EXPECT_EQ(sem.Lock(0), 1);
    EXPECT_EQ(sem.Lock(0), 1);
    std::atomic<bool> got{false};
    std::atomic<pid_t> tid{0};
    std::thread t([&] {
        tid = ThreadId();
        sem.Lock(0);
        got = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return tid.load() != 0; }));
    ASSERT_TRUE(WaitUntilBlocked(tid));
    EXPECT_FALSE(got.load());
    EXPECT_EQ(sem.Unlock(), 1);
    t.join();
    EXPECT_TRUE(got.load());
}

TEST_F(BasekitLock, SemaphoreArrayElementsCountFifty) {
    CKTNSemaphore sems[2];
    // Fifty locks pass without sleeping; the thread's fifty-first has to wait.
    for (int i = 0; i < 50; ++i) sems[1].Lock(0);
    std::atomic<bool> got{false};
    std::atomic<pid_t> tid{0};
    std::thread t([&] {
        tid = ThreadId();
        sems[1].Lock(0);
        got = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return tid.load() != 0; }));
    ASSERT_TRUE(WaitUntilBlocked(tid));
    EXPECT_FALSE(got.load());
    sems[1].Unlock();
    t.join();
}
