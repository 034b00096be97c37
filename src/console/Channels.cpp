#include "console/Channels.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <stdexcept>
#include <utility>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/MemoryStream.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "console/frmServer.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/Listener.h"
#include "platform/UiPrompt.h"
#include "platform/WaitLoop.h"

namespace {
const std::string kAtLine(22, '@');

std::string PeerText(const QHostAddress& a) {
    bool ok = false;
    const quint32 v4 = a.toIPv4Address(&ok);
    return ok ? QHostAddress(v4).toString().toStdString() : a.toString().toStdString();
}

}  // namespace

int SocketErrorCode(int qtSocketError) {
    switch (static_cast<QAbstractSocket::SocketError>(qtSocketError)) {
        case QAbstractSocket::ConnectionRefusedError:
            return 10061;
        case QAbstractSocket::RemoteHostClosedError:
            return 10054;
        case QAbstractSocket::HostNotFoundError:
            return 11001;
        case QAbstractSocket::SocketAccessError:
            return 10013;
        case QAbstractSocket::SocketResourceError:
            return 10055;
        case QAbstractSocket::SocketTimeoutError:
            return 10060;
        case QAbstractSocket::NetworkError:
            return 10050;
        case QAbstractSocket::AddressInUseError:
            return 10048;
        case QAbstractSocket::SocketAddressNotAvailableError:
            return 10049;
        case QAbstractSocket::UnsupportedSocketOperationError:
            return 10045;
        default:
            return qtSocketError;  // no counterpart: Qt's own number
    }
}

// ---------------------------------------------------------------- TClientSocket

namespace {
// What a socket takes from the system before its bytes are read: a peer that sends faster
// than they are cut is held back by the connection instead of filling memory.
constexpr qint64 kSocketReadBuffer = 8 * kReadBufferSize;
}  // namespace

TClientSocket::TClientSocket(QObject* parent) : QObject(parent), socket_(new QTcpSocket(this)) {
    socket_->setReadBufferSize(kSocketReadBuffer);
    // Every event is a socket handler: it never waits in the message loop.
    connect(socket_, &QTcpSocket::connected, this, [this] {
        const THandlerScope handler;
        remoteAddress_ = PeerText(socket_->peerAddress());
        remotePort_ = socket_->peerPort();
        if (OnConnect) RunGuarded(OnConnect);
    });
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        const THandlerScope handler;
        if (OnDisconnect) RunGuarded(OnDisconnect);
    });
    connect(socket_, &QTcpSocket::readyRead, this, [this] {
        const THandlerScope handler;
        if (OnRead) RunGuarded(OnRead);
    });
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        // The peer closing is an ordinary disconnect, reported by the disconnect event.
        if (e == QAbstractSocket::RemoteHostClosedError) return;
        const THandlerScope handler;
        int code = SocketErrorCode(e);
        if (OnError) RunGuarded([&] { OnError(code); });
        socket_->abort();
    });
}

TClientSocket::~TClientSocket() { socket_->disconnect(this); }

void TClientSocket::Open() {
    if (Active()) return;
    if (Trim(Address).empty()) throw std::invalid_argument("Host or address not specified");
    if (Port < 1 || Port > 65535) throw std::invalid_argument("Invalid port");
    socket_->connectToHost(QString::fromStdString(Trim(Address)), static_cast<quint16>(Port));
}

void TClientSocket::Close() {
    if (socket_->state() == QAbstractSocket::UnconnectedState) return;
    socket_->flush();
    socket_->abort();
}

bool TClientSocket::Active() const { return socket_->state() != QAbstractSocket::UnconnectedState; }

bool TClientSocket::Connected() const { return socket_->state() == QAbstractSocket::ConnectedState; }

bool TClientSocket::SendBuf(const uint8_t* data, size_t len) {
    if (!Connected()) return false;
    if (len == 0) return true;
    const bool all =
        socket_->write(reinterpret_cast<const char*>(data), static_cast<qint64>(len)) == static_cast<qint64>(len);
    socket_->flush();
    return all;
}

qint64 TClientSocket::ReceiveLength() const { return socket_->bytesAvailable(); }

qint64 TClientSocket::ReceiveBuf(uint8_t* buf, qint64 max) {
    return std::max<qint64>(0, socket_->read(reinterpret_cast<char*>(buf), max));
}

