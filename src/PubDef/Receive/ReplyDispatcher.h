#pragma once
// The reply dispatch: every data unit of a received frame goes, by the frame's AFN, to the
// text displays of AFN 00H, 02H and 08H, to the data-unit class of its Fn, to the answer
// handlers of the open editor forms and to the tools that wait for a reply.
//
// Forms, tools and answer handlers live in other layers; they plug into the named slots of
// TReplySlots (an empty slot is a form that is not open or a handler not built yet, and does
// nothing). The registries are plugged into TReplyRegistries by their owner.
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
#include "PubDef/Receive/ReplyUnit.h"

// A form the dispatch writes into, reached by its controls' names. Empty (or IsOpen false):
// the form does not exist, or is not showing where the dispatch asks for a showing form.
struct TReplyForm {
    std::function<bool()> IsOpen;
    std::function<std::string(const std::string& Control)> GetText;
    std::function<void(const std::string& Control, const std::string& Text)> SetText;
    // Appends a line to a memo.
    std::function<void(const std::string& Memo, const std::string& Line)> AddLine;

    bool Open() const { return IsOpen && IsOpen(); }
    std::string Get(const std::string& Control) const { return GetText ? GetText(Control) : std::string(); }
    void Set(const std::string& Control, const std::string& Text) const {
        if (SetText) SetText(Control, Text);
    }
    void Add(const std::string& Memo, const std::string& Line) const {
        if (AddLine) AddLine(Memo, Line);
    }
};

using TAnswerHandler = std::function<void(const TBasciFrameStream& Frame)>;

struct TReplySlots {
    // Forms written while they exist (event forms) or while they are showing (the others).
    TReplyForm ProduceForm;  // TProduceForm: InfoMemo, Crc16Edit, SysTimeEdit, RtuTimeEdit, diffTimeEdit
    TReplyForm A5F5XForm;    // TA5F5XForm: LHint, EdtA10 ... EdtC05
    TReplyForm AEEntryForm;  // TAEEntryForm, TAEyibanForm, TAEInnerForm: ECEdit, EndEdit
    TReplyForm AEyibanForm;
    TReplyForm AEInnerForm;

    // Tools. Each is set while its form exists.
    std::function<void()> QueryF1CountReceived;  // TFQueryF1.CountReceived
    std::function<bool()> VerifyFormOpen;        // TfrmVerifyMain exists
    std::function<void(int Ua, int Ub, int Uc, double Ia, double Ib, double Ic)> CheckF25Reply;
    std::function<void(const TAFNC_Basic_Class& Unit)> ACF248Fill;  // TACF248SForm.fill
    std::function<void(const TAFND_Basic_Class& Unit)> ADF248Fill;  // TADF248SForm.fill
    // AFN 0FH F1 segment answers; true when the form exists (it took the answer, or left it
    // alone because its "终端无应答" box is ticked).
    std::function<bool(const TBasciFrameStream& Frame)> FileDownloadSegmentReply;  // TFFileDownload
    std::function<bool(const TBasciFrameStream& Frame)> AFF1SegmentReply;          // TAFF1SetForm
    // The waiting form of the reply time-tag check (TFormCheckDate) is closed.
    std::function<void()> CloseFormCheckDate;
    // The send engine's release of the first frame waiting for a MAC (AFN 06H F5 answer).
    std::function<void(const TBasciFrameStream& Frame)> MacAfterRandom;

    // Answer handlers by routine name: "FillA4F1Answer" ..., "HandleA6F7Answer" ...,
    // "FillAA4F1Answer" ..., "ShowEventAnswer", "ShowEventAnswerCounted",
    // "ShowExtEventAnswer130" ... "ShowExtEventAnswer136".
    std::map<std::string, TAnswerHandler> Answers;
};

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
    bool ContentView = true;   // "内容解析" (RadioButtonNR)
    int AFN00Flag = 0;         // mark confirmed and denied terminals in the list
    int AddrType = 0;          // A2 of list captions: 0 hex, 1 decimal
    bool AutoTerAddr = false;  // "固定选择终端地址" (cbAutoTerAddr)
    bool CheckDate = false;    // "检查数据时标" (CbCheckDate)
};

// The time tag a class-2 request expects back (recorded by the send engine).
struct TTimeTagExpectation {
    uint8_t Afn = 0;
    int Fn = 0;
    int Kind = 0;  // 5 A.15, 3 A.20, 2 A.21
    std::array<uint8_t, 5> A15{};
    std::array<uint8_t, 3> A20{};
    std::array<uint8_t, 2> A21{};
};

