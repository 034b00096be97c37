#pragma once
// Real TCP peers on the loopback interface for the channel tests: a terminal that dials into
// the console's server, and a front-end processor that the console's client dials into.
// Both run in the test's thread; keep the message loop running (QTest::qWaitFor) to move bytes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdint>
#include <memory>
#include <vector>

#include "SafetyBound.h"  // from this folder: the benchmarks include this header by its path

// One terminal connection to the console's server.
class TerminalPeer {
public:
    explicit TerminalPeer(quint16 port) : socket_(std::make_unique<QTcpSocket>()) {
        QObject::connect(socket_.get(), &QTcpSocket::readyRead, socket_.get(), [this] {
            const QByteArray b = socket_->readAll();
            received.insert(received.end(), b.begin(), b.end());
        });
        socket_->connectToHost(QHostAddress::LocalHost, port);
    }

    bool Connected() const { return socket_->state() == QAbstractSocket::ConnectedState; }
    bool Closed() const { return socket_->state() == QAbstractSocket::UnconnectedState; }
    quint16 LocalPort() const { return socket_->localPort(); }
    void Send(const std::vector<uint8_t>& bytes) {
        socket_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    // An orderly close.
    void Disconnect() { socket_->disconnectFromHost(); }
    // Drops the line at once, unread data and all.
    void Abort() { socket_->abort(); }

    std::vector<uint8_t> received;

private:
    std::unique_ptr<QTcpSocket> socket_;
};

// A front-end processor: listens on a loopback port and keeps the last connection.
class FrontEndPeer {
public:
    FrontEndPeer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                conn_ = s;
                ++connections;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray b = s->readAll();
                    received.insert(received.end(), b.begin(), b.end());
                });
            }
        });
    }

    quint16 Port() const { return server_.serverPort(); }
    bool HasConnection() const { return conn_ && conn_->state() == QAbstractSocket::ConnectedState; }
    void Send(const std::vector<uint8_t>& bytes) {
        if (conn_) conn_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    void CloseConnection() {
        if (conn_) conn_->disconnectFromHost();
    }

    std::vector<uint8_t> received;
    int connections = 0;

private:
    QTcpServer server_;
    QTcpSocket* conn_ = nullptr;
};

// A loopback port on which nothing listens (connections are refused).
inline quint16 ClosedLoopbackPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

// A loopback listener whose queue of connections is full and that never accepts: a connect to it
// stays unanswered, so nothing is ever written to it. Linux keeps one connection in the queue of
// a listener of backlog 0 and leaves the next connect unanswered.
class FullLoopbackListener {
public:
    FullLoopbackListener() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&a), len) != 0 ||
            ::listen(listener_, 0) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        port_ = ntohs(a.sin_port);
        filler_.connectToHost(QHostAddress::LocalHost, port_);
        full_ = filler_.waitForConnected(kSafetyBoundMs);
    }
    ~FullLoopbackListener() {
        if (listener_ >= 0) ::close(listener_);
    }
    FullLoopbackListener(const FullLoopbackListener&) = delete;
    FullLoopbackListener& operator=(const FullLoopbackListener&) = delete;

    // Whether the queue is full (the listener is there and its one connection queued).
    bool Full() const { return full_; }
    quint16 Port() const { return port_; }

private:
    int listener_ = -1;
    quint16 port_ = 0;
    bool full_ = false;
    QTcpSocket filler_;
};