// ---------------------------------------------------------------- TServerSocket

TServerSocket::TServerSocket(QObject* parent) : QObject(parent), server_(new QTcpServer(this)) {
    PrepareListener(*server_);
    connect(server_, &QTcpServer::newConnection, this, [this] { Accept(); });
}

TServerSocket::~TServerSocket() {
    for (auto& [id, c] : conns_)
        if (c.socket) c.socket->disconnect(this);
}

template <class F>
void TServerSocket::Event(F&& f) {
    struct TDepth {
        TServerSocket& Server;
        ~TDepth() {
            if (--Server.events_ > 0) return;
            for (const QPointer<QTcpSocket>& s : Server.retired_)
                if (s) s->deleteLater();
            Server.retired_.clear();
        }
    } depth{*this};
    ++events_;
    const THandlerScope handler;
    RunGuarded(std::forward<F>(f));
}

bool TServerSocket::Open() {
    if (server_->isListening()) return true;
    if (Port < 0 || Port > 65535) return false;
    return server_->listen(ListenAddress, static_cast<quint16>(Port));
}

void TServerSocket::Close() {
    server_->close();
    for (TermConnId id : Connections()) Drop(id, false, 0);
}

bool TServerSocket::Active() const { return server_->isListening(); }

int TServerSocket::ListeningPort() const { return server_->isListening() ? server_->serverPort() : 0; }

std::vector<TermConnId> TServerSocket::Connections() const {
    std::vector<TermConnId> ids;
    ids.reserve(conns_.size());
    for (const auto& [id, c] : conns_) ids.push_back(id);
    return ids;
}

void TServerSocket::Accept() {
    while (QTcpSocket* s = server_->nextPendingConnection()) {
        s->setParent(this);
        s->setReadBufferSize(kSocketReadBuffer);
        const TermConnId id = nextId_++;
        conns_[id] = Conn{s, PeerText(s->peerAddress()), s->peerPort()};
        connect(s, &QTcpSocket::readyRead, this, [this, id] {
            if (OnClientRead) Event([&] { OnClientRead(id); });
        });
        connect(s, &QTcpSocket::disconnected, this, [this, id] { Event([&] { Drop(id, false, 0); }); });
        connect(s, &QTcpSocket::errorOccurred, this, [this, id](QAbstractSocket::SocketError e) {
            if (e == QAbstractSocket::RemoteHostClosedError) return;  // the disconnect follows
            Event([&] { Drop(id, true, SocketErrorCode(e)); });
        });
        if (OnClientConnect) Event([&] { OnClientConnect(id); });
        // The event may have closed it already.
        if (conns_.count(id) && s->state() != QAbstractSocket::ConnectedState) Drop(id, false, 0);
    }
}

// One connection leaves: its event (which may still ask for its address), then the socket
// is closed and freed later, never while Qt is inside one of its signals. Every event runs
// guarded: an error in it is reported and never reaches the message loop.
void TServerSocket::Drop(TermConnId id, bool failed, int code) {
    auto it = conns_.find(id);
    if (it == conns_.end()) return;
    QPointer<QTcpSocket> s = it->second.socket;
    if (s) s->disconnect(this);
    // A failing event must not keep the connection from being freed.
    if (failed) {
        if (OnClientError) RunGuarded([&] { OnClientError(id, code); });
    } else if (OnClientDisconnect) {
        RunGuarded([&] { OnClientDisconnect(id); });
    }
    conns_.erase(id);
    if (s) {
        s->flush();
        s->abort();
        if (events_ > 0)
            retired_.push_back(s);
        else
            s->deleteLater();
    }
}

bool TServerSocket::SendBuf(TermConnId id, const uint8_t* data, size_t len) {
    auto it = conns_.find(id);
    if (it == conns_.end() || !it->second.socket) return false;
    QTcpSocket* s = it->second.socket;
    if (s->state() != QAbstractSocket::ConnectedState) return false;
    if (len == 0) return true;
    const bool all = s->write(reinterpret_cast<const char*>(data), static_cast<qint64>(len)) == static_cast<qint64>(len);
    // Sent now: a burst of reads handled in one pass would otherwise hold every answer back.
    s->flush();
    return all;
}

