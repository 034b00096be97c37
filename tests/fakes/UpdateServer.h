#pragma once
// An update server on loopback for the self-update client. It speaks first (its version),
// then answers each reply of the client with the next message: file name, size, data parts
// of up to 2048 bytes, the next file or the end. Every reply is recorded, and each must be
// the one the exchange expects at that point (Mismatches lists those that were not).
//
// Faults: after FaultAfterParts data parts of the first file it stalls silently, sends half a
// part and stalls, sends half a part and drops the connection, or sends the end early.
#include <QTcpServer>
#include <QTcpSocket>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UpdateServer {
public:
    struct File {
        std::string Name;  // as sent (GBK bytes)
        std::vector<uint8_t> Bytes;
    };
    enum class Fault { None, Stall, HalfPartStall, HalfPartDrop, EarlyEnd };

    std::array<uint8_t, 3> Version{3, 0, 39};
    std::vector<File> Files;
    Fault FaultKind = Fault::None;
    int FaultAfterParts = 1;

    std::vector<std::vector<uint8_t>> Replies;
    std::vector<std::string> Mismatches;
    int Connections = 0;

    UpdateServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                ++Connections;
                peer_ = s;
                file_ = 0;
                offset_ = 0;
                parts_ = 0;
                expect_ = {0x03};
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { OnBytes(s); });
                Send({0x03, Version[0], Version[1], Version[2]});
            }
        });
    }
    quint16 Port() const { return server_.serverPort(); }

private:
    void Send(const std::vector<uint8_t>& msg) {
        if (peer_) peer_->write(reinterpret_cast<const char*>(msg.data()), static_cast<qint64>(msg.size()));
    }
    void SendName() {
        std::vector<uint8_t> m{0x01};
        m.insert(m.end(), Files[file_].Name.begin(), Files[file_].Name.end());
        m.push_back(0);
        Send(m);
        expect_ = {0x01, 0x05};
    }
    void NextFileOrEnd() {
        ++file_;
        offset_ = 0;
        if (file_ < Files.size()) {
            SendName();
        } else {
            Send({0x04});
            expect_.clear();
        }
    }
    void SendPart() {
        const std::vector<uint8_t>& b = Files[file_].Bytes;
        if (file_ == 0 && parts_ == FaultAfterParts && FaultKind != Fault::None) {
            std::vector<uint8_t> half{0x02};
            half.insert(half.end(), b.begin() + static_cast<long>(offset_),
                        b.begin() + static_cast<long>(std::min(b.size(), offset_ + 1024)));
            switch (FaultKind) {
                case Fault::HalfPartStall:
                    Send(half);
                    break;
                case Fault::HalfPartDrop:
                    Send(half);
                    peer_->flush();
                    peer_->disconnectFromHost();
                    break;
                case Fault::EarlyEnd:
                    Send({0x04});
                    break;
                default:
                    break;
            }
            expect_.clear();
            return;
        }
        const size_t n = std::min<size_t>(2048, b.size() - offset_);
        std::vector<uint8_t> m{0x02};
        m.insert(m.end(), b.begin() + static_cast<long>(offset_), b.begin() + static_cast<long>(offset_ + n));
        offset_ += n;
        if (file_ == 0) ++parts_;
        Send(m);
        expect_ = {0x02, 0x02};
    }

    void OnBytes(QTcpSocket* s) {
        buf_.append(s->readAll());
        while (!buf_.isEmpty()) {
            const size_t need = static_cast<uint8_t>(buf_[0]) == 0x04 ? 1 : 2;
            if (static_cast<size_t>(buf_.size()) < need) return;
            const std::vector<uint8_t> r(buf_.begin(), buf_.begin() + static_cast<long>(need));
            buf_.remove(0, static_cast<qsizetype>(need));
            Replies.push_back(r);
            OnReply(r);
        }
    }

    void OnReply(const std::vector<uint8_t>& r) {
        const bool asExpected = expect_ == std::vector<uint8_t>{0x03} ? r.size() == 2 && r[0] == 0x03 : r == expect_;
        if (!asExpected) Mismatches.push_back("reply " + std::to_string(Replies.size()));
        if (r == std::vector<uint8_t>{0x03, 0x01}) {
            if (Files.empty()) {
                Send({0x04});
                expect_.clear();
            } else {
                SendName();
            }
        } else if (r == std::vector<uint8_t>{0x01, 0x05}) {
            const uint64_t size = Files[file_].Bytes.size();
            std::vector<uint8_t> m{0x05};
            for (int i = 0; i < 8; ++i) m.push_back(static_cast<uint8_t>(size >> (8 * i)));
            Send(m);
            expect_ = {0x05, 0x02};
        } else if (r == std::vector<uint8_t>{0x05, 0x02} || r == std::vector<uint8_t>{0x02, 0x02}) {
            if (offset_ < Files[file_].Bytes.size() || (file_ == 0 && parts_ == FaultAfterParts && FaultKind != Fault::None))
                SendPart();
            else
                NextFileOrEnd();
        } else {
            expect_.clear();
        }
    }

    QTcpServer server_;
    QTcpSocket* peer_ = nullptr;
    QByteArray buf_;
    std::vector<uint8_t> expect_;
    size_t file_ = 0;
    size_t offset_ = 0;
    int parts_ = 0;
};
