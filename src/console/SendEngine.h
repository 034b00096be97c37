#pragma once
// The send engine of the main console: every downlink frame leaves through it. It completes a
// frame's header from the frame settings and the terminal selected in the list, numbers it,
// adds the time label, the password or the MAC, length and checksum, shows it in the downlink
// pane, keeps a copy for resending and writes it to the current channel. The request helpers
// (QueryFn, QueryHistory, QueryCurve) ask the Pn and date dialogs through hooks, group Pn into
// data-unit identifiers and pace the frames.
//
// A command that sends over time (a paced point list here; file segments, a test scheme, the
// groups of a confirmed sender elsewhere) or after a dialog (the point and date dialogs here,
// an editor elsewhere) takes its terminal when it starts (TakeTarget) and sends each of its
// frames to it (the ...For routines, platform/SendTarget.h), whatever the list selects
// meanwhile. A single request without a dialog goes to the terminal selected when it is sent.
//
// A request that would wait (a paced Pn list, the connect of the front-end link) is refused
// before it shows, counts or sends anything while another wait runs (platform/WaitLoop.h). A
// send on the web-service channel waits for nothing: its call is queued behind the calls under
// way (console/Channels.h). Every send routine leaves one outcome (Outcome: went, queued with
// its call, or not sent and why, platform/SendOutcome.h); a command that sends over time sends
// each frame through its TCommandWatch (platform/CommandWatch.h), which reads that outcome, owns the calls the
// command queued and hears how they end. A frame shown as sent that its channel did not take
// gets a line saying so.
//
// The main window owns one engine and forwards its send operations to it; the engine works
// without a window, so tests drive it against real channels.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PubDef/Frame/PubFrmDef.h"
#include "PubDef/Receive/ReplyDispatcher.h"
#include "console/Channels.h"
#include "console/Config.h"
#include "platform/CommandWatch.h"
#include "platform/SendOutcome.h"
#include "platform/SendTarget.h"
#include "platform/WaitLoop.h"

class QString;
class QTimer;
class TSendEngine;
class TTermList;
struct TAbout;

// The four bytes AFN 10H F12 frames carry first in their password (reversed); written by the
// F12 editor and by every MAC StationSec returns.
extern std::array<uint8_t, 4> Afn10F12PW;

// What the Pn dialog (TInputPnForm) gives back on OK.
struct TPnInput {
    std::string PnList;  // comma-separated numbers (kinds that read a list)
    uint16_t Pn = 0;     // the single number
    int Mode = 0;        // item index of cbb1: 0 "组帧下发", 1 "分帧下发"
};

// What the engine needs of the main window besides the channels and the terminal list.
struct TSendHooks {
    // A downlink pane line (OutputMessage).
    std::function<void(const std::string& text, uint8_t level)> OutputMessage;
    // Empties the downlink pane (the version banner goes with the first send).
    std::function<void()> ClearDownPane;
    // The connection a list item stands for (its item data; server channel).
    std::function<TermConnId(int item)> TermConnection;
    // The query dialogs; nothing when cancelled.
    // TInputPnForm created with the kind.
    // oneNumber: the caller reads the single Pn, also of a kind that reads a list elsewhere.
    std::function<std::optional<TPnInput>(uint8_t pnKind, bool oneNumber)> InputPn;
    // The data time tag: kind 5 TInputDate15Frm.TimeTag (5 bytes); kind 3
    // TInputDateForm.DayTag (3 bytes); any other kind TInputDateForm.MonthTag (2 bytes).
    std::function<std::optional<std::vector<uint8_t>>(uint8_t tagKind)> InputTimeTag;
    // TInputDataForm: StartTime (5 bytes), Density, Points.
    std::function<std::optional<std::array<uint8_t, 7>>()> InputCurveTag;
    // The check box "检查数据时标" (CbCheckDate).
    std::function<bool()> CheckDateOn;
    // Pacing between frames; the wait loop's Delay when empty.
    std::function<void(unsigned ms)> Delay;
    // Recording tap: every frame handed to a channel, before it is written.
    std::function<void(int channel, const std::vector<uint8_t>& bytes)> OnWrite;
};

class TSendEngine : public ICommandSends {
public:
    // channels.FChannelType of settings chooses the channel of each send.
    TSendEngine(TMainStationConfigRecord& config, TChannelSettings& settings, TChannels& channels, TTermList& terms);
    ~TSendEngine() override;
    TSendEngine(const TSendEngine&) = delete;
    TSendEngine& operator=(const TSendEngine&) = delete;