qint64 TServerSocket::ReceiveLength(TermConnId id) const {
    auto it = conns_.find(id);
    return it != conns_.end() && it->second.socket ? it->second.socket->bytesAvailable() : 0;
}

qint64 TServerSocket::ReceiveBuf(TermConnId id, uint8_t* buf, qint64 max) {
    auto it = conns_.find(id);
    if (it == conns_.end() || !it->second.socket) return 0;
    return std::max<qint64>(0, it->second.socket->read(reinterpret_cast<char*>(buf), max));
}

std::string TServerSocket::RemoteAddress(TermConnId id) const {
    auto it = conns_.find(id);
    return it != conns_.end() ? it->second.address : std::string();
}

int TServerSocket::RemotePort(TermConnId id) const {
    auto it = conns_.find(id);
    return it != conns_.end() ? it->second.port : 0;
}

// ---------------------------------------------------------------- TChannels

TChannels::TChannels(TMainStationConfigRecord& config, TChannelSettings& settings, QObject* parent)
    : QObject(parent), config_(config), settings_(settings) {
    ClientSocket1.Port = 8602;
    ClientSocket1.OnConnect = [this] { ClientSocket1Connect(); };
    ClientSocket1.OnDisconnect = [this] { ClientSocket1Disconnect(); };
    ClientSocket1.OnError = [this](int& code) { ClientSocket1Error(code); };
    ClientSocket1.OnRead = [this] {
        if (Hooks.ClientSocket1Read) Hooks.ClientSocket1Read();
    };
    SvrSocket.OnClientConnect = [this](TermConnId id) { SvrSocketClientConnect(id); };
    SvrSocket.OnClientDisconnect = [this](TermConnId id) { SvrSocketClientDisconnect(id); };
    SvrSocket.OnClientError = [this](TermConnId id, int& code) { SvrSocketClientError(id, code); };
    SvrSocket.OnClientRead = [this](TermConnId id) {
        if (Hooks.SvrSocketClientRead) Hooks.SvrSocketClientRead(id);
    };
}

TChannels::~TChannels() {
    // No events into a main window that is going away.
    ClientSocket1.OnDisconnect = nullptr;
    SvrSocket.OnClientDisconnect = nullptr;
    webQueue_.clear();
    if (const TWsCall call = std::exchange(webCall_, {}); call.Cancel) call.Cancel();
}

void TChannels::Line(const std::string& s) {
    if (Hooks.OutputMessage) Hooks.OutputMessage(s);
}

void TChannels::ReadConfig() { ::ReadConfig(config_, settings_); }

void TChannels::BtnServerClick() {
    ReadConfig();
    std::unique_ptr<TSetServerForm> form(
        new TSetServerForm(Owner, settings_.FServerAddress, settings_.FServerPort, settings_.FListenPort,
                           settings_.FChannelType, settings_.FComId, settings_.FComParity, settings_.FBaudRate,
                           settings_.FComDevice));
    SetServerForm = form.get();
    if (Dialogs::exec(*form) != QDialog::Accepted) return;

    // The dialog checked the chosen channel's numbers; a field of another channel that holds
    // no valid number keeps its setting.
    const int serverPort = form->NumberOr(form->EdtPort, settings_.FServerPort);
    const int listenPort = form->NumberOr(form->EdtServerPort, settings_.FListenPort);
    const int baudRate = form->NumberOr(form->CBBaudRate->lineEdit(), settings_.FBaudRate);

    ClientSocket1.Close();
    settings_.FServerAddress = form->EdtAddress->text().toStdString();
    settings_.FServerPort = serverPort;
    settings_.FListenPort = listenPort;
    const auto sendInfo = [this](bool visible) {
        if (Hooks.SetSendInfoVisible) Hooks.SetSendInfoVisible(visible);
    };
    // The server is opened by OpenChannel below, on the port just chosen.
    if (form->RBCom->isChecked()) {
        settings_.FChannelType = 0;
        sendInfo(false);
    } else if (form->RBTcpip->isChecked()) {
        settings_.FChannelType = 1;
        sendInfo(true);
    } else if (form->RBTcpipServer->isChecked()) {
        settings_.FChannelType = 2;
        sendInfo(false);
    } else {
        settings_.FChannelType = 3;
        sendInfo(true);
    }
    if (Hooks.ShowRefMenu) Hooks.ShowRefMenu();
    // A typed device path is kept as it is; a "COMn" choice clears it.
    settings_.FComDevice = form->ComDevice();
    if (settings_.FComDevice.empty()) settings_.FComId = form->ComId();
    settings_.FComParity = form->CBParity->currentIndex();
    settings_.FBaudRate = baudRate;
    ::WriteConfig(config_, settings_);
    const std::string address = form->edt1->text().toStdString();
    // What a dropped call's end does may close the window that owns the channels.
    const QPointer<TChannels> alive(this);
    OpenChannel();
    if (alive) SetWebService(address);
}

