// The receive path on real channels: frames that arrive in pieces on a terminal-server
// connection, the front-end link and a serial port (a pty pair) are handled once, whole; a
// connection's unfinished frame goes with the connection; a large burst waits for the rest of
// itself without a nested event loop.
#include <QEventLoop>
#include <QTimer>
#include <QTest>
#include <chrono>

#include "ReceivePathFixture.h"
#include "PubDef/Share/PubShare.h"
#include "fakes/LoopbackDial.h"
#include "fakes/LoopbackPeers.h"
#include "fakes/RecordingPrompt.h"
#include "platform/WaitLoop.h"

namespace {

using ReceivePath::Bytes;
using ReceiveJoinTest = ReceivePath::ReceivePathFixture;

Bytes Part(const Bytes& b, size_t from, size_t to) {
    return Bytes(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(std::min(to, b.size())));
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(ReceiveJoinTest, ALoginWrittenInThreePiecesIsConfirmedOnce) {
    sim.DialServer(OpenServer());
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return OnlyConnection() != kNoConnection && sim.Connected(); }));
    TerminalSim probe;  // builds the login without sending it
    TerminalSim::Uplink login;
    login.Afn = 0x02;
    login.Fn = 1;
    login.Prm = login.Con = true;
    login.Func = 9;
    login.Seq = 6;
    const Bytes frame = probe.Build(login);
    for (const auto& [from, to] : {std::pair{0, 5}, {5, 13}, {13, 100}}) {
        sim.SendRaw(Part(frame, from, to));
        QTest::qWait(20);
    }
    // A heartbeat after it: once its answer is in, a second answer to the login would be too.
    sim.Heartbeat();
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return !sim.ReceivedOf(0x00, 1).empty() && Confirmations(sim, 1) == 1; }));
    EXPECT_EQ(Confirmations(sim, 6), 1u);
    EXPECT_EQ(Illegal(), 0u);
    EXPECT_EQ(console->Terms.Caption(1), "*1234-0001");
}

TEST_F(ReceiveJoinTest, TheSecondOfTwoFramesSplitAcrossWritesIsHandledWithoutAnIllegalLine) {
    sim.DialServer(OpenServer());
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return OnlyConnection() != kNoConnection && sim.Connected(); }));
    const Bytes first = Clock(true, 1), second = Clock(true, 2);
    sim.SendRaw(first + Part(second, 0, 11));
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return path->TailSize(OnlyConnection()) == 11; }));
    sim.SendRaw(Part(second, 11, second.size()));
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return Confirmations(sim, 2) == 1; }));
    EXPECT_EQ(Confirmations(sim, 1), 1u);
    EXPECT_EQ(std::count(up.begin(), up.end(), "F2 终端日历时钟 "), 2);
    EXPECT_EQ(Illegal(), 0u);

    // A stray head of the longest frame before a valid frame in the same read does not stop it.
    sim.SendRaw(Bytes{0x68, 0xFE, 0xFF, 0xFE, 0xFF, 0x68} + Clock(true, 3));
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return Confirmations(sim, 3) == 1; }));
    EXPECT_EQ(path->TailSize(OnlyConnection()), 0u);
    EXPECT_EQ(Illegal(), 0u);
}

TEST_F(ReceiveJoinTest, AnUnfinishedFrameGoesWithItsConnection) {
    sim.DialServer(OpenServer());
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return OnlyConnection() != kNoConnection && sim.Connected(); }));
    const TermConnId id = OnlyConnection();
    const Bytes frame = Clock(true, 4);
    sim.SendRaw(Part(frame, 0, 10));
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return path->TailSize(id) == 10; }));
    EXPECT_EQ(Illegal(), 0u);
    sim.Close();
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return !ch->SvrSocket.HasConnection(id); }));
    EXPECT_EQ(path->TailSize(id), 0u);
    EXPECT_EQ(up.back(), "收到非法报文: \n" + BytesToHexDump(Part(frame, 0, 10)));
}

