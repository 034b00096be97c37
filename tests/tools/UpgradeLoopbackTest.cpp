// A whole upgrade over a loopback TCP connection: the terminal simulator dials in, a thin
// driver moves bytes between the socket and the worker on the workers' clock, which the test
// holds and moves on once everything due has happened (fakes/HeldUpgradeClock.h).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "fakes/FakeUpgradeConsole.h"
#include "fakes/HeldUpgradeClock.h"
#include "fakes/TerminalSim.h"
#include "tools/Upgrade/UpgradeLink.h"
#include "tools/Upgrade/UpgradeWorker.h"

namespace {

// One connection and its worker, moved by the message loop: a pass every 10 ms, the bytes as
// they come.
class LoopbackDriver {
public:
    LoopbackDriver(FakeUpgradeConsole& console, const TUpgradeSettings& settings) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this, &console, settings] {
            conn_ = server_.nextPendingConnection();
            worker_ = std::make_unique<TUpgradeWorker>(console, settings, TUpgradeFrameSettings{});
            console.Worker = worker_.get();
            Apply(worker_->Begin(Now()));
            QObject::connect(conn_, &QTcpSocket::readyRead, conn_, [this] {
                const QByteArray b = conn_->readAll();
                read_ += static_cast<uint64_t>(b.size());
                if (worker_ && !ended_)
                    Apply(worker_->OnBytes(reinterpret_cast<const uint8_t*>(b.constData()), static_cast<size_t>(b.size()),
                                           Now()));
            });
        });
        QObject::connect(&pass_, &QTimer::timeout, &pass_, [this] {
            if (!worker_ || ended_) return;
            Apply(worker_->Tick(Now()));
            ++passes_;
        });
        pass_.start(10);
    }

    quint16 Port() const { return server_.serverPort(); }
    bool Ended() const { return ended_; }
    uint64_t Passes() const { return passes_; }
    uint64_t BytesRead() const { return read_; }
    bool Quiet() const { return !conn_ || TerminalSim::SocketQuiet(*conn_); }

private:
    static TUpgradeTime Now() { return UpgradeClockNow(); }
    void Apply(const TUpgradeStep& step) {
        for (const auto& f : step.Frames)
            if (conn_->write(reinterpret_cast<const char*>(f.data()), static_cast<qint64>(f.size())) < 0)
                ended_ = true;
        if (step.Close) conn_->close();
        if (step.Stop) ended_ = true;
    }

    QTcpServer server_;
    QTimer pass_;
    QTcpSocket* conn_ = nullptr;
    std::unique_ptr<TUpgradeWorker> worker_;
    bool ended_ = false;
    uint64_t passes_ = 0;
    uint64_t read_ = 0;
};

class UpgradeLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        console.LoadFile(2500, 1000);
        clock.Passes = [this] {
            return driver.Ended() ? HeldUpgradeClock::TPasses{} : HeldUpgradeClock::TPasses{{&driver, driver.Passes()}};
        };
        clock.Quiet = [this] { return driver.Quiet() && term.Quiet(); };
        clock.BytesRead = [this] { return driver.BytesRead() + term.Bytes.size(); };
        clock.Hold();
    }

    FakeUpgradeConsole console;
    LoopbackDriver driver{console, TUpgradeSettings{16, 1, 5, 10}};
    TerminalSim term;
    HeldUpgradeClock clock;
};

}  // namespace

// The workers' clock is the wait clock: in the program it keeps real time, as the steady clock
// read around it shows (whole milliseconds either way); held, it stands still but for the
// test's moves. The sleep only gives the clocks time to run: no bound depends on its length.
TEST(UpgradeClock, KeepsRealTimeUnlessHeld) {
    using std::chrono::steady_clock;
    const auto ms = [](steady_clock::duration d) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    };
    SetWaitClockSpeed(1);
    const auto outer0 = steady_clock::now();
    const TUpgradeTime t0 = UpgradeClockNow();
    const auto inner0 = steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto inner1 = steady_clock::now();
    const TUpgradeTime t1 = UpgradeClockNow();
    const auto outer1 = steady_clock::now();
    EXPECT_GE((t1 - t0).count() + 1, ms(inner1 - inner0));
    EXPECT_LE((t1 - t0).count(), ms(outer1 - outer0) + 1);

    HoldWaitClock(true);
    const TUpgradeTime held = UpgradeClockNow();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(UpgradeClockNow(), held);
    AdvanceWaitClock(1500);
    EXPECT_EQ(UpgradeClockNow(), held + TUpgradeTime(1500));
    HoldWaitClock(false);
}

TEST_F(UpgradeLoopback, ThreeSegmentUpgradeWithOneGapCompletes) {
    term.Upgrade.LoseOnce = {2};
    term.DialServer(driver.Port());
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return term.Connected(); }, kUpgradeSafetyMs));
    term.Login();
    ASSERT_TRUE(clock.StepUntil([&] { return console.Completed(); }));

    EXPECT_EQ(term.Upgrade.Start, console.Image.BuildStartRecord());
    ASSERT_TRUE(term.Upgrade.Complete());
    for (int i = 0; i < 3; ++i) {
        bool last = false;
        const auto seg = console.Image.ReadUpgradeSegment(i, last);
        EXPECT_EQ(term.Upgrade.Segments[i + 1], seg) << "segment " << i + 1;
    }
    std::vector<int> numbers;
    for (const auto& f : term.ReceivedOf(0x13, 3)) numbers.push_back((f.Data[0] | (f.Data[1] << 8)) & 0x7FFF);
    EXPECT_THAT(numbers, ::testing::ElementsAre(1, 2, 3, 2));
    EXPECT_THAT(console.Resends, ::testing::ElementsAre(std::make_pair(1, 1)));
    EXPECT_FALSE(driver.Ended());
}

TEST_F(UpgradeLoopback, AStrayFrameHeadBeforeTheLoginDoesNotHoldItBack) {
    term.DialServer(driver.Port());
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return term.Connected(); }, kUpgradeSafetyMs));
    // The head of the longest frame the length field allows, in a read of its own.
    term.SendRaw({0x68, 0xFE, 0xFF, 0xFE, 0xFF, 0x68});
    ASSERT_TRUE(HeldUpgradeClock::RunUntil([&] { return driver.BytesRead() == 6; }, QDeadlineTimer(kUpgradeSafetyMs)));
    term.Login();
    // Confirmed without the clock moving: the kept head's quiet time has not passed.
    ASSERT_TRUE(clock.Settle());
    EXPECT_EQ(term.ReceivedOf(0x00, 1).size(), 1u);
    EXPECT_TRUE(clock.StepUntil([&] { return console.Completed(); }));
}
