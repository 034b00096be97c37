#include "PubDef/Receive/ReceiveLoop.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <utility>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/BareReadFrameStream.h"
#include "PubDef/Share/PubShare.h"

namespace {

std::string LocalTimeText() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&t, &tm);
    return Format("%.4d-%.2d-%.2d %.2d:%.2d:%.2d.%.3d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                  tm.tm_min, tm.tm_sec, static_cast<int>(ms));
}

// Text without '*' and '-', upper case.
std::string CaptionAddress(const std::string& Caption) {
    std::string s;
    for (char c : Caption)
        if (c != '*' && c != '-') s += c;
    return UpperCase(s);
}

}  // namespace

int NoteAfn08Length(const uint8_t* Buf, int Len) {
    const bool tp = Buf && Len > 13 && (Buf[13] & 0x80) != 0;
    return tp ? Len - 26 : Len - 20;
}

void TReceiveLoop::Up(const std::string& Text) const {
    if (Hooks.Uplink) Hooks.Uplink(Text, 0);
}

void TReceiveLoop::Down(const std::string& Text) const {
    if (Hooks.Downlink) Hooks.Downlink(Text, 0);
}

bool TReceiveLoop::UpShown() const { return Hooks.Uplink.Wants(0); }

bool TReceiveLoop::DownShown() const { return Hooks.Downlink.Wants(0); }

void TReceiveLoop::Color(const char* Name) const {
    if (Hooks.SetPaneColor) Hooks.SetPaneColor(Name);
}

std::string TReceiveLoop::Now() const { return Hooks.TimeText ? Hooks.TimeText() : LocalTimeText(); }

std::string TReceiveLoop::FrontReplyText(const std::string& Code) {
    if (Code == "0001") return "请求成功，透明方式发送";
    if (Code == "0002") return "终端不在线";
    if (Code == "0003") return "通道繁忙，稍后重试";
    if (Code == "0004") return "升级未被许可";
    return "";
}

bool TReceiveLoop::FrontReply(const uint8_t* Buf, int Len) {
    if (Len < 4 || std::memcmp(Buf, "ATCT", 4) != 0) return false;
    Color("绿色");
    const std::string code(reinterpret_cast<const char*>(Buf) + 4, static_cast<size_t>(std::min(Len - 4, 4)));
    const std::string text = FrontReplyText(code);
    if (!text.empty() && UpShown()) Up(text);
    return true;
}

void TReceiveLoop::ShowAndDispatch(TReceiveFrameStream& Frame, uint8_t Afn, uint64_t Socket, bool AlwaysRaw) {
    int dataLen = 0;
    if (Afn != 0x0F || AlwaysRaw) {
        Frame.OnOutput = Hooks.Uplink;
        Color("绿色");
        if (Hooks.Uplink.Wants(1)) {
            TLineBuffer title;
            title.Text().append("Rece Frame (").append(Now()).append(")");
            Frame.DumpRawFrame(title.Text());
        }
    }
    if (Settings.View != TReceiveSettings::vRaw && Afn != 0x0F) {
        Color("黑色");
        Frame.OnOutput = Hooks.Uplink;
        dataLen = Frame.AnalyzeFrame(nullptr, true);
        if (UpShown()) {
            TLineBuffer line;
            FormatTo(line.Text(), "AFN=%.02d PN=%.02d FN=%.02d", Afn, Frame.GetPn(), Frame.GetFn());
            Up(line.Text());
        }
    } else {
        // The length comes from the header; no line is built.
        dataLen = Frame.DataUnitLength(true);
    }
    if (Frame.HasEC() && DownShown()) {
        Down(Format("EC1 Start=[%.02d] End=[%.02d]", 0, Frame.GetEC1()));
        Down(Format("EC2 Start=[%.02d] End=[%.02d]", 0, Frame.GetEC2()));
    }
    FDispatch.Settings.ContentView = Settings.View == TReceiveSettings::vContent;
    FDispatch.Settings.AddrType = Settings.AddrType;
    // A unit whose class raises ends its frame with one line; the frame's confirmation and
    // the later frames of the read still go.
    try {
        for (int index = 0; dataLen >= 0; ++index) FDispatch.dealRcvObj(Frame, Socket, dataLen, index);
    } catch (const SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        Color("红色");
        if (UpShown())
            Up(Format("AFN=%.2xH F%d P%d 数据单元解析出错: ", Frame.GetAFN(), Globals().CurFn, Globals().CurPn) +
               e.what());
    }
}

