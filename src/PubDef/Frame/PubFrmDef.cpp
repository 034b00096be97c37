/*
 * Builds and takes apart frames held as plain bytes: the head fields sit at fixed offsets, and the
 * trailer is found by counting back from the end. A frame to send starts as a head, gets its data
 * unit appended, and is closed by FinishFrame, FillPW and FillCS in that order, because the
 * password is computed over the final head and the checksum covers the password. A received frame
 * is copied from a bare stream, and Layout tells AnalyzeFrame where its trailer fields lie. The
 * plain routines at the end code DA and DT and make the CRC and hex texts.
 */
#include "PubDef/Frame/PubFrmDef.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"

const std::array<const char*, 8> PnKindNames = {"P0",       "总加组号", "测量点号",     "直流模拟量点号",
                                                "控制轮次", "任务号",   "终端本身交采", "入户终端号"};

const std::array<const char*, 5> FreezeKindNames = {"", "日冻结", "抄表日冻结", "月冻结", "曲线"};

namespace {

// Offsets count from the first 68H. The head ends after DT2, so the data unit begins at offset 18.
constexpr size_t OffL1 = 1, OffL2 = 3, OffC = 6, OffA1Low = 7, OffA1High = 8, OffA2 = 9, OffA3 = 11, OffAFN = 12,
                 OffSEQ = 13, OffDA1 = 14, OffDA2 = 15, OffDT1 = 16, OffDT2 = 17, HeadLen = 18;
constexpr size_t TpLen = 6;
// L keeps the user-data length in its upper 14 bits.
constexpr int64_t MaxUserDataLen = 0x3FFF;

const char* const Dashes49 = "-------------------------------------------------";

void AppendHexByte(std::string& s, uint8_t b) {
    static const char hex[] = "0123456789ABCDEF";
    s += hex[b >> 4];
    s += hex[b & 0xF];
}

std::tm SystemLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}

// One hook for the whole process, created at the first call. While it is empty, SetTp reads the
// system clock.
TSendFrameStream::TClockHook& ClockHook() {
    static TSendFrameStream::TClockHook hook;
    return hook;
}

}  // namespace

// ---- TBasciFrameStream -------------------------------------------------------------------

TBasciFrameStream::TBasciFrameStream() {
    // The elements not listed are zero, so both 68H marks stand and every other field starts at 0.
    // The write leaves the position at 18, where the data unit goes on.
    const uint8_t head[HeadLen] = {0x68, 0, 0, 0, 0, 0x68};
    Write(head, HeadLen);
}

// A write past the end is dropped and never grows the stream, so the field setters do nothing on a
// stream too short for their field.
void TBasciFrameStream::SetByteAt(size_t offset, uint8_t value) {
    if (offset < Size()) Memory()[offset] = value;
}

// Only the value 1 sets the bit; any other value, 2 for example, clears it.
void TBasciFrameStream::SetBit(size_t offset, int bit, uint8_t value) {
    const uint8_t mask = static_cast<uint8_t>(1u << bit);
    const uint8_t b = ByteAt(offset);
    SetByteAt(offset, value == 1 ? (b | mask) : (b & ~mask));
}

uint8_t TBasciFrameStream::GetAFN() const { return ByteAt(OffAFN); }
void TBasciFrameStream::SetAFN(uint8_t value) { SetByteAt(OffAFN, value); }
uint8_t TBasciFrameStream::GetDIR() const { return GetBit(OffC, 7); }
void TBasciFrameStream::SetDIR(uint8_t value) { SetBit(OffC, 7, value); }
uint8_t TBasciFrameStream::GetPRM() const { return GetBit(OffC, 6); }
void TBasciFrameStream::SetPRM(uint8_t value) { SetBit(OffC, 6, value); }
uint8_t TBasciFrameStream::GetACD() const { return GetBit(OffC, 5); }
void TBasciFrameStream::SetACD(uint8_t value) { SetBit(OffC, 5, value); }
// FCB is the same bit 5 of C as ACD. Setting one overwrites the other; AnalyzeFrame chooses the
// name by DIR.
uint8_t TBasciFrameStream::GetFCB() const { return GetBit(OffC, 5); }
void TBasciFrameStream::SetFCB(uint8_t value) { SetBit(OffC, 5, value); }
uint8_t TBasciFrameStream::GetFCV() const { return GetBit(OffC, 4); }
void TBasciFrameStream::SetFCV(uint8_t value) { SetBit(OffC, 4, value); }
uint8_t TBasciFrameStream::GetFuncCode() const { return ByteAt(OffC) & 0x0F; }