void TChannels::OpenChannel() {
    const QPointer<TChannels> alive(this);
    if (Hooks.ClearUplink) Hooks.ClearUplink();
    SvrSocket.Close();
    ClientSocket1.Close();
    FCommer.ClosePort();
    // The web service keeps nothing open: opened again on the same address, its queued calls
    // and the frames waiting for a random number stay. Another address is another service.
    const bool webAgain =
        openedType_ == 3 && settings_.FChannelType == 3 && ReadWebSettings().address == webAddress_;
    const bool switched = openedType_ != settings_.FChannelType;
    openedType_ = settings_.FChannelType;
    if (!webAgain) {
        DropWebCalls();
        if (!alive) return;
        if (Hooks.ChannelsClosed) Hooks.ChannelsClosed(switched);
        if (!alive) return;
    }
    if (Hooks.ShowTermList) Hooks.ShowTermList();
    switch (settings_.FChannelType) {
        case 1:
            try {
                ClientSocket1.Port = settings_.FServerPort;
                ClientSocket1.Address = settings_.FServerAddress;
                ClientSocket1.Open();
                Line("正在连接前置机...");
            } catch (const std::exception&) {
                Line("网络没连接!");
            }
            break;
        case 0:
            try {
                OpenSerial();
            } catch (const std::exception&) {
                Line("串行通道没接!");
            }
            break;
        case 2:
            SvrSocket.Port = settings_.FListenPort;
            Line(SvrSocket.Open() ? "服务端口打开成功!" : "服务端口打开失败!");
            break;
        default:
            break;  // the web service keeps nothing open
    }
    ShowChannelStatus();
}

void TChannels::OpenSerial() {
    FCommer.ClosePort();
    FCommer.SetCommPort(settings_.FComDevice.empty() ? "//./COM" + IntToStr(settings_.FComId) : settings_.FComDevice);
    FCommer.SetBaudRate(settings_.FBaudRate);
    FCommer.SetParity(static_cast<emParity>(settings_.FComParity));
    FCommer.SetByteSize(8);
    FCommer.SetStopBits(OneStopBit);
    FCommer.ReadIntervalTimeout = 50;
    switch (FCommer.OpenPort()) {
        case 0:
            Line("打开串口成功！！！");
            SerialOpen = 1;
            break;
        case 1:
            Line("指定的通信口不存在、通信端口损坏不或被其他设备占用。");
            break;
        case 2:
            Line("设备类型错误。");
            break;
        case 3:
            Line("建立通信事件错误。");
            break;
        case 4:
            Line("建立读线程错误。");
            break;
        case 5:
            Line("建立写线程错误。");
            break;
        default:
            Line("未知错误。");
            break;
    }
}

std::string TChannels::ChannelStatusText() {
    std::string text = "【当前通讯方式】：";
    switch (settings_.FChannelType) {
        case 0: {
            static const char* const kParity[] = {"无校验", "奇校验", "偶校验"};
            const int p = settings_.FComParity;
            const std::string parity = p >= 0 && p <= 2 ? kParity[p] : "";
            if (settings_.FComDevice.empty())
                text += Format("COM%d [%d] Parity = %s 8,1", settings_.FComId, settings_.FBaudRate, parity);
            else
                text += Format("%s [%d] Parity = %s 8,1", settings_.FComDevice, settings_.FBaudRate, parity);
            break;
        }
        case 1:
            text += Format("连接到前置机->Server IP = %s  Port = %d", settings_.FServerAddress, settings_.FServerPort);
            break;
        case 3: {
            ReadConfig();
            const WebSettings ws = ReadWebSettings();
            SetWebService(ws.address);
            text += Format("webservice->web地址 = %s ", ws.address);
            break;
        }
        default:
            text += Format("服务器->ServerPort = %d", settings_.FListenPort);
            break;
    }
    return text;
}