void TReceiveLoop::Answer(const TReceiveFrameStream& Frame, uint8_t Afn, uint64_t Socket) {
    const bool link = Afn == 0x02;
    if (!link && !((Settings.RanAFN02 == 0 || Settings.RanAFN02 == 1) && Frame.GetCON() == 1)) return;
    // Formed once for the frame's online mark and its answer.
    const TFrameSender to = TFrameSender::Of(Frame, Socket, Settings.AddrType, Hooks.TakeSender());
    if (link) {
        FDispatch.Settings.AddrType = Settings.AddrType;
        FDispatch.NoteLinkFrame(Frame, to);
        if (Globals().CurTermType == 1) {
            // The answer names the frame's point and Fn again, encoded from their numbers: a DA
            // or DT that names no single one (DA2 00H with a DA1 other than 00H, several bits)
            // would come back as another, so it is shown and not answered.
            const auto at = [&Frame](size_t i) { return i < Frame.Size() ? Frame.Memory()[i] : uint8_t{0}; };
            if (!DANamesOnePoint(at(14), at(15))) {
                if (UpShown()) Up(Format("信息点DA=%.2X %.2X不合法,不予确认", at(14), at(15)));
            } else if (!DTNamesOneFn(at(16), at(17))) {
                if (UpShown()) Up(Format("信息类DT=%.2X %.2X不合法,不予确认", at(16), at(17)));
            } else {
                ReturnAFN02(Frame.GetFn(), Frame.GetPn(), to);
            }
        } else if (Hooks.SendRequest)
            Hooks.SendRequest(0x00, 1, 0, to);
        return;
    }
    if (Hooks.MarkTerminalOnline) Hooks.MarkTerminalOnline(to.Address, Socket);
    // A confirmation that did not leave (the channel refused it, and said so) is not reported.
    if (Hooks.SendAnswer && Hooks.SendAnswer(0x00, 1, 0, Frame.GetSeq(), to) && DownShown()) Down("主站确认!");
}

void TReceiveLoop::Illegal(const uint8_t* Bytes, size_t Size) {
    if (UpShown()) Up("收到非法报文: \n" + BytesToHexDump(Bytes, Size));
}

void TReceiveLoop::DropTail(TFrameTail& Tail) {
    if (Tail.Empty()) return;
    const std::vector<uint8_t> held = Tail.Drop();
    Color("红色");
    Illegal(held.data(), held.size());
}

