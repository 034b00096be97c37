// The terminal server under load over loopback: four peers stream random bytes and valid
// heartbeats as fast as the console takes them while 200 terminals log in. Nothing may crash
// (CI runs this under AddressSanitizer: test_receive_load), every login is confirmed and
// listed, and no pane ever holds more than its cap.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "PubDef/Common/Format.h"
#include "fakes/ConsoleRig.h"
#include "fakes/RecordingPrompt.h"
#include "platform/ProgramDir.h"

namespace {

// Seconds of streaming; a manual run may take more (RECEIVE_LOAD_SECONDS).
int StreamSeconds() {
    const char* s = std::getenv("RECEIVE_LOAD_SECONDS");
    return s && std::atoi(s) > 0 ? std::atoi(s) : 20;
}

// A peer on a thread of its own: random noise and heartbeats, written as fast as the socket
// takes them; whatever the console answers is read and thrown away.
class StreamPeer {
public:
    StreamPeer(quint16 port, uint16_t a2, unsigned seed) : a2_(a2), rng_(seed) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~StreamPeer() {
        Stop();
        if (fd_ >= 0) ::close(fd_);
    }
    bool Connected() const { return connected_; }
    void Start() {
        thread_ = std::thread([this] { Run(); });
    }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    size_t Written() const { return written_; }

private:
    std::vector<uint8_t> Chunk() {
        std::vector<uint8_t> out(std::uniform_int_distribution<size_t>(1, 700)(rng_));
        for (auto& b : out) b = static_cast<uint8_t>(rng_());
        // Now and then a frame head among the noise, so that tails are kept and given up.
        if (rng_() % 4 == 0) out.insert(out.end(), {0x68, 0xFE, 0xFF, 0xFE, 0xFF, 0x68});
        TerminalSim sim;
        sim.A2 = a2_;
        for (unsigned k = rng_() % 4; k > 0; --k) {
            const auto f = sim.LinkBytes(3, static_cast<uint8_t>(rng_()));
            out.insert(out.end(), f.begin(), f.end());
        }
        return out;
    }
    void Run() {
        uint8_t sink[65536];
        while (!stop_) {
            const std::vector<uint8_t> chunk = Chunk();
            size_t off = 0;
            while (off < chunk.size() && !stop_) {
                pollfd p{fd_, POLLIN | POLLOUT, 0};
                if (::poll(&p, 1, 50) <= 0) continue;
                if (p.revents & POLLIN) {
                    if (::recv(fd_, sink, sizeof sink, MSG_DONTWAIT) == 0) return;  // closed
                }
                if (p.revents & (POLLERR | POLLHUP)) return;
                if (p.revents & POLLOUT) {
                    const ssize_t n = ::send(fd_, chunk.data() + off, chunk.size() - off, MSG_DONTWAIT | MSG_NOSIGNAL);
                    if (n > 0) {
                        off += static_cast<size_t>(n);
                        written_ += static_cast<size_t>(n);
                    }
                }
            }
        }
    }

