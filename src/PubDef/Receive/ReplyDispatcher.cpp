/*
 * Takes a received frame apart one data unit per dealRcvObj call, chosen by the frame's AFN, and
 * leaves in DataLen the bytes still to handle, or -1 once the frame is done. From the second call
 * on, the next unit's DA/DT and data are first moved into the place of the unit before, so the
 * frame is changed in place and the calls must run in order of Index. The handlers look a unit up
 * by its Fn, load it, offer it to the subscribers in Replies, show it through the uplink hook and
 * answer the bytes to step over. Monitor frames and the AFN 08H list are instead walked to their
 * end inside a single call. FSocket, the values in Globals() and the link fields are state the
 * handlers share, so they must be set before a handler runs.
 */
#include "PubDef/Receive/ReplyDispatcher.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "PubDef/AFN0C/PubACFrmG4.h"
#include "PubDef/AFN0E/EventAnswers.h"
#include "PubDef/Catalog/PubD1Const.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/ScopedValue.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Monitor/UnitWalk.h"
#include "PubDef/Share/PubShare.h"

namespace {

// The size of DA1 DA2 DT1 DT2, which stand in front of each unit's data.
constexpr size_t DADTSize = 4;
const std::string ResultLine = "--------------------Result----------------------";
const std::string ResultLine3 = "----------------------Result---------------------";

// The frame's data area and the bytes of it that are really there.
size_t RoomOf(const TBasciFrameStream& Frame) { return Frame.Size() > 18 ? Frame.Size() - 18 : 0; }

// Copies the data area, cut to what the frame holds after its first 18 bytes, so a stated length
// beyond the end reads nothing foreign. A missing data area gives an empty vector.
std::vector<uint8_t> DataBytes(const TBasciFrameStream& Frame, size_t Len) {
    const uint8_t* d = Frame.GetDataArea();
    if (!d) return {};
    Len = std::min(Len, RoomOf(Frame));
    return std::vector<uint8_t>(d, d + Len);
}

// Gets a loaded unit's bytes back by writing it to a stream; CHECKTD compares their beginning with
// the expected time tag.
template <class TUnit>
std::vector<uint8_t> WireBytes(const TUnit& Unit) {
    TMemoryStream s;
    Unit.WriteToStream(s);
    return s.Bytes();
}

// Index of the highest set bit + 1; 0 for no bit.
int HighestBit(uint8_t b) {
    int n = 0;
    // Counts shifts until the byte is empty: 05H (bits 0 and 2) gives 3, and 00H never enters the
    // loop.
    while (b) {
        ++n;
        b >>= 1;
    }
    return n;
}

// Both nibbles must be 0 to 9: 99H passes, 9AH and A0H do not.
bool IsBcd(uint8_t b) { return (b & 0xF0) <= 0x90 && (b & 0x0F) <= 9; }

// V (at most 165) with at least two digits.
char* PutDecimal(char* p, unsigned v) {
    // One subtraction is enough up to 165, which is written as '1' and then 65. Left in, the
    // hundred would make v / 10 larger than 9 and the character no digit.
    if (v >= 100) {
        *p++ = '1';
        v -= 100;
    }
    p[0] = static_cast<char>('0' + v / 10);
    p[1] = static_cast<char>('0' + v % 10);
    // The answer is the place after the last digit, so calls can be nested to write one number
    // behind the other.
    return p + 2;
}

}  // namespace

