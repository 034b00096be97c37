#pragma once
// A terminal that speaks Q/GDW 376.1 to the console, for end-to-end tests. It logs in, sends
// heartbeats and events that ask for a confirmation, and answers the console's requests
// AFN 0CH F2 (its clock), AFN 0AH F1 (its communication parameters) and AFN 09H F1 (its
// version), and any request whose answer a test gives it (Canned, by AFN and Fn, or Answerer
// from the request); other requests get an AFN 00H F2 denial, confirmations and AFN 00H
// frames no answer.
// It also takes a remote upgrade (AFN 13H): the start record and the cancel are confirmed,
// segments are kept (chosen ones lost once), a segment asking for a report, the status request
// and a status query while segments are missing get a status reply (or a chosen one), and the
// status query of a complete file is confirmed; chosen AFN 13H Fn are denied with an AFN 00H F3
// item instead. It keeps the master-station addresses of AFN 04H F3, answers AFN 0AH F3 with
// them, and confirms the hardware reset AFN 01H F1.
//
// It confirms each file segment of AFN 0FH F1 by answering its segment number (or a number
// chosen for a segment, once).
//
// It builds and reads frames with its own small codec, so the console's codec is checked
// against it rather than against itself. It reaches the console in one of three ways:
//   DialServer(port)     a TCP connection into the console's terminal server
//   ListenAsFrontEnd()   a loopback server the console's front-end client dials; the terminal
//                        sits behind it and the link carries its frames unchanged
//   OpenPty()            a pseudo-terminal whose slave the console opens as its serial port
// Everything runs in the test's thread; keep the message loop running to move bytes.
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "PtyPair.h"
#include "SafetyBound.h"

// Raises the soft limit of open descriptors to n (and 256 more for the rest of the process);
// false when the hard limit is too low.
inline bool RoomForDescriptors(int n) {
    rlimit r{};
    if (::getrlimit(RLIMIT_NOFILE, &r) != 0) return false;
    const rlim_t need = static_cast<rlim_t>(n + 256);
    if (r.rlim_cur != RLIM_INFINITY && r.rlim_cur < need) {
        if (r.rlim_max != RLIM_INFINITY && r.rlim_max < need) return false;
        r.rlim_cur = need;
        if (::setrlimit(RLIMIT_NOFILE, &r) != 0) return false;
    }
    return true;
}

// Loopback terminals of one process take two descriptors each (theirs and the console's).
inline bool RoomForTerminals(int n) { return RoomForDescriptors(2 * n); }

class TerminalSim {
public:
    // One frame as the terminal reads it.
    struct Frame {
        uint8_t C = 0;
        uint8_t A1Low = 0, A1High = 0;
        uint16_t A2 = 0;
        uint8_t A3 = 0;
        uint8_t Afn = 0;
        uint8_t Seq = 0;
        uint16_t Pn = 0, Fn = 0;
        std::vector<uint8_t> Data;  // after DA/DT up to CS (password and time label included)
        std::vector<uint8_t> Raw;
        bool Dir() const { return (C & 0x80) != 0; }
        bool Prm() const { return (C & 0x40) != 0; }
        bool Con() const { return (Seq & 0x10) != 0; }
        bool TpV() const { return (Seq & 0x80) != 0; }
    };

    // Frame options of the terminal's own frames.
    struct Uplink {
        uint8_t Afn = 0;
        uint16_t Pn = 0, Fn = 0;
        std::vector<uint8_t> Data;
        uint8_t Seq = 0;  // bits 0-3
        bool Prm = false;
        bool Con = false;
        uint8_t Func = 8;
        std::optional<std::array<uint8_t, 2>> EC{};  // ACD set and the two counters after the data
        std::optional<uint8_t> A3{};               // default: the terminal's master station
    };