std::string TChannels::PasswordStatusText() const {
    if (config_.Is16BytePW != 0) {
        std::string text = "16字节PW=";
        for (uint8_t b : config_.PW16) text += Format("%d ", b);
        return text;
    }
    return Format("PW1 = %d  PW2 = %d", config_.PW1, config_.PW2);
}

void TChannels::ShowChannelStatus() {
    const std::string channel = ChannelStatusText();
    if (Hooks.SetStatusText) Hooks.SetStatusText(0, channel);
    ShowPasswordStatus();
}

void TChannels::ShowPasswordStatus() {
    if (Hooks.SetStatusText) Hooks.SetStatusText(1, PasswordStatusText());
}

void TChannels::ClientSocket1Connect() {
    Line("前置机：" + ClientSocket1.RemoteAddress() + ":" + IntToStr(ClientSocket1.RemotePort()) + "已经连接!");
}

void TChannels::ClientSocket1Disconnect() {
    Line("前置机：" + ClientSocket1.RemoteAddress() + ":" + IntToStr(ClientSocket1.RemotePort()) + "已经断开!");
    if (Hooks.FrontEndClosed) Hooks.FrontEndClosed();
}

void TChannels::ClientSocket1Error(int& ErrorCode) {
    Line("ERROR CODE=" + IntToStr(ErrorCode));
    ErrorCode = 0;
    if (Hooks.FrontEndClosed) Hooks.FrontEndClosed();
}

void TChannels::SvrSocketClientConnect(TermConnId id) {
    Line(kAtLine);
    Line("[" + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString() + "]" +
         SvrSocket.RemoteAddress(id) + ":" + IntToStr(SvrSocket.RemotePort(id)) + " 连接");
    Line(kAtLine);
}

void TChannels::SvrSocketClientDisconnect(TermConnId id) {
    Line(kAtLine);
    Line("[" + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString() + "]" +
         SvrSocket.RemoteAddress(id) + ":" + IntToStr(SvrSocket.RemotePort(id)) + " 断开");
    Line(kAtLine);
    if (Hooks.RemoveTerminal) Hooks.RemoveTerminal(id);
}

void TChannels::SvrSocketClientError(TermConnId id, int& ErrorCode) {
    ErrorCode = 0;
    Line(kAtLine);
    Line(SvrSocket.RemoteAddress(id) + ":" + IntToStr(SvrSocket.RemotePort(id)) + " 异常断开");
    Line(kAtLine);
    if (Hooks.RemoveTerminal) Hooks.RemoveTerminal(id);
}

bool TChannels::SendToSelectedTerminals(const TMemoryStream& Stream) {
    return SendToConnections(Stream, Hooks.SelectedConnections ? Hooks.SelectedConnections() : std::vector<TermConnId>{});
}

bool TChannels::SendToConnections(const TMemoryStream& Stream, const std::vector<TermConnId>& selected,
                                  std::vector<TermConnId>* failed) {
    if (selected.empty()) {
        Prompt().Warning(QStringLiteral("请选择终端！！！"), QStringLiteral("系统提示"));
        return false;
    }
    // A connection that carries several selected terminals gets the frame once.
    std::vector<TermConnId> targets;
    for (TermConnId id : selected)
        if (std::find(targets.begin(), targets.end(), id) == targets.end()) targets.push_back(id);
    bool all = true;
    for (TermConnId id : targets)
        if (!SvrSocket.SendBuf(id, Stream.Memory(), Stream.Size())) {
            all = false;
            if (failed) failed->push_back(id);
        }
    return all;
}

bool TChannels::SendBytes(const uint8_t* data, size_t len, TermConnId target) {
    switch (settings_.FChannelType) {
        case 0:
            return FCommer.WriteData(data, len);
        case 1:
            return ClientSocket1.SendBuf(data, len);
        case 2:
            return SvrSocket.SendBuf(target, data, len);
        default:
            return false;
    }
}

