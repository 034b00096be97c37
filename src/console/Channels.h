#pragma once
// The console's channels to terminals, one open at a time: 0 serial port, 1 TCP client to
// a front-end processor, 2 TCP server that terminals dial into (one connection each),
// 3 web service (nothing stays open). TChannels chooses, opens and shows the channel; the
// main window owns one and wires its hooks to the panes, the status bar, the menus and the
// terminal list.
//
// Connections of the server are named by ids that are never reused; the terminal list keeps
// the id as its item data, so a connection that is gone is simply not found.
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PubDef/Receive/ReceiveLoop.h"
#include "console/Config.h"
#include "console/SCommer.h"
#include "PubDef/Frame/MemoryStream.h"
#include "console/WebService.h"
#include "platform/SendOutcome.h"

class QTcpServer;
class QTcpSocket;
class QWidget;
class TMemoryStream;

// The socket error number the event lines print for a Qt socket error.
int SocketErrorCode(int qtSocketError);

// The non-blocking client socket to the front-end processor. Its events run guarded in the
// main thread; a socket error is reported through OnError and closes the connection.
class TClientSocket : public QObject {
    Q_OBJECT
public:
    explicit TClientSocket(QObject* parent = nullptr);
    ~TClientSocket() override;

    std::string Address = "127.0.0.1";
    int Port = 8602;

    // Starts connecting (nothing when already active). An empty address or a port outside
    // 1-65535 raises std::invalid_argument.
    void Open();
    void Close();
    // Opened and not closed since: connecting or connected.
    bool Active() const;
    bool Connected() const;

    // False when not connected or not every byte could be queued. What can be written
    // without waiting leaves at once.
    bool SendBuf(const uint8_t* data, size_t len);
    qint64 ReceiveLength() const;
    qint64 ReceiveBuf(uint8_t* buf, qint64 max);
    // Of the connection, kept after it closed.
    const std::string& RemoteAddress() const { return remoteAddress_; }
    int RemotePort() const { return remotePort_; }

    std::function<void()> OnConnect;
    std::function<void()> OnDisconnect;
    std::function<void()> OnRead;
    // The code may be cleared by the handler; the connection is closed afterwards.
    std::function<void(int& ErrorCode)> OnError;

private:
    QTcpSocket* socket_;
    std::string remoteAddress_;
    int remotePort_ = 0;
};

// The server socket terminals connect to. Every connection gets an id; a connection that
// closes or fails leaves through OnClientDisconnect or OnClientError (exactly one of them).
// The events run guarded in the main thread. A socket that leaves while any event of the
// server is still running (one that waits for something) is freed only after it returned.
class TServerSocket : public QObject {
    Q_OBJECT
public:
    explicit TServerSocket(QObject* parent = nullptr);
    ~TServerSocket() override;

    int Port = 0;
    // Interface listened on: every IPv4 interface; tests use the loopback.
    QHostAddress ListenAddress = QHostAddress::AnyIPv4;

    // Starts listening (nothing when already active); false when the port cannot be used.
    bool Open();
    // Stops listening and closes every connection (each gets its disconnect event).
    void Close();
    bool Active() const;
    // The port listened on (the one the system chose when Port is 0); 0 when not listening.
    int ListeningPort() const;

    // The open connections in the order they came.
    std::vector<TermConnId> Connections() const;
    bool HasConnection(TermConnId id) const { return conns_.count(id) != 0; }
    // False when the connection is gone or not every byte could be queued. What can be
    // written without waiting leaves at once, not at the next pass of the message loop.
    bool SendBuf(TermConnId id, const uint8_t* data, size_t len);
    qint64 ReceiveLength(TermConnId id) const;
    qint64 ReceiveBuf(TermConnId id, uint8_t* buf, qint64 max);
    // Of the connection; empty / 0 for an unknown id.
    std::string RemoteAddress(TermConnId id) const;
    int RemotePort(TermConnId id) const;

    std::function<void(TermConnId)> OnClientConnect;
    std::function<void(TermConnId)> OnClientDisconnect;
    std::function<void(TermConnId)> OnClientRead;
    std::function<void(TermConnId, int& ErrorCode)> OnClientError;

private:
    struct Conn {
        QPointer<QTcpSocket> socket;
        std::string address;
        int port = 0;
    };
    void Accept();
    void Drop(TermConnId id, bool failed, int code);
    // Runs an event; sockets that left meanwhile are freed once no event runs.
    template <class F>
    void Event(F&& f);

    QTcpServer* server_;
    std::map<TermConnId, Conn> conns_;
    TermConnId nextId_ = 1;
    int events_ = 0;                           // events running (nested through waits)
    std::vector<QPointer<QTcpSocket>> retired_;  // left while events ran
};


