// The FTP service: its command handling line by line without sockets, then the service on
// loopback with bursts of clients, over-long lines, quiet, stalled and
// flooding clients. The service's limits pass on a clock the test moves; every other wait is a
// safety net far beyond any load.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fakes/FtpClients.h"
#include "fakes/TerminalSim.h"
#include "platform/FtpServer.h"
#include "platform/FtpSession.h"

namespace {
constexpr int kWaitMs = kFtpClientWaitMs;

// A data side that is always ready and keeps what is sent.
class RecordingDataLink : public TFtpDataLink {
public:
    bool OpenPassive(uint32_t& Ip, uint16_t& Port) override {
        Ip = 0x7F000001;
        Port = 0x1234;
        return true;
    }
    uint32_t PeerIPv4() const override { return 0x7F000001; }
    void SetActive(uint32_t, uint16_t) override {}
    bool OpenData() override { return true; }
    bool WriteData(const char* Data, size_t Size) override {
        sent.append(Data, Size);
        if (OnWrite) OnWrite();
        return true;
    }
    void CloseData() override {}
    std::string sent;
    std::function<void()> OnWrite;
};

class FtpSessionLines : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        home = dir.path().toStdString() + "/home";
        std::filesystem::create_directories(home + "/sub");
        Write(home + "/fw.bin", "\x01\x02\x03");
        Write(dir.path().toStdString() + "/secret.txt", "not for terminals");
        std::filesystem::create_symlink(dir.path().toStdString() + "/secret.txt", home + "/link.txt");
        settings.Home = home;
        session = std::make_unique<TFtpSession>(settings, link, [this](const std::string& r) { replies.push_back(r); });
    }
    static void Write(const std::string& path, const std::string& bytes) {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    void LogIn() {
        session->Handle("USER anonymous");
        session->Handle("PASS x");
        ASSERT_TRUE(session->LoggedIn());
        replies.clear();
    }

    QTemporaryDir dir;
    std::string home;
    TFtpSettings settings;
    RecordingDataLink link;
    std::unique_ptr<TFtpSession> session;
    std::vector<std::string> replies;
};

TEST_F(FtpSessionLines, EachLineGetsOneReplyAndOverLongLinesEndTheSession) {
    const std::string limit(TFtpSession::kMaxLine - 5, 'A');
    struct Case {
        const char* name;
        std::vector<std::string> feeds;  // bytes as they arrive
        std::vector<std::string> replies;
        bool open;  // the session goes on
    };
    const std::vector<Case> cases = {
        {"lines split across reads", {"NO", "OP\r\nSY", "ST\r\n"}, {"200 NOOP command successful.", "215 WIN32"}, true},
        {"bare LF ends a line too", {"NOOP\nSYST\n"}, {"200 NOOP command successful.", "215 WIN32"}, true},
        {"a line at the limit", {"NOOP " + limit + "\r\n"}, {"200 NOOP command successful."}, true},
        {"one byte over the limit", {"NOOP " + limit + "B\r\n"}, {"500 Command line too long."}, false},
        // The rest of an over-long line never becomes a command of its own.
        {"over-long, then a command",
         {"NOOP" + std::string(6000, 'A') + "\r\nSYST\r\n"},
         {"500 Command line too long."},
         false},
        {"over-long in small pieces", std::vector<std::string>(50, std::string(100, 'A')), {"500 Command line too long."}, false},
        {"QUIT ends the session", {"QUIT\r\nNOOP\r\n"}, {"221 Goodbye."}, false},
    };
    for (const Case& c : cases) {
        replies.clear();
        TFtpSession s(settings, link, [this](const std::string& r) { replies.push_back(r); });
        bool open = true;
        for (const std::string& f : c.feeds) open = open && s.Feed(f.data(), f.size());
        EXPECT_EQ(replies, c.replies) << c.name;
        EXPECT_EQ(open, c.open) << c.name;
        // Nothing more once it has ended.
        if (!open) {
            EXPECT_FALSE(s.Feed("NOOP\r\n", 6)) << c.name;
            EXPECT_EQ(replies, c.replies) << c.name;
        }
    }
}