void TBasciFrameStream::SetFuncCode(uint8_t value) {
    SetByteAt(OffC, static_cast<uint8_t>((ByteAt(OffC) & 0xF0) | (value & 0x0F)));
}

uint16_t TBasciFrameStream::GetPn() const { return DecodePn(ByteAt(OffDA1), ByteAt(OffDA2)); }

void TBasciFrameStream::SetPn(uint16_t pn) {
    uint8_t da1 = 0, da2 = 0;
    EncodePnDA(da1, da2, pn);
    SetDA(da1, da2);
}

uint16_t TBasciFrameStream::GetFn() const { return DecodeFn(ByteAt(OffDT1), ByteAt(OffDT2)); }

// EncodeFn fills bytes 2 and 3 of a DA/DT group, hence the four-byte scratch of which only the DT
// half is copied. The DA bytes of the frame stay as they are.
void TBasciFrameStream::SetFn(uint16_t fn) {
    uint8_t dadt[4] = {};
    EncodeFn(dadt, fn);
    SetByteAt(OffDT1, dadt[2]);
    SetByteAt(OffDT2, dadt[3]);
}

void TBasciFrameStream::SetDA(uint8_t da1, uint8_t da2) {
    SetByteAt(OffDA1, da1);
    SetByteAt(OffDA2, da2);
}

uint8_t TBasciFrameStream::GetMSA() const { return ByteAt(OffA3) >> 1; }

// MSA takes the upper seven bits of A3 and the group flag in bit 0 is kept: MSA 10 with the flag
// set is stored as 21 (15H).
void TBasciFrameStream::SetMSA(int value) {
    TB_ASSERT(value >= 0 && value <= 127, Format("主站地址MSA=%d超出范围0~127", value));
    SetByteAt(OffA3, static_cast<uint8_t>((value << 1) | (ByteAt(OffA3) & 1)));
}

uint8_t TBasciFrameStream::GetGroupAddr() const { return GetBit(OffA3, 0); }
void TBasciFrameStream::SetGroupAddr(uint8_t value) { SetBit(OffA3, 0, value); }
void TBasciFrameStream::SetA3(uint8_t value) { SetByteAt(OffA3, value); }
uint8_t TBasciFrameStream::GetTpV() const { return GetBit(OffSEQ, 7); }
void TBasciFrameStream::SetTpV(uint8_t value) { SetBit(OffSEQ, 7, value); }
uint8_t TBasciFrameStream::GetFIR() const { return GetBit(OffSEQ, 6); }
void TBasciFrameStream::SetFIR(uint8_t value) { SetBit(OffSEQ, 6, value); }
uint8_t TBasciFrameStream::GetFIN() const { return GetBit(OffSEQ, 5); }
void TBasciFrameStream::SetFIN(uint8_t value) { SetBit(OffSEQ, 5, value); }
uint8_t TBasciFrameStream::GetCON() const { return GetBit(OffSEQ, 4); }
void TBasciFrameStream::SetCON(uint8_t value) { SetBit(OffSEQ, 4, value); }
uint8_t TBasciFrameStream::GetSeq() const { return ByteAt(OffSEQ) & 0x0F; }

void TBasciFrameStream::SetSeq(uint8_t value) {
    SetByteAt(OffSEQ, static_cast<uint8_t>((ByteAt(OffSEQ) & 0xF0) | (value & 0x0F)));
}

