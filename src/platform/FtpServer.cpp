#include "platform/FtpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTcpSocket>
#include <algorithm>
#include <optional>

#include "platform/Listener.h"
#include "platform/TcpConnect.h"

namespace {
constexpr int kStepMs = 100;       // how often a waiting session looks at the stop flag
constexpr int kConnectMs = 10000;  // a data connection that does not come (or go) this long fails
constexpr int kLingerMs = 1000;    // a closing session reads what the client still sends
constexpr qint64 kLingerBytes = 65536;
// What a session reads ahead of its commands (and a data connection of what the client sends
// on it): a client that sends without reading its replies fills the socket buffers, not the
// program's memory.
constexpr qint64 kReadAheadBytes = 16384;

using TClock = std::function<int64_t()>;

// Writes out what the socket holds, in steps; false when it fails, the service stops, or
// keepWaiting(false) is false after a step in which no byte went out (keepWaiting(true) is
// told of every step that sent some).
bool Flush(QTcpSocket& s, const std::atomic<bool>& stopping, const std::function<bool(bool sent)>& keepWaiting) {
    qint64 left = s.bytesToWrite();
    while (left > 0) {
        if (stopping || s.state() != QAbstractSocket::ConnectedState) return false;
        s.waitForBytesWritten(kStepMs);
        const qint64 now = s.bytesToWrite();
        if (!keepWaiting(now < left)) return false;
        left = now;
    }
    return true;
}

// How long a data write may wait for the client to read: a client still connected may pause (a
// terminal writing its flash, a reader that fills its buffer and sleeps) for as long as its
// session may stay idle. The clock is read only while no byte goes out.
struct TPatience {
    const std::atomic<bool>& Stopping;
    const TClock& Clock;
    int64_t StallMs;
};

bool FlushData(QTcpSocket& s, const TPatience& p) {
    std::optional<int64_t> stalledSince;
    return Flush(s, p.Stopping, [&](bool sent) {
        if (sent) {
            stalledSince.reset();
            return true;
        }
        if (!stalledSince) {
            stalledSince = p.Clock();
            return true;
        }
        return p.Clock() - *stalledSince < p.StallMs;
    });
}

// The session's data connections over Qt sockets in the session's thread.
class TSocketDataLink : public TFtpDataLink {
public:
    TSocketDataLink(QTcpSocket& control, const TPatience& patience)
        : ctl_(control), stopping_(patience.Stopping), patience_(patience) {}

    bool OpenPassive(uint32_t& Ip, uint16_t& Port) override {
        pasv_ = std::make_unique<QTcpServer>();
        bool v4 = false;
        const quint32 ip = ctl_.localAddress().toIPv4Address(&v4);
        if (!v4 || !pasv_->listen(QHostAddress(ip), 0)) {
            pasv_.reset();
            return false;
        }
        portPort_ = 0;
        Ip = ip;
        Port = pasv_->serverPort();
        return true;
    }
    uint32_t PeerIPv4() const override {
        bool v4 = false;
        const quint32 ip = ctl_.peerAddress().toIPv4Address(&v4);
        return v4 ? ip : 0;
    }
    void SetActive(uint32_t Ip, uint16_t Port) override {
        pasv_.reset();
        portIp_ = Ip;
        portPort_ = Port;
    }
    bool OpenData() override {
        CloseData();
        if (pasv_) {
            std::unique_ptr<QTcpServer> server = std::move(pasv_);
            bool connected = false;
            for (int waited = 0; !connected && waited < kConnectMs && !stopping_; waited += kStepMs)
                connected = server->waitForNewConnection(kStepMs);
            QTcpSocket* s = connected ? server->nextPendingConnection() : nullptr;
            if (!s) return false;
            s->setParent(nullptr);
            s->setReadBufferSize(kReadAheadBytes);
            data_.reset(s);
            return true;
        }
        if (portPort_ == 0) return false;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(portPort_);
        a.sin_addr.s_addr = htonl(portIp_);
        portPort_ = 0;
        const int fd = ConnectInSteps(reinterpret_cast<const sockaddr&>(a), sizeof a, kConnectMs, stopping_);
        if (fd < 0) return false;
        data_ = std::make_unique<QTcpSocket>();
        data_->setReadBufferSize(kReadAheadBytes);
        if (!data_->setSocketDescriptor(fd)) {
            ::close(fd);
            data_.reset();
            return false;
        }
        return true;
    }
    bool WriteData(const char* Data, size_t Size) override {
        if (!data_) return false;
        size_t done = 0;
        while (done < Size) {
            const qint64 n = data_->write(Data + done, static_cast<qint64>(Size - done));
            if (n < 0) return false;
            done += static_cast<size_t>(n);
            if (!FlushData(*data_, patience_)) return false;
        }
        return true;
    }
    void CloseData() override {
        if (!data_) return;
        if (!stopping_ && data_->state() == QAbstractSocket::ConnectedState && data_->bytesToWrite() == 0) {
            data_->disconnectFromHost();
            for (int waited = 0;
                 data_->state() != QAbstractSocket::UnconnectedState && waited < kConnectMs && !stopping_;
                 waited += kStepMs)
                data_->waitForDisconnected(kStepMs);
        }
        data_->abort();
        data_.reset();
    }

private:
    QTcpSocket& ctl_;
    const std::atomic<bool>& stopping_;
    const TPatience& patience_;
    std::unique_ptr<QTcpServer> pasv_;
    std::unique_ptr<QTcpSocket> data_;
    uint32_t portIp_ = 0;
    quint16 portPort_ = 0;
};

// A client beyond the session limit: the refusal, then the connection ends, without a thread.
void Refuse(int fd) {
    static const char kText[] = "421 Too many connections, try again later.\r\n";
    [[maybe_unused]] const ssize_t sent = ::send(fd, kText, sizeof kText - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(fd, SHUT_WR);
    char buf[4096];
    while (::recv(fd, buf, sizeof buf, MSG_DONTWAIT) > 0) {
    }
    ::close(fd);
}

// Ends a session so that its last reply reaches the client: no more sending, then what the
// client still sends is read for a moment (closing with unread bytes would reset the
// connection and could take the reply with it).
void CloseGently(QTcpSocket& s, const std::atomic<bool>& stopping) {
    if (s.state() == QAbstractSocket::ConnectedState && !stopping) {
        ::shutdown(static_cast<int>(s.socketDescriptor()), SHUT_WR);
        qint64 drained = 0;
        char buf[4096];
        for (int waited = 0; waited < kLingerMs && drained < kLingerBytes && !stopping &&
                             s.state() == QAbstractSocket::ConnectedState;) {
            if (s.bytesAvailable() == 0 && !s.waitForReadyRead(kStepMs)) {
                waited += kStepMs;
                continue;
            }
            const qint64 n = s.read(buf, sizeof buf);
            if (n <= 0) break;
            drained += n;
        }
    }
    s.abort();
}
}  // namespace

TFtpServer::TFtpServer(QObject* parent) : QTcpServer(parent) {
    setObjectName(QStringLiteral("IdFTPServer1"));
    PrepareListener(*this);
}

TFtpServer::~TFtpServer() { Stop(); }

bool TFtpServer::Start(const TFtpSettings& settings) {
    Stop();
    settings_ = settings;
    settings_.MaxSessions = std::max(1, settings_.MaxSessions);
    settings_.LoginSeconds = std::max(1, settings_.LoginSeconds);
    settings_.IdleSeconds = std::max(1, settings_.IdleSeconds);
    stopping_ = false;
    const QHostAddress address =
        settings.ListenAddress.empty() ? QHostAddress(QHostAddress::Any) : QHostAddress(QString::fromStdString(settings.ListenAddress));
    return listen(address, static_cast<quint16>(settings.Port));
}

void TFtpServer::Stop() {
    close();
    stopping_ = true;
    std::list<std::unique_ptr<TConnection>> all;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        all.swap(connections_);
    }
    // Every session sees the flag within one step of its waits.
    for (auto& c : all)
        if (c->Thread.joinable()) c->Thread.join();
}