TEST_F(FtpSessionLines, FilesOutsideTheHomeAreNeverServed) {
    LogIn();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"SIZE fw.bin", "213 3"},
        {"SIZE /fw.bin", "213 3"},
        {"SIZE sub/../fw.bin", "213 3"},
        {"SIZE ../secret.txt", "550 ../secret.txt: No such file."},
        {"SIZE sub/../../secret.txt", "550 sub/../../secret.txt: No such file."},
        {"SIZE link.txt", "550 link.txt: No such file."},  // a link that leads out
        {"SIZE " + dir.path().toStdString() + "/secret.txt",
         "550 " + dir.path().toStdString() + "/secret.txt: No such file."},
        {"SIZE sub", "550 sub: No such file."},
        {"SIZE ", "550 : No such file."},
        {std::string("SIZE fw.bin\0x", 13), std::string("550 fw.bin\0x: No such file.", 27)},
        {"RETR ../secret.txt", "550 ../secret.txt: No such file."},
    };
    for (const auto& [line, reply] : cases) {
        replies.clear();
        EXPECT_TRUE(session->Handle(line));
        EXPECT_EQ(replies, std::vector<std::string>{reply}) << line;
    }
    EXPECT_EQ(link.sent, "");
    replies.clear();
    session->Handle("RETR fw.bin");
    EXPECT_EQ(replies, (std::vector<std::string>{"150 Opening data connection.", "226 Transfer complete."}));
    EXPECT_EQ(link.sent, "\x01\x02\x03");
}

TEST_F(FtpSessionLines, LoginGuardsAndThirdHostPorts) {
    int logins = 0;
    session->OnLogin = [&] { ++logins; };
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"RETR fw.bin", "530 Please login with USER and PASS."},
        {"PASS qm417k", "503 Login with USER first."},
        {"USER qm417k", "331 User name okay, need password."},
        {"PASS wrong", "530 Login incorrect."},
        {"PASS qm417k", "230 User logged in, proceed."},
        {"PORT 10,0,0,1,4,1", "500 Illegal PORT command."},
        {"PORT 127,0,0,1,4,1,9", "500 Illegal PORT command."},
        {"PORT 127,0,0,1,4,256", "500 Illegal PORT command."},
        {"PORT 127,0,0,1,4,1", "200 PORT command successful."},
        {"PASV", "227 Entering Passive Mode (127,0,0,1,18,52)."},
        {"STOR x", "502 Command not implemented."},
        {"", "500 Syntax error, command unrecognized."},
    };
    for (const auto& [line, reply] : cases) {
        replies.clear();
        session->Handle(line);
        EXPECT_EQ(replies, std::vector<std::string>{reply}) << line;
    }
    EXPECT_EQ(logins, 1);
}

// The limits a session is closed by, on a clock of the test's (milliseconds, default limits:
// 30 s to log in and to finish a line, 300 s idle).
TEST_F(FtpSessionLines, TimeLeftCountsFromTheGreetingTheLineStartAndTheLastCommand) {
    const std::string login = "USER anonymous\r\nPASS x\r\n";
    struct Case {
        const char* name;
        std::vector<std::pair<int64_t, std::string>> feeds;  // at what time which bytes came
        int64_t at;                                          // when MsLeft is asked
        int64_t left;
    };
    const std::vector<Case> cases = {
        {"silent", {}, 10000, 20000},
        {"silent, due", {}, 31000, 0},
        {"a byte a second buys no time", {{1000, "U"}, {2000, "S"}, {3000, "E"}, {4000, "R"}}, 20000, 10000},
        {"a wrong password is no login", {{1000, "USER qm417k\r\nPASS bad\r\n"}}, 20000, 10000},
        {"logged in, then quiet: the idle time", {{5000, login}}, 100000, 205000},
        {"logged in, a line dribbled", {{5000, login}, {10000, "N"}, {20000, "O"}, {30000, "O"}}, 35000, 5000},
        {"logged in, commands keep it open", {{1000, login}, {250000, "NOOP\r\n"}}, 500000, 50000},
        {"a line finished and the next begun in one read", {{1000, login}, {100000, "NOOP\r\nSY"}}, 120000, 10000},
        {"a new USER after the login keeps the login done", {{1000, login}, {60000, "USER bob\r\n"}}, 70000, 290000},
    };
    for (const Case& c : cases) {
        int64_t now = 0;
        TFtpSession s(settings, link, [](const std::string&) {});
        s.Clock = [&now] { return now; };
        s.Greet();
        for (const auto& [t, bytes] : c.feeds) {
            now = t;
            ASSERT_TRUE(s.Feed(bytes.data(), bytes.size())) << c.name;
        }
        now = c.at;
        EXPECT_EQ(s.MsLeft(), c.left) << c.name;
    }
}