// Writes A1, a dash and A2, the latter as five decimal digits for AddrType 1 and as four hex
// digits otherwise. A1 of 44H 01H with A2 = 10 gives "4401-00010" or "4401-000A".
std::string TermAddressText(uint8_t A1HighByte, uint8_t A1LowByte, uint16_t A2, int AddrType) {
    // At most "165165-65535": short enough to stay inside the string.
    char text[12];
    char* p = text;
    if (IsBcd(A1HighByte) && IsBcd(A1LowByte)) {
        // The digits of a BCD byte are its nibbles.
        p[0] = static_cast<char>('0' + (A1HighByte >> 4));
        p[1] = static_cast<char>('0' + (A1HighByte & 0x0F));
        p[2] = static_cast<char>('0' + (A1LowByte >> 4));
        p[3] = static_cast<char>('0' + (A1LowByte & 0x0F));
        p += 4;
    } else {
        // The inner call writes the high byte and tells the outer one where the low byte goes. A
        // byte that is not BCD may need three digits, which the nibble branch above has no room
        // for.
        p = PutDecimal(PutDecimal(p, BcdToByte(A1HighByte)), BcdToByte(A1LowByte));
    }
    *p++ = '-';
    if (AddrType == 1) {
        unsigned a2 = A2;
        // Filled from the last digit backwards, which keeps the leading zeros; five places are
        // enough for 65535.
        for (int i = 4; i >= 0; --i, a2 /= 10) p[i] = static_cast<char>('0' + a2 % 10);
        p += 5;
    } else {
        static constexpr char kHex[] = "0123456789ABCDEF";
        p[0] = kHex[A2 >> 12];
        p[1] = kHex[(A2 >> 8) & 0x0F];
        p[2] = kHex[(A2 >> 4) & 0x0F];
        p[3] = kHex[A2 & 0x0F];
        p += 4;
    }
    // The text is cut at p and has no terminating zero; the longest form uses all 12 characters of
    // the buffer.
    return std::string(text, p);
}

std::string TermAddressText(const TBasciFrameStream& Frame, int AddrType) {
    return TermAddressText(Frame.GetA1HighByte(), Frame.GetA1LowByte(), Frame.GetA2(), AddrType);
}

TFrameSender TFrameSender::Of(const TBasciFrameStream& Frame, uint64_t Socket, int AddrType, bool WithAddress) {
    const uint8_t low = Frame.GetA1LowByte(), high = Frame.GetA1HighByte();
    const uint16_t a2 = Frame.GetA2();
    // The sender's fields begin with the low byte of A1 while TermAddressText takes the high byte
    // first. Without WithAddress the text stays empty and the numbers alone name the terminal.
    return {low, high, a2, Socket, WithAddress ? TermAddressText(high, low, a2, AddrType) : std::string()};
}

// ---- output helpers -------------------------------------------------------------------------

void TReplyDispatcher::Up(const std::string& Text) const {
    if (Hooks.Uplink) Hooks.Uplink(Text, 0);
}

void TReplyDispatcher::Down(const std::string& Text) const {
    if (Hooks.Downlink) Hooks.Downlink(Text, 0);
}

// The colour applies to the uplink lines that follow, so it has to be set before they are sent.
void TReplyDispatcher::Color(const char* Name) const {
    if (Hooks.SetPaneColor) Hooks.SetPaneColor(Name);
}

// Asked before lines are built. A false answer saves only the text: flags, marks and publishing
// must not depend on it.
bool TReplyDispatcher::UpShown() const { return Hooks.Uplink.Wants(0); }

// Gives the same three lines as the unit walk does for a Fn without class. The callers stop the
// frame afterwards, since the length of an unknown unit is not known and the next one cannot be
// found.
void TReplyDispatcher::InvalidFn(int Fn) const {
    if (!UpShown()) return;
    const std::string rule(50, '=');
    Up(rule);
    Up("无效FN:F" + IntToStr(Fn) + " 以下无法被解析");
    Up(rule);
}

void TReplyDispatcher::ShortData(int Fn, int Pn) const {
    if (!UpShown()) return;
    // A temporary output object carries the uplink hook, so that the short-data lines come from
    // the same routine the unit walk uses.
    TDebugOuputObject out;
    out.OnOutput = Hooks.Uplink;
    OutputShortData(out, Fn, Pn);
}

bool TReplyDispatcher::Publish(uint8_t Afn, int Fn, const TBasciFrameStream& Frame, size_t DataLen,
                               const TDebugOuputObject* Unit, const uint8_t* Data, TReplyStage Stage) const {
    // No event is formed when nobody takes this AFN, Fn and stage. The false answer matters to
    // FileReply, which then shows the unit itself.
    if (!Replies.Has(Afn, Fn, Stage)) return false;
    return Replies.Publish(TReplyEvent{Afn, Fn, Frame, DataLen, Unit, Data, Stage, FSocket});
}