void TReceiveLoop::ParseInBuf(const uint8_t* Buf, int Len, uint64_t Socket, TFrameTail* Tail,
                              TFrameTail::TTime Time) {
    FReplySeen = 1;
    if (!Buf || Len < 0) Len = 0;
    if (FrontReply(Buf, Len)) return;
    if (Tail && Tail->Expired(Time)) DropTail(*Tail);

    // One bare stream and one frame per read, reused for every frame of it (a handler that
    // waits for an answer may run another read before this one ends).
    TBareReadFrameStream bare;
    bare.OnOutput = Hooks.Uplink;
    Color("红色");
    const int pwMode = Settings.Is16BytePW ? 1 : 0;

    if (Settings.NonCheck) {
        if (Tail) DropTail(*Tail);
        bare.LoadBytes(Buf, static_cast<size_t>(Len));
        TReceiveFrameStream frame(bare, pwMode);
        Color("绿色");
        frame.OnOutput = Hooks.Uplink;
        if (Hooks.Uplink.Wants(1)) frame.DumpRawFrame("Rece Frame (" + Now() + ")");
        return;
    }

    // The bytes searched: the connection's unfinished frame, then the read.
    std::vector<uint8_t> joined;
    const uint8_t* bytes = Buf;
    size_t size = static_cast<size_t>(Len);
    if (Tail && !Tail->Empty()) {
        joined = Tail->Join(Buf, size);
        bytes = joined.data();
        size = joined.size();
    }
    bare.LoadBytes(bytes, size);
    // With a tail the search's lines wait until it is known whether the read ends inside a
    // frame: such a read shows nothing until the frame is whole.
    std::vector<std::pair<std::string, uint8_t>> held;
    if (Tail && Hooks.Uplink)
        bare.OnOutput = TDebugOuputEvent(
            [&held](const std::string& Text, uint8_t Level) { held.emplace_back(Text, Level); },
            Hooks.Uplink.Levels());
    const auto showHeld = [this, &held] {
        for (const auto& [text, level] : held) Hooks.Uplink(text, level);
        held.clear();
    };

    TReceiveFrameStream frame;
    size_t pos = 0;  // where the bytes not yet walked begin
    for (;;) {
        bool last = true;
        int frameLen = 0;
        if (!bare.ReadFrame(last, frameLen)) {
            const size_t kept = Tail ? Tail->Keep(bytes, size, pos, Time) : size;
            if (kept == pos && pos < size) return;  // only an unfinished frame is left: it waits
            showHeld();
            // The frames cut before were handled: only the bytes after them are illegal.
            Illegal(bytes + pos, kept - pos);
            return;
        }
        showHeld();
        frame.LoadFromBare(bare, pwMode);
        pos += static_cast<size_t>(bare.ReadPtr) + static_cast<size_t>(frameLen);
        const uint8_t afn = frame.GetAFN();

        const int msa = frame.GetMSA();
        if (msa == 0) {
            if (UpShown()) Up("终端主动上报.");
        } else if (msa != Settings.MSA && !Settings.ServerChannel && !Settings.NoMsaCheck) {
            if (UpShown()) {
                Up("主站地址不匹配,报文的主站地址是：" + IntToStr(msa));
                Up("如果想显示此报文数据,请修改\"报文配置\"中的\"主站地址\"为" + IntToStr(msa));
            }
            return;
        }

        if (Settings.OtherTermFilter && !Settings.ServerChannel) {
            const std::string address = TermAddressText(frame, Settings.AddrType);
            if (CaptionAddress(address) != CaptionAddress(Settings.SelectedCaption)) {
                if (UpShown()) Up("收到终端地址为：" + CaptionAddress(address) + "的报文,若要显示,请取消屏蔽");
                return;
            }
        }

        // The confirmation goes first; the frame is shown and explained after it. A link
        // frame's confirmation needs its link fields and online mark, noted ahead. An area
        // code that does not read as two BCD digits a byte names no terminal of the list:
        // such a frame is shown, neither listed nor confirmed.
        {
            struct TLinkNote {
                TReplyDispatcher& Dispatch;
                ~TLinkNote() { Dispatch.LinkNoted = false; }
            } note{FDispatch};
            // A byte reads above 99 as BCD exactly when it is above 99H.
            if (frame.GetA1HighByte() > 0x99 || frame.GetA1LowByte() > 0x99) {
                FDispatch.LinkNoted = true;
                if (UpShown()) Up("终端地址A1不是BCD码,不予确认");
            } else {
                Answer(frame, afn, Socket);
            }
            ShowAndDispatch(frame, afn, Socket, false);
        }

        // The next frame is searched in the bytes that follow, without copying them again.
        if (last || !bare.LoadRest()) return;
    }
}

void TReceiveLoop::ParseInBuf2(const uint8_t* Buf, int Len, uint64_t Socket) {
    if (!Buf || Len < 0) Len = 0;
    if (FrontReply(Buf, Len)) return;

    // Nothing is shown when no frame is found, not even the search's lines.
    TBareReadFrameStream bare;
    bare.LoadBytes(Buf, static_cast<size_t>(Len));
    bool last = true;
    int frameLen = 0;
    if (!bare.ReadFrame(last, frameLen)) return;
    TReceiveFrameStream frame(bare, Settings.Is16BytePW ? 1 : 0);

    const int msa = frame.GetMSA();
    if (UpShown()) {
        if (msa == 0)
            Up("终端主动上报.");
        else if (msa != Settings.MSA && !Settings.ServerChannel && !Settings.NoMsaCheck)
            Up("主站地址不匹配,报文的主站地址是：" + IntToStr(msa));
    }

    ShowAndDispatch(frame, frame.GetAFN(), Socket, true);
}

std::vector<uint8_t> TReceiveLoop::Afn02AnswerUnit(uint16_t Fn, uint16_t Pn, uint8_t RanAFN02) {
    std::vector<uint8_t> unit(6);
    unit[0] = 0x02;
    uint8_t dadt[4] = {};
    EncodePn(dadt, Pn);
    EncodeFn(dadt, Fn);
    std::memcpy(&unit[1], dadt, 4);
    unit[5] = RanAFN02 & 0x7F;
    return unit;
}

void TReceiveLoop::ReturnAFN02(uint16_t Fn, uint16_t Pn, const TFrameSender& To) {
    if (Hooks.SendFrame && Hooks.SendFrame(Afn02AnswerUnit(Fn, Pn, Settings.RanAFN02), 0x00, 3, 0, To) && DownShown())
        Down(Settings.RanAFN02 != 0 ? "主站否认!" : "主站确认!");
}