// A reply waits for its client only as long as the session has left, and that time counts as
// when no reply waits: from the greeting until the login, then from the command being answered
// (or the end of its transfer).
TEST_F(FtpSessionLines, AReplyWaitsWithinTheTimeTheSessionHasLeft) {
    int64_t now = 0;
    std::vector<std::pair<std::string, int64_t>> seen;  // each reply and the time left as it goes
    TFtpSession s(settings, link, [&](const std::string& r) { seen.emplace_back(r.substr(0, 3), s.MsLeft()); });
    s.Clock = [&now] { return now; };
    link.OnWrite = [&now] { now += 100000; };  // the transfer takes 100 s
    s.Greet();
    for (const auto& [t, line] : std::vector<std::pair<int64_t, std::string>>{
             {10000, "USER anonymous"}, {20000, "PASS x"}, {250000, "NOOP"}, {260000, "RETR fw.bin"}}) {
        now = t;
        const std::string bytes = line + "\r\n";
        ASSERT_TRUE(s.Feed(bytes.data(), bytes.size())) << line;
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int64_t>>{
                        {"220", 30000}, {"331", 20000}, {"230", 300000}, {"200", 300000}, {"150", 300000}, {"226", 300000}}));
}

// ---- the service on loopback ----------------------------------------------------------------

// A clock the test moves, for the service's limits: they pass only when the test says so.
// Each look of the service at it is counted, so the test can wait until the service has seen a
// time. A write that waits looks at it once a step (0.1 s) in which no byte went out, and only
// then.
class TestClock {
public:
    std::function<int64_t()> Fn() {
        return [this] {
            ++looks_;
            return now_.load();
        };
    }
    void Set(int64_t ms) { now_ = ms; }
    // Waits until the service has looked at the clock n more times.
    bool Looked(int n) {
        const int64_t until = looks_ + n;
        return QTest::qWaitFor([&] { return looks_ >= until; }, kWaitMs);
    }

private:
    std::atomic<int64_t> now_{0};
    std::atomic<int64_t> looks_{0};
};

class FtpServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settings.Port = 0;
        settings.Home = dir.path().toStdString();
        settings.ListenAddress = "127.0.0.1";
        ftp.Clock = clock.Fn();
    }
    void Start() { ASSERT_TRUE(ftp.Start(settings)) << ftp.ErrorText(); }
    // Runs a blocking client in a thread of its own while the service's thread (this one)
    // keeps accepting.
    template <class F>
    void Client(F body) {
        std::atomic<bool> done{false};
        std::thread t([&] {
            body();
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 3 * kWaitMs));
        t.join();
    }

    // Waits until what still() gives has held still while the service looked at the clock ten
    // times: a session whose write waits then has had no byte go out for a second, the client's
    // last acknowledgements have come, and the wait goes on until its limit.
    template <class F>
    bool HeldStill(F still) {
        const QDeadlineTimer safety(kWaitMs);
        while (!safety.hasExpired()) {
            const auto before = still();
            if (!clock.Looked(10)) return false;
            if (still() == before) return true;
        }
        return false;
    }

    QTemporaryDir dir;
    TFtpSettings settings;
    TestClock clock;  // outlives the sessions that read it
    TFtpServer ftp;
};

// Five hundred clients connect at once and hold their connections until each has its first
// reply: fifty are greeted, the rest refused, none left waiting; a greeted one is served.
TEST_F(FtpServer, BurstOfClientsIsGreetedOrRefusedNoneLeftWaiting) {
    ASSERT_TRUE(RoomForDescriptors(2 * 500));
    settings.MaxSessions = 50;
    Start();
    FtpBurstResult burst;
    Client([&] { burst = FtpBurst(ftp.Port(), 500); });
    EXPECT_EQ(burst.First, (std::map<std::string, int>{{"220", 50}, {"421", 450}}));
    EXPECT_EQ(burst.Served, (std::vector<std::string>{
                                "331 Anonymous login OK, send your complete email as your password.",
                                "230 User logged in, proceed.", "200 NOOP command successful."}));
    EXPECT_LE(ftp.SessionCount(), 50);
    // The refused left no session behind; the held ones end with their clients.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ftp.SessionCount() == 0; }, kWaitMs)) << ftp.SessionCount();
}

TEST_F(FtpServer, OverLongLineGetsOne500AndTheNextClientIsServed) {
    Start();
    Client([&] {
        FtpRawClient c(ftp.Port());
        ASSERT_TRUE(c.Open());
        EXPECT_EQ(c.Line(), "220 Indy FTP Server ready.");
        c.Send("NOOP" + std::string(6000, 'A') + "\r\nSYST");
        EXPECT_EQ(c.Line(), "500 Command line too long.");
        EXPECT_EQ(c.Line(), "");  // the connection ended
        EXPECT_TRUE(c.ClosedByPeer(kWaitMs));
    });
    Client([&] {
        FtpRawClient next(ftp.Port());
        EXPECT_EQ(next.Line(), "220 Indy FTP Server ready.");
        EXPECT_EQ(next.Command("NOOP"), "200 NOOP command successful.");
        EXPECT_EQ(next.Command("SYST"), "215 WIN32");
    });
}