void TChannels::SvrSocketDeactivate() { SvrSocket.Close(); }

void TChannels::SvrSocketReactivate() {
    if (settings_.FChannelType == 2) SvrSocket.Open();
}

TChannels::WebSettings TChannels::ReadWebSettings() {
    const TSetServerForm form(nullptr, settings_.FServerAddress, settings_.FServerPort, settings_.FListenPort,
                              settings_.FChannelType, settings_.FComId, settings_.FComParity, settings_.FBaudRate);
    return {form.edt1->text().toStdString(), form.edt2->text().toStdString()};
}

void TChannels::SetWebService(const std::string& address) {
    webAddress_ = address;
    FWebService = GetPolderDelegatorPortType(false, address);
}

uint64_t TChannels::WebServiceSend(const std::string& caption, const TMemoryStream& frame, TWsSendKind kind,
                                   TWsDone done, std::function<bool()> wanted, bool shown) {
    const uint64_t id = ++webIds_;
    webQueue_.push_back({id, caption, frame, kind, std::move(done), std::move(wanted), shown});
    StartWebCalls();
    return id;
}

bool TChannels::WebCallQueued(uint64_t id) const {
    return std::any_of(webQueue_.begin(), webQueue_.end(), [id](const TWebCall& call) { return call.Id == id; });
}

size_t TChannels::DropWebCalls(const std::vector<uint64_t>& ids) {
    const auto stopped = [&ids](const TWebCall& call) {
        return std::find(ids.begin(), ids.end(), call.Id) != ids.end() || (call.Wanted && !call.Wanted());
    };
    size_t dropped = 0;
    for (auto it = webQueue_.begin(); it != webQueue_.end();) {
        if (!stopped(*it)) {
            ++it;
            continue;
        }
        // A frame the pane showed as sent: it says it did not go.
        NotSentLine(kWebCallUnpostedText, *it, false);
        it = webQueue_.erase(it);
        ++dropped;
    }
    if (!webCurrent_ || !stopped(*webCurrent_)) return dropped;
    const auto abandoned = AbandonUnwrittenCall();
    if (!abandoned) return dropped;
    NotSentLine(kWebCallAbandonedText, *abandoned, true);
    // The next queued call goes from the message loop, not from inside the stop.
    QTimer::singleShot(0, this, [this] { StartWebCalls(); });
    return dropped + 1;
}

void TChannels::NotSentLine(const char* why, const TWebCall& call, bool posted) {
    // A frame the pane never showed has nothing to correct: its command says it did not go.
    if (!posted && !call.Shown) return;
    std::string hex;
    StreamToHex(call.Frame, hex);
    Line(std::string(why) + "：" + Trim(hex));
}

TWsSink TChannels::WebSink() {
    TWsSink sink;
    sink.Line = [this](const std::string& s) { Line(s); };
    sink.ParseInBuf = [this](const uint8_t* buf, int len) {
        if (Hooks.ParseInBuf) Hooks.ParseInBuf(buf, len, kNoConnection);
    };
    return sink;
}

void TChannels::StartWebCalls() {
    while (!webBusy_ && !webQueue_.empty()) {
        TWebCall call = std::move(webQueue_.front());
        webQueue_.pop_front();
        // The settings of now: a time-out raised while the call waited is its own.
        ReadConfig();
        const WebSettings settings = ReadWebSettings();
        // A stream's call has its own client on the dialog's address, as the connection test
        // makes one. The service object lives while its call runs.
        const std::shared_ptr<PolderDelegatorPortType> service =
            call.Kind == TWsSendKind::Stream ? GetPolderDelegatorPortType(false, settings.address) : FWebService;
        const std::string request =
            BeginWsSend(call.Caption, call.Frame, settings.timeoutText, call.Kind, service != nullptr, WebSink());
        if (!service) {
            if (call.Done) {
                const TWsResult result{false, true, "服务对象为空.", call.Id, CallTerminal(call).toStdString()};
                RunGuarded([&call, &result] { call.Done(result); });
            }
            continue;
        }
        service->SetTimeoutMs(WsTimeoutMs(settings.timeoutText));
        webBusy_ = true;
        auto shared = std::make_shared<TWebCall>(std::move(call));
        webCurrent_ = shared;
        webCall_ = service->sendSourceFrameByRtuAddressAsync(request, [this, shared](const TWsReply& reply) {
            webCall_ = {};
            webCurrent_.reset();
            const QPointer<TChannels> alive(this);
            WebCallEnded(*shared, reply);
            if (!alive) return;  // what the reply did closed the window
            webBusy_ = false;
            StartWebCalls();
        });
    }
}