    int fd_ = -1;
    bool connected_ = false;
    uint16_t a2_;
    std::mt19937 rng_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<size_t> written_{0};
};

TEST(ReceiveLoad, StreamingPeersDoNotKeepTwoHundredLoginsFromBeingConfirmed) {
    constexpr int kCap = 3000;
    constexpr int kLogins = 200;
    QTemporaryDir dir;
    SetProgramDir(dir.path().toStdString());
    RecordingPrompt prompt;  // a box would stop the run: none may come
    auto rig = std::make_unique<ConsoleRig>(2);
    rig->engine->Hooks.OnWrite = nullptr;  // the rig would keep every answer
    rig->logs.SetMaxLines(kCap);
    rig->settings.FListenPort = 0;
    rig->ch->OpenChannel();
    const auto port = static_cast<quint16>(rig->ch->SvrSocket.ListeningPort());
    ASSERT_GT(port, 0);

    int most = 0;
    const auto watch = [&] {
        most = std::max({most, rig->logs.Up().LineCount(), rig->logs.Down().LineCount()});
    };
    std::vector<std::unique_ptr<StreamPeer>> peers;
    for (unsigned k = 0; k < 4; ++k) {
        peers.push_back(std::make_unique<StreamPeer>(port, static_cast<uint16_t>(0x1000 + k), 7 + k));
        ASSERT_TRUE(peers.back()->Connected());
    }
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return rig->ch->SvrSocket.Connections().size() == 4; }));
    for (auto& p : peers) p->Start();

    QElapsedTimer streaming;
    streaming.start();
    TerminalSim::WaitFor([&] { return watch(), false; }, 1000);
    std::vector<std::unique_ptr<TerminalSim>> sims;
    for (int i = 1; i <= kLogins; ++i) {
        sims.push_back(std::make_unique<TerminalSim>());
        sims.back()->A2 = static_cast<uint16_t>(i);
        sims.back()->DialServer(port);
    }
    ASSERT_TRUE(TerminalSim::WaitFor([&] {
        watch();
        return std::all_of(sims.begin(), sims.end(), [](const auto& s) { return s->Connected(); });
    }, 60000));
    for (auto& s : sims) s->Login();
    // Confirmed while the peers go on streaming, which they do to the end of the run.
    EXPECT_TRUE(TerminalSim::WaitFor([&] { return watch(), AllConfirmed(sims); }, 120000));
    TerminalSim::WaitFor([&] { return watch(), streaming.elapsed() >= StreamSeconds() * 1000; },
                         StreamSeconds() * 1000 + 1000);
    for (auto& p : peers) p->Stop();

    for (auto& p : peers) EXPECT_GT(p->Written(), 0u);
    // Listed: every terminal that logged in has its online entry.
    for (int i = 1; i <= kLogins; ++i) {
        const std::string caption = Format("*1234-%.4x", i);
        bool listed = false;
        for (int k = 1; k < rig->terms->Count() && !listed; ++k) listed = rig->terms->Caption(k) == caption;
        EXPECT_TRUE(listed) << caption;
    }
    EXPECT_LE(most, kCap);
    for (const auto& c : prompt.calls) ADD_FAILURE() << c.text;
    EXPECT_GT(most, kCap / 2);  // the cap was reached, not merely respected by a quiet run
    peers.clear();
    sims.clear();
    rig.reset();
    SetProgramDir("");
}

// 200 terminals beat in rounds while "固定选择终端地址" keeps an offline entry, listed above them,
// as the operator's choice: every login and heartbeat is confirmed once, to its sender, on its
// connection, and the choice stays the only selection.
TEST(ReceiveLoad, TwoHundredBeatingTerminalsAreEachConfirmedOnceWhateverIsSelected) {
    constexpr int kTerminals = 200;
    QTemporaryDir dir;
    SetProgramDir(dir.path().toStdString());
    RecordingPrompt prompt;
    auto rig = std::make_unique<ConsoleRig>(2);
    rig->engine->Hooks.OnWrite = nullptr;
    QCheckBox keep;
    keep.setChecked(true);
    rig->path->cbAutoTerAddr = &keep;
    rig->terms->Add("1234-9999");
    rig->terms->SetSelected(1, true);
    rig->settings.FListenPort = 0;
    rig->ch->OpenChannel();
    const auto port = static_cast<quint16>(rig->ch->SvrSocket.ListeningPort());
    std::vector<std::unique_ptr<TerminalSim>> sims;
    for (int i = 1; i <= kTerminals; ++i) {
        sims.push_back(std::make_unique<TerminalSim>());
        sims.back()->A2 = static_cast<uint16_t>(i);
        sims.back()->DialServer(port);
    }
    ASSERT_TRUE(TerminalSim::WaitFor(
        [&] { return std::all_of(sims.begin(), sims.end(), [](const auto& s) { return s->Connected(); }); }, 60000));
    for (auto& s : sims) s->Login();

    // A round: every terminal beats once, and the round ends when each has its confirmation.
    size_t expected = 1;
    const auto confirmed = [&] {
        return std::all_of(sims.begin(), sims.end(), [&](const auto& s) { return s->ReceivedOf(0x00, 1).size() >= expected; });
    };
    ASSERT_TRUE(TerminalSim::WaitFor(confirmed, 60000));
    QElapsedTimer run;
    run.start();
    while (run.elapsed() < StreamSeconds() * 1000) {
        for (auto& s : sims) s->Heartbeat();
        ++expected;
        ASSERT_TRUE(TerminalSim::WaitFor(confirmed, 60000)) << "round " << expected - 1;
    }
    // Nothing more is on its way once every peer has all it was due: settle, then count.
    TerminalSim::WaitFor([] { return false; }, 200);
    for (const auto& s : sims) {
        const auto got = s->ReceivedOf(0x00, 1);
        EXPECT_EQ(got.size(), expected) << s->A2;
        for (const auto& f : got) EXPECT_EQ(f.A2, s->A2);
    }
    EXPECT_EQ(rig->terms->SelectedItems(), std::vector<int>{1});
    for (const auto& c : prompt.calls) ADD_FAILURE() << c.text;
    ::testing::Test::RecordProperty("confirmations", static_cast<int>(expected) * kTerminals);
    sims.clear();
    rig.reset();
    SetProgramDir("");
}

}  // namespace
