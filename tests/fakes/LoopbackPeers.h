#pragma once
// Real TCP peers on the loopback interface for the channel tests: a terminal that dials into
// the console's server, and a front-end processor that the console's client dials into.
// Both run in the test's thread; keep the message loop running (QTest::qWaitFor) to move bytes.
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdint>
#include <memory>
#include <vector>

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