TEST_F(ReceiveJoinTest, AConnectionThatGoesWhileAHandlerOfItsReadWaitsOutlivesTheHandler) {
    sim.DialServer(OpenServer());
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return OnlyConnection() != kNoConnection && sim.Connected(); }));
    const TermConnId id = OnlyConnection();
    // An answer handler that waits in an event loop of its own (as a question to the operator
    // does) while its terminal goes away.
    bool gone = false;
    const TReplySubscription sub = console->Dispatch.Replies().Subscribe(0x0C, 2, [&](const TReplyEvent&) {
        sim.Close();
        QEventLoop wait;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
            if (!ch->SvrSocket.HasConnection(id)) wait.quit();
        });
        poll.start(5);
        wait.exec();
        gone = true;
    });
    sim.SendRaw(Clock(true, 1));
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return gone; }));
    // The socket was freed after the handler returned; the server goes on.
    TerminalSim next;
    next.A2 = 2;
    next.DialServer(static_cast<quint16>(ch->SvrSocket.ListeningPort()));
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return next.Connected(); }));
    next.Login();
    EXPECT_TRUE(TerminalSim::WaitFor([&] { return !next.ReceivedOf(0x00, 1).empty(); }));
}

TEST_F(ReceiveJoinTest, ABurstIsLeftToArriveWithoutANestedEventLoop) {
    const quint16 port = OpenServer();
    std::vector<std::unique_ptr<TerminalSim>> sims;
    for (uint16_t a2 : {1, 2, 3}) {
        sims.push_back(std::make_unique<TerminalSim>());
        sims.back()->A2 = a2;
        sims.back()->DialServer(port);
    }
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return ch->SvrSocket.Connections().size() == 3; }));
    // 121 frames each, well over the 2000 bytes that make a read wait for the rest.
    for (auto& s : sims) {
        Bytes burst;
        for (int k = 0; k < 121; ++k) burst = burst + Clock(*s, true, static_cast<uint8_t>(k));
        s->SendRaw(burst);
    }
    ASSERT_TRUE(TerminalSim::WaitFor([&] {
        return std::all_of(sims.begin(), sims.end(), [](const auto& s) { return s->ReceivedOf(0x00, 1).size() == 121; });
    }));
    EXPECT_TRUE(std::any_of(up.begin(), up.end(),
                            [](const std::string& l) { return l.rfind("plain:22接收报文长度=", 0) == 0; }));
    EXPECT_EQ(Illegal(), 0u);
    EXPECT_EQ(deepest, 0);  // no read ran inside an event loop of another
}

TEST_F(ReceiveJoinTest, ConnectionsPastThePassBudgetWaitInLineAndKeepTheirOrder) {
    // One read a pass of the message loop: at every pass all connections but one wait.
    path->PassBudgetMs = 0;
    const quint16 port = OpenServer();
    std::vector<std::unique_ptr<TerminalSim>> sims;
    for (uint16_t a2 = 1; a2 <= 8; ++a2) {
        sims.push_back(std::make_unique<TerminalSim>());
        sims.back()->A2 = a2;
        sims.back()->DialServer(port);
    }
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return ch->SvrSocket.Connections().size() == 8; }));
    constexpr int kFrames = 121;
    for (auto& s : sims) {
        Bytes burst;
        for (int k = 0; k < kFrames; ++k) burst = burst + Clock(*s, true, static_cast<uint8_t>(k & 0x0F));
        s->SendRaw(burst);
    }
    ASSERT_TRUE(TerminalSim::WaitFor([&] {
        return std::all_of(sims.begin(), sims.end(),
                           [](const auto& s) { return s->ReceivedOf(0x00, 1).size() >= kFrames; });
    }));

    // Every frame confirmed once, on its own connection, in the order it was written.
    for (const auto& s : sims) {
        std::vector<int> seqs, written;
        for (const auto& f : s->ReceivedOf(0x00, 1)) seqs.push_back(f.Seq & 0x0F);
        for (int k = 0; k < kFrames; ++k) written.push_back(k & 0x0F);
        EXPECT_EQ(seqs, written) << s->A2;
    }
    EXPECT_EQ(Illegal(), 0u);
    EXPECT_EQ(deepest, 0);
}