// ---- the walk over the units ----------------------------------------------------------------

bool TReplyDispatcher::dealRcvObj(TBasciFrameStream& Frame, uint64_t Socket, int& DataLen, int Index) {
    // The handlers see the connection too; a handler's send may parse a reply in place, so the
    // outer frame's connection comes back after it.
    const TScopedValue<uint64_t> socketScope(FSocket, Socket);
    // The length is cut to the bytes the frame holds, which keeps the moves below inside it; a
    // negative length counts as 0.
    size_t left = DataLen < 0 ? 0 : std::min(static_cast<size_t>(DataLen), RoomOf(Frame));
    uint8_t* area = Frame.GetDataArea();
    if (Index > 0) {
        // The next unit's DA/DT become the frame's, its data move to the data area.
        if (left < DADTSize || !area) {
            // Fewer than four bytes cannot hold another DA/DT. The -1 is what ends the caller's
            // loop.
            DataLen = -1;
            return true;
        }
        // The DA/DT must be saved before the data move over them. With 20 bytes left, 4 go to the
        // DA/DT area and 16 move to the front.
        std::memcpy(Frame.GetDADTArea(), area, DADTSize);
        left -= DADTSize;
        // Source and target overlap, which memmove allows and memcpy does not.
        std::memmove(area, area + DADTSize, left);
    }

    // Set after the move, because GetFn and GetPn read the DA/DT just put in place; decoders read
    // these globals while the unit is shown.
    Globals().CurDataLen = static_cast<int>(left);
    Globals().CurFn = Frame.GetFn();
    Globals().CurPn = Frame.GetPn();

    int used = -1;  // bytes of the unit; -1 ends the frame
    switch (Frame.GetAFN()) {
        case 0x00:
            // The forms first: a calibration form asks its question before the result lines.
            Publish(0x00, Frame.GetFn(), Frame, left);
            ShowAfn00Result(Frame, left);
            break;
        case 0x01:
        case 0x03:
        case 0x0B:
            // Nothing is shown for these AFNs; used stays -1 and the frame ends.
            break;
        case 0x02:
            used = LinkFrame(Frame, Socket, left);
            break;
        case 0x04:
        case 0x0A:
            used = ParamReply(Frame, left, false);
            break;
        case 0x05:
            used = BufferUnit(Registries.Manager05, Frame, left);
            break;
        case 0x06:
            used = SecurityReply(Frame, left);
            break;
        case 0x08:
            ShowAfn08List(Frame, area, left, Frame.GetFn());
            break;
        case 0x09:
            // Set before the unit is looked up, so it also holds when F248 has no class or does
            // not load whole.
            if (Frame.GetFn() == 248) Globals().Afn09F248Flag = 1;
            used = BufferUnit(Registries.Manager09, Frame, left);
            break;
        case 0x0C:
        case 0x0D:
        case 0x1D:
            used = MonitorUnits(Frame, left);
            break;
        case 0x0E:
            Publish(0x0E, Frame.GetFn(), Frame, left);
            DispatchAfn0EReply(Frame.GetFn(), area, left,
                               TEventAnswerPanesRef(Hooks.Uplink, Hooks.Downlink, Hooks.SetPaneColor));
            break;
        case 0x0F:
            used = FileReply(Frame, left);
            break;
        case 0x10:
            used = FrameUnitEnd(Registries.Manager10, Frame, left);
            break;
        case 0xAA:
            used = ParamReply(Frame, left, true);
            break;
        default:
            // Nothing is consumed here, but the loop still ends: the next call takes four bytes as
            // DA/DT, and so on until fewer than four remain.
            used = 0;
            break;
    }

    if (used < 0) {
        DataLen = -1;
        return true;
    }
    const size_t pos = std::min(static_cast<size_t>(used), left);
    // A unit that reaches the end of the data finishes the frame, so DataLen is never left at 0.
    if (pos == left) {
        DataLen = -1;
        return true;
    }
    // The rest moves to the front of the data area, where the next call expects a DA/DT. With 30
    // bytes left and 12 used, 18 move and DataLen becomes 18.
    std::memmove(area, area + pos, left - pos);
    DataLen = static_cast<int>(left - pos);
    // The answer is true on every path; whether to go on is told by DataLen alone.
    return true;
}