// The getter passes the byte through BcdToByte while the setter stores it as given, so the setter
// expects the wire form. GetA1LowByte gives the stored byte unconverted; the high byte works the
// same way.
uint8_t TBasciFrameStream::GetA1Low() const { return BcdToByte(ByteAt(OffA1Low)); }
void TBasciFrameStream::SetA1Low(uint8_t value) { SetByteAt(OffA1Low, value); }
uint8_t TBasciFrameStream::GetA1High() const { return BcdToByte(ByteAt(OffA1High)); }
uint8_t TBasciFrameStream::GetA1LowByte() const { return ByteAt(OffA1Low); }
uint8_t TBasciFrameStream::GetA1HighByte() const { return ByteAt(OffA1High); }
void TBasciFrameStream::SetA1High(uint8_t value) { SetByteAt(OffA1High, value); }

uint16_t TBasciFrameStream::GetA2() const { return static_cast<uint16_t>(ByteAt(OffA2) | (ByteAt(OffA2 + 1) << 8)); }

// The length word comes low byte first, and the shift drops its two lowest bits: 32H 00H is 50,
// which gives a length of 12.
uint16_t TBasciFrameStream::GetL1() const {
    return static_cast<uint16_t>((ByteAt(OffL1) | (ByteAt(OffL1 + 1) << 8)) >> 2);
}

uint16_t TBasciFrameStream::GetL2() const {
    return static_cast<uint16_t>((ByteAt(OffL2) | (ByteAt(OffL2 + 1) << 8)) >> 2);
}

uint16_t TBasciFrameStream::GetUserDataLen() const { return GetL1(); }

// Takes off the 12 bytes before AFN and the two closing bytes, so it fits a finished frame: 20
// bytes give 6. A stream shorter than 14 bytes gives a negative result.
int TBasciFrameStream::GetAppLayerLen() const { return static_cast<int>(Size()) - 14; }

bool TBasciFrameStream::HasEC() const {
    // Without an AFN byte there is nothing to tell.
    if (Size() <= OffAFN) return false;
    // DIR must be tested along with bit 5, because with DIR=0 that bit is FCB and says nothing
    // about an EC field.
    return GetDIR() == 1 && GetACD() == 1 && GetAFN() != 0x02;
}

// Only frames with DIR=0 and one of these AFNs carry a password. FinishFrame, FillPW and Layout
// all ask here, so they must get the same withPW for one frame; otherwise the trailer offsets
// shift by the password length.
bool TBasciFrameStream::NeedPW(bool withPW) const {
    if (!withPW || GetDIR() != 0) return false;
    switch (GetAFN()) {
        case 0x01:
        case 0x04:
        case 0x05:
        case 0x06:
        case 0x10:
        case 0xA4:
            return true;
        default:
            return false;
    }
}

// Both values are checked before the first one is stored. The casts below would turn 256 into 0
// without a sign of it.
void TBasciFrameStream::SetPWParams(int pw1, int pw2) {
    for (const auto& [name, value] : {std::pair{"PW1", pw1}, std::pair{"PW2", pw2}})
        TB_ASSERT(value >= 0 && value <= 255, Format("密码参数%s=%d超出范围0~255", name, value));
    PW1 = static_cast<uint8_t>(pw1);
    PW2 = static_cast<uint8_t>(pw2);
}

// The key is the decimal digits of both parameters written one after the other: 12 and 34 give
// "1234", so 1234. Values of three digits can pass 16 bits and are reduced: 255 and 255 give
// 255255, and modulo 65536 that is 58647.
uint16_t TBasciFrameStream::CalcPW() const {
    const std::string keyText = IntToStrN(PW1, 2) + IntToStrN(PW2, 2);
    const uint16_t key = static_cast<uint16_t>(StrToInt(keyText) % 65536);
    uint8_t head[12];
    // The 12 bytes from C to DT2 go into the CRC. A change to the control byte, address, AFN, SEQ,
    // DA or DT after this makes the password stale.
    for (size_t i = 0; i < 12; ++i) head[i] = ByteAt(OffC + i);
    const uint16_t pw = CalcKeyedCrc16(key, head, sizeof head);
    // The hex line is built only for a sink that shows it.
    if (Shows(0)) {
        std::string hex;
        for (const uint8_t b : head) hex += Format(" %.2x", b);
        Output(Trim(Format("%s PW=%.4x", hex, pw)), 0);
    }
    return pw;
}