    uint8_t A1Low = 0x34, A1High = 0x12;
    uint16_t A2 = 0x0001;
    int Msa = 1;
    // ss mm hh DD (weekday|MM) YY: 2025-01-02 03:04:05, Thursday.
    std::array<uint8_t, 6> Clock{0x05, 0x04, 0x03, 0x02, 0x81, 0x25};
    // The 4 bytes of its software version in its configuration (AFN 09H F1), GBK as every text.
    std::string SoftVersion = "1.02";
    bool AnswerRequests = true;
    // Answers chosen by the test, by the request's (AFN, Fn): the data unit after DA/DT.
    std::map<std::pair<uint8_t, uint16_t>, std::vector<uint8_t>> Canned;
    // Requests, by (AFN, Fn), that get an AFN 00H F1 confirmation.
    std::set<std::pair<uint8_t, uint16_t>> Confirms;
    // Answers the test computes from the request (the data unit of an answer under the
    // request's AFN and Fn); consulted before Canned, nothing for the usual answer.
    std::function<std::optional<std::vector<uint8_t>>(const Frame&)> Answerer;
    // Runs for every frame from the console, once it is kept in Received (before any answer).
    std::function<void(const Frame&)> OnFrame;

    // The terminal's side of a remote upgrade.
    struct UpgradeSide {
        std::vector<uint8_t> Start;                    // the last start record
        std::map<int, std::vector<uint8_t>> Segments;  // segments held, by number
        std::set<int> LoseOnce;                        // segments lost the first time they come
        std::optional<std::vector<uint8_t>> Status;    // a chosen status reply (count, highest, bitmap)
        std::map<int, uint8_t> Deny;                   // AFN 13H Fn -> error code of an AFN 00H F3 answer
        int IgnoredStarts = 0;            // start records left unanswered (and not taken) before one is
        bool DropAtFirstSegment = false;  // the connection goes as the first segment comes, unread
        std::vector<uint8_t> SwitchParams = std::vector<uint8_t>(28, 0);  // AFN 04H F3 as last set
        int Resets = 0;
        int SegmentCount() const { return Start.size() >= 61 ? Start[57] | (Start[58] << 8) : 0; }
        bool Complete() const {
            for (int n = 1; n <= SegmentCount(); ++n)
                if (!Segments.count(n)) return false;
            return SegmentCount() > 0;
        }
    } Upgrade;

    // The terminal's side of a file transfer (AFN 0FH F1).
    struct FileSide {
        bool Answer = true;                     // answer the segments
        std::map<uint32_t, int32_t> AnswerOnce; // segment -> the number answered the first time it comes
        // The segment numbers received (answered or not), in order.
        std::vector<uint32_t> Segments;
    } File;

    std::vector<Frame> Received;             // every frame from the console
    std::vector<std::vector<uint8_t>> Sent;  // every frame the terminal wrote
    std::vector<uint8_t> Bytes;              // every byte from the console

    TerminalSim() = default;
    ~TerminalSim() { Close(); }
    TerminalSim(const TerminalSim&) = delete;
    TerminalSim& operator=(const TerminalSim&) = delete;

    // ---- transports -------------------------------------------------------------------------

    void DialServer(quint16 port) {
        socket_ = std::make_unique<QTcpSocket>();
        QObject::connect(socket_.get(), &QTcpSocket::readyRead, socket_.get(), [this] { OnBytes(socket_->readAll()); });
        socket_->connectToHost(QHostAddress::LocalHost, port);
    }