    TSendHooks Hooks;

    // Frame counter of the serial, front-end and web-service channels (PSEQ, PFC).
    int SendCounter = 0;
    // PSEQ counter of the server channel; the receive path also stores the SEQ of every
    // AFN 02H frame into it.
    int FLinkSeq = 0;
    // Copy of the last frame sent, for F4 (a blank frame before the first; FLastFrameKept).
    TSendFrameStream FLastFrame;
    bool FLastFrameKept = false;
    // Frames waiting for a MAC that needs their terminal's random number. Each leaves on its
    // own terminal's answer, whatever stands before it; one is dropped, with a message, when no
    // random number came within kMacWaitMs of the wait clock, when its terminal leaves the list,
    // when the channel is switched and when its MAC fails. A frame of a command that sends over
    // time is its command's: a drop reaches the command's watch as a frame that did not go (the
    // command says it, once), a frame whose command stopped meanwhile does not go, and the end of
    // its own call reaches the watch as a call of the command's does.
    static constexpr int kMacWaitMs = 30000;
    struct TMacQueued {
        TSendFrameStream Frame;
        std::string Address;  // as listed: the web-service call names it
        uint64_t Entry = 0;   // its terminal's list entry
        TWaitDeadline Deadline{kMacWaitMs};
        uint64_t Id = 0;
        // Its MAC is in and it goes from the message loop (the web-service channel, where the
        // random number came inside a call).
        bool Ready = false;
        // Of the command whose frame it is (ExchangeCallDone, ExchangeWanted when it was queued):
        // hears its end, true when it said what there was to say; whether it is still wanted.
        TWsDone Done;
        std::function<bool()> Wanted;
    };
    std::deque<TMacQueued> FMacQueue;
    // 0 until the first send has cleared the downlink pane.
    int DownPaneTag = 0;
    // What became of the frame of the last send routine (SendRawFrame's too): written on the
    // serial, front-end or server channel; handed to a web-service call (whose routine gives
    // false: its reply is handled when it comes); queued for its MAC with the terminal's random
    // number asked for; or not sent, and why, about which terminal.
    const TSendOutcome& Outcome() const override { return outcome_; }
    // A send outside the routines (the self-defined frame tool) leaves its outcome here.
    void SetOutcome(TSendOutcome outcome) override { outcome_ = std::move(outcome); }

    // Time-tag expectation of a class-2 request, read by the reply check.
    int CheckTagKind = 0;  // 5, 3 or 2
    std::array<uint8_t, 5> CheckTagA15{};
    std::array<uint8_t, 3> CheckTagA20{};
    std::array<uint8_t, 2> CheckTagA21{};
    uint8_t CheckAfn = 0;
    int16_t CheckFn = 0;
    // The terminal that request went to, with the connection it was bound to: only its answer
    // is judged against the tag.
    TSendTarget CheckTarget;

    // The stream holds the 18-byte template and the data unit; it is completed in place and
    // must not be sent again by the caller. False when nothing was written.
    bool SendFrame(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint16_t Pn);
    // Several Pn of one group: DA1 the point bits, DA2 the group number.
    bool SendFrameDA(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint8_t DA1, uint8_t DA2);
    // Confirmation of a received frame: PRM 0, SEQ the received one, no MAC; to the frame's
    // sender (below).
    bool SendAnswerFrame(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint16_t Pn, uint8_t SEQ,
                         const TFrameSender& To);
    // File-download segments: no password; with ESAM on (AFN 01H, 04H, 05H, 0FH, 10H) the
    // frame is queued for its MAC and the terminal's random number requested (false; the
    // outcome is queued when the request went out: a frame whose request did not is not queued).
    bool SendDownloadFrame(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint16_t Pn);
    // A finished frame (after its MAC); the counters stay. On the web-service channel the call
    // names address (the cleaned caption), or the selected terminal when it is empty.
    void SendStream(TSendFrameStream& Stream, const std::string& address = {});
    // Request without data unit for one Pn.
    bool SendRequest(uint8_t AFN, uint16_t Fn, uint16_t Pn);

