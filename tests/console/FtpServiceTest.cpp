// The main window's FTP service with a real FTP client (Python's ftplib) on loopback.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "console/UnitMain.h"
#include "fakes/LoopbackPeers.h"
#include "fakes/MainFormEnv.h"
#include "platform/FtpServer.h"
#include "platform/IniFile.h"

namespace {
// Only a safety net: the client (a Python process) may take long on a busy machine.
constexpr int kWaitMs = 600000;

// One session per login; each line of output is a reply code, a listing or a result.
const char* const kClient = R"PY(
import ftplib, sys
port = int(sys.argv[1])
def show(*v): print(*v, flush=True)
f = ftplib.FTP()
show(f.connect('127.0.0.1', port))
show(f.login())
show(f.sendcmd('SYST'))
show(f.nlst())
lines = []
f.retrlines('LIST', lines.append)
show([l.split()[-1] for l in lines], lines[0][0], lines[1][0])
show(f.pwd(), f.cwd('sub')[:3], f.pwd())
show(f.size('fw.bin'))
data = []
f.retrbinary('RETR fw.bin', data.append)
show(b''.join(data).hex())
for cmd in ('RETR ../secret.txt', 'RETR nothing.bin', 'STOR up.bin', 'DELE fw.bin', 'MKD d'):
    try:
        f.sendcmd(cmd) if not cmd.startswith('RETR') else f.retrbinary(cmd, data.append)
        show(cmd, 'accepted')
    except ftplib.all_errors as e:
        show(cmd, str(e)[:3])
f.set_pasv(False)
data = []
f.retrbinary('RETR fw.bin', data.append)
show('active', len(b''.join(data)))
show(f.quit())
for user, pw in (('qm417k', 'qm417k'), ('bob', 'qm417k'), ('qm417k', 'x'), ('guest', '')):
    g = ftplib.FTP()
    g.connect('127.0.0.1', port)
    try:
        show(user, g.login(user, pw)[:3])
    except ftplib.error_perm as e:
        show(user, str(e)[:3])
    g.close()
)PY";