// What the channels need of the main window.
struct TChannelHooks {
    std::function<void(const std::string&)> OutputMessage;  // a downlink pane line
    std::function<void()> ClearUplink;                      // the uplink pane emptied
    std::function<void()> ShowTermList;                     // the terminal-list panel shown
    std::function<void(int panel, const std::string&)> SetStatusText;
    std::function<void(bool)> SetSendInfoVisible;  // list pop-up item "下发(&S)"
    std::function<void()> ShowRefMenu;             // list pop-up item "刷新(&R)"
    // Removes the terminal-list items whose data is this connection.
    std::function<void(TermConnId)> RemoveTerminal;
    // The connection of every selected list item (kNoConnection for an item without one);
    // empty when nothing is selected.
    std::function<std::vector<TermConnId>()> SelectedConnections;
    // Received bytes, for the receive path: the two socket read events, and the frame of a
    // web-service reply (without connection).
    std::function<void()> ClientSocket1Read;
    std::function<void(TermConnId)> SvrSocketClientRead;
    std::function<void(const uint8_t*, int, TermConnId)> ParseInBuf;
    // The connection to the front-end processor closed.
    std::function<void()> FrontEndClosed;
    // Every channel was closed (OpenChannel, before the chosen one opens): switched to another
    // channel, or the same opened again.
    std::function<void(bool switched)> ChannelsClosed;
};

class TChannels : public QObject {
    Q_OBJECT
public:
    // config and settings are the main window's frame and channel settings.
    TChannels(TMainStationConfigRecord& config, TChannelSettings& settings, QObject* parent = nullptr);
    ~TChannels() override;

    TChannelHooks Hooks;
    // Owner of the dialogs.
    QPointer<QWidget> Owner;

    TCOMMER FCommer;
    TClientSocket ClientSocket1;
    TServerSocket SvrSocket;
    std::shared_ptr<PolderDelegatorPortType> FWebService;
    int SerialOpen = 0;  // 1 after OpenSerial, 0 after the serial toggle closed it

    // "通讯方式" (F1): the dialog and the switch to the chosen channel.
    void BtnServerClick();
    // Closes every channel, opens that of FChannelType and shows it in the status bar. The
    // web service keeps nothing open: opened again on its address (the channel dialog confirmed
    // on it, its time-out raised, say), its queued calls and the frames waiting for a random
    // number stay; any other switch or reopen drops them, told as a switch or a reopen.
    void OpenChannel();
    // Configures and opens the serial port, with the result line.
    void OpenSerial();
    // Status-bar panels 0 (channel) and 1 (password).
    void ShowChannelStatus();
    // Panel 1 alone: the passwords the frames now carry (报文配置 confirmed).
    void ShowPasswordStatus();
    std::string ChannelStatusText();
    std::string PasswordStatusText() const;

    void ClientSocket1Connect();
    void ClientSocket1Disconnect();
    void ClientSocket1Error(int& ErrorCode);
    void SvrSocketClientConnect(TermConnId id);
    void SvrSocketClientDisconnect(TermConnId id);
    void SvrSocketClientError(TermConnId id, int& ErrorCode);

    // Server channel: the frame to the connection of every selected terminal; "请选择终端！！！"
    // when none is selected. True only when every selected connection took the whole frame.
    bool SendToSelectedTerminals(const TMemoryStream& Stream);
    // The same to the connections given (those of a command's terminals); failed, when given,
    // gets the connections that did not take the whole frame.
    bool SendToConnections(const TMemoryStream& Stream, const std::vector<TermConnId>& Connections,
                           std::vector<TermConnId>* failed = nullptr);
    // The frame's bytes on channel 0, 1 or 2 (target: the connection on the server channel);
    // false when nothing was written or the channel sends no bytes.
    bool SendBytes(const uint8_t* data, size_t len, TermConnId target);

    // The terminal-type switch turns the server off and on again; it listens only while the
    // channel is the TCP server.
    void SvrSocketDeactivate();
    void SvrSocketReactivate();