// The sum keeps only its low eight bits: FFH plus 02H gives 01H. No bytes give 0.
uint8_t TBasciFrameStream::CalcCS(const uint8_t* buf, size_t count) {
    uint8_t cs = 0;
    for (size_t i = 0; i < count; ++i) cs = static_cast<uint8_t>(cs + buf[i]);
    return cs;
}

// The trailer order is EC, password, Tp, CS, end byte, and the offsets are counted back from
// Size(). A 50-byte frame with a two-byte password and Tp has its data end and password at 40 and
// Tp at 42. With a short frame the offsets can be negative, so users must check them before
// reading.
TFrameLayout TBasciFrameStream::Layout(bool withPW) const {
    TFrameLayout f;
    f.HasEC = HasEC();
    f.NeedPW = NeedPW(withPW);
    f.HasTp = GetTpV() == 1;
    f.PWLen = f.NeedPW ? static_cast<int64_t>(PWLen()) : 0;
    const int64_t ecLen = f.HasEC ? 2 : 0;
    const int64_t tpLen = f.HasTp ? static_cast<int64_t>(TpLen) : 0;
    const int64_t size = static_cast<int64_t>(Size());
    f.DataEnd = size - 2 - f.PWLen - ecLen - tpLen;
    // The password length is not needed here: EC requires DIR=1 and a password requires DIR=0, so
    // they never meet. The distance is EC, CS and end byte, plus six bytes when Tp is there.
    f.ECPos = size - (f.HasTp ? 10 : 4);
    f.PWPos = f.DataEnd + ecLen;
    f.TpPos = size - 2 - tpLen;
    // This place comes from the length word, not from Size(). The two agree only when L matches
    // the bytes held; for the 50-byte frame, L is 42 and CS lies at 48.
    f.CSPos = static_cast<int64_t>(GetL1()) + 6;
    return f;
}

int TFrameLayout::DataLen() const {
    // A frame too short for its trailer has no data unit, not a negative one.
    return DataEnd > static_cast<int64_t>(HeadLen) ? static_cast<int>(DataEnd - HeadLen) : 0;
}

int TBasciFrameStream::DataUnitLength(bool withPW) const { return Layout(withPW).DataLen(); }