// ---- AFN 02H ----------------------------------------------------------------------------------

void TReplyDispatcher::NoteLinkFrame(const TBasciFrameStream& Frame, const TFrameSender& From) {
    FLinkA2 = From.A2;
    FLinkA1Lo = BcdToByte(From.A1Low);
    FLinkA1Hi = BcdToByte(From.A1High);
    FLinkSeq = Frame.GetSeq();
    if (Hooks.SetLinkSeq) Hooks.SetLinkSeq(FLinkSeq);
    // Set before the Fn is tested, so a link frame with another Fn also counts as noted and
    // LinkFrame does not note it again.
    LinkNoted = true;

    const int fn = Frame.GetFn();
    if (fn < 1 || fn > 3) return;
    // Login (F1) and heartbeat (F3) mark the terminal online, logout (F2) does not. Only a login
    // may then reselect the kept terminal.
    if (fn != 2 && Hooks.MarkTerminalOnline) Hooks.MarkTerminalOnline(From.Address, From.Socket);
    if (fn == 1 && Settings.AutoTerAddr && Hooks.ReselectKeptTerminal) Hooks.ReselectKeptTerminal();
}

int TReplyDispatcher::LinkFrame(const TBasciFrameStream& Frame, uint64_t Socket, size_t DataLen) {
    // Marked once per frame: a second mark would take the terminal for the kept selection.
    if (!LinkNoted) NoteLinkFrame(Frame, TFrameSender::Of(Frame, Socket, Settings.AddrType, Hooks.TakeSender()));
    // The note is good for one frame. The receive loop clears it too when it leaves its frame, so
    // an exception in between cannot carry it over to the next one.
    LinkNoted = false;

    const int fn = Frame.GetFn();
    if (fn < 1 || fn > 3) return -1;
    Color("红色");
    if (UpShown()) LinkFrameLines(Frame, fn, DataLen);
    // A link frame holds one unit, so nothing is stepped over. Its answer is sent by the receive
    // loop, not here.
    return -1;
}

void TReplyDispatcher::LinkFrameLines(const TBasciFrameStream& Frame, int fn, size_t DataLen) const {
    static const std::string at(18, '@');
    const int a2 = Frame.GetA2();
    Up(at);
    if (fn == 1) {
        UpFormat("终端%d登录.", a2);
    } else if (fn == 2) {
        UpFormat("终端%d退出登录.", a2);
    } else {
        UpFormat("终端%d心跳.", a2);
        // The clock is six BCD bytes from seconds up to year. Byte 4 holds the month in its low
        // five bits and the weekday in the top three: C5H is month 05, weekday 6.
        const uint8_t* d = Frame.GetDataArea();
        if (d && DataLen >= 6)
            UpFormat("终端%d日历时钟 %.2x-%.2x-%.2x %.2x:%.2x:%.2x 星期%d", a2, d[5], d[4] & 0x1F, d[3], d[2], d[1], d[0],
                     d[4] >> 5);
        else
            ShortData(fn, Frame.GetPn());
    }
    Up(at);
}

// ---- AFN 00H ----------------------------------------------------------------------------------