TEST_F(FtpServer, QuietSessionIsClosedAfterItsIdleTime) {
    Start();
    Client([&] {
        FtpRawClient c(ftp.Port());
        ASSERT_TRUE(c.LogIn());  // at 0
        clock.Set(299999);
        ASSERT_TRUE(clock.Looked(2));
        EXPECT_EQ(c.Line(0), "");
        clock.Set(300000);
        EXPECT_EQ(c.Line(), "421 Timeout.");
        EXPECT_TRUE(c.ClosedByPeer(kWaitMs));
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ftp.SessionCount() == 0; }, kWaitMs));
}

// Two hundred clients hold every session, silent or sending a byte at a time (before and
// after a login): the next client is refused. At the time to log in and to finish a line
// (30 s; the idle time is 300 s), each is closed with 421, and the next client is served.
TEST_F(FtpServer, SlowAndSilentClientsGiveTheirSessionsUpToTheNextClient) {
    settings.MaxSessions = 200;
    Start();
    FtpHoggingClients hogs(ftp.Port(), {100, 50, 50}, 200);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (hogs.greeted == 200 && hogs.loggedIn == 50) || hogs.failed || hogs.closed > 0; }, kWaitMs));
    ASSERT_EQ(hogs.greeted, 200);
    ASSERT_EQ(hogs.loggedIn, 50);
    ASSERT_EQ(ftp.SessionCount(), 200);
    Client([&] { EXPECT_EQ(FtpRawClient(ftp.Port()).Line(), "421 Too many connections, try again later."); });

    clock.Set(30000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hogs.closed == 200; }, kWaitMs)) << hogs.closed;
    EXPECT_EQ(hogs.LastLines(), (std::map<std::string, int>{{"421 Timeout.", 200}}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ftp.SessionCount() == 0; }, kWaitMs)) << ftp.SessionCount();
    Client([&] {
        FtpRawClient c(ftp.Port());
        EXPECT_EQ(std::vector<std::string>({c.Line(), c.Command("USER anonymous"), c.Command("PASS x@y"),
                                            c.Command("NOOP")}),
                  (std::vector<std::string>{"220 Indy FTP Server ready.",
                                            "331 Anonymous login OK, send your complete email as your password.",
                                            "230 User logged in, proceed.", "200 NOOP command successful."}));
    });
}

// The process's resident memory in bytes.
int64_t ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return int64_t{resident} * ::sysconf(_SC_PAGESIZE);
}

// A client that sends command lines (up to 200 MB) and reads no reply, before a login and
// after one: the session reads little ahead of its replies, so the client fills socket buffers,
// not the program's memory; and it is closed when its own limit is up (to log in, 30 s; idle,
// 300 s from its last command), not when a data transfer would give up on it.
TEST_F(FtpServer, ClientsSendingWithoutReadingAreClosedAtTheirLimitsAndHoldLittleMemory) {
    struct Case {
        bool logIn;
        const char* line;
        int64_t closedAt;
    };
    for (const Case& c : {Case{false, "USER anonymous", 30000}, Case{true, "NOOP", 300000}}) {
        SCOPED_TRACE(c.line);
        clock.Set(0);
        Start();
        const int64_t before = ResidentBytes();
        FtpFloodingClient flood(ftp.Port(), c.logIn, c.line, size_t{200} << 20);
        ASSERT_TRUE(QTest::qWaitFor([&] { return flood.ready || flood.failed; }, kWaitMs));
        ASSERT_FALSE(flood.failed);
        // A reply waits for the client, and the session takes no more of its bytes.
        const auto pipe = [&] { return std::pair(BytesOnTheWay(flood.Socket()), flood.sent.load()); };
        ASSERT_TRUE(HeldStill(pipe));
        const int64_t grown = ResidentBytes() - before;
        EXPECT_LT(grown, 64 << 20) << flood.sent << " bytes sent";
        RecordProperty(std::string(c.line) + ": grown, sent", std::to_string(grown) + ", " + std::to_string(flood.sent));

        clock.Set(c.closedAt - 1);
        ASSERT_TRUE(clock.Looked(2));
        EXPECT_FALSE(flood.ClosedByService());
        // The kernel may still let a few replies out long after the pipe stood still (it packs
        // the unread ones closer), and a logged-in session that then takes a command is idle
        // from that moment: it is then due one idle time after the clock it took it at.
        int64_t due = c.closedAt;
        for (int round = 0; round < 5; ++round) {
            const auto still = pipe();
            clock.Set(due);
            ASSERT_TRUE(QTest::qWaitFor([&] { return flood.ClosedByService() || pipe() != still; }, kWaitMs));
            if (flood.ClosedByService() || !c.logIn) break;  // the time to log in runs from the greeting
            ASSERT_TRUE(HeldStill(pipe));
            due += 300000;
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return flood.ClosedByService(); }, kWaitMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return ftp.SessionCount() == 0; }, kWaitMs)) << ftp.SessionCount();
        ftp.Stop();
    }
}

