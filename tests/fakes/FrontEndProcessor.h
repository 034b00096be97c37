#pragma once
// A front-end processor on loopback for the upgrade console's front-end workers. It answers a
// channel request ("ATCT...") with "ATCT" and the chosen code, and carries every other byte
// between the worker and a terminal simulator sitting behind it (which listens as a front-end
// link). It can also answer a worker itself with a frame of its own (AFN 00H F4: no such
// terminal). Everything runs in the test's thread.
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fakes/TerminalSim.h"

class FrontEndProcessor {
public:
    TerminalSim Term;
    std::string Code = "0001";             // the answer to a channel request
    std::vector<uint8_t> AfterCode;        // bytes sent in the same write as the code
    std::vector<std::string> Requests;     // every channel request, as read
    bool UnknownTerminal = false;          // answer every frame with AFN 00H F4 instead
    int Connections = 0;

    FrontEndProcessor() {
        termPort_ = Term.ListenAsFrontEnd();
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) Accept(s);
        });
    }
    quint16 Port() const { return server_.serverPort(); }
    // Whether the worker's connection is open.
    bool WorkerConnected() const { return worker_ && worker_->state() == QAbstractSocket::ConnectedState; }
    // Nothing waits for the processor or its terminal: no byte unread, none unwritten.
    bool Quiet() const {
        return (!worker_ || TerminalSim::SocketQuiet(*worker_)) && (!link_ || TerminalSim::SocketQuiet(*link_)) &&
               Term.Quiet();
    }
    // Bytes read so far by the processor (both ways) and its terminal.
    uint64_t BytesRead() const { return read_ + Term.Bytes.size(); }

private:
    void Accept(QTcpSocket* s) {
        ++Connections;
        worker_ = s;
        link_ = std::make_unique<QTcpSocket>();
        link_->connectToHost(QHostAddress::LocalHost, termPort_);
        link_->waitForConnected(2000);
        QObject::connect(link_.get(), &QTcpSocket::readyRead, link_.get(), [this] {
            const QByteArray b = link_->readAll();
            read_ += static_cast<uint64_t>(b.size());
            if (worker_) worker_->write(b);
        });
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
            const QByteArray b = s->readAll();
            read_ += static_cast<uint64_t>(b.size());
            OnWorkerBytes(b);
        });
    }
    void OnWorkerBytes(const QByteArray& b) {
        if (b.startsWith("ATCT")) {
            Requests.push_back(b.toStdString());
            QByteArray answer = QByteArray("ATCT") + QByteArray::fromStdString(Code);
            answer.append(reinterpret_cast<const char*>(AfterCode.data()), static_cast<qsizetype>(AfterCode.size()));
            worker_->write(answer);
            return;
        }
        if (UnknownTerminal) {
            TerminalSim::Uplink u;
            u.Afn = 0x00;
            u.Fn = 4;
            u.Func = 11;
            worker_->write(Bytes(Term.Build(u)));
            return;
        }
        link_->write(b);
    }
    static QByteArray Bytes(const std::vector<uint8_t>& v) {
        return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
    }

    QTcpServer server_;
    quint16 termPort_ = 0;
    QTcpSocket* worker_ = nullptr;
    std::unique_ptr<QTcpSocket> link_;
    uint64_t read_ = 0;
};