    // The terminal selected now, as the target of a command that sends over time or after a
    // dialog (on the terminal server with the connection it is bound to now); empty when none
    // is selected (its sends then warn "请选择终端!!!", as a send without a selection does).
    TSendTarget TakeTarget() const;
    // Every terminal selected now, in list order (a command that sends to each of them).
    std::vector<TSendTarget> TakeTargets() const;
    // Whether a command's terminal is still listed; one that is not ends (its timers stop,
    // nothing more is sent, the operator is told once: TCommandWatch, platform/CommandWatch.h).
    bool Listed(const TSendTarget& Target) const override;
    // The list item of a command's terminal now; -1 when its entry has gone, and the operator
    // is told that the frame was not sent.
    int TargetItem(const TSendTarget& Target) const;
    // The terminal-server connection a list item is bound to now (none when offline).
    TermConnId ConnectionOf(int Item) const;
    // SendFrame, SendFrameDA, SendDownloadFrame and SendRequest to a command's terminal: its
    // entry found again, its address, and on the terminal server its connection as bound now
    // (noted in Target). An entry gone from the list, or offline on the terminal server, gets
    // nothing, and the operator is told.
    bool SendFrameFor(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint16_t Pn, TSendTarget& Target);
    bool SendFrameDAFor(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint8_t DA1, uint8_t DA2,
                        TSendTarget& Target);
    bool SendDownloadFrameFor(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint16_t Pn, TSendTarget& Target);
    bool SendRequestFor(uint8_t AFN, uint16_t Fn, uint16_t Pn, TSendTarget& Target);

    // Request without data unit, Pn from the dialog by kind; the result of the last send. What
    // follows the dialog (a list of Pn, or the one Pn) goes to the terminal selected when the
    // command started; with none selected the command is refused before its dialog.
    bool QueryFn(uint8_t AFN, uint16_t Fn, uint8_t PnKind);
    // Answers to a received frame go to its sender, whatever is selected in the list: they
    // carry the frame's address and, on the server channel, go out on the connection it came
    // on. Sent from a read handler, they never wait and open no box: what cannot go is told by
    // a pane line.
    // Confirmation (AFN 00H, Pn 0) with the received SEQ.
    void SendAnswer(uint8_t AFN, uint16_t Fn, uint8_t PnKind, uint8_t SEQ, const TFrameSender& To);
    // An answer with a data unit or without one (PRM 1, the channel's sequence number).
    bool SendFrameTo(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint16_t Pn, const TFrameSender& To);
    bool SendRequestTo(uint8_t AFN, uint16_t Fn, uint16_t Pn, const TFrameSender& To);
    // Class-2 request with a data time tag of TagKind (5, 3, other: month); false when
    // nothing went out (a dialog cancelled, a bad point list, no terminal selected). Its frames,
    // and the curve request's, go to the terminal selected when the command started, which the
    // time-tag check records as the terminal asked (CheckTarget).
    bool QueryHistory(uint8_t AFN, uint16_t Fn, uint8_t TagKind, uint8_t PnKind);
    // Class-2 curve request (start time, density, points).
    void QueryCurve(uint8_t AFN, uint16_t Fn, uint8_t PnKind);
    // Front-end channel: opens the link when it is not connected and waits for the connect
    // (up to five seconds of the wait clock), so the request goes once the link is up. Still
    // down: the pane line, the box "与前置机连接已断开." and SilentAbort. Inside a socket, serial
    // or timer handler (THandlerScope) it does not wait and shows no box; a command started
    // while another wait runs is refused (RefuseWhileWaiting).
    void CheckFrontLink();
    // False with "请选择终端!!!" when no terminal (item after the heading) is selected.
    bool CheckTermSelected();
    // "重发上次命令" (F4): the last frame again on the serial or front-end channel; on another
    // nothing is shown or sent, and the refusal is told.
    void F41Click();
    // An AFN 06H F5 answer: the first queued frame of the terminal that sent it (its address,
    // on the connection the frame goes to) gets its MAC from GridSec and is sent; the frames of
    // other terminals stay queued, before it or after it.
    void MacAfterRandom(const TBasciFrameStream& Reply, uint64_t Socket = kNoConnection);
    // Every channel was closed (a channel switch, or the channel opened again: switched
    // false): the queued frames go, with a message that says which.
    void ChannelsClosed(bool switched);

    // Editors record a time-tag expectation before a request.
    void SetCheckDay(int Value);
    void SetCheckTagKind(int Kind) { CheckTagKind = Kind; }
    void SetCheckAfn(uint8_t Afn) { CheckAfn = Afn; }
    void SetCheckFn(int16_t Fn) { CheckFn = Fn; }