// Lines go to the vector when one is given, and then none reach the sink; without a vector they go
// to the sink at level 0. The result is the data unit length either way, so the early return only
// saves the formatting.
int TBasciFrameStream::AnalyzeFrame(std::vector<std::string>* lines, bool withPW) const {
    const TFrameLayout f = Layout(withPW);
    if (!lines && !Shows(0)) return f.DataLen();

    const size_t size = Size();
    const uint8_t* m = Memory();
    // A field is printed only when all its bytes lie inside the frame.
    auto inside = [size](int64_t offset, int64_t len) {
        return offset >= 0 && offset + len <= static_cast<int64_t>(size);
    };
    // The trailer fields of a frame too short for them would overlap the head: they do not exist.
    auto inTrailer = [&inside](int64_t offset, int64_t len) {
        return offset >= static_cast<int64_t>(HeadLen) && inside(offset, len);
    };
    // One line buffer, handed on and cleared after each line.
    TLineBuffer line;
    std::string& s = line.Text();
    // FormatTo appends to what the buffer holds, which lets a line be built in several steps; two
    // lines would run together without an emit between them.
    auto emit = [&]() {
        if (lines)
            lines->push_back(s);
        else
            Output(s, 0);
        s.clear();
    };

    s = "------------------报文结构解析-------------------";
    emit();
    FormatTo(s, "Analyze Frame,Length=%d", size);
    emit();
    s = Dashes49;
    emit();

    if (inside(OffL1, 4)) {
        FormatTo(s, "  L = [%.2x %.2x]  %d  L = [%.2x %.2x]  %d", m[1], m[2], GetL1(), m[3], m[4], GetL2());
        emit();
    }
    if (inside(OffC, 1)) {
        FormatTo(s, "  C = [%.2x] DIR=%d PRM=%d", m[OffC], GetDIR(), GetPRM());
        if (GetDIR() == 1)
            FormatTo(s, " ACD=%d(%s)", GetACD(), GetACD() == 1 ? "hefHaveEvent" : "hefNoEvent");
        else
            FormatTo(s, " FCB=%d FCV=%d", GetFCB(), GetFCV());
        FormatTo(s, " FUNCCODE=%d", GetFuncCode());
        emit();
    }
    if (inside(OffA1Low, 2)) {
        FormatTo(s, " A1 = [%.2x %.2x]", m[OffA1Low], m[OffA1High]);
        emit();
    }
    if (inside(OffA2, 2)) {
        FormatTo(s, " A2 = [%.2x %.2x]  %d", m[OffA2], m[OffA2 + 1], GetA2());
        emit();
    }
    if (inside(OffA3, 1)) {
        FormatTo(s, " A3 = [%.2x]%s MSA=%d", m[OffA3], (m[OffA3] & 1) ? " AddressFlag=Group" : " AddressFlag=Single ",
                 GetMSA());
        emit();
    }

    int shown = 0;
    if (inside(OffAFN, 1)) {
        s = "DAT = [";
        // The run starts at AFN, so the count shown as Size includes the six bytes of AFN, SEQ, DA
        // and DT: 10 data bytes give 16. DataEnd is at least two bytes short of the stream's end,
        // which keeps the index inside; if it lies before AFN, the brackets stay empty.
        for (int64_t i = OffAFN; i < f.DataEnd; ++i) {
            if (shown > 0) s += ' ';
            AppendHexByte(s, m[i]);
            ++shown;
            // The row is handed on as soon as it is full, so after exactly 16 bytes the closing
            // bracket stands on a line of its own.
            if (shown % 16 == 0) {
                emit();
                s = "      ";
            }
        }
        s += ']';
        emit();
    }
    if (inside(0, HeadLen)) {
        FormatTo(s, "      AFN=[%.2x]  FN=%d  PN=%u Size=%d", GetAFN(), GetFn(), GetPn(), shown);
        emit();
        FormatTo(s, "      SEQ=[%.2x]  DA1=%d  DA2=%d  DT1=%d  DT2=%d", m[OffSEQ], m[OffDA1], m[OffDA2], m[OffDT1],
                 m[OffDT2]);
        emit();
        FormatTo(s, "      TPV=%d FIR=%d FIN=%d CON=%d%s%d", GetTpV(), GetFIR(), GetFIN(), GetCON(),
                 GetPRM() == 1 ? " PSEQ=" : " RSEQ=", GetSeq());
        emit();
    }
    if (f.HasEC && inTrailer(f.ECPos, 2)) {
        FormatTo(s, " EC = [%.2x %.2x]", m[f.ECPos], m[f.ECPos + 1]);
        emit();
    }
    if (f.NeedPW && inTrailer(f.PWPos, f.PWLen)) {
        FormatTo(s, " PW = [%.2x ", m[f.PWPos]);
        // The first password byte is already printed above; the other 15 follow here, or a single
        // one in the two-byte form.
        if (f.PWLen == 16) {
            for (int64_t i = 1; i < 16; ++i) {
                AppendHexByte(s, m[f.PWPos + i]);
                s += ' ';
            }
        } else {
            AppendHexByte(s, m[f.PWPos + 1]);
        }
        s += ']';
        emit();
    }
    if (f.HasTp && inTrailer(f.TpPos, static_cast<int64_t>(TpLen))) {
        s = " TP = [";
        for (size_t i = 0; i < TpLen; ++i) {
            AppendHexByte(s, m[f.TpPos + static_cast<int64_t>(i)]);
            s += ' ';
        }
        s += ']';
        emit();
    }
    // CS is shown as it stands in the frame and is not compared with CalcCS.
    if (inside(f.CSPos, 1)) {
        FormatTo(s, " CS = [%.2x]", m[f.CSPos]);
        emit();
    }
    s = Dashes49;
    emit();
    return f.DataLen();
}