void TReplyDispatcher::ShowAfn00Result(const TBasciFrameStream& Frame, size_t DataLen) {
    const int fn = Frame.GetFn();
    // The lines are built only when the pane shows them; the flags and marks are set anyway.
    const bool shown = UpShown();
    const int a2 = Frame.GetA2();
    // The address for the answer marks has no dash: "4401-000A" becomes "4401000A". As a lambda it
    // is formed only when a mark is really made.
    auto address = [&] {
        std::string a = TermAddressText(Frame, Settings.AddrType);
        a.erase(std::remove(a.begin(), a.end(), '-'), a.end());
        return a;
    };
    // Empty while the pane is hidden, so the cases below must test shown before they read from d.
    const std::vector<uint8_t> d = shown ? DataBytes(Frame, DataLen) : std::vector<uint8_t>();

    switch (fn) {
        case 1:
            Globals().Afn00Reply = 1;
            Color("红色");
            if (shown) {
                Up(ResultLine);
                UpFormat("终端%d确认所发请求.", a2);
            }
            // The mark is "*" for a confirmed request and "#" for a denied one, made also when the
            // pane shows nothing.
            if (Settings.AFN00Flag == 1 && Hooks.MarkAnswered) Hooks.MarkAnswered(address(), "*");
            break;
        case 2:
            Color("红色");
            if (shown) {
                Up(ResultLine);
                UpFormat("终端%d否认所发请求.", a2);
            }
            if (Settings.AFN00Flag == 1 && Hooks.MarkAnswered) Hooks.MarkAnswered(address(), "#");
            break;
        case 3: {
            Color("红色");
            if (!shown) break;
            Up(ResultLine3);
            UpFormat("终端%d对所发请求按数据单元标识进行逐个确认或否认.", a2);
            if (d.empty()) break;
            Up(Format("AFN=%.2d", d[0]));
            // After the AFN byte come items of five bytes: DA1 DA2 DT1 DT2 and the error code. An
            // incomplete last item is left out: 12 bytes give items at 1 and 6, and the last byte
            // is not read.
            for (size_t k = 1; k + 5 <= d.size(); k += 5) {
                const uint8_t* item = &d[k];
                Up(Format("DA1=%0.2X DA2=%0.2X DT1=%0.2X DT2=%0.2X ERR=%0.2X", item[0], item[1], item[2], item[3],
                          item[4]));
                std::string text;
                AnswerCodeText(item[4], text);
                Up(Format("PN=%0.2d FN=%0.2d ERR=%0.2d(%s)", DecodePn(item[0], item[1]), DecodeFn(item[2], item[3]),
                          item[4], text));
            }
            break;
        }
        case 4:
            Color("红色");
            if (!shown) break;
            Up(ResultLine);
            if (d.empty()) break;
            if (d[0] == 1) {
                UpFormat("终端%d签名校验错误.", a2);
            } else if (d[0] == 2) {
                Up("密文校验错误.");
            } else if (d[0] == 3) {
                Up("对称MAC验证失败.");
                // The random number takes bytes 1 to 8 and the serial number bytes 9 to 16, hence
                // the sizes 9 and 17. A shorter answer shows only the parts that came whole.
                if (d.size() >= 9) Up("当前终端随机数:" + BytesToHex(&d[1], 8));
                if (d.size() >= 17) Up("当前终端模块序列号:" + BytesToHex(&d[9], 8));
            }
            break;
        default:
            break;
    }
}

// ---- AFN 04H, 0AH, AAH ----------------------------------------------------------------------

int TReplyDispatcher::Afn0AKey(int Fn, int TermType) {
    // Some terminal types need another class for the same Fn, kept in the registry under a key of
    // its own. The key serves the lookup only: publishing and reports go on using the frame's Fn.
    if (TermType == 3 && Fn == 29) return 220;
    if (TermType == 0 || TermType == 5 || TermType == 6) {
        if (Fn == 63) return 250;
        if (Fn == 64) return 251;
    }
    return Fn;
}

// Handles 04H, 0AH and, with Private, AAH. The unit is loaded before it is published, and
// published before a missing class ends the frame.
int TReplyDispatcher::ParamReply(const TBasciFrameStream& Frame, size_t DataLen, bool Private) {
    const int fn = Frame.GetFn();
    const TReplyUnitSource& source = Private ? Registries.Manager0AA : Registries.Manager0A;
    const int key = Private ? fn : Afn0AKey(fn, Globals().CurTermType);
    auto unit = source ? source(key, Frame, Hooks.Uplink) : nullptr;
    // The editors' answer fills come first, also for an Fn without class.
    if (unit) unit->Load(Frame, DataLen);
    // 04H units reach the answer fills of 0AH, as 0AH units do.
    Publish(Private ? 0xAA : 0x0A, fn, Frame, DataLen, unit ? unit->Object() : nullptr);
    // Private and the AFN are both tested because 04H comes through here as well and must not set
    // the flag.
    if (!Private && Frame.GetAFN() == 0x0A && fn == 10) Globals().Afn0AReply = 1;
    if (!unit) {
        InvalidFn(fn);
        return -1;
    }
    static constexpr int Ending[] = {10, 11, 13, 14, 15, 33, 38, 39, 65, 66, 84};
    // An AAH unit ends its frame whatever its Fn; for the other AFNs the list decides.
    const bool ends = Private || std::find(std::begin(Ending), std::end(Ending), fn) != std::end(Ending);
    // Units that end the frame are only shown; the others also measured to step on.
    if (ends && !Settings.ContentView) return -1;
    ShowLoaded(*unit);
    // Counted tables have no length of their own: they are never measured.
    return ends ? -1 : StepOver(*unit, DataLen);
}

