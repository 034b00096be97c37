#pragma once
// The receive path without its channels: the bytes of one read are checked for a front-end
// processor reply ("ATCT" and a code), cut into frames by the frame search, filtered by the
// master-station and terminal address, shown raw and as structure, handed unit by unit to the
// reply dispatch and confirmed where the protocol asks.
//
// A read given with its connection's tail (FrameTail.h) is joined to the unfinished frame the
// connection's last read ended with, and an unfinished frame at its end is kept for the next
// read: the bytes of a joined frame are never reported as illegal, and neither are the search
// lines of a read that ends inside a frame. Bytes that cannot begin a frame are reported at
// once. Without a tail, a frame split across two reads is reported as illegal bytes.
// Each frame is confirmed as soon as it is cut, before it is shown and explained. Each frame
// is handled like the first of a read: the data length given to the dispatch is always the
// frame's own, also in the raw view, where it is not printed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PubDef/Frame/DebugOutput.h"
#include "PubDef/Frame/FrameTail.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "PubDef/Receive/ReplyDispatcher.h"

// The connection a frame came on: the terminal server's client socket.
using TermConnId = uint64_t;
// No connection: the bytes came from the serial port, the front-end processor or the web service.
inline constexpr TermConnId kNoConnection = 0;

// The size of one read buffer of the channels.
inline constexpr int kReadBufferSize = 8193;

struct TReceiveSettings {
    enum TView { vRaw, vStructure, vContent };
    TView View = vContent;         // "原始报文", "结构解析", "内容解析"
    bool NonCheck = false;         // "不检验数据合法性": raw dump, no frame search
    bool NoMsaCheck = false;       // "不校验MSA"
    bool OtherTermFilter = false;  // "屏蔽其它终端报文"
    int MSA = 0;
    bool Is16BytePW = false;
    uint8_t RanAFN02 = 0;  // bit 0: deny AFN 02H; bit 7: no confirmation at all
    int AddrType = 0;
    bool ServerChannel = false;   // the bytes came through the terminal server
    std::string SelectedCaption;  // caption of the selected terminal; "" when none
};

class TReceiveLoop {
public:
    explicit TReceiveLoop(TReplyDispatcher& Dispatch) : Hooks(Dispatch.Hooks), FDispatch(Dispatch) {}

    TReceiveSettings Settings;
    // The dispatch's hooks: one set for the loop and the dispatch.
    TReceiveHooks& Hooks;
    // Set to 1 by every ParseInBuf.
    uint8_t FReplySeen = 0;

    // One read of Len bytes from the connection Socket (kNoConnection for none). Tail: the
    // connection's unfinished frame, joined and kept as above; Time: now on the caller's clock,
    // for the tail's quiet time.
    void ParseInBuf(const uint8_t* Buf, int Len, uint64_t Socket, TFrameTail* Tail = nullptr,
                    TFrameTail::TTime Time = {});
    // The bytes a tail still holds are reported as illegal bytes and dropped (its connection
    // closed, or it waited too long).
    void DropTail(TFrameTail& Tail);
    // The frame parser's entry: the first frame only, shown whatever its master station, no
    // terminal filter, no answers.
    void ParseInBuf2(const uint8_t* Buf, int Len, uint64_t Socket);
    // The AFN 00H F3 answer to an AFN 02H frame of To (deny or confirm by RanAFN02 bit 0); its
    // line only when the answer left.
    void ReturnAFN02(uint16_t Fn, uint16_t Pn, const TFrameSender& To);

    // The line of a front-end processor reply code ("0001" ...); "" for other codes.
    static std::string FrontReplyText(const std::string& Code);
    // The 6-byte data unit of ReturnAFN02.
    static std::vector<uint8_t> Afn02AnswerUnit(uint16_t Fn, uint16_t Pn, uint8_t RanAFN02);

private:
    void Up(const std::string& Text) const;
    void Down(const std::string& Text) const;
    // Whether the panes show level-0 lines: no line is built for a pane that shows none.
    bool UpShown() const;
    bool DownShown() const;
    void Color(const char* Name) const;
    void Illegal(const uint8_t* Bytes, size_t Size);
    std::string Now() const;
    // "ATCT" replies: true when the read was one.
    bool FrontReply(const uint8_t* Buf, int Len);
    // Shows the frame of AFN Afn as the view asks (AFN 0FH frames only when AlwaysRaw) and
    // dispatches its units.
    void ShowAndDispatch(TReceiveFrameStream& Frame, uint8_t Afn, uint64_t Socket, bool AlwaysRaw);
    // A link frame's link fields, online mark and answer; another frame's online mark and
    // confirmation when it asks for one ("主站确认!" only when the confirmation left).
    void Answer(const TReceiveFrameStream& Frame, uint8_t Afn, uint64_t Socket);

    TReplyDispatcher& FDispatch;
};

// Afn08DataLen from a front-end read that begins with an AFN 08H frame: Len - 20, or
// Len - 26 when the frame carries a time label.
int NoteAfn08Length(const uint8_t* Buf, int Len);