void TBasciFrameStream::DumpRawFrame(const std::string& title) const {
    if (!Shows(1)) return;
    Output("-------------------原始报文----------------------", 1);
    Output(title, 1);
    Output(Dashes49, 1);
    const size_t size = Size();
    const uint8_t* m = Memory();
    static const char hex[] = "0123456789ABCDEF";
    for (size_t row = 0; row < size; row += 16) {
        const size_t n = std::min<size_t>(16, size - row);
        // Two digits and a blank a byte; the last blank is trimmed, then the line is padded
        // to 48 characters (and three more blanks after a full line).
        char text[51];
        std::memset(text, ' ', sizeof text);
        for (size_t i = 0; i < n; ++i) {
            text[3 * i] = hex[m[row + i] >> 4];
            text[3 * i + 1] = hex[m[row + i] & 0xF];
        }
        // The length must be given, since text has no terminating zero.
        Output(std::string_view(text, n == 16 ? 51 : 48), 1);
    }
    Output(Dashes49, 1);
}

// ---- TSendFrameStream --------------------------------------------------------------------

TSendFrameStream::TSendFrameStream() {
    // A new frame counts as a message of its own, first and last at once. A sender that splits a
    // message has to change these bits itself.
    SetFIR(1);
    SetFIN(1);
}

// The base constructor has already written an empty head; Assign or Clear replaces it, so FIR, FIN
// and the rest come from the copied bytes. A negative ReadPtr counts as 0, and one at or past the
// end leaves the stream empty.
TSendFrameStream::TSendFrameStream(const TBareReadFrameStream& bare) {
    const size_t from = bare.ReadPtr < 0 ? 0 : static_cast<size_t>(bare.ReadPtr);
    if (from < bare.Size())
        Assign(bare.Memory() + from, bare.Size() - from);
    else
        Clear();
}

// Passing an empty hook brings the system clock back.
void TSendFrameStream::SetClockHook(TClockHook hook) { ClockHook() = std::move(hook); }

// Sets the TpV bit and fills the Tp member, not the stream. FinishFrame appends those bytes, so
// this must come before it; called later, the bit would announce a field that is not there.
void TSendFrameStream::SetTp(uint8_t pfc) {
    SetTpV(1);
    const std::tm now = ClockHook() ? ClockHook()() : SystemLocalTime();
    TDataFormat16Rec rec;
    rec.Day = static_cast<uint8_t>(now.tm_mday);
    rec.Hour = static_cast<uint8_t>(now.tm_hour);
    rec.Minute = static_cast<uint8_t>(now.tm_min);
    rec.Second = static_cast<uint8_t>(now.tm_sec);
    Tp[0] = pfc;
    TDataFormat16Class::Encode(&Tp[1], rec);
    Tp[5] = 0;
}

// Closes a frame whose data unit is complete: appends password and Tp, writes both length words,
// then adds the CS place and the end byte. A bare head of 18 bytes has 12 user bytes, gets 32H 00H
// as length and ends up 20 bytes long. Call it once per frame, since a second call appends another
// trailer.
void TSendFrameStream::FinishFrame(bool withPW) {
    const bool needPW = NeedPW(withPW);
    const bool hasTp = GetTpV() == 1;
    const int64_t userLen = static_cast<int64_t>(Size()) + (needPW ? static_cast<int64_t>(PWLen()) : 0) +
                            (hasTp ? static_cast<int64_t>(TpLen) : 0) - 6;
    // Tested before anything is written, so a frame that is too long throws with its bytes
    // unchanged.
    if (userLen > MaxUserDataLen)
        throw std::length_error(
            Format("报文用户数据长度%d字节，超过长度域的上限%d字节", userLen, MaxUserDataLen));

    // The position may stand anywhere after earlier reads or seeks; without this step the trailer
    // could overwrite the data unit.
    Seek(0, TSeekOrigin::soEnd);
    if (needPW) {
        if (Is16BytePW)
            Write(PW16.data(), PW16.size());
        else {
            WriteByte(PW1);
            WriteByte(PW2);
        }
    }
    if (hasTp) Write(Tp.data(), Tp.size());
    // The length moves up two bits and the low two are set to 2. The greatest length, 16383, gives
    // 65534 and still fits the word.
    const uint16_t l = static_cast<uint16_t>(((userLen < 0 ? 0 : userLen) << 2) + 2);
    for (size_t off : {OffL1, OffL2}) {
        SetByteAt(off, static_cast<uint8_t>(l & 0xFF));
        SetByteAt(off + 1, static_cast<uint8_t>(l >> 8));
    }
    // Holds the place of CS until FillCS, which writes at Size() - 2.
    WriteByte(0x00);
    WriteByte(0x16);
}