// A unit that did not load whole has reported it while showing itself; a stated length
// beyond the bytes left then ends the frame.
void TReplyDispatcher::ShowLoaded(TReplyUnit& Unit) {
    if (!Settings.ContentView) return;
    Color("红色");
    Unit.Display();
}

int TReplyDispatcher::StepOver(const TReplyUnit& Unit, size_t DataLen) {
    const int len = Unit.GetDataLength();
    // The sign is tested first, since a negative length cast to size_t would become a huge number.
    // With 10 bytes left, a length of 12 gives -1, while 10 is still accepted.
    return len < 0 || static_cast<size_t>(len) > DataLen ? -1 : len;
}

// ---- AFN 05H, 09H ---------------------------------------------------------------------------

int TReplyDispatcher::BufferUnit(const TReplyUnitSource& Source, const TBasciFrameStream& Frame, size_t DataLen) {
    const int fn = Frame.GetFn();
    auto unit = Source ? Source(fn, Frame, Hooks.Uplink) : nullptr;
    if (!unit) {
        InvalidFn(fn);
        return -1;
    }
    // Loading comes first because the subscribers, Display and the length all depend on what was
    // read. The step is measured even when the content view is off, or the following units would
    // be lost.
    unit->Load(Frame, DataLen);
    Publish(Frame.GetAFN(), fn, Frame, DataLen, unit->Object());
    ShowLoaded(*unit);
    return StepOver(*unit, DataLen);
}

// ---- AFN 06H ----------------------------------------------------------------------------------

int TReplyDispatcher::SecurityReply(const TBasciFrameStream& Frame, size_t DataLen) {
    const int fn = Frame.GetFn();
    auto unit = Registries.Manager06 ? Registries.Manager06(fn, Frame, Hooks.Uplink) : nullptr;
    if (!unit) {
        // Subscribers also hear of a Fn without class; they get the frame but no unit object.
        Publish(0x06, fn, Frame, DataLen);
        InvalidFn(fn);
        return -1;
    }
    Color("红色");
    unit->Load(Frame, DataLen);
    Publish(0x06, fn, Frame, DataLen, unit->Object());
    // Measured before showing, unlike in BufferUnit: a unit that did not come whole gives only the
    // short-data lines and leaves FMacArmed as it is.
    const int len = unit->GetDataLength();
    if (len < 0 || static_cast<size_t>(len) > DataLen) {
        ShortData(fn, Frame.GetPn());
        return -1;
    }
    // Shown whatever the content view says.
    unit->Display();
    // F5 calls the hook only when FMacArmed is already set. Otherwise it sets it, as every other
    // Fn shown here does, so of two F5 answers in a row the second is sure to reach the hook.
    if (fn == 5 && FMacArmed != 0) {
        if (Hooks.MacAfterRandom) Hooks.MacAfterRandom(Frame, FSocket);
    } else {
        FMacArmed = 1;
    }
    return -1;
}

// ---- AFN 0CH, 0DH, 1DH ------------------------------------------------------------------------