    // Hands bytes to a channel (0 serial, 1 front-end, 2 the connection target); false when
    // nothing was written or the channel writes no bytes. The tap sees them first.
    bool WriteBytes(int channel, const uint8_t* data, size_t len, TermConnId target);
    // The web-service send of a frame to the terminal of caption: queued (the reply is handled
    // when it comes); the call's id. The TCommandWatch sending it, if any, owns the call, hears
    // how it ended, and its stop drops it (ExchangeWanted). shown: the pane showed the frame
    // (a dropped call's line follows only such a frame).
    uint64_t WebSend(const std::string& caption, const TMemoryStream& frame, TWsSendKind kind, bool shown = true);
    // A downlink pane line.
    void Line(const std::string& text, uint8_t level = 0) const;
    // "yyyy-mm-dd hh:nn:ss.zzz" of now.
    static std::string NowText();

    // The caption of a list item without its online and answer marks: a leading "*", then
    // every "*" and, except on the server channel, every "#".
    static std::string CleanCaption(const std::string& caption, bool serverChannel);

    TMainStationConfigRecord& Config() { return config_; }
    TChannelSettings& Settings() { return settings_; }
    TChannels& Channels() { return channels_; }
    TTermList& Terms() { return terms_; }

    // On the web-service channel, a call is under way or queued (a cycle's own, a transfer's,
    // the operator's): a cycle's tick gives way, skipped and uncounted.
    bool WebCallBusy() const;
    // A send of a timer's tick now would fall behind a web-service call, or inside another wait
    // that refuses it (a front-end link that is down): the tick gives way.
    bool TickGivesWay() const;
    // Whether a request sent now waits in the message loop: the connect of a front-end link
    // that is down (outside a handler).
    bool RequestWaits() const;
    // A command whose request would wait is refused before it shows or changes anything
    // while another wait runs.
    void RefuseRequestWhileWaiting() const;

    // What a command's watch needs besides (platform/CommandWatch.h).
    std::shared_ptr<void> WhenGone(std::function<void(const std::vector<uint64_t>& entries)> gone) override;
    TWsDone ExchangeCallDone(TWsDone done) override { return std::exchange(webDone_, std::move(done)); }
    std::function<bool()> ExchangeWanted(std::function<bool()> wanted) override {
        return std::exchange(wanted_, std::move(wanted));
    }
    void DropCalls(const std::vector<uint64_t>& ids) override;
    bool CallQueued(uint64_t id) const override;
    std::weak_ptr<void> Life() const override { return life_; }

private:
    // Steps shared by the send routines.
    void FirstSendClear();
    static void SelectKeyGroup(uint8_t AFN);
    int SelectedTerm() const;
    void NoTermWarning() const;
    // The command's target for list item i.
    TSendTarget TargetOf(int item) const;
    // The terminal of a command that asks something before it sends: the one selected now;
    // nothing, with the warning, when none is.
    std::optional<TSendTarget> CommandTarget() const;
    // Who a frame goes to: the selected list item, the sender of a received frame (To), or a
    // command's terminal (For).
    struct TAddressee {
        int Item = -1;
        const TFrameSender* To = nullptr;
        TSendTarget* For = nullptr;
    };
    // Header (step 4), server target and online check (step 5), address (step 6) for the
    // addressee. False when the terminal is offline on the server channel or a command's entry
    // has gone from the list (the operator was told).
    bool Address(TSendFrameStream& s, const TAddressee& to, uint8_t AFN, uint8_t prm, std::string& caption);
    // A1 and A2 of a cleaned caption: characters 1-4 A1 in hex, the rest A2 (decimal in address
    // mode 1). Raises ConversionError for a caption that holds no address.
    void CaptionAddress(const std::string& caption, uint8_t& a1Low, uint8_t& a1High, int64_t& a2) const;
    void Number(TSendFrameStream& s, bool server, std::optional<uint8_t> seq);
    void Password(TSendFrameStream& s, bool withPW, bool f12Case);
    // What the opening steps of a send leave for the rest of it.
    struct TSendStart {
        int channel;
        bool server;
        std::string caption;
    };
    // Opening steps of every send routine: first-send clear, key group, selected terminal (or
    // the sender To, or the command's terminal For), AFN/Fn/Pn (and DA when given), address,
    // number and password. Nothing when the frame may not go out (the operator was told).
    std::optional<TSendStart> StartFrame(TSendFrameStream& s, uint8_t AFN, uint16_t Fn, uint16_t Pn,
                                         std::optional<std::pair<uint8_t, uint8_t>> da, uint8_t prm,
                                         std::optional<uint8_t> seq, bool withPW, bool f12Case,
                                         const TFrameSender* To = nullptr, TSendTarget* For = nullptr);
    // SendFrame to the selected terminal, to To or to For.
    bool SendFrameOf(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint16_t Pn, const TFrameSender* To,
                     TSendTarget* For = nullptr);
    bool SendFrameDAOf(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint8_t DA1, uint8_t DA2, TSendTarget* For);
    bool SendDownloadFrameOf(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint16_t Pn, TSendTarget* For);
    // Shows the frame about to be sent in the downlink pane, unless it is a file-transfer frame
    // (AFN 0FH) off the terminal server; whether it showed it.
    bool ShowSending(const TSendFrameStream& s, const TSendStart& start, bool withPW) const;
    // Closing steps: rewind, count, keep as last frame, then write on channels 0-2 or, when
    // web is set, hand channel 3 to the web service; any other channel is refused (with the
    // message when complain is set). shown: the pane showed the frame. True only when bytes
    // were written.
    bool DeliverFrame(TSendFrameStream& s, const TSendStart& start, bool shown, bool web, bool complain);
    // MAC steps through StationSec; false after a failure (the line is written).
    bool StationMac(TSendFrameStream& s, const std::string& caption);
    void Show(const TSendFrameStream& s, bool withPW) const;
    // A frame did not leave channel 0-2. One shown above: the pane says so under it (and, on
    // the front-end channel, the box of a lost link). One the pane did not show (unshown):
    // NotSentUnshown.
    void NotSent(int channel, const TSendFrameStream* unshown = nullptr);
    // A frame the pane did not show did not go, for reason: no pane line (it would stand under
    // another frame), but a message naming it ("文件传输报文（段号3）未发出：串口未打开"), which is
    // also the outcome's why, so that a command's watch says it once.
    void NotSentUnshown(const TSendFrameStream& s, const std::string& reason);
    int& Counter(bool server) { return server ? FLinkSeq : SendCounter; }
    // Writes a finished frame on channels 0-2; false when nothing was written.
    bool WriteFrame(int channel, TSendFrameStream& s, TermConnId target);
    // The pause after a frame of a point list (mode 1 "分帧下发", 0 "组帧下发").
    void Pace(int mode);
    // Pn list of the dialog, read by the rule the dialog checks it by (ReadPnList) before the
    // first frame; nothing when refused, which the message says.
    std::optional<std::vector<uint16_t>> PnListOf(const TPnInput& input) const;
    // One frame per Pn (mode 1), or Pn 0 alone and the rest grouped by eight; data is the
    // data unit of every frame; every frame to the command's terminal. The result of the last
    // send.
    bool SendPnList(const std::vector<uint16_t>& pns, int mode, uint8_t AFN, uint16_t Fn,
                    const std::vector<uint8_t>& data, TSendTarget& target);
    bool SendWithData(uint8_t AFN, uint16_t Fn, uint16_t Pn, const std::vector<uint8_t>& data,
                      TSendTarget* For = nullptr);

