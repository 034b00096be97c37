#pragma once
// The receive path of the main window: the read events of the front-end processor, the
// terminal server and the serial port (and the web-service reply) hand their bytes to
// ParseInBuf, which runs the receive loop (PubDef/Receive/ReceiveLoop) with the window's
// view switches and filters, the send engine for the confirmations and the terminal list for
// the online marks.
//
// A terminal marked online is bound to the source its frame came on: a terminal-server
// connection, the serial port, the front-end link or the web service. The send engine and
// the channels ask the binding by list item (ConnectionOf, SelectedConnections), which names
// terminal-server connections only. A terminal with frames on several sources is sent to on
// the last connection and shows offline only when the last of its sources closes: a
// connection when it goes, the serial port and the front-end link when they close, and every
// source on a channel switch (the web service keeps nothing open and is left only then).
//
// Every connection (each terminal-server socket, the front-end socket, the serial port, the
// web-service replies) keeps the unfinished frame its last read ended with and joins it with
// its next read; it is dropped, and reported, when the connection closes or after
// SplitFrameQuietMs without a read. No read handler waits in a nested event loop: a large
// burst is left to arrive for 100 ms by a single-shot timer of its connection, and a read of a
// connection that comes while a handler of its last read still runs is taken up afterwards.
// The reads of one pass of the message loop share a time budget: a connection whose turn
// comes when the budget is spent joins a line of connections waiting for a later pass (one
// zero-time timer serves the line, in order), so the window repaints and its timers run in
// between however many connections are ready or however fast one streams. While the line
// holds anyone, a read event joins it at the end: under overload every connection is served
// in turn. Bytes wait in
// their socket until their connection's turn: none is lost or taken out of order.
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "PubDef/Frame/FrameTail.h"
#include "PubDef/Receive/ReceiveLoop.h"
#include "console/Channels.h"
#include "console/Config.h"
#include "console/ReplyDispatch.h"

class TCOMMER;
class TFrontProc;
class TSendEngine;
class TTermList;

class TReceivePath : public QObject {
    Q_OBJECT
public:
    TReceivePath(TMainStationConfigRecord& Config, TChannelSettings& Settings, TChannels& Channels, TTermList& Terms,
                 TReplyDispatch& Dispatch, QObject* Parent = nullptr);
    // The channels outlive the path: their hooks into it go with it.
    ~TReceivePath() override;

    TReceiveLoop Core;

    // The window's switches; a missing one counts as off ("内容解析" as on).
    QPointer<QAbstractButton> RadioButtonYS;  // "原始报文"
    QPointer<QAbstractButton> RadioButtonJG;  // "结构解析"
    QPointer<QAbstractButton> RadioButtonNR;  // "内容解析"
    QPointer<QAbstractButton> CBNonCheck;     // "不检验数据合法性"
    QPointer<QAbstractButton> chk1;           // "不校验MSA"
    QPointer<QAbstractButton> CheckBox1;      // "屏蔽其它终端报文"
    QPointer<QAbstractButton> cbAutoTerAddr;  // "固定选择终端地址"
    QPointer<QAbstractButton> CbCheckDate;    // "检查数据时标"

    // The panes: downlink line, uplink line in the PaneColor colour, and the plain uplink
    // append of the read events (no colour change).
    std::function<void(const std::string& Text, uint8_t Level)> OutputMessage;
    std::function<void(const std::string& Text, uint8_t Level)> OutputMessage2;
    std::function<void(const std::string& Text)> AppendUplink;
    // The list item to put the focus on (after a login with "固定选择终端地址").
    std::function<void(int Item)> FocusTerminal;

    // Confirmations and AFN 02H answers go through the engine; private front-end frames to
    // the front-end processor messages.
    void PlugEngine(TSendEngine& Engine, TFrontProc& Front);
    // The channels' read hooks, the serial component and the engine's connection lookup.
    void Wire();

    // Read events.
    void ClientSocket1Read();
    void SvrSocketClientRead(TermConnId Socket);
    void SerialDataReceived(TCOMMER* Sender, const uint8_t* Buffer, uint16_t Length);
    // The frame bytes of a web-service reply.
    void WebServiceReply(const uint8_t* Buffer, int Length);

    // How long an unfinished frame waits for the rest of it (Config.INI [Receive]
    // SplitFrameQuietMs), and the clock that measures it (a steady clock unless set).
    int SplitFrameQuietMs = TFrameTail::DefaultQuietMs;
    std::function<TFrameTail::TTime()> Clock;
    // The time the reads of one pass of the message loop may take before the rest wait for a
    // later pass (tests make it 0: one read a pass).
    int PassBudgetMs = 50;
    // The bytes a connection keeps of an unfinished frame (tests look).
    size_t TailSize(TermConnId Socket) const;
    size_t FrontEndTailSize() const;
    size_t SerialTailSize() const;
    // The front-end link or the serial port closed: its unfinished frame is dropped and its
    // terminals lose their binding to it.
    void FrontEndClosed();
    void SerialClosed();
    // Every channel closed (a channel switch): the terminals heard on the serial port, the
    // front-end link or the web service lose their binding to it.
    void ChannelsClosed(bool switched);