// Needs AFN and PRM to be set first, since the code is looked up by both: 0AH gives 11 with PRM=1
// and 8 with PRM=0. An AFN not listed gives 0. The upper four bits of C are kept.
void TSendFrameStream::SetFuncCodeByAFN() {
    SetFuncCode(0);
    const bool prm = GetPRM() == 1;
    uint8_t code = 0;
    switch (GetAFN()) {
        case 0x00:
            code = prm ? 0 : 11;
            break;
        case 0x01:
            code = prm ? 1 : 0;
            break;
        case 0x02:
            code = prm ? 9 : 11;
            break;
        case 0x03:
            code = prm ? 10 : 8;
            break;
        case 0x04:
            code = prm ? 10 : 0;
            break;
        case 0x05:
            code = prm ? 10 : 0;
            break;
        case 0x06:
            code = prm ? 11 : 8;
            break;
        case 0x0A:
            code = prm ? 11 : 8;
            break;
        case 0x0B:
            code = prm ? 10 : 8;
            break;
        case 0x0C:
        case 0x0D:
        case 0x0E:
            code = prm ? 11 : 8;
            break;
        case 0x0F:
            code = prm ? 10 : 0;
            break;
        case 0x10:
            code = prm ? 10 : 8;
            break;
        default:
            code = 0;
            break;
    }
    SetFuncCode(code);
}

void TSendFrameStream::FillPW(bool withPW) {
    if (!NeedPW(withPW)) return;
    // Counts back over the end byte, CS, Tp and password, so the frame must be finished already.
    // In a 50-byte frame with Tp and a two-byte password this is 40, the same place as PWPos in
    // Layout.
    const int64_t pos = static_cast<int64_t>(Size()) - 2 - (GetTpV() == 1 ? static_cast<int64_t>(TpLen) : 0) -
                        static_cast<int64_t>(PWLen());
    if (pos < 0) return;
    const size_t at = static_cast<size_t>(pos);
    if (Is16BytePW) {
        for (size_t i = 0; i < PW16.size(); ++i) SetByteAt(at + i, PW16[i]);
    } else {
        // The CRC, low byte first, replaces the PW1 and PW2 that FinishFrame put here as they
        // were.
        const uint16_t pw = CalcPW();
        SetByteAt(at, static_cast<uint8_t>(pw & 0xFF));
        SetByteAt(at + 1, static_cast<uint8_t>(pw >> 8));
    }
}

// Sums from C up to the byte before CS, so it comes after every other change to the frame. Below 8
// bytes the unsigned count would wrap round, hence the early return.
void TSendFrameStream::FillCS() {
    if (Size() < OffC + 2) return;
    SetByteAt(Size() - 2, CalcCS(Memory() + OffC, Size() - 2 - OffC));
}

// ---- TReceiveFrameStream -----------------------------------------------------------------

TReceiveFrameStream::TReceiveFrameStream(const TBareReadFrameStream& bare, int mode) { LoadFromBare(bare, mode); }

void TReceiveFrameStream::LoadFromBare(const TBareReadFrameStream& bare, int mode) {
    // Mode 1 selects the 16-byte password, any other mode the two-byte one. This decides where
    // Layout ends the data unit of a frame with a password.
    Is16BytePW = (mode == 1);
    const size_t from = bare.ReadPtr < 0 ? 0 : static_cast<size_t>(bare.ReadPtr);
    if (from < bare.Size())
        Assign(bare.Memory() + from, bare.Size() - from);
    else
        Clear();
}

// Counts back over EC, CS and end byte, and over Tp when it is there. It does not ask HasEC: for a
// frame without EC the result is whatever byte lies at that place.
uint8_t TReceiveFrameStream::GetEC1() const {
    const size_t back = GetTpV() == 1 ? 10 : 4;
    return Size() >= back ? ByteAt(Size() - back) : 0;
}

uint8_t TReceiveFrameStream::GetEC2() const {
    const size_t back = GetTpV() == 1 ? 10 : 4;
    return Size() >= back ? ByteAt(Size() - back + 1) : 0;
}