int TReplyDispatcher::MonitorUnits(const TBasciFrameStream& Frame, size_t DataLen) {
    const uint8_t afn = Frame.GetAFN();
    const bool class1 = afn == 0x0C;
    // Only the registry of the frame's own class has to be there.
    if ((class1 && !Registries.Manager0C) || (!class1 && !Registries.Manager0D)) {
        InvalidFn(Frame.GetFn());
        return -1;
    }
    // The walk takes both registries; the one it does not use may be a stand-in.
    static const TClassManager0C Spare0C(nullptr);
    static const TClassManager0D Spare0D(nullptr);
    const TClassManager0C& m0C = Registries.Manager0C ? *Registries.Manager0C : Spare0C;
    const TClassManager0D& m0D = Registries.Manager0D ? *Registries.Manager0D : Spare0D;

    TUnitWalkContext ctx;
    ctx.ContentView = Settings.ContentView;
    ctx.Output = Hooks.Uplink;
    ctx.SetPaneColor = Hooks.SetPaneColor;
    ctx.Statistics = Statistics;
    // Units are handed round only while someone takes units of the AFN.
    if (Replies.Any(afn)) {
        ctx.OnClass1Unit = [this, &Frame](const TUnitWalkContext& Ctx, const TAFNC_Basic_Class& Unit) {
            // DataLen is an int in the walk's context; the lower bound of 0 keeps a negative one
            // from turning into a huge size.
            Publish(Ctx.Afn, Ctx.Fn, Frame, static_cast<size_t>(std::max(Ctx.DataLen, 0)), &Unit);
        };
        // The summaries read the unit's bytes as they came, before its class is looked up.
        if (class1)
            ctx.OnUnitBytes = [this, &Frame](const TUnitWalkContext& Ctx, const uint8_t* Data, size_t Left) {
                Publish(Ctx.Afn, Ctx.Fn, Frame, Left, nullptr, Data, TReplyStage::Received);
            };
        ctx.OnClass2Unit = [this, &Frame](const TUnitWalkContext& Ctx, const TAFND_Basic_Class& Unit) {
            Publish(Ctx.Afn, Ctx.Fn, Frame, static_cast<size_t>(std::max(Ctx.DataLen, 0)), &Unit);
        };
    }
    if (afn == 0x0D && Settings.CheckDate && Hooks.Expectation)
        ctx.OnClass2Shown = [this, &Frame](const TUnitWalkContext& Ctx, const TAFND_Basic_Class& Unit) {
            TimeTagCheck(Frame, Ctx.Fn, Unit);
        };
    // The callbacks hold Frame by reference, which is sound because the walk has finished with
    // them when it returns.
    WalkDataUnits(Frame, static_cast<int>(DataLen), ctx, m0C, m0D);
    // The walk has gone through every unit it could, so there is nothing left for another
    // dealRcvObj call.
    return -1;
}

// True when the unit begins with the time tag of the request and is frozen in the way the
// request's Kind asks for. F248 is judged by its tag alone.
bool TReplyDispatcher::CHECKTD(uint8_t, int Fn, const TAFND_Basic_Class& Unit, const TTimeTagExpectation& Expect) {
    const std::vector<uint8_t> d = WireBytes(Unit);
    auto starts = [&d](const auto& Tag) {
        // The size is tested first, because std::equal goes by the tag's length and would read
        // past the end of a shorter unit.
        return d.size() >= Tag.size() && std::equal(Tag.begin(), Tag.end(), d.begin());
    };
    if (Fn == 248) return starts(Expect.A20);
    const uint8_t freeze = Unit.GetFreezeKind();
    // Each Kind goes with its own tag and freeze kinds: 3 takes freeze kinds 1 and 2 with A20, 2
    // takes 3 with A21, 5 takes 4 with A15. Any other Kind fails the check.
    switch (Expect.Kind) {
        case 3:
            return (freeze == 1 || freeze == 2) && starts(Expect.A20);
        case 2:
            return freeze == 3 && starts(Expect.A21);
        case 5:
            return freeze == 4 && starts(Expect.A15);
        default:
            return false;
    }
}

bool TTimeTagExpectation::From(const TBasciFrameStream& Frame, uint64_t FromSocket) const {
    // Both the terminal address and the connection must agree, so the same address on another
    // connection does not count as the terminal asked.
    return Asked && Frame.GetA1LowByte() == A1Low && Frame.GetA1HighByte() == A1High && Frame.GetA2() == A2 &&
           FromSocket == Socket;
}

