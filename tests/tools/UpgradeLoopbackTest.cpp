// A whole upgrade over a loopback TCP connection: the terminal simulator dials in, a thin
// driver moves bytes between the socket and the worker on a clock that runs a hundred times
// faster than real time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <vector>

#include "fakes/FakeUpgradeConsole.h"
#include "fakes/TerminalSim.h"
#include "tools/Upgrade/UpgradeWorker.h"

namespace {

// One connection and its worker, moved by the message loop.
class LoopbackDriver {
public:
    LoopbackDriver(FakeUpgradeConsole& console, const TUpgradeSettings& settings) {
        clock_.start();
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this, &console, settings] {
            conn_ = server_.nextPendingConnection();
            worker_ = std::make_unique<TUpgradeWorker>(console, settings, TUpgradeFrameSettings{});
            console.Worker = worker_.get();
            Apply(worker_->Begin(Now()));
            QObject::connect(conn_, &QTcpSocket::readyRead, conn_, [this] {
                const QByteArray b = conn_->readAll();
                if (worker_ && !ended_)
                    Apply(worker_->OnBytes(reinterpret_cast<const uint8_t*>(b.constData()), static_cast<size_t>(b.size()),
                                           Now()));
            });
        });
        QObject::connect(&pass_, &QTimer::timeout, &pass_, [this] {
            if (worker_ && !ended_) Apply(worker_->Tick(Now()));
        });
        pass_.start(10);
    }

    quint16 Port() const { return server_.serverPort(); }
    bool Ended() const { return ended_; }

private:
    TUpgradeTime Now() const { return TUpgradeTime(clock_.elapsed() * 100); }
    void Apply(const TUpgradeStep& step) {
        for (const auto& f : step.Frames)
            if (conn_->write(reinterpret_cast<const char*>(f.data()), static_cast<qint64>(f.size())) < 0)
                ended_ = true;
        if (step.Close) conn_->close();
        if (step.Stop) ended_ = true;
    }

    QElapsedTimer clock_;
    QTcpServer server_;
    QTimer pass_;
    QTcpSocket* conn_ = nullptr;
    std::unique_ptr<TUpgradeWorker> worker_;
    bool ended_ = false;
};

}  // namespace

TEST(UpgradeLoopback, ThreeSegmentUpgradeWithOneGapCompletes) {
    FakeUpgradeConsole console;
    console.LoadFile(2500, 1000);
    LoopbackDriver driver(console, TUpgradeSettings{16, 1, 5, 10});

    TerminalSim term;
    term.Upgrade.LoseOnce = {2};
    term.DialServer(driver.Port());
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return term.Connected(); }));
    term.Login();
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return console.Completed(); }, 20000));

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

TEST(UpgradeLoopback, AStrayFrameHeadBeforeTheLoginDoesNotHoldItBack) {
    FakeUpgradeConsole console;
    console.LoadFile(2500, 1000);
    LoopbackDriver driver(console, TUpgradeSettings{16, 1, 5, 10});
    TerminalSim term;
    term.DialServer(driver.Port());
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return term.Connected(); }));
    // The head of the longest frame the length field allows, in a read of its own.
    term.SendRaw({0x68, 0xFE, 0xFF, 0xFE, 0xFF, 0x68});
    TerminalSim::WaitFor([] { return false; }, 50);
    term.Login();
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return !term.ReceivedOf(0x00, 1).empty(); }));
    EXPECT_TRUE(TerminalSim::WaitFor([&] { return console.Completed(); }, 20000));
}