// ---- Plain routines ----------------------------------------------------------------------

TFieldRange PnRange() {
    // Adds PnAllPoints as a single value beside the named points; PnListRange leaves it out.
    TFieldRange r = PnListRange();
    r.Also = PnAllPoints;
    return r;
}

TFieldRange PnListRange() { return TFieldRange::Whole(0, PnLastNamed); }

TFieldRange FnRange() { return TFieldRange::Whole(0, FnLastNamed); }

void EncodePnDA(uint8_t& da1, uint8_t& da2, uint16_t pn) {
    // A point past 2040 would wrap DA2 and name another point.
    if (!PnRange().HoldsWhole(pn))
        AssertFail(Format("点号%u超出DA的范围", pn) + PnRange().Text(), __FILE__, __LINE__);
    if (pn == 0) {
        da1 = 0;
        da2 = 0;
    } else if (pn == PnAllPoints) {
        // The protocol's form for all information points.
        da1 = 0xFF;
        da2 = 0x00;
    } else {
        // DA2 is the group of eight, counted from 1, and DA1 has one bit for the point in it: 10
        // gives DA2=2 and DA1=02H, 2040 gives FFH and 80H.
        da2 = static_cast<uint8_t>((pn - 1) / 8 + 1);
        da1 = static_cast<uint8_t>(1u << ((pn - 1) % 8));
    }
}

void EncodePn(uint8_t* dadt, uint16_t pn) { EncodePnDA(dadt[0], dadt[1], pn); }

void EncodeFn(uint8_t* dadt, uint16_t fn) {
    // An Fn past 2048 would wrap DT2 and name another Fn.
    if (!FnRange().HoldsWhole(fn)) AssertFail(Format("Fn%u超出DT的范围", fn) + FnRange().Text(), __FILE__, __LINE__);
    if (fn == 0) {
        dadt[2] = 0;
        dadt[3] = 0;
    } else {
        // Unlike DA2, DT2 counts its groups from 0: F10 gives DT2=1 and DT1=02H. F1 and Fn 0 both
        // have DT2=0 and differ only in DT1.
        dadt[3] = static_cast<uint8_t>((fn - 1) / 8);
        dadt[2] = static_cast<uint8_t>(1u << ((fn - 1) % 8));
    }
}

void AnswerCodeText(int code, std::string& text) {
    switch (code) {
        case 0:
            text = "正确";
            break;
        case 1:
            text = "出错";
            break;
        case 254:
            text = "电表无所请求的数据";
            break;
        case 255:
            text = "补抄时间区间错误";
            break;
        default:
            text = "未知错误";
            break;
    }
}

// The digits are a minimum: 7 with two digits gives "07", while 123 is not cut.
std::string IntToStrN(int value, int digits) { return Format("%.*d", digits, value); }

// A CRC that takes the lowest bit first, starts from 0 and uses the key as its polynomial. For the
// single byte 80H, seven shifts leave 1, the eighth drops it, and the result is the key itself.
uint16_t CalcKeyedCrc16(uint16_t key, const uint8_t* buf, size_t count) {
    uint16_t reg = 0;
    for (size_t i = 0; i < count; ++i) {
        reg ^= buf[i];
        for (int bit = 0; bit < 8; ++bit) {
            const bool out = reg & 1;
            reg >>= 1;
            if (out) reg ^= key;
        }
    }
    return reg;
}

// A blank follows each byte, the last one too: 68H 16H gives "68 16 ".
void StreamToHex(const TMemoryStream& stream, std::string& text) {
    text.clear();
    for (uint8_t b : stream.Bytes()) text += Format("%.2x ", b);
}

void StreamToHexDump(const TMemoryStream& stream, std::string& text) {
    std::string s;
    const std::vector<uint8_t>& bytes = stream.Bytes();
    // A dash instead of a blank follows the eighth byte of each 16; there are no line breaks, and
    // Trim takes off the last blank.
    for (size_t i = 0; i < bytes.size(); ++i) s += Format("%.2x", bytes[i]) + (i % 16 == 7 ? "-" : " ");
    text = Trim(s);
}