// Under overload the line goes first: a connection whose bytes come while others wait in it
// is served after them, even one that streams a frame for every frame of its handled.
TEST_F(ReceiveJoinTest, ConnectionsWaitingInLineAreServedBeforeOnesWhoseBytesCameLater) {
    path->PassBudgetMs = 0;  // one read a pass: all ready connections but one wait in line
    const quint16 port = OpenServer();
    constexpr int kEarly = 6;
    std::vector<int> fds;
    for (int k = 0; k <= kEarly; ++k) fds.push_back(DialLoopback(port));
    ASSERT_TRUE(std::all_of(fds.begin(), fds.end(), [](int fd) { return fd >= 0; }));
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return ch->SvrSocket.Connections().size() == fds.size(); }));
    const auto link = [](uint16_t a2, uint16_t fn) {
        TerminalSim t;
        t.A2 = a2;
        return t.LinkBytes(fn, 0);
    };
    const auto write = [&](int k, const Bytes& b) {
        ASSERT_EQ(::send(fds[static_cast<size_t>(k)], b.data(), b.size(), MSG_NOSIGNAL), static_cast<ssize_t>(b.size()));
    };
    // The late terminal (A2 7) writes its login as the first early login is handled, and a
    // heartbeat each time one of its frames is handled while early ones are left.
    const auto isLate = [](const std::string& l) { return l.rfind("终端7", 0) == 0; };
    std::vector<std::string> served;
    int lateWritten = 0;
    const auto count = [&](bool late) {
        return static_cast<int>(std::count_if(served.begin(), served.end(), [&](const auto& l) { return isLate(l) == late; }));
    };
    console->Uplink = [&](const std::string& t, uint8_t) {
        up.push_back(t);
        const bool linkLine = t.rfind("终端", 0) == 0 && (t.ends_with("登录.") || t.ends_with("心跳."));
        if (!linkLine) return;
        served.push_back(t);
        if (lateWritten == 0 || (isLate(t) && count(false) < kEarly)) {
            write(kEarly, link(7, lateWritten == 0 ? 1 : 3));
            ++lateWritten;
        }
    };
    for (int k = 0; k < kEarly; ++k) write(k, link(static_cast<uint16_t>(k + 1), 1));
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return count(false) == kEarly && count(true) == lateWritten; }));
    // The late login waited behind every early one, so it never asked for a second turn.
    EXPECT_EQ(lateWritten, 1) << "the late terminal was served while early ones waited";
    EXPECT_EQ(served.back(), "终端7登录.");
    for (int fd : fds) ::close(fd);
}

// Every way into the parser is a handler, whatever the shape of the read: a box asked for while
// a frame is handled goes to the handler sink every time, and none is a modal box.
TEST_F(ReceiveJoinTest, ABoxAskedForWhileAFrameIsHandledGoesToTheSinkInEveryShapeOfRead) {
    RecordingPrompt prompt;
    const quint16 port = OpenServer();
    struct Case {
        const char* shape;
        int terminals;
        int beats;   // heartbeats each, in one write
        int budget;  // of a pass, ms
    };
    const Case cases[] = {
        {"one heartbeat in its socket event", 1, 1, 100},
        {"150 heartbeats in one write, read after the pause", 1, 150, 100},
        {"six terminals with the pass budget spent, read in their turn", 6, 1, 0},
    };
    uint16_t a2 = 0;
    for (const Case& c : cases) {
        path->PassBudgetMs = c.budget;
        prompt.calls.clear();
        down.clear();
        up.clear();
        int handled = 0;
        int outsideHandler = 0;
        console->Uplink = [&](const std::string& t, uint8_t) {
            up.push_back(t);
            if (t.rfind("终端", 0) != 0 || !t.ends_with("心跳.")) return;
            ++handled;
            outsideHandler += !InHandler();
            Prompt().Information(QStringLiteral("心跳框"));
        };
        std::vector<int> fds;
        for (int k = 0; k < c.terminals; ++k) fds.push_back(DialLoopback(port));
        ASSERT_TRUE(std::all_of(fds.begin(), fds.end(), [](int fd) { return fd >= 0; })) << c.shape;
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return ch->SvrSocket.Connections().size() == fds.size(); })) << c.shape;
        // Every byte is in before the loop reads any.
        for (int fd : fds) {
            TerminalSim t;
            t.A2 = ++a2;
            Bytes write;
            for (int k = 0; k < c.beats; ++k) write = write + t.LinkBytes(3, static_cast<uint8_t>(k & 0x0F));
            ASSERT_EQ(::send(fd, write.data(), write.size(), MSG_NOSIGNAL), static_cast<ssize_t>(write.size()));
        }
        const int expected = c.terminals * c.beats;
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return handled == expected; })) << c.shape << ": " << handled;
        EXPECT_EQ(outsideHandler, 0) << c.shape;
        EXPECT_EQ(std::count(down.begin(), down.end(), "心跳框"), expected) << c.shape;
        EXPECT_TRUE(prompt.Of(RecordingPrompt::Kind::Box).empty()) << c.shape;
        if (c.beats > 1) {
            EXPECT_TRUE(std::any_of(up.begin(), up.end(), [](const std::string& l) {
                return l.rfind("plain:22接收报文长度=", 0) == 0;
            })) << c.shape;
        }
        for (int fd : fds) ::close(fd);
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return ch->SvrSocket.Connections().empty(); })) << c.shape;
    }
}