QString TChannels::CallTerminal(const TWebCall& call) {
    QString terminal = QString::fromStdString(call.Caption);
    return terminal.remove(QLatin1Char('*')).remove(QLatin1Char('#'));
}

std::shared_ptr<const TChannels::TWebCall> TChannels::AbandonUnwrittenCall() {
    // Between its reply and the next call's start there is no call under way to abandon.
    if (!webCurrent_ || !webCall_.Cancel || webCall_.Written()) return nullptr;
    std::exchange(webCall_, {}).Cancel();
    webBusy_ = false;
    return std::exchange(webCurrent_, nullptr);
}

void TChannels::DropWebCalls() {
    std::deque<TWebCall> dropped;
    // The call under way whose request has not left goes with the queued ones: after the switch
    // nothing of it reaches the service. A frame the pane showed as sent: it says it did not go.
    if (const auto current = AbandonUnwrittenCall()) {
        NotSentLine(kWebCallSwitchAbandonedText, *current, true);
        dropped.push_back(*current);
    }
    for (TWebCall& call : webQueue_) {
        NotSentLine(kWebCallSwitchUnpostedText, call, false);
        dropped.push_back(std::move(call));
    }
    webQueue_.clear();
    if (dropped.empty()) return;
    // Told from the switch: the notice's, never a box.
    const THandlerScope told;
    // Per terminal, in queue order: the calls that went without a command saying so.
    std::vector<std::pair<QString, int>> unsaid;
    for (const TWebCall& call : dropped) {
        const QString terminal = CallTerminal(call);
        // Its frame never went out: a failed send to whoever waits on it, which stops a cycle
        // or a transfer and says so.
        bool taken = false;
        if (call.Done) {
            const TToldAbout about({.Terminal = terminal});
            const TWsResult result{false, false, kWebCallDroppedText, call.Id, terminal.toStdString()};
            RunGuarded([&] { taken = call.Done(result); });
        }
        if (taken) continue;
        const auto u = std::find_if(unsaid.begin(), unsaid.end(), [&](const auto& p) { return p.first == terminal; });
        if (u == unsaid.end())
            unsaid.emplace_back(terminal, 1);
        else
            ++u->second;
    }
    for (const auto& [terminal, calls] : unsaid) {
        const TToldAbout about({.Terminal = terminal});
        Prompt().Message(
            QStringLiteral("通讯方式已切换，终端%1等待WebService调用的%2帧报文已丢弃。").arg(terminal).arg(calls));
    }
}

void TChannels::WebCallEnded(const TWebCall& call, const TWsReply& reply) {
    // A way into the receive path: a handler, whose messages are the notice's, about the
    // terminal the call was for.
    const THandlerScope handler;
    const TToldAbout about({.Terminal = CallTerminal(call)});
    // A command whose call it was and that stops on it says the failure once, as its stop.
    const TToldHold hold;
    TWsResult result;
    result.Call = call.Id;
    result.Terminal = CallTerminal(call).toStdString();
    if (!reply.Ok) {
        result.Why = reply.Why;
    } else {
        result.Ok = true;
        RunGuarded([&] {
            try {
                result.Why = TakeWsReply(reply.Text, call.Kind, WebSink());
            } catch (const ConversionError& e) {
                // A reply that is no frame: reported as the handler's error.
                result.Why = e.what();
                throw;
            }
        });
        // The service's exception answer, or no frame: the lines and the report said why.
        if (!result.Why.empty()) {
            result.Ok = false;
            result.Told = true;
        }
    }
    bool taken = false;
    if (call.Done) RunGuarded([&] { taken = call.Done(result); });
    if (!taken && !result.Ok && !result.Told) Prompt().Error(QString::fromStdString(result.Why));
}
