#pragma once
// The receive path of the main window: the read events of the front-end processor, the
// terminal server and the serial port (and the web-service reply) hand their bytes to
// ParseInBuf, which runs the receive loop (PubDef/Receive/ReceiveLoop) with the window's
// view switches and filters, the send engine for the confirmations and the terminal list for
// the online marks.
//
// A terminal marked online is bound to the connection its frame came on; the send engine
// and the channels ask the binding by list item (ConnectionOf, SelectedConnections).
#include <QAbstractButton>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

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

    void ParseInBuf(const uint8_t* Buf, int Len, TermConnId Socket);
    void ParseInBuf2(const uint8_t* Buf, int Len, TermConnId Socket);
    void ReturnAFN02(uint8_t Fn, uint16_t Pn);
    // Marks (or adds and stores) the terminal of Address online, bound to Socket.
    void MarkTerminalOnline(const std::string& Address, TermConnId Socket);

    // Caption of the item kept selected while "固定选择终端地址" is on.
    std::string KeptTermCaption;

    // The connection list item Item is bound to; kNoConnection for none.
    TermConnId ConnectionOf(int Item) const;
    std::vector<TermConnId> SelectedConnections() const;
    // A connection that is gone: its terminals are marked offline and lose the binding.
    void ForgetConnection(TermConnId Socket);

private:
    bool Checked(const QPointer<QAbstractButton>& Box) const { return Box && Box->isChecked(); }
    void RefreshSettings();
    // The socket reads: up to Threshold bytes at once, then a pause to let the rest come.
    void ReadSocket(const std::function<qint64()>& Waiting, const std::function<qint64(uint8_t*, qint64)>& Read,
                    int Threshold, bool FrontEnd, TermConnId Socket);
    // Bytes that stayed in the socket when the loop stopped early: Qt signals them no more.
    void ReadAgainLater(const std::function<qint64()>& Waiting, const std::function<void()>& Read);
    void MarkAnswered(const std::string& Address, const std::string& Mark);
    void ReselectKeptTerminal();
    static std::string AddressKey(const std::string& Caption);

    TMainStationConfigRecord& FConfig;
    TChannelSettings& FSettings;
    TChannels& FChannels;
    TTermList& FTerms;
    TReplyDispatch& FDispatch;
    TSendEngine* FEngine = nullptr;
    TFrontProc* FFront = nullptr;
    // Terminal address (caption without marks) to its connection.
    std::map<std::string, TermConnId> FBinding;
};
