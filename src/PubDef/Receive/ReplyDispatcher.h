#pragma once
// The reply dispatch: every data unit of a received frame goes, by the frame's AFN, to the
// text displays of AFN 00H, 02H and 08H, to the event answer loops of AFN 0EH
// (AFN0E/EventAnswers.h) and to the data-unit class of its Fn; every unit is
// then handed, with the object that was loaded for it, to the handlers subscribed for its
// (AFN, Fn) (ReplySubscriptions.h). Forms and tools live in other layers and subscribe while
// they are open; the dispatch knows none of them. The registries are plugged into
// TReplyRegistries by their owner.
//
// The frame is seen one unit at a time: before each unit after the first, the unit's DA/DT
// are written into the frame's bytes 14-17 and its data moved to the data area (offset 18),
// so every handler and data unit reads "the frame's Fn, Pn and data". Every move and read is
// bounded by the data the frame really holds; a unit that claims more ends the frame with the
// short-data lines.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PubDef/AFN0C/PubClsMgr0C.h"
#include "PubDef/AFN0D/PubClsMgr0D.h"
#include "PubDef/Frame/DebugOutput.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "PubDef/Monitor/DataStatistics.h"
#include "PubDef/Receive/ReplySubscriptions.h"
#include "PubDef/Receive/ReplyUnit.h"

struct TReplyRegistries {
    TReplyUnitSource Manager05;
    TReplyUnitSource Manager06;
    TReplyUnitSource Manager09;
    TReplyUnitSource Manager0A;
    TReplyUnitSource Manager0F;
    TReplyUnitSource Manager10;
    TReplyUnitSource Manager0AA;
    const TClassManager0C* Manager0C = nullptr;
    const TClassManager0D* Manager0D = nullptr;
};

// The main window's switches the dispatch reads.
struct TReplySettings {
    bool ContentView = true;   // "内容解析"
    int AFN00Flag = 0;         // mark confirmed and denied terminals in the list
    int AddrType = 0;          // A2 of list captions: 0 hex, 1 decimal
    bool AutoTerAddr = false;  // "固定选择终端地址"
    bool CheckDate = false;    // "检查数据时标"
};

// The time tag a class-2 request expects back (recorded by the send engine).
struct TTimeTagExpectation {
    uint8_t Afn = 0;
    int Fn = 0;
    int Kind = 0;  // 5 A.15, 3 A.20, 2 A.21
    std::array<uint8_t, 5> A15{};
    std::array<uint8_t, 3> A20{};
    std::array<uint8_t, 2> A21{};
    // The terminal asked: the address bytes its request carried and the connection it went out
    // on (0 off the terminal server). Only its answer is judged; none was asked when Asked is
    // false, and then no answer is.
    bool Asked = false;
    uint8_t A1Low = 0;
    uint8_t A1High = 0;
    uint16_t A2 = 0;
    uint64_t Socket = 0;
    // Whether a frame that came on Socket is the asked terminal's.
    bool From(const TBasciFrameStream& Frame, uint64_t Socket) const;
};

// The terminal a received frame came from: its address bytes as the frame holds them, the
// connection it came on (0 when it came from the serial port, the front-end processor or the
// web service) and its address as the list shows it (TermAddressText). An answer to the frame
// goes back to it, whatever the operator has selected.
struct TFrameSender {
    uint8_t A1Low = 0;
    uint8_t A1High = 0;
    uint16_t A2 = 0;
    uint64_t Socket = 0;
    std::string Address;
    // WithAddress false leaves Address empty: no hook would read it.
    static TFrameSender Of(const TBasciFrameStream& Frame, uint64_t Socket, int AddrType, bool WithAddress = true);
};

// What the receive loop and the reply dispatch need of the console; an unset hook does nothing.
struct TReceiveHooks {
    TDebugOuputEvent Uplink;    // OutputMessage2
    TDebugOuputEvent Downlink;  // OutputMessage
    std::function<void(const std::string& Color)> SetPaneColor;
    // "yyyy-mm-dd hh:nn:ss.zzz" now; the local time when empty.
    std::function<std::string()> TimeText;
    // The send engine's answers to a received frame, each to the frame's sender: a frame with a
    // data unit (PRM 1, new sequence number), a request without data unit, and the
    // confirmation with the frame's sequence number. Each tells whether its frame left (was
    // written to the channel or handed to the web service): only then is it reported as sent.
    std::function<bool(const std::vector<uint8_t>& Unit, uint8_t Afn, uint16_t Fn, uint16_t Pn,
                       const TFrameSender& To)>
        SendFrame;
    std::function<bool(uint8_t Afn, uint16_t Fn, uint16_t Pn, const TFrameSender& To)> SendRequest;
    std::function<bool(uint8_t Afn, uint16_t Fn, uint8_t PnKind, uint8_t Seq, const TFrameSender& To)> SendAnswer;
    // The terminal list: mark (or add) the terminal online, bound to the connection.
    std::function<void(const std::string& Address, uint64_t Conn)> MarkTerminalOnline;
    // After a login with "固定选择终端地址" on: the kept item selected and focused again.
    std::function<void()> ReselectKeptTerminal;
    // AFN00Flag: every list item whose caption without "-", "*", "#" is Address gets Mark appended.
    std::function<void(const std::string& Address, const std::string& Mark)> MarkAnswered;
    // The expectation recorded by the last class-2 request.
    std::function<TTimeTagExpectation()> Expectation;
    // The waiting form of the reply time-tag check is closed.
    std::function<void()> CloseTimeTagWait;
    // The link fields of an AFN 02H frame; its SEQ is also the server channel's counter.
    std::function<void(int Seq)> SetLinkSeq;
    // The send engine's release of the first frame waiting for a MAC (AFN 06H F5 answer, with
    // the connection it came on).
    std::function<void(const TBasciFrameStream& Frame, uint64_t Socket)> MacAfterRandom;

