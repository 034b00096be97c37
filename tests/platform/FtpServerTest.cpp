// The FTP service: its command handling line by line without sockets, then the service on
// loopback with bursts of clients (Python's ftplib), over-long lines, quiet and stalled clients.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fakes/FtpClients.h"
#include "platform/FtpServer.h"
#include "platform/FtpSession.h"

namespace {
constexpr int kWaitMs = 60000;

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
        return true;
    }
    void CloseData() override {}
    std::string sent;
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

// ---- the service on loopback ----------------------------------------------------------------

class FtpServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settings.Port = 0;
        settings.Home = dir.path().toStdString();
        settings.ListenAddress = "127.0.0.1";
    }
    void Start() { ASSERT_TRUE(ftp.Start(settings)) << ftp.ErrorText(); }
    // Runs a Python script with the port as its first argument; its output lines.
    QStringList Python(const char* script, const QStringList& args = {}) {
        QProcess p;
        p.start("python3", QStringList{"-c", script, QString::number(ftp.Port())} + args);
        EXPECT_TRUE(QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, kWaitMs));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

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

    QTemporaryDir dir;
    TFtpSettings settings;
    TFtpServer ftp;
};

// n clients connect at once and hold their sessions open until every one has its first
// reply: the greeting, a 421 refusal, or (a client left waiting) a time-out.
const char* const kBurst = R"PY(
import ftplib, sys, threading, collections
port, n = int(sys.argv[1]), int(sys.argv[2])
first, held, lock = [None] * n, [], threading.Lock()
go = threading.Barrier(n)
def client(i):
    go.wait()
    f = ftplib.FTP()
    try:
        first[i] = f.connect('127.0.0.1', port, timeout=30)[:3]
        with lock: held.append(f)
    except ftplib.error_temp as e:
        first[i] = str(e)[:3]
    except Exception as e:
        first[i] = type(e).__name__
threads = [threading.Thread(target=client, args=(i,)) for i in range(n)]
for t in threads: t.start()
for t in threads: t.join()
for k, v in sorted(collections.Counter(first).items()): print(k, v)
with lock:
    f = held[0]
    print(f.login()[:3], f.sendcmd('NOOP')[:3])
)PY";

TEST_F(FtpServer, BurstOfClientsIsGreetedOrRefusedNoneLeftWaiting) {
    settings.MaxSessions = 50;
    Start();
    const QStringList out = Python(kBurst, {"500"});
    EXPECT_EQ(out, (QStringList{"220 50", "421 450", "230 200"}));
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
    settings.IdleSeconds = 1;
    Start();
    Client([&] {
        FtpRawClient c(ftp.Port());
        EXPECT_EQ(c.Line(), "220 Indy FTP Server ready.");
        EXPECT_EQ(c.Line(kWaitMs), "421 Timeout.");
        EXPECT_TRUE(c.ClosedByPeer(kWaitMs));
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ftp.SessionCount() == 0; }, kWaitMs));
}

// Two hundred clients hold every session, silent or sending a byte at a time (before and
// after a login); with a short time to log in and to finish a line (the idle time stays long),
// each is closed with 421 and a client that keeps trying is served.
TEST_F(FtpServer, SlowAndSilentClientsGiveTheirSessionsUpToAClientThatKeepsTrying) {
    settings.MaxSessions = 200;
    settings.LoginSeconds = 2;
    Start();
    FtpHoggingClients hogs(ftp.Port(), {100, 50, 50}, 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hogs.greeted == 200 || hogs.failed || hogs.closed > 0; }, kWaitMs));
    ASSERT_EQ(hogs.greeted, 200);
    ASSERT_EQ(ftp.SessionCount(), 200);
    FtpTriedUntilServed normal;
    Client([&] { normal = FtpTryUntilServed(ftp.Port(), 300, 200); });
    EXPECT_EQ(normal.Replies,
              (std::vector<std::string>{"220 Indy FTP Server ready.",
                                        "331 Anonymous login OK, send your complete email as your password.",
                                        "230 User logged in, proceed.", "200 NOOP command successful."}))
        << normal.Refused << " tries refused";
    EXPECT_TRUE(QTest::qWaitFor([&] { return hogs.closed == 200; }, kWaitMs)) << hogs.closed;
    EXPECT_EQ(hogs.loggedIn, 50);
    EXPECT_EQ(hogs.LastLines(), (std::map<std::string, int>{{"421 Timeout.", 200}}));
}

// A clock the test moves, for the service's limits: they pass only when the test says so.
// Each look of the service at it is counted, so the test can wait until the service has seen a
// time. A data write looks at it only while no byte goes out.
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
    TestClock clock;
    ftp.Clock = clock.Fn();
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

// A client that never reads again is cut at its session's idle time, and not before: "426",
// and the data connection closed.
TEST_F(FtpServer, ADownloadNobodyReadsIsCutAtTheIdleTime) {
    WriteBigFile(dir);
    settings.IdleSeconds = 300;
    TestClock clock;
    ftp.Clock = clock.Fn();
    Start();
    FtpPausingDownload download(ftp.Port(), "big.bin", 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return download.paused || download.failed; }, kWaitMs));
    ASSERT_FALSE(download.failed);
    ASSERT_TRUE(clock.Looked(1));  // stalled from 0 on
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