// Starts the form's FTP service on a temporary folder, lets the Python script work through its
// sessions as a separate process, and compares its output line by line with the replies expected.
// The script and the expected list must change together, as one extra line shifts all that follow.
// Afterwards it checks the login lines in the pane and that stopping the service drops an open
// connection.
TEST(FtpService, RealClientSession) {
    MainFormEnv env;
    const QString home = QString::fromStdString(env.File("upgrades"));
    ASSERT_TRUE(QDir().mkpath(home));
    {
        QFile fw(home + "/fw.bin");
        ASSERT_TRUE(fw.open(QIODevice::WriteOnly));
        // Holds a zero byte and values from 80H up, so a transfer that treated the file as text
        // would show in the size or the hex.
        fw.write(QByteArray::fromHex("0001027F80FF"));
        // Placed beside the home folder, so "../secret.txt" names a file that really exists and
        // the 550 cannot come from its absence.
        QFile secret(QString::fromStdString(env.File("secret.txt")));
        ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
        secret.write("not for terminals");
    }
    {
        // The settings must be in the file before the service starts. User and password are not
        // written, so their defaults apply to the logins.
        IniFile ini(env.File("Config.INI"));
        ini.WriteInteger("FTPServer", "Port", ClosedLoopbackPort());
        ini.WriteString("FTPServer", "Home", home.toStdString());
    }
    TMainForm form;
    ASSERT_TRUE(form.StartFtpService());
    const quint16 port = form.IdFTPServer1->Port();

    QProcess client;
    client.start("python3", {"-c", kClient, QString::number(port)});
    // Waiting this way keeps the main thread's events running, which the process state and the
    // login lines in the pane depend on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.state() == QProcess::NotRunning; }, kWaitMs));
    const QString err = QString::fromUtf8(client.readAllStandardError());
    // The script catches the FTP refusals it expects; any other Python exception ends it with a
    // non-zero code, and its traceback is in err.
    ASSERT_EQ(client.exitCode(), 0) << err.toStdString();
    const QStringList out = QString::fromUtf8(client.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // The listing does not mirror the folder: fw.bin is there but not listed. Changing to "sub" is
    // answered with 250 although the test made no such folder, and the path stays "/".
    const QStringList expected = {
        "220 Indy FTP Server ready.",
        "230 User logged in, proceed.",
        "215 WIN32",
        "['old', 'cxb.txt']",
        "['old', 'cxb.txt'] d -",
        "/ 250 /",
        "6",
        "0001027f80ff",
        "RETR ../secret.txt 550",
        "RETR nothing.bin 550",
        "STOR up.bin 502",
        "DELE fw.bin 502",
        "MKD d 502",
        "active 6",
        "221 Goodbye.",
        "qm417k 230",
        "bob 530",
        "qm417k 530",
        "guest 230",
    };
    EXPECT_EQ(out, expected) << err.toStdString();

    // Three logins, each reported in the downlink pane from the main thread.
    const std::string login = QHostInfo::localHostName().toStdString() + "登录";
    // Counts whole lines equal to the text, each match adding 1. The three are the anonymous
    // login, the configured user and guest; the two logins answered with 530 leave no line.
    const auto logins = [&] {
        int n = 0;
        for (int i = 0; i < form.RichEdit1->LineCount(); ++i) n += form.RichEdit1->Line(i) == login;
        return n;
    };
    // The lines may reach the pane after the client process has ended, so the count is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return logins() == 3; }, kWaitMs)) << logins();
    EXPECT_FALSE(QFile::exists(home + "/up.bin"));

    // Stopping ends a connection that is still open and idle.
    QTcpSocket idle;
    idle.connectToHost(QHostAddress::LocalHost, port);
    // The greeting proves that the server has taken the connection; stopping earlier could test a
    // connection it did not know yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle.bytesAvailable() > 0; }, kWaitMs));  // the greeting
    form.StopFtpService();
    EXPECT_FALSE(form.IdFTPServer1->Active());
    EXPECT_TRUE(QTest::qWaitFor([&] { return idle.state() == QAbstractSocket::UnconnectedState; }, kWaitMs));
}

TEST(FtpService, SettingsDefaults) {
    // No settings are written at first, so the values checked below are the defaults.
    MainFormEnv env;
    const TFtpSettings s = ReadFtpSettings();
    EXPECT_EQ(s.Port, 21);
    EXPECT_EQ(s.Home, env.File("qm417k"));
    EXPECT_EQ(s.User, "qm417k");
    EXPECT_EQ(s.Password, "qm417k");
    EXPECT_EQ(s.MaxSessions, 200);
    EXPECT_EQ(s.LoginSeconds, 30);
    EXPECT_EQ(s.IdleSeconds, 300);
    // Limits below 1 would refuse every client or end every session: the defaults stand.
    struct Limits {
        int sessions, login, idle;
    };
    // Each pair is what is written and what must be read. The cases share one file, so after 20,
    // 5, 60 the zeros must give 200, 30, 300 and not the values of the case before.
    for (const auto& [written, want] : std::vector<std::pair<Limits, Limits>>{
             {{20, 5, 60}, {20, 5, 60}}, {{0, 0, 0}, {200, 30, 300}}, {{-5, -2, -1}, {200, 30, 300}}}) {
        IniFile ini(env.File("Config.INI"));
        ini.WriteInteger("FTPServer", "MaxSessions", written.sessions);
        ini.WriteInteger("FTPServer", "LoginTimeout", written.login);
        ini.WriteInteger("FTPServer", "IdleTimeout", written.idle);
        // Read afresh in each round, after all three limits have been written.
        const TFtpSettings read = ReadFtpSettings();
        EXPECT_EQ(read.MaxSessions, want.sessions) << written.sessions;
        EXPECT_EQ(read.LoginSeconds, want.login) << written.login;
        EXPECT_EQ(read.IdleSeconds, want.idle) << written.idle;
    }
}
}  // namespace