TEST_F(ReceiveJoinTest, TheFrontEndLinkJoinsItsPiecesAndDropsThemWhenItCloses) {
    FrontEndPeer front;
    settings.FChannelType = 1;
    settings.FServerAddress = "127.0.0.1";
    settings.FServerPort = front.Port();
    ch->OpenChannel();
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return front.HasConnection() && ch->ClientSocket1.Connected(); }));
    const Bytes frame = Clock(true, 5);
    front.Send(Part(frame, 0, 20));
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return path->FrontEndTailSize() == 20; }));
    front.Send(Part(frame, 20, frame.size()));
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return UpHas("F2 终端日历时钟 "); }));
    EXPECT_EQ(Illegal(), 0u);

    front.Send(Part(frame, 0, 9));
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return path->FrontEndTailSize() == 9; }));
    front.CloseConnection();
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return path->FrontEndTailSize() == 0; }));
    EXPECT_EQ(up.back(), "收到非法报文: \n" + BytesToHexDump(Part(frame, 0, 9)));
}

TEST_F(ReceiveJoinTest, TheSerialPortJoinsItsBlocksAndDropsThemWhenItCloses) {
    const std::string slave = sim.OpenPty();
    ASSERT_FALSE(slave.empty());
    ch->FCommer.SetCommPort(slave);
    ASSERT_EQ(ch->FCommer.OpenPort(), TCOMMER::OpenOk);
    const Bytes frame = Clock(true, 6);
    sim.SendRaw(Part(frame, 0, 7));
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return path->SerialTailSize() == 7; }));
    sim.SendRaw(Part(frame, 7, frame.size()));
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return UpHas("F2 终端日历时钟 "); }));
    EXPECT_EQ(Illegal(), 0u);

    sim.SendRaw(Part(frame, 0, 3));
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return path->SerialTailSize() == 3; }));
    ch->FCommer.ClosePort();
    EXPECT_EQ(path->SerialTailSize(), 0u);
    EXPECT_EQ(up.back(), "收到非法报文: \n" + BytesToHexDump(Part(frame, 0, 3)));
}

TEST_F(ReceiveJoinTest, AnUnfinishedFrameWaitsTheSetQuietTimeOnThePathsClock) {
    std::chrono::milliseconds now{0};
    path->Clock = [&now] { return now; };
    path->SplitFrameQuietMs = 1000;
    const Bytes frame = Clock(true, 7);
    const auto serial = [this](const Bytes& b) {
        path->SerialDataReceived(nullptr, b.data(), static_cast<uint16_t>(b.size()));
    };
    serial(Part(frame, 0, 8));
    now += std::chrono::milliseconds(1000);
    serial(Part(frame, 8, 16));
    now += std::chrono::milliseconds(1001);
    serial(Part(frame, 16, frame.size()));
    EXPECT_TRUE(UpHas("收到非法报文: \n" + BytesToHexDump(Part(frame, 0, 16))));
    EXPECT_FALSE(UpHas("F2 终端日历时钟 "));
}

TEST_F(ReceiveJoinTest, ABlockThatComesWhileAHandlerOfTheLastWaitsIsTakenUpAfterIt) {
    // The handler of the first frame sees the port's next block arrive (as it would in an
    // event loop of its own): that block is parsed once the handler returned, not inside it.
    int handled = 0;
    int seenInside = -1;
    const Bytes second = Clock(true, 9);
    const TReplySubscription sub = console->Dispatch.Replies().Subscribe(0x0C, 2, [&](const TReplyEvent&) {
        if (++handled != 1) return;
        path->SerialDataReceived(nullptr, second.data(), static_cast<uint16_t>(second.size()));
        seenInside = handled;
    });
    const Bytes first = Clock(true, 8);
    path->SerialDataReceived(nullptr, first.data(), static_cast<uint16_t>(first.size()));
    EXPECT_EQ(seenInside, 1);
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(Illegal(), 0u);
}

}  // namespace
