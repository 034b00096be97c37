#include "platform/FtpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

namespace {
constexpr int kPollMs = 200;        // how often a waiting connection looks at the stop flag
constexpr int kDataWaitMs = 10000;  // data connection: accept / connect / write
constexpr qint64 kMaxLine = 4096;   // a longer command line ends the connection

// One control connection, run in its own thread.
class TSession {
public:
    TSession(QTcpSocket& control, const TFtpSettings& settings, const std::atomic<bool>& stopping)
        : ctl_(control), settings_(settings), stopping_(stopping) {}

    // True when a user logged in with this line.
    bool Handle(const std::string& verb, const std::string& arg, bool& quit);

    void Send(const std::string& line) {
        const std::string out = line + "\r\n";
        ctl_.write(out.data(), static_cast<qint64>(out.size()));
        ctl_.waitForBytesWritten(kDataWaitMs);
    }

private:
    std::unique_ptr<QTcpSocket> OpenData();
    bool Transfer(const std::function<bool(QTcpSocket&)>& body);
    // The home file a name stands for; empty when it is none (or lies outside the home).
    QString HomeFile(const std::string& name) const;

    QTcpSocket& ctl_;
    const TFtpSettings& settings_;
    const std::atomic<bool>& stopping_;
    std::string user_;
    bool loggedIn_ = false;
    std::unique_ptr<QTcpServer> pasv_;
    QHostAddress portAddress_;
    quint16 portPort_ = 0;
};

bool IsAnonymous(const std::string& user) {
    const QString u = QString::fromStdString(user).toLower();
    return u == "anonymous" || u == "ftp" || u == "guest";
}

bool WriteAll(QTcpSocket& s, const char* data, qint64 n) {
    qint64 done = 0;
    while (done < n) {
        const qint64 w = s.write(data + done, n - done);
        if (w < 0) return false;
        done += w;
        while (s.bytesToWrite() > 0)
            if (!s.waitForBytesWritten(kDataWaitMs)) return false;
    }
    return true;
}

QString TSession::HomeFile(const std::string& name) const {
    const QString home = QFileInfo(QString::fromStdString(settings_.Home)).canonicalFilePath();
    if (home.isEmpty()) return {};
    QString rel = QString::fromStdString(name);
    while (rel.startsWith('/')) rel.remove(0, 1);
    const QFileInfo info(QDir::cleanPath(home + '/' + rel));
    const QString real = info.canonicalFilePath();
    if (real.isEmpty() || !real.startsWith(home + '/') || !info.isFile()) return {};
    return real;
}

std::unique_ptr<QTcpSocket> TSession::OpenData() {
    if (pasv_) {
        std::unique_ptr<QTcpServer> server = std::move(pasv_);
        // In steps, so that stopping the service does not wait for a client that never comes.
        bool connected = false;
        for (int waited = 0; !connected && waited < kDataWaitMs && !stopping_; waited += kPollMs)
            connected = server->waitForNewConnection(kPollMs);
        if (!connected) return nullptr;
        QTcpSocket* s = server->nextPendingConnection();
        if (!s) return nullptr;
        s->setParent(nullptr);
        return std::unique_ptr<QTcpSocket>(s);
    }
    if (portPort_ == 0) return nullptr;
    auto s = std::make_unique<QTcpSocket>();
    s->connectToHost(portAddress_, portPort_);
    portPort_ = 0;
    if (!s->waitForConnected(kDataWaitMs)) return nullptr;
    return s;
}

bool TSession::Transfer(const std::function<bool(QTcpSocket&)>& body) {
    Send("150 Opening data connection.");
    std::unique_ptr<QTcpSocket> data = OpenData();
    if (!data) {
        Send("425 Can't open data connection.");
        return false;
    }
    const bool ok = body(*data);
    data->disconnectFromHost();
    if (data->state() != QAbstractSocket::UnconnectedState) data->waitForDisconnected(kDataWaitMs);
    Send(ok ? "226 Transfer complete." : "426 Connection closed; transfer aborted.");
    return ok;
}

bool TSession::Handle(const std::string& verb, const std::string& arg, bool& quit) {
    if (verb == "USER") {
        user_ = arg;
        loggedIn_ = false;
        Send(IsAnonymous(arg) ? "331 Anonymous login OK, send your complete email as your password."
                              : "331 User name okay, need password.");
        return false;
    }
    if (verb == "PASS") {
        if (user_.empty()) {
            Send("503 Login with USER first.");
            return false;
        }
        loggedIn_ = IsAnonymous(user_) || (user_ == settings_.User && arg == settings_.Password);
        Send(loggedIn_ ? "230 User logged in, proceed." : "530 Login incorrect.");
        return loggedIn_;
    }
    if (verb == "QUIT") {
        Send("221 Goodbye.");
        quit = true;
        return false;
    }
    if (verb == "NOOP") {
        Send("200 NOOP command successful.");
        return false;
    }
    if (verb == "SYST") {
        Send(std::string("215 ") + TFtpServer::kSystemType);
        return false;
    }
    static const char* const known[] = {"PWD", "CWD", "TYPE", "PASV", "PORT", "LIST", "NLST", "RETR", "SIZE"};
    if (std::find(std::begin(known), std::end(known), verb) == std::end(known)) {
        Send(verb.empty() ? "500 Syntax error, command unrecognized." : "502 Command not implemented.");
        return false;
    }
    if (!loggedIn_) {
        Send("530 Please login with USER and PASS.");
        return false;
    }
    if (verb == "PWD") {
        Send("257 \"/\" is current directory.");
    } else if (verb == "CWD") {
        // The current directory never changes.
        Send("250 CWD command successful.");
    } else if (verb == "TYPE") {
        Send("200 Type set to " + arg + ".");
    } else if (verb == "PASV") {
        pasv_ = std::make_unique<QTcpServer>();
        QHostAddress local = ctl_.localAddress();
        bool v4 = false;
        const quint32 ip = local.toIPv4Address(&v4);
        if (!v4 || !pasv_->listen(QHostAddress(ip), 0)) {
            pasv_.reset();
            Send("425 Can't open passive connection.");
            return false;
        }
        const quint16 p = pasv_->serverPort();
        Send("227 Entering Passive Mode (" + std::to_string(ip >> 24) + "," + std::to_string((ip >> 16) & 0xFF) +
             "," + std::to_string((ip >> 8) & 0xFF) + "," + std::to_string(ip & 0xFF) + "," +
             std::to_string(p >> 8) + "," + std::to_string(p & 0xFF) + ").");
    } else if (verb == "PORT") {
        unsigned h[6] = {};
        char tail = 0;
        const int n = std::sscanf(arg.c_str(), "%u,%u,%u,%u,%u,%u%c", &h[0], &h[1], &h[2], &h[3], &h[4], &h[5], &tail);
        bool valid = n == 6;
        for (unsigned v : h) valid = valid && v <= 255;
        const QHostAddress address((h[0] << 24) | (h[1] << 16) | (h[2] << 8) | h[3]);
        bool v4 = false;
        const quint32 peer = ctl_.peerAddress().toIPv4Address(&v4);
        // Data goes back to the client only, never to a third host.
        if (!valid || !v4 || address.toIPv4Address() != peer) {
            Send("500 Illegal PORT command.");
            return false;
        }
        pasv_.reset();
        portAddress_ = address;
        portPort_ = static_cast<quint16>((h[4] << 8) | h[5]);
        Send("200 PORT command successful.");
    } else if (verb == "LIST" || verb == "NLST") {
        const std::string listing =
            verb == "NLST" ? std::string("old\r\ncxb.txt\r\n")
                           : std::string("drwxr-xr-x   1 user     group           0 Jan 01 00:00 old\r\n"
                                         "-rw-r--r--   1 user     group           0 Jan 01 00:00 cxb.txt\r\n");
        Transfer([&](QTcpSocket& d) { return WriteAll(d, listing.data(), static_cast<qint64>(listing.size())); });
    } else if (verb == "SIZE" || verb == "RETR") {
        const QString path = HomeFile(arg);
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            Send("550 " + arg + ": No such file.");
            return false;
        }
        if (verb == "SIZE") {
            Send("213 " + std::to_string(file.size()));
            return false;
        }
        Transfer([&](QTcpSocket& d) {
            char buf[65536];
            for (;;) {
                if (stopping_) return false;
                const qint64 n = file.read(buf, sizeof buf);
                if (n < 0) return false;
                if (n == 0) return true;
                if (!WriteAll(d, buf, n)) return false;
            }
        });
    }
    return false;
}
}  // namespace