    quint16 ListenAsFrontEnd() {
        server_ = std::make_unique<QTcpServer>();
        server_->listen(QHostAddress::LocalHost, 0);
        QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this] {
            while (QTcpSocket* s = server_->nextPendingConnection()) {
                peer_ = s;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { OnBytes(s->readAll()); });
            }
        });
        return server_->serverPort();
    }

    // The slave's path; the terminal keeps the slave open until CloseSlave.
    std::string OpenPty() {
        notifier_.reset();
        pty_ = std::make_unique<PtyPair>();
        if (!pty_->ok()) {
            pty_.reset();
            return {};
        }
        const int master = pty_->masterFd();
        notifier_ = std::make_unique<QSocketNotifier>(master, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this, master] {
            uint8_t buf[4096];
            for (;;) {
                const ssize_t n = ::read(master, buf, sizeof buf);
                if (n <= 0) break;
                OnBytes(QByteArray(reinterpret_cast<const char*>(buf), static_cast<int>(n)));
            }
        });
        return pty_->slavePath();
    }
    void CloseSlave() {
        if (pty_) pty_->CloseSlave();
    }

    // The port of the terminal's end of its dialled connection (0 before it is connected).
    quint16 LocalPort() const { return socket_ ? socket_->localPort() : 0; }

    // Nothing of the connection waits for the terminal: no byte unread, none unwritten.
    bool Quiet() const {
        if (socket_) return SocketQuiet(*socket_);
        if (peer_) return SocketQuiet(*peer_);
        return true;
    }
    // Whether a socket of the test's side has nothing unread (in the system or its buffer) and
    // nothing unwritten; a closed one has nothing.
    static bool SocketQuiet(const QTcpSocket& s) {
        if (s.bytesToWrite() > 0 || s.bytesAvailable() > 0) return false;
        const qintptr fd = s.socketDescriptor();
        int unread = 0;
        return fd < 0 || ::ioctl(static_cast<int>(fd), FIONREAD, &unread) != 0 || unread == 0;
    }

    bool Connected() const {
        if (socket_) return socket_->state() == QAbstractSocket::ConnectedState;
        if (peer_) return peer_->state() == QAbstractSocket::ConnectedState;
        return pty_ != nullptr;
    }

    void Close() {
        notifier_.reset();
        pty_.reset();
        if (socket_) socket_->abort();
        socket_.reset();
        server_.reset();  // owns the peer socket
        peer_ = nullptr;
    }

    // ---- what the terminal sends ------------------------------------------------------------

    void SendRaw(const std::vector<uint8_t>& bytes) {
        if (socket_) {
            socket_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        } else if (peer_) {
            peer_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        } else if (pty_) {
            pty_->Write(bytes);
        }
    }
    std::vector<uint8_t> Send(const Uplink& u) {
        const std::vector<uint8_t> f = Build(u);
        Sent.push_back(f);
        SendRaw(f);
        return f;
    }

    // AFN 02H F1, asking for a confirmation.
    std::vector<uint8_t> Login() { return Send(LinkFrame(1, {})); }
    // The same with the sequence number chosen (the following frames count on from it).
    std::vector<uint8_t> Login(uint8_t seq) {
        seq_ = seq;
        return Login();
    }
    // AFN 02H F3 with the clock.
    std::vector<uint8_t> Heartbeat() { return Send(LinkFrame(3, std::vector<uint8_t>(Clock.begin(), Clock.end()))); }
    // AFN 0EH F1 with one ERC1 record (data initialisation), ACD set, asking for a confirmation.
    std::vector<uint8_t> SendEvent(uint8_t seq) {
        Uplink u;
        u.Afn = 0x0E;
        u.Fn = 1;
        u.Prm = true;
        u.Con = true;
        u.Func = 4;
        u.Seq = seq;
        u.EC = std::array<uint8_t, 2>{1, 0};
        // EC1 EC2 Pm Pn, then ERC1: code, Le 14, time, flags, old and new version.
        u.Data = {0x01, 0x00, 0x00, 0x01, 0x01, 0x0E, 0x00, 0x04, 0x03, 0x02,
                  0x01, 0x01, '1',  '.',  '0',  '0',  '1',  '.',  '0',  '1'};
        return Send(u);
    }

    // ---- codec --------------------------------------------------------------------------------

    static void EncodeDADT(uint16_t pn, uint16_t fn, uint8_t* out) {
        out[0] = pn == 0 ? 0 : static_cast<uint8_t>(1u << ((pn - 1) % 8));
        out[1] = pn == 0 ? 0 : static_cast<uint8_t>((pn - 1) / 8 + 1);
        out[2] = fn == 0 ? 0 : static_cast<uint8_t>(1u << ((fn - 1) % 8));
        out[3] = fn == 0 ? 0 : static_cast<uint8_t>((fn - 1) / 8);
    }
    static int BitIndex(uint8_t b) {
        for (int i = 0; i < 8; ++i)
            if (b == (1u << i)) return i + 1;
        return 0;
    }

    // An uplink frame of this terminal.
    std::vector<uint8_t> Build(const Uplink& u) const {
        std::vector<uint8_t> user;
        const uint8_t c = static_cast<uint8_t>(0x80 | (u.Prm ? 0x40 : 0) | (u.EC ? 0x20 : 0) | (u.Func & 0x0F));
        user.push_back(c);
        user.push_back(A1Low);
        user.push_back(A1High);
        user.push_back(static_cast<uint8_t>(A2));
        user.push_back(static_cast<uint8_t>(A2 >> 8));
        user.push_back(u.A3 ? *u.A3 : static_cast<uint8_t>(Msa << 1));
        user.push_back(u.Afn);
        user.push_back(static_cast<uint8_t>(0x60 | (u.Con ? 0x10 : 0) | (u.Seq & 0x0F)));
        uint8_t dadt[4];
        EncodeDADT(u.Pn, u.Fn, dadt);
        user.insert(user.end(), dadt, dadt + 4);
        user.insert(user.end(), u.Data.begin(), u.Data.end());
        if (u.EC) user.insert(user.end(), u.EC->begin(), u.EC->end());
        return Wrap(user);
    }

    // 68H L L 68H, the user data, CS, 16H (L with the protocol mark 2).
    static std::vector<uint8_t> Wrap(const std::vector<uint8_t>& user) {
        const uint16_t l = static_cast<uint16_t>((user.size() << 2) | 2);
        std::vector<uint8_t> f = {0x68,
                                  static_cast<uint8_t>(l),
                                  static_cast<uint8_t>(l >> 8),
                                  static_cast<uint8_t>(l),
                                  static_cast<uint8_t>(l >> 8),
                                  0x68};
        f.insert(f.end(), user.begin(), user.end());
        uint8_t cs = 0;
        for (uint8_t b : user) cs = static_cast<uint8_t>(cs + b);
        f.push_back(cs);
        f.push_back(0x16);
        return f;
    }

    // Takes every complete frame with a good checksum off the front of buf; noise before a
    // frame is dropped.
    static std::vector<Frame> Parse(std::vector<uint8_t>& buf) {
        std::vector<Frame> frames;
        size_t i = 0;
        while (i + 6 <= buf.size()) {
            if (buf[i] != 0x68 || buf[i + 5] != 0x68) {
                ++i;
                continue;
            }
            const size_t l = static_cast<size_t>(buf[i + 1] | (buf[i + 2] << 8)) >> 2;
            if (buf.size() - i < l + 8) break;  // wait for the rest
            uint8_t cs = 0;
            for (size_t k = 0; k < l; ++k) cs = static_cast<uint8_t>(cs + buf[i + 6 + k]);
            if (l < 12 || buf[i + 6 + l] != cs || buf[i + 7 + l] != 0x16) {
                ++i;
                continue;
            }
            const uint8_t* u = &buf[i + 6];
            Frame f;
            f.C = u[0];
            f.A1Low = u[1];
            f.A1High = u[2];
            f.A2 = static_cast<uint16_t>(u[3] | (u[4] << 8));
            f.A3 = u[5];
            f.Afn = u[6];
            f.Seq = u[7];
            const int pBit = BitIndex(u[8]);
            f.Pn = u[8] == 0 && u[9] == 0 ? 0 : static_cast<uint16_t>(pBit + (u[9] - 1) * 8);
            f.Fn = static_cast<uint16_t>(BitIndex(u[10]) + u[11] * 8);
            f.Data.assign(u + 12, u + l);
            f.Raw.assign(buf.begin() + static_cast<long>(i), buf.begin() + static_cast<long>(i + l + 8));
            frames.push_back(std::move(f));
            i += l + 8;
        }
        buf.erase(buf.begin(), buf.begin() + static_cast<long>(i));
        return frames;
    }

    // Keeps the message loop running until cond holds or ms passed.
    static bool WaitFor(const std::function<bool()>& cond, int ms = kSafetyBoundMs) {
        QElapsedTimer t;
        t.start();
        while (!cond()) {
            if (t.elapsed() > ms) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

    // The frames received of an AFN (and Fn, when not 0).
    std::vector<Frame> ReceivedOf(uint8_t afn, uint16_t fn = 0) const {
        std::vector<Frame> out;
        for (const Frame& f : Received)
            if (f.Afn == afn && (fn == 0 || f.Fn == fn)) out.push_back(f);
        return out;
    }

    // The bytes of a login (fn 1) or heartbeat (fn 3, with the clock) of this terminal with
    // sequence number seq, asking for a confirmation; built, not sent.
    std::vector<uint8_t> LinkBytes(uint16_t fn, uint8_t seq) const {
        return Build(LinkUplink(fn, fn == 3 ? std::vector<uint8_t>(Clock.begin(), Clock.end()) : std::vector<uint8_t>{},
                                seq));
    }

private:
    static Uplink LinkUplink(uint16_t fn, std::vector<uint8_t> data, uint8_t seq) {
        Uplink u;
        u.Afn = 0x02;
        u.Fn = fn;
        u.Prm = true;
        u.Con = true;
        u.Func = 9;
        u.Seq = static_cast<uint8_t>(seq & 0x0F);
        u.Data = std::move(data);
        return u;
    }
    Uplink LinkFrame(uint16_t fn, std::vector<uint8_t> data) { return LinkUplink(fn, std::move(data), seq_++); }

    void OnBytes(const QByteArray& b) {
        Bytes.insert(Bytes.end(), b.begin(), b.end());
        pending_.insert(pending_.end(), b.begin(), b.end());
        if (dropped_) return;
        std::vector<Frame> frames = Parse(pending_);
        for (size_t k = 0; k < frames.size(); ++k) {
            const Frame& f = frames[k];
            Received.push_back(f);
            if (OnFrame) OnFrame(f);
            if (Upgrade.DropAtFirstSegment && f.Afn == 0x13 && f.Fn == 3) {
                // Gone at once: what came after the segment is never read. The socket is freed
                // by Close.
                size_t unread = pending_.size();
                for (size_t later = k + 1; later < frames.size(); ++later) unread += frames[later].Raw.size();
                Bytes.resize(Bytes.size() - unread);
                pending_.clear();
                dropped_ = true;
                if (socket_) socket_->abort();
                if (peer_) peer_->abort();
                return;
            }
            if (AnswerRequests && !f.Dir() && f.Prm()) Answer(f);
        }
    }

    void Answer(const Frame& req) {
        if (req.Afn == 0x00) return;  // confirmations are not answered
        Uplink u;
        u.Seq = req.Seq & 0x0F;
        u.A3 = req.A3;
        u.Pn = req.Pn;
        u.Fn = req.Fn;
        if (auto computed = Answerer ? Answerer(req) : std::nullopt) {
            u.Afn = req.Afn;
            u.Data = std::move(*computed);
        } else if (auto it = Canned.find({req.Afn, req.Fn}); it != Canned.end()) {
            u.Afn = req.Afn;
            u.Data = it->second;
        } else if (Confirms.count({req.Afn, req.Fn})) {
            Confirm(u);
        } else if (req.Afn == 0x0C && req.Fn == 2) {
            u.Afn = 0x0C;
            u.Data.assign(Clock.begin(), Clock.end());
        } else if (req.Afn == 0x0A && req.Fn == 1) {
            // RTS 10, delay 5, time-out 30 s with 3 retries, confirmations of classes 1-3, heartbeat 15 min.
            u.Afn = 0x0A;
            u.Data = {0x0A, 0x05, 0x1E, 0x30, 0x07, 0x0F};
        } else if (req.Afn == 0x09 && req.Fn == 1) {
            u.Afn = 0x09;
            const std::string text = std::string("TBSM") + "00000001" + SoftVersion;
            u.Data.assign(text.begin(), text.end());
            for (uint8_t b : {0x09, 0x12, 0x23}) u.Data.push_back(b);
            for (int i = 0; i < 11; ++i) u.Data.push_back('C');
            for (char ch : std::string("0376H1.0")) u.Data.push_back(static_cast<uint8_t>(ch));
            for (uint8_t b : {0x01, 0x01, 0x24}) u.Data.push_back(b);
        } else if (req.Afn == 0x13 && Upgrade.Deny.count(req.Fn)) {
            u.Afn = 0x00;
            u.Fn = 3;
            u.Func = 11;
            uint8_t dadt[4];
            EncodeDADT(0, req.Fn, dadt);
            u.Data = {0x13, dadt[0], dadt[1], dadt[2], dadt[3], Upgrade.Deny.at(req.Fn)};
        } else if (req.Afn == 0x13) {
            if (!AnswerUpgrade(req, u)) return;
        } else if (req.Afn == 0x0F && req.Fn == 1) {
            if (!AnswerFileSegment(req, u)) return;
        } else if ((req.Afn == 0x04 && req.Fn == 3) || (req.Afn == 0x01 && req.Fn == 1)) {
            if (req.Afn == 0x04)
                Upgrade.SwitchParams.assign(req.Data.begin(), req.Data.begin() + std::min<size_t>(28, req.Data.size()));
            else
                ++Upgrade.Resets;
            Confirm(u);
        } else if (req.Afn == 0x0A && req.Fn == 3) {
            u.Afn = 0x0A;
            u.Data = Upgrade.SwitchParams;
        } else {
            // AFN 00H F2: every unit denied.
            u.Afn = 0x00;
            u.Fn = 2;
            u.Pn = 0;
            u.Func = 11;
        }
        Send(u);
    }

    static void Confirm(Uplink& u) {
        u.Afn = 0x00;
        u.Fn = 1;
        u.Pn = 0;
        u.Func = 11;
        u.Data.clear();
    }

    // The terminal's status: one bit per segment of the start record, the highest held.
    std::vector<uint8_t> Status() const {
        if (Upgrade.Status) return *Upgrade.Status;
        const int n = Upgrade.SegmentCount();
        const int highest = Upgrade.Segments.empty() ? 0 : Upgrade.Segments.rbegin()->first;
        std::vector<uint8_t> d = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(highest),
                                  static_cast<uint8_t>(highest >> 8)};
        d.resize(4 + static_cast<size_t>((n + 7) / 8), 0);
        for (const auto& [num, bytes] : Upgrade.Segments)
            if (num >= 1 && num <= n) d[4 + static_cast<size_t>(num - 1) / 8] |= static_cast<uint8_t>(1u << ((num - 1) % 8));
        return d;
    }

    // A segment (11-byte header with a total above 0) is answered with its number; other
    // units get no answer.
    bool AnswerFileSegment(const Frame& req, Uplink& u) {
        if (req.Data.size() < 11 || (req.Data[3] | req.Data[4]) == 0) return false;
        const uint32_t seg = static_cast<uint32_t>(req.Data[5] | (req.Data[6] << 8) | (req.Data[7] << 16)) |
                             (static_cast<uint32_t>(req.Data[8]) << 24);
        File.Segments.push_back(seg);
        if (!File.Answer) return false;
        uint32_t answer = seg;
        if (auto it = File.AnswerOnce.find(seg); it != File.AnswerOnce.end()) {
            answer = static_cast<uint32_t>(it->second);
            File.AnswerOnce.erase(it);
        }
        u.Afn = 0x0F;
        u.Data = {static_cast<uint8_t>(answer), static_cast<uint8_t>(answer >> 8), static_cast<uint8_t>(answer >> 16),
                  static_cast<uint8_t>(answer >> 24)};
        return true;
    }

    // False when the request gets no answer.
    bool AnswerUpgrade(const Frame& req, Uplink& u) {
        u.Afn = 0x13;
        if (req.Fn == 1) {
            if (Upgrade.IgnoredStarts > 0) {
                --Upgrade.IgnoredStarts;
                return false;
            }
            Upgrade.Start = req.Data;
            Upgrade.Segments.clear();
            Confirm(u);
        } else if (req.Fn == 2) {
            Confirm(u);
        } else if (req.Fn == 3 && req.Data.size() >= 2) {
            const int word = req.Data[0] | (req.Data[1] << 8);
            const int num = word & 0x7FFF;
            if (num != 0 && req.Data.size() >= 4) {
                const size_t len = static_cast<size_t>(req.Data[2] | (req.Data[3] << 8));
                if (Upgrade.LoseOnce.erase(num) == 0)
                    Upgrade.Segments[num].assign(req.Data.begin() + 4,
                                                 req.Data.begin() + 4 + static_cast<long>(std::min(len, req.Data.size() - 4)));
            }
            if ((word & 0x8000) == 0) return false;
            u.Data = Status();
        } else if (req.Fn == 4) {
            if (Upgrade.Complete() && !Upgrade.Status)
                Confirm(u);
            else
                u.Data = Status();
        } else {
            return false;
        }
        return true;
    }

    bool dropped_ = false;  // DropAtFirstSegment happened: nothing more is read
    std::unique_ptr<QTcpSocket> socket_;
    std::unique_ptr<QTcpServer> server_;
    QTcpSocket* peer_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;  // on the pty's master
    std::unique_ptr<PtyPair> pty_;
    std::vector<uint8_t> pending_;
    int seq_ = 1;
};