    // One read handed in directly (tools and tests), joined to nothing.
    void ParseInBuf(const uint8_t* Buf, int Len, TermConnId Socket);
    void ParseInBuf2(const uint8_t* Buf, int Len, TermConnId Socket);
    // Marks (or adds and stores) the terminal of Address online, bound to Socket (without one,
    // to the source of the read under way). The selection follows it, unless "固定选择终端地址"
    // keeps the operator's choice.
    void MarkTerminalOnline(const std::string& Address, TermConnId Socket);

    // Caption of the item kept selected while "固定选择终端地址" is on.
    std::string KeptTermCaption;

    // The connection list item Item is bound to; kNoConnection for none.
    TermConnId ConnectionOf(int Item) const;
    std::vector<TermConnId> SelectedConnections() const;
    // A connection that is gone: its terminals lose the binding, and are marked offline when
    // no source of them is left.
    void ForgetConnection(TermConnId Socket);

private:
    // A source of received bytes: a terminal-server connection (its id) or one of these.
    using TSourceKey = uint64_t;
    static constexpr TSourceKey kFrontEndSource = ~uint64_t{0};
    static constexpr TSourceKey kSerialSource = ~uint64_t{0} - 1;
    static constexpr TSourceKey kWebSource = ~uint64_t{0} - 2;
    static bool IsServerConnection(TSourceKey Key) { return Key != kNoConnection && Key < kWebSource; }
    struct TSource {
        TFrameTail Tail;
        bool Busy = false;      // a read of it is under way
        bool Deferred = false;  // a read of it waits: for the rest of a burst, or its turn
        bool InLine = false;    // in FTurns
        bool Drain = false;     // its turn cuts what waits (else it is a read event again)
        bool AfterPause = false;
        bool Gone = false;      // closed while a read of it was under way
        std::vector<std::vector<uint8_t>> Queued;  // blocks that came while Busy (serial, web)
    };
    // A source is busy while one of its reads runs; one closed meanwhile goes afterwards.
    class TBusyRead;

    bool Checked(const QPointer<QAbstractButton>& Box) const { return Box && Box->isChecked(); }
    void RefreshSettings();
    TFrameTail::TTime Now() const;
    TSource& Source(TSourceKey Key);
    // One read of source Key through the receive loop, joined to its unfinished frame.
    void ParseRead(TSourceKey Key, TSource& Src, const uint8_t* Buf, int Len, TermConnId Socket);
    // A read event of a socket: its bytes, or after 100 ms when more than the threshold wait;
    // in a later pass when this one is spent, unless it is the source's turn in the line.
    void ReadSocket(TSourceKey Key, bool InTurn);
    // Everything waiting in the socket, in reads of one buffer each.
    void DrainSocket(TSourceKey Key, bool AfterPause);
    qint64 Waiting(TSourceKey Key) const;
    qint64 ReadBytes(TSourceKey Key, uint8_t* Buf, qint64 Max);
    // The read event of the source again, in its turn.
    void ReadLater(TSourceKey Key);
    // The source waits for a later pass of the message loop: its read event again (Drain
    // false) or the cut of what waits.
    void WaitTurn(TSourceKey Key, bool Drain, bool AfterPause);
    // The sources in line, in order, while the budget of the pass lasts.
    void ServeTurns();
    // Whether the reads of this pass of the message loop used up their time.
    bool PassSpent();
    // A block of the serial port or the web service: parsed now, or after the read under way.
    void ParseBlock(TSourceKey Key, const uint8_t* Buf, int Len);
    // The blocks waiting, in order, unless a read of the source is under way.
    void DrainQueued(TSourceKey Key);
    // The source closed: its unfinished frame is reported and dropped.
    void CloseSource(TSourceKey Key);
    void Plain(const std::string& Text);
    void MarkAnswered(const std::string& Address, const std::string& Mark);
    // Binds the terminal of Address to Source (beside any source it had before).
    void Bind(const std::string& Address, TSourceKey Source);
    // The source closed: its terminals lose the binding, offline when none is left.
    void Forget(TSourceKey Source);
    // An answer of the engine to a received frame: whether its frame left. A refusal
    // (SilentAbort, the operator told) ends the answer, not the read.
    bool Answered(const std::function<void()>& Send);
    void ReselectKeptTerminal();
    static std::string AddressKey(const std::string& Caption);

    TMainStationConfigRecord& FConfig;
    TChannelSettings& FSettings;
    TChannels& FChannels;
    TTermList& FTerms;
    TReplyDispatch& FDispatch;
    TSendEngine* FEngine = nullptr;
    TFrontProc* FFront = nullptr;
    // Terminal address (caption without marks) to its sources, the one its last frame came on
    // last, and back: a source that closes finds its terminals without walking every binding.
    std::unordered_map<std::string, std::vector<TSourceKey>> FBinding;
    std::unordered_map<TSourceKey, std::vector<std::string>> FBound;
    // The source of the read under way; kNoConnection for none.
    TSourceKey FReading = kNoConnection;
    std::unordered_map<TSourceKey, TSource> FSources;
    bool FWired = false;
    // A read event with more bytes waiting than this gives them 100 ms to arrive whole.
    static constexpr int kFrontEndThreshold = 1000;
    static constexpr int kServerThreshold = 2000;
    QElapsedTimer FPass;
    bool FPassOpen = false;
    std::deque<TSourceKey> FTurns;  // sources waiting for a pass with time left
    bool FTurnsArmed = false;
};