    // The MAC queue: drops the frames for which `which` holds. Each is a frame that did not go,
    // for why (of its address), to the command it belongs to; of the others, one message per
    // terminal (text of its address and the number of its frames dropped).
    void DropQueued(const std::function<bool(const TMacQueued&)>& which,
                    const std::function<std::string(const std::string& address)>& why,
                    const std::function<QString(const QString& address, int frames)>& text);
    // A frame that left the queue without going: whether its command took why (and said it).
    static bool NotSentToItsCommand(const TMacQueued& q, const std::string& why);
    // Drops the waiting frames whose random number did not come in time.
    void MacTimeouts();
    // A frame whose MAC is in: sent now, or on the web-service channel from the message loop.
    void SendReady(uint64_t id);

    TMainStationConfigRecord& config_;
    TChannelSettings& settings_;
    TChannels& channels_;
    TTermList& terms_;
    TSendOutcome outcome_;
    // Expires with the engine: a command's watch that outlives it drops nothing through it.
    std::shared_ptr<void> life_ = std::make_shared<int>(0);
    uint64_t macIds_ = 0;
    // Looks at the queue's time-outs while a frame waits; posted sends end with it.
    std::unique_ptr<QTimer> macTimer_;
    std::shared_ptr<void> macGone_;  // told when terminals leave the list
    // Where the call of the next web-service send reports how it ended: the TCommandWatch
    // sending it, if any.
    TWsDone webDone_;
    std::function<bool()> wanted_;  // of the command whose frame is being sent, if any
    // The paced point lists under way or whose calls are: each ends at its first frame that did
    // not go.
    TCommandRuns lists_;
};

// TargetSocket of a frame stream carries the connection id of the server channel.
void SetTargetConnection(TSendFrameStream& s, TermConnId id);
TermConnId TargetConnection(const TSendFrameStream& s);