int TFtpServer::SessionCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count_if(connections_.begin(), connections_.end(), [](const auto& c) { return !c->Done; }));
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
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_ || static_cast<int>(connections_.size()) >= settings_.MaxSessions) {
        Refuse(static_cast<int>(socketDescriptor));
        return;
    }
    connections_.push_back(std::make_unique<TConnection>());
    TConnection& c = *connections_.back();
    c.Thread = std::thread([this, socketDescriptor, &c] { Serve(socketDescriptor, c); });
}

void TFtpServer::Serve(qintptr socketDescriptor, TConnection& conn) {
    {
        const TFtpSettings settings = settings_;
        const TClock clock = Clock ? Clock : TFtpSession::SteadyClockMs;
        const TPatience patience{stopping_, clock, static_cast<int64_t>(settings.IdleSeconds) * 1000};
        QTcpSocket control;
        control.setReadBufferSize(kReadAheadBytes);
        if (control.setSocketDescriptor(socketDescriptor)) {
            TSocketDataLink link(control, patience);
            bool broken = false;
            const TFtpSession* limits = nullptr;
            // A reply waits for its client only as long as the session's own limits (to log in,
            // to send the next command) allow, not as long as a transfer may.
            const auto reply = [&](const std::string& line) {
                if (broken) return;
                const std::string out = line + "\r\n";
                control.write(out.data(), static_cast<qint64>(out.size()));
                broken = !Flush(control, stopping_, [&](bool sent) { return sent || limits->MsLeft() > 0; });
            };
            TFtpSession session(settings, link, reply);
            limits = &session;
            session.Clock = clock;
            session.OnLogin = [this] {
                QMetaObject::invokeMethod(
                    this, [this] { if (AfterUserLogin) AfterUserLogin(); }, Qt::QueuedConnection);
            };
            session.Greet();
            char buf[4096];
            while (!broken && !stopping_ && control.state() == QAbstractSocket::ConnectedState) {
                // Bytes that come do not buy time: a client that logs in or finishes its line
                // too slowly, or stays idle, gives its place up.
                const int64_t left = session.MsLeft();
                if (left == 0) {
                    reply("421 Timeout.");
                    break;
                }
                if (control.bytesAvailable() == 0 &&
                    !control.waitForReadyRead(static_cast<int>(std::min<int64_t>(kStepMs, left))))
                    continue;
                const qint64 n = control.read(buf, sizeof buf);
                if (n < 0) break;
                if (n > 0 && !session.Feed(buf, static_cast<size_t>(n))) break;
            }
            link.CloseData();
            if (broken) control.abort();
            CloseGently(control, stopping_);
        } else {
            ::close(static_cast<int>(socketDescriptor));
        }
    }
    conn.Done = true;
}