    // Whether a hook reads a frame's sender (its address text is written only then).
    bool TakeSender() const { return MarkTerminalOnline || SendFrame || SendRequest || SendAnswer; }
};

class TReplyDispatcher {
public:
    TReplyDispatcher() = default;

    TReplySettings Settings;
    TReplyRegistries Registries;
    TReceiveHooks Hooks;
    // The handlers of forms and tools, by (AFN, Fn).
    TReplySubscriptions Replies;
    // The data statistics table while its form is open (not owned); the units of the walk fill it.
    IDataStatisticsSink* Statistics = nullptr;

    // The AFN 00H F1 and AFN 0AH F10 answers set Globals().Afn00Reply and Afn0AReply.
    // Link fields of the last AFN 02H frame (A1 halves read as BCD, SEQ bits 0-3).
    uint16_t FLinkA2 = 0;
    uint8_t FLinkA1Lo = 0;
    uint8_t FLinkA1Hi = 0;
    int FLinkSeq = 0;
    // 1: the next AFN 06H F5 answer releases the first frame waiting for a MAC.
    uint8_t FMacArmed = 1;
    // Data length noted from the last AFN 08H read on the front-end channel; bytes shown.
    int Afn08DataLen = 0;
    int Afn08Shown = 0;

    // The link fields and the online mark of an AFN 02H frame from From, taken ahead of its
    // confirmation; the frame's dispatch then only shows it. LinkNoted is set until that
    // dispatch (the receive loop clears it after the frame in any case).
    void NoteLinkFrame(const TBasciFrameStream& Frame, const TFrameSender& From);
    bool LinkNoted = false;

    // One data unit of Frame: Index 0 is the unit at the data area; a later index takes the
    // DA/DT and data that the previous call left at the data area. DataLen: the bytes from
    // the data area on (with the unit's DA/DT for a later index); it is reduced by what the
    // unit used and set below 0 at the end of the frame. Always true.
    bool dealRcvObj(TBasciFrameStream& Frame, uint64_t Socket, int& DataLen, int Index);

    // The AFN 00H answer lines; DataLen: the bytes of the unit's data.
    void ShowAfn00Result(const TBasciFrameStream& Frame, size_t DataLen);
    // The AFN 08H list from Data (Left bytes) on, first unit of Fn.
    void ShowAfn08List(const TBasciFrameStream& Frame, const uint8_t* Data, size_t Left, int Fn);

    // The unit to the handlers subscribed for (Afn, Fn); true when one took it.
    bool Publish(uint8_t Afn, int Fn, const TBasciFrameStream& Frame, size_t DataLen,
                 const TDebugOuputObject* Unit = nullptr, const uint8_t* Data = nullptr,
                 TReplyStage Stage = TReplyStage::Handled) const;

    // The registry key of an AFN 04H/0AH Fn by the terminal type.
    static int Afn0AKey(int Fn, int TermType);

    // True when Unit's time tag is the expected one: Fn 248 compares its day tag with A20;
    // other units compare the tag their data start with when it is of the expected kind.
    static bool CHECKTD(uint8_t Afn, int Fn, const TAFND_Basic_Class& Unit, const TTimeTagExpectation& Expect);

private:
    void Up(const std::string& Text) const;
    void Down(const std::string& Text) const;
    // A formatted uplink line, built in a reused line buffer.
    template <class... A>
    void UpFormat(std::string_view Fmt, A... Args) const {
        if (!UpShown()) return;
        TLineBuffer line;
        FormatTo(line.Text(), Fmt, Args...);
        Up(line.Text());
    }
    void Color(const char* Name) const;
    // Whether the uplink pane shows level-0 lines; the helpers below build none otherwise.
    bool UpShown() const;
    void InvalidFn(int Fn) const;
    void ShortData(int Fn, int Pn) const;

    // Each answers the bytes the unit used, or -1 when the frame ends.
    int LinkFrame(const TBasciFrameStream& Frame, uint64_t Socket, size_t DataLen);
    void LinkFrameLines(const TBasciFrameStream& Frame, int Fn, size_t DataLen) const;
    int ParamReply(const TBasciFrameStream& Frame, size_t DataLen, bool Private);
    int BufferUnit(const TReplyUnitSource& Source, const TBasciFrameStream& Frame, size_t DataLen);
    void ShowLoaded(TReplyUnit& Unit);
    static int StepOver(const TReplyUnit& Unit, size_t DataLen);
    int SecurityReply(const TBasciFrameStream& Frame, size_t DataLen);
    int MonitorUnits(const TBasciFrameStream& Frame, size_t DataLen);
    int FileReply(const TBasciFrameStream& Frame, size_t DataLen);
    int FrameUnitEnd(const TReplyUnitSource& Source, const TBasciFrameStream& Frame, size_t DataLen);
    void TimeTagCheck(const TBasciFrameStream& Frame, int Fn, const TAFND_Basic_Class& Unit);

    // The connection of the frame whose units are walked (handed to the subscribers).
    uint64_t FSocket = 0;
};

// "AAAA-DDDDD" (address mode 1) or "AAAA-XXXX": A1 high and low as two decimal digits of
// their BCD value each (three when a byte is no BCD and reads 100 or more), A2 in decimal
// (five digits) or upper-case hex (four). Written for every answered frame: a fixed writer,
// no allocation. The second form takes A1's bytes as the frame holds them.
std::string TermAddressText(const TBasciFrameStream& Frame, int AddrType);
std::string TermAddressText(uint8_t A1HighByte, uint8_t A1LowByte, uint16_t A2, int AddrType);