    // The web-service address and time-out text of COMconfig.ini, read through the channel
    // dialog as the settings would open it.
    struct WebSettings {
        std::string address;
        std::string timeoutText;
    };
    WebSettings ReadWebSettings();
    // FWebService := URL mode on address.
    void SetWebService(const std::string& address);
    // The web-service send of a finished frame to the terminal of caption; the call's id (never
    // 0). Nothing waits for it: the call is queued and posted once the calls before it have
    // ended (one at a time, so each goes at most its time-out after the one before), with the
    // settings of when it is posted. Its lines show when it is posted and when it ended; then
    // its reply's frame goes to the receive path, from the message loop (a handler), and done
    // hears how it ended. A failure its lines did not say (a time-out, an HTTP error) is told,
    // a handler's notice, unless done took it (the command it belongs to, TCommandWatch). A call
    // reaches the service at most once: a request that has left is never sent again (a service
    // that closes the connection without answering fails the call, saying that the terminal may
    // have the frame, as does every failure once the request had left); and none is lost to a
    // connection the service closed while idle, as each goes on a connection of its own. A channel
    // switch drops the calls still queued and abandons the one under way whose request has not
    // left (OpenChannel). wanted, when given, says whether the run that sent the frame still
    // wants it (DropWebCalls). shown: the pane showed the frame (a file-transfer frame off the
    // terminal server it does not show).
    uint64_t WebServiceSend(const std::string& caption, const TMemoryStream& frame, TWsSendKind kind, TWsDone done = {},
                            std::function<bool()> wanted = {}, bool shown = true);
    // A run has stopped: its calls (those of ids, and every call whose run no longer wants it)
    // go unheard and untold (the run has ended and said so). Those still queued are dropped;
    // the one under way is abandoned when its request has not been written yet, so nothing of
    // it reaches the service, and the next queued call goes (from the message loop); each of
    // them that the pane showed is followed there by the line that its frame did not go
    // (NotSentLine). One already written goes on, and its done hears its end (the stopped run
    // does nothing with it). The number dropped or abandoned.
    size_t DropWebCalls(const std::vector<uint64_t>& ids);
    // Web-service calls under way or queued.
    size_t WebCallsPending() const { return webQueue_.size() + (webBusy_ ? 1 : 0); }
    // Whether the call is queued, not yet posted.
    bool WebCallQueued(uint64_t id) const;
    // Why a call that a channel switch dropped failed.
    static constexpr const char* kWebCallDroppedText = "通讯方式已切换，报文未发出";
    // The pane line that follows a frame shown as sent whose call was dropped, with the frame:
    // the call queued, or under way and abandoned before its request left, of a stopped run or
    // at a channel switch.
    static constexpr const char* kWebCallUnpostedText = "命令已停止，排队的WebService调用已丢弃，报文未发出";
    static constexpr const char* kWebCallAbandonedText = "命令已停止，WebService调用已放弃，报文未发出";
    static constexpr const char* kWebCallSwitchUnpostedText = "通讯方式已切换，排队的WebService调用已丢弃，报文未发出";
    static constexpr const char* kWebCallSwitchAbandonedText = "通讯方式已切换，WebService调用已放弃，报文未发出";

private:
    void Line(const std::string& s);
    void ReadConfig();
    struct TWebCall {
        uint64_t Id = 0;
        std::string Caption;
        TMemoryStream Frame;
        TWsSendKind Kind = TWsSendKind::Frame;
        TWsDone Done;
        std::function<bool()> Wanted;  // empty: always (the operator's own)
        bool Shown = true;             // the pane showed its frame before it was queued
    };
    // Posts the queued calls while none is under way.
    void StartWebCalls();
    // The channel is switched: the queued calls go, none is posted, and so does the call under
    // way whose request has not left yet. Each the pane showed is followed there by the line that
    // its frame did not go (NotSentLine), and each is a failed send to whoever waits on it
    // (done); those done did not take are told in one message per terminal. A call whose request
    // left ends as it will.
    void DropWebCalls();
    // The pane line why + the frame that follows a frame shown as sent whose call did not go:
    // one whose request was posted (its lines show it), or one queued whose frame the pane showed.
    void NotSentLine(const char* why, const TWebCall& call, bool posted);
    // Ends the call under way when its request has not been written yet, so that nothing of it
    // reaches the service, and frees the channel for the next; the call, or none.
    std::shared_ptr<const TWebCall> AbandonUnwrittenCall();
    // The terminal a call names, without the list's marks.
    static QString CallTerminal(const TWebCall& call);
    void WebCallEnded(const TWebCall& call, const TWsReply& reply);
    TWsSink WebSink();

    TMainStationConfigRecord& config_;
    TChannelSettings& settings_;
    std::deque<TWebCall> webQueue_;
    uint64_t webIds_ = 0;
    bool webBusy_ = false;
    // The channel OpenChannel opened last; -1 before the first. The web service's address.
    int openedType_ = -1;
    std::string webAddress_;
    // The call under way (until it ended or was abandoned).
    std::shared_ptr<const TWebCall> webCurrent_;
    TWsCall webCall_;
};