// 16 MB of bytes that repeat nowhere, as the file big.bin of the home: more than a stalled
// download's buffers hold.
QByteArray WriteBigFile(const QTemporaryDir& dir) {
    QByteArray bytes(16 << 20, '\0');
    uint32_t x = 2463534242u;
    for (char& c : bytes) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = static_cast<char>(x);
    }
    QFile f(dir.path() + "/big.bin");
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return bytes;
}

std::string Md5(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString();
}

// A client that stops reading a download (a terminal writing its flash, a reader that fills
// its buffer and sleeps) and reads on after a pause longer than any stall of a healthy link,
// but within its session's idle time, gets the whole file.
TEST_F(FtpServer, ADownloadPausedWithinTheIdleTimeGoesOnToTheEnd) {
    const QByteArray file = WriteBigFile(dir);
    Start();
    FtpPausingDownload download(ftp.Port(), "big.bin", 5 << 20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return download.paused || download.failed; }, kWaitMs));
    ASSERT_FALSE(download.failed);
    // The service's write stalls; 60 s pass while it waits.
    ASSERT_TRUE(clock.Looked(1));
    clock.Set(60000);
    ASSERT_TRUE(clock.Looked(2));
    download.Resume();
    ASSERT_TRUE(QTest::qWaitFor([&] { return download.done.load(); }, kWaitMs));
    EXPECT_EQ(download.Reply(), "226 Transfer complete.");
    EXPECT_EQ(download.Data().size(), static_cast<size_t>(file.size()));
    EXPECT_EQ(Md5(QByteArray::fromStdString(download.Data())), Md5(file));
}

// A client that never reads again is cut at its session's idle time after the service's last
// byte went out, and not before: "426", and the data connection closed.
TEST_F(FtpServer, ADownloadNobodyReadsIsCutAtTheIdleTime) {
    WriteBigFile(dir);
    settings.IdleSeconds = 300;
    Start();
    FtpPausingDownload download(ftp.Port(), "big.bin", 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return download.paused || download.failed; }, kWaitMs));
    ASSERT_FALSE(download.failed);
    // Stalled at 0 for good: no byte goes out any more.
    ASSERT_TRUE(HeldStill([&] { return BytesOnTheWay(download.DataSocket()); }));
    clock.Set(299999);
    ASSERT_TRUE(clock.Looked(2));
    EXPECT_EQ(download.ControlLine(0), "");  // still under way
    clock.Set(300000);
    EXPECT_EQ(download.ControlLine(kWaitMs), "426 Connection closed; transfer aborted.");
    EXPECT_TRUE(download.DataClosedByService(kWaitMs));
}

TEST_F(FtpServer, StopClosesStalledAndSlowDownloads) {
    {
        QFile big(dir.path() + "/big.bin");
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        const QByteArray block(1 << 20, 'x');
        for (int i = 0; i < 64; ++i) big.write(block);
    }
    Start();
    FtpSlowDownload stalled(ftp.Port(), "big.bin", 0);
    FtpSlowDownload slow(ftp.Port(), "big.bin", 1024);
    ASSERT_TRUE(QTest::qWaitFor([&] { return (stalled.ready && slow.ready) || stalled.failed || slow.failed; }, kWaitMs));
    ASSERT_FALSE(stalled.failed || slow.failed);
    EXPECT_EQ(ftp.SessionCount(), 2);
    ftp.Stop();
    EXPECT_FALSE(ftp.Active());
    EXPECT_EQ(ftp.SessionCount(), 0);
    EXPECT_TRUE(stalled.ClosedByService(kWaitMs));
    EXPECT_TRUE(slow.ClosedByService(kWaitMs));
}

}  // namespace