struct TReplyHooks {
    TDebugOuputEvent Uplink;    // OutputMessage2
    TDebugOuputEvent Downlink;  // OutputMessage
    std::function<void(const std::string& Color)> SetPaneColor;
    // The terminal list: mark (or add) the terminal online, bound to the connection.
    std::function<void(const std::string& Address, uint64_t Conn)> MarkTerminalOnline;
    // After a login with "固定选择终端地址" on: the kept item selected and focused again.
    std::function<void()> ReselectKeptTerminal;
    // AFN00Flag: every list item whose caption without "-", "*", "#" is Address gets Mark appended.
    std::function<void(const std::string& Address, const std::string& Mark)> MarkAnswered;
    // An information box.
    std::function<void(const std::string& Text)> Information;
    // The expectation recorded by the last class-2 request.
    std::function<TTimeTagExpectation()> Expectation;
    // The link fields of an AFN 02H frame; its SEQ is also the server channel's counter.
    std::function<void(int Seq)> SetLinkSeq;
};

class TReplyDispatcher {
public:
    TReplyDispatcher() = default;

    TReplySettings Settings;
    TReplyRegistries Registries;
    TReplyHooks Hooks;
    TReplySlots Slots;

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

    // One data unit of Frame: Index 0 is the unit at the data area; a later index takes the
    // DA/DT and data that the previous call left at the data area. DataLen: the bytes from
    // the data area on (with the unit's DA/DT for a later index); it is reduced by what the
    // unit used and set below 0 at the end of the frame. Always true.
    bool dealRcvObj(TBasciFrameStream& Frame, uint64_t Socket, int& DataLen, int Index);

    // The AFN 00H answer lines; DataLen: the bytes of the unit's data.
    void ShowAfn00Result(const TBasciFrameStream& Frame, size_t DataLen);
    // AFN 00H and 0CH answers into the open forms (the frame's unit, DataLen bytes of data).
    void ShowReplySummary(const TBasciFrameStream& Frame, size_t DataLen);
    void ShowReplySummary(const TBasciFrameStream& Frame);
    // The AFN 08H list from Data (Left bytes) on, first unit of Fn.
    void ShowAfn08List(const TBasciFrameStream& Frame, const uint8_t* Data, size_t Left, int Fn);

    void DispatchAfn06Reply(const TBasciFrameStream& Frame);
    void DispatchAfn0AReply(const TBasciFrameStream& Frame);
    void DispatchAfnAAReply(const TBasciFrameStream& Frame);
    void DispatchAfn0EReply(const TBasciFrameStream& Frame);

    // The answer routine of an AFN 0AH Fn by the terminal type; "" for an Fn without entry.
    static std::string Afn0AAnswerName(int Fn, int TermType);
    // The Fn of the table of Afn0AAnswerName, ascending.
    static const std::vector<int>& Afn0AAnswerFns();
    // The registry key of an AFN 04H/0AH Fn by the terminal type.
    static int Afn0AKey(int Fn, int TermType);

    // True when Unit's time tag is the expected one: Fn 248 compares its day tag with A20;
    // other units compare the tag their data start with when it is of the expected kind.
    static bool CHECKTD(uint8_t Afn, int Fn, const TAFND_Basic_Class& Unit, const TTimeTagExpectation& Expect);

private:
    void Up(const std::string& Text) const;
    void Down(const std::string& Text) const;
    void Color(const char* Name) const;
    // Whether the uplink pane shows level-0 lines; the helpers below build none otherwise.
    bool UpShown() const;
    void InvalidFn(int Fn) const;
    void ShortData(int Fn, int Pn) const;
    void Answer(const std::string& Name, const TBasciFrameStream& Frame) const;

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

    // The class-1 side fills that read the unit's bytes (F2, F25, F203).
    void Class1Summary(int Fn, const std::vector<uint8_t>& Data);
    void TimeTagCheck(int Fn, const TAFND_Basic_Class& Unit);
};

// "AAAA-DDDDD" (address mode 1) or "AAAA-XXXX": A1 high and low as two decimal digits of
// their BCD value each, A2 in decimal (five digits) or upper-case hex (four).
std::string TermAddressText(const TBasciFrameStream& Frame, int AddrType);