TFtpServer::TFtpServer(QObject* parent) : QTcpServer(parent) { setObjectName(QStringLiteral("IdFTPServer1")); }

TFtpServer::~TFtpServer() { Stop(); }

bool TFtpServer::Start(const TFtpSettings& settings) {
    Stop();
    settings_ = settings;
    stopping_ = false;
    return listen(settings.ListenAddress, static_cast<quint16>(settings.Port));
}

void TFtpServer::Stop() {
    close();
    stopping_ = true;
    std::list<std::unique_ptr<TConnection>> all;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        all.swap(connections_);
    }
    for (auto& c : all)
        if (c->Thread.joinable()) c->Thread.join();
}

void TFtpServer::ReapFinished() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = connections_.begin(); it != connections_.end();) {
        if ((*it)->Done) {
            (*it)->Thread.join();
            it = connections_.erase(it);
        } else {
            ++it;
        }
    }
}

void TFtpServer::incomingConnection(qintptr socketDescriptor) {
    ReapFinished();
    auto conn = std::make_unique<TConnection>();
    TConnection& c = *conn;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        connections_.push_back(std::move(conn));
    }
    c.Thread = std::thread([this, socketDescriptor, &c] { Serve(socketDescriptor, c); });
}

void TFtpServer::Serve(qintptr socketDescriptor, TConnection& conn) {
    {
        const TFtpSettings settings = settings_;
        QTcpSocket control;
        if (control.setSocketDescriptor(socketDescriptor)) {
            TSession session(control, settings, stopping_);
            session.Send(std::string("220 ") + kGreeting);
            bool quit = false;
            while (!quit && !stopping_ && control.state() == QAbstractSocket::ConnectedState) {
                if (!control.canReadLine()) {
                    if (control.bytesAvailable() > kMaxLine) break;
                    control.waitForReadyRead(kPollMs);
                    continue;
                }
                std::string line = control.readLine(kMaxLine).toStdString();
                while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
                const size_t blank = line.find(' ');
                std::string verb = line.substr(0, blank);
                for (char& ch : verb) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                const std::string arg = blank == std::string::npos ? std::string() : line.substr(blank + 1);
                if (session.Handle(verb, arg, quit))
                    QMetaObject::invokeMethod(
                        this, [this] { if (AfterUserLogin) AfterUserLogin(); }, Qt::QueuedConnection);
            }
            control.disconnectFromHost();
            if (control.state() != QAbstractSocket::UnconnectedState) control.waitForDisconnected(kPollMs);
        }
    }
    conn.Done = true;
}