void TReplyDispatcher::TimeTagCheck(const TBasciFrameStream& Frame, int Fn, const TAFND_Basic_Class& Unit) {
    if (!Settings.CheckDate || !Hooks.Expectation) return;
    const TTimeTagExpectation expect = Hooks.Expectation();
    // Another terminal's answer of the same Fn is no answer to this request: it is shown, and
    // the wait goes on for the terminal asked.
    if (expect.Afn != 0x0D || expect.Fn != Fn || !expect.From(Frame, FSocket)) return;
    // The wait ends with the first matching answer, whether its time tag turns out right or wrong.
    if (Hooks.CloseTimeTagWait) Hooks.CloseTimeTagWait();
    Up(CHECKTD(0x0D, Fn, Unit, expect) ? "时标核对正确!" : "时标核对错误!");
}

// ---- AFN 08H ----------------------------------------------------------------------------------

void TReplyDispatcher::ShowAfn08List(const TBasciFrameStream& Frame, const uint8_t* Data, size_t Left, int Fn) {
    // Counts the bytes walked, DA/DT included, against Afn08DataLen. Units of 10 and 6 bytes count
    // 10, 14 and 20, so an Afn08DataLen of 20 ends the list after the second.
    Afn08Shown = 0;
    // Without data nothing is left, and the first unit ends in the short-data lines instead of
    // being read from a null pointer.
    if (!Data) Left = 0;
    for (;;) {
        if (Afn08Shown >= Afn08DataLen) return;
        const auto unit = Registries.Manager0C ? Registries.Manager0C->Lend(Fn) : TClassManager0C::TLoan();
        if (!unit) {
            InvalidFn(Fn);
            return;
        }
        unit->FrameStream = &Frame;
        unit->OnOutput = Hooks.Uplink;
        unit->Statistics = nullptr;
        unit->BorrowBytes = true;
        unit->LoadFromBuffer(Data, Left);
        const int len = unit->GetDataLength();
        // The list never passes the end of the frame's data; a unit of no length would read
        // the next DA/DT out of its own bytes.
        if (len < 1 || static_cast<size_t>(len) > Left) {
            ShortData(Fn, Frame.GetPn());
            return;
        }
        if (Settings.ContentView) {
            Color("红色");
            std::string name;
            if (D1ConstList && D1ConstList->IndexOfFn(Fn) >= 0) name = D1ConstList->GetName(Fn);
            const std::string rule(28, '-');
            Up(rule);
            Up("F" + IntToStr(Fn) + "  " + name);
            Up(rule);
            unit->Display();
        }
        Afn08Shown += len;
        // Tested before the step as well, so bytes after the stated list are not taken for another
        // DA/DT.
        if (Afn08Shown >= Afn08DataLen) return;
        Data += len;
        Left -= static_cast<size_t>(len);
        if (Left < DADTSize) return;
        // The next unit: DA1 DA2 skipped, its Fn from DT1 alone.
        Fn = HighestBit(Data[2]);
        // The Fn had to be read before this step, while Data still pointed at the DA/DT.
        Data += DADTSize;
        Left -= DADTSize;
        Afn08Shown += static_cast<int>(DADTSize);
    }
}

// ---- AFN 0FH, 10H -----------------------------------------------------------------------------

int TReplyDispatcher::FileReply(const TBasciFrameStream& Frame, size_t DataLen) {
    // A segment answer taken by the form that sends the file steps 4 bytes.
    if (Frame.GetFn() == 1 && Publish(0x0F, 1, Frame, DataLen)) return static_cast<int>(std::min<size_t>(4, DataLen));
    return FrameUnitEnd(Registries.Manager0F, Frame, DataLen);
}

int TReplyDispatcher::FrameUnitEnd(const TReplyUnitSource& Source, const TBasciFrameStream& Frame, size_t DataLen) {
    const int fn = Frame.GetFn();
    auto unit = Source ? Source(fn, Frame, Hooks.Uplink) : nullptr;
    if (!unit) {
        InvalidFn(fn);
        return -1;
    }
    // The unit ends its frame, so no step depends on its length: with the content view off it is
    // not even loaded.
    if (Settings.ContentView) {
        unit->Load(Frame, DataLen);
        unit->Display();
    }
    return -1;
}
