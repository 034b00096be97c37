#pragma once
// One Q/GDW 376.1 frame in a memory stream: named access to the header fields, completion of
// downlink frames (password, time label, length, checksum, end byte), the raw and structure
// printouts, and the plain routines of the data-unit identifier (Pn, Fn).
//
// Layout (offsets from the first 68H, multi-byte fields least significant byte first):
//   0 68H | 1 L | 3 L | 5 68H | 6 C | 7 A1 low | 8 A1 high | 9 A2 | 11 A3 | 12 AFN | 13 SEQ |
//   14 DA1 | 15 DA2 | 16 DT1 | 17 DT2 | 18 data unit | EC (2) | PW (16 or 2) | Tp (6) | CS | 16H
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "PubDef/DataFormat/FormatValue.h"
#include "PubDef/Frame/BareReadFrameStream.h"
#include "PubDef/Frame/DebugOutput.h"
#include "PubDef/Frame/MemoryStream.h"

// Named after the ACD bit in the structure explanation.
enum THaveEvnentFlag { hefNoEvent, hefHaveEvent };

// Indexed by a Pn kind and 7FH.
extern const std::array<const char*, 8> PnKindNames;
// Indexed by a freeze kind and 7FH.
extern const std::array<const char*, 5> FreezeKindNames;

// Pn 65535 ("全体信息点").
inline constexpr uint16_t PnAllPoints = 0xFFFF;

// What DA and DT name: a point 0, 1-2040 (DA2 its group of eight, 1-255) or all points; an Fn
// 0-2048 (DT2 its group of eight, 0-255). Every point or Fn read from typed text, a file or a
// table row is read within these ranges and refused past them, never cut to the bytes that
// carry it; the encoders below raise on anything else.
inline constexpr uint16_t PnLastNamed = 2040;
inline constexpr uint16_t FnLastNamed = 2048;
// A single point: 0~2040 or 65535.
TFieldRange PnRange();
// A point of a list, sent one by one or grouped by eight: 0~2040 (all points is no member).
TFieldRange PnListRange();
// An Fn: 0~2048.
TFieldRange FnRange();

// Where the parts of a frame lie, read from its header alone (no text is built).
struct TFrameLayout {
    bool HasEC = false;
    bool NeedPW = false;
    bool HasTp = false;
    int64_t PWLen = 0;    // 16, 2 or 0
    int64_t DataEnd = 0;  // end of the data unit: before EC, PW, Tp, CS and end byte
    int64_t ECPos = 0;    // EC1: 10 bytes before the end with Tp, 4 without
    int64_t PWPos = 0;
    int64_t TpPos = 0;
    int64_t CSPos = 0;  // L1 + 6
    // The data-unit length: DataEnd - 18, and 0 for a frame too short for its trailer.
    int DataLen() const;
};

class TBasciFrameStream : public TDebugOuputStream {
public:
    // The 18-byte template (68H, four zero L bytes, 68H, twelve zero bytes), position 18.
    TBasciFrameStream();

    bool Is16BytePW = false;  // PW is PW16, else the 2-byte keyed CRC
    uint8_t PW1 = 0;          // the two parameters of the 2-byte PW (SetPWParams)
    uint8_t PW2 = 0;
    std::array<uint8_t, 16> PW16{};
    std::array<uint8_t, 6> Tp{};  // PFC, send time (ss mm hh DD, BCD), delay in minutes

    // Header fields. One-bit setters set the bit for value 1 and clear it for any other
    // value; every setter changes only its own bits. Fields beyond the end of a short frame
    // read as 0 and are not written.
    uint8_t GetAFN() const;
    void SetAFN(uint8_t value);
    uint8_t GetDIR() const;
    void SetDIR(uint8_t value);
    uint8_t GetPRM() const;
    void SetPRM(uint8_t value);
    uint8_t GetACD() const;
    void SetACD(uint8_t value);
    uint8_t GetFCB() const;
    void SetFCB(uint8_t value);
    uint8_t GetFCV() const;
    void SetFCV(uint8_t value);
    uint8_t GetFuncCode() const;
    void SetFuncCode(uint8_t value);
    uint16_t GetPn() const;
    // SetPn and SetFn raise as EncodePnDA and EncodeFn do, leaving the frame unchanged.
    void SetPn(uint16_t pn);
    uint16_t GetFn() const;
    void SetFn(uint16_t fn);
    // Stores the two bytes unchanged, for identifiers the Pn coding cannot express.
    void SetDA(uint8_t da1, uint8_t da2);
    uint8_t GetMSA() const;
    // The master-station address into the seven high bits of A3, the group bit kept; a value
    // outside 0~127 raises EAssertionFailed rather than going out as another address.
    void SetMSA(int value);
    uint8_t GetGroupAddr() const;
    void SetGroupAddr(uint8_t value);
    void SetA3(uint8_t value);
    uint8_t GetTpV() const;
    void SetTpV(uint8_t value);
    uint8_t GetFIR() const;
    void SetFIR(uint8_t value);
    uint8_t GetFIN() const;
    void SetFIN(uint8_t value);
    uint8_t GetCON() const;
    void SetCON(uint8_t value);
    uint8_t GetSeq() const;
    void SetSeq(uint8_t value);
    // The getters read A1 as BCD; the setters store the caller's byte unchanged.
    uint8_t GetA1Low() const;
    void SetA1Low(uint8_t value);
    uint8_t GetA1High() const;
    void SetA1High(uint8_t value);
    // A1's bytes as they stand.
    uint8_t GetA1LowByte() const;
    uint8_t GetA1HighByte() const;
    uint16_t GetA2() const;
    uint16_t GetL1() const;
    uint16_t GetL2() const;
    uint16_t GetUserDataLen() const;
    int GetAppLayerLen() const;

    // The stream's bytes from offset 0, 12, 14 and 18; nullptr when the frame is shorter.
    uint8_t* GetHeadArea() { return AreaAt(0); }
    uint8_t* GetAppLayerArea() { return AreaAt(12); }
    uint8_t* GetDADTArea() { return AreaAt(14); }
    uint8_t* GetDataArea() { return AreaAt(18); }
    const uint8_t* GetHeadArea() const { return AreaAt(0); }
    const uint8_t* GetAppLayerArea() const { return AreaAt(12); }
    const uint8_t* GetDADTArea() const { return AreaAt(14); }
    const uint8_t* GetDataArea() const { return AreaAt(18); }
    uint8_t* GetHeadPtr() { return GetHeadArea(); }
    uint8_t* GetDataPtr() { return GetDataArea(); }
    const uint8_t* GetHeadPtr() const { return GetHeadArea(); }
    const uint8_t* GetDataPtr() const { return GetDataArea(); }

    // Uplink frame with ACD set and AFN other than 02H.
    bool HasEC() const;
    // The caller asks for a PW, the frame is downlink and its AFN is 01H, 04H, 05H, 06H, 10H or A4H.
    bool NeedPW(bool withPW) const;

    // PW1 and PW2 from settings that keep them as integers; a value past a byte raises
    // EAssertionFailed rather than keying the password with another number.
    void SetPWParams(int pw1, int pw2);
    // The 2-byte password: CalcKeyedCrc16 keyed by the decimal text of PW1 then PW2 (each
    // at least two digits, never cut) over the 12 bytes from C to DT2. Writes one level-0 line.
    uint16_t CalcPW() const;
    static uint8_t CalcCS(const uint8_t* buf, size_t count);

    // The checks and values of the structure explanation without its text.
    TFrameLayout Layout(bool withPW) const;
    // The data-unit length AnalyzeFrame returns, without its lines.
    int DataUnitLength(bool withPW) const;
    // Structure explanation. Lines go to `lines`, or one by one to Output at level 0 when it
    // is null (and are not built when the sink does not show level 0). Returns the data-unit
    // length. Fields that lie outside the frame are not printed.
    int AnalyzeFrame(std::vector<std::string>* lines, bool withPW) const;
    // Raw dump, 16 bytes a line, every line at level 1 (nothing is built when the sink does
    // not show level 1).
    void DumpRawFrame(const std::string& title) const;

protected:
    uint8_t ByteAt(size_t offset) const { return offset < Size() ? Memory()[offset] : 0; }
    void SetByteAt(size_t offset, uint8_t value);
    void SetBit(size_t offset, int bit, uint8_t value);
    uint8_t GetBit(size_t offset, int bit) const { return (ByteAt(offset) >> bit) & 1; }
    uint8_t* AreaAt(size_t offset) { return offset <= Size() ? Memory() + offset : nullptr; }
    const uint8_t* AreaAt(size_t offset) const { return offset <= Size() ? Memory() + offset : nullptr; }
    size_t PWLen() const { return Is16BytePW ? 16 : 2; }
};

class TSendFrameStream : public TBasciFrameStream {
public:
    // The template with FIR and FIN set.
    TSendFrameStream();
    // A copy of the bare stream from its ReadPtr to its end (to resend a received frame).
    explicit TSendFrameStream(const TBareReadFrameStream& bare);
    static TSendFrameStream CreateFromBare(const TBareReadFrameStream& bare) { return TSendFrameStream(bare); }

    // The terminal connection in server mode, owned and read by the console only.
    void* TargetSocket = nullptr;

    // Sets TpV and fills Tp with PFC, the local time now (ss mm hh DD) and delay 0.
    void SetTp(uint8_t pfc);
    // Appends the PW placeholders (when NeedPW) and Tp (when TpV), writes both L words,
    // appends the CS place and 16H. Call once per frame. Raises std::length_error, leaving
    // the frame unchanged, when the user data would not fit the 14 bits of L.
    void FinishFrame(bool withPW);
    // Function code from the AFN and PRM.
    void SetFuncCodeByAFN();
    // Writes the PW in place in front of Tp (or in front of CS without Tp).
    void FillPW(bool withPW);
    // CS over the bytes from C up to the byte before CS.
    void FillCS();

    // Where SetTp reads the local time; tests install their own clock.
    using TClockHook = std::function<std::tm()>;
    static void SetClockHook(TClockHook hook);  // an empty hook restores the system clock
};

class TReceiveFrameStream : public TBasciFrameStream {
public:
    // A copy of the bare stream from its ReadPtr to its end; mode 1 means 16-byte PW.
    TReceiveFrameStream(const TBareReadFrameStream& bare, int mode);
    TReceiveFrameStream() = default;
    // Makes this stream the copy the constructor makes, reusing its storage.
    void LoadFromBare(const TBareReadFrameStream& bare, int mode);

    // The two event-counter bytes: EC1 is 10 bytes before the end with Tp, 4 without.
    // A position outside the frame gives 0.
    uint8_t GetEC1() const;
    uint8_t GetEC2() const;
};

// Plain routines of the data-unit identifier.
// Pn 0 -> DA 00 00; Pn 1-2040 -> DA2 = (Pn-1) div 8 + 1, DA1 bit (Pn-1) mod 8; Pn 65535 -> FF 00.
// Any other Pn raises EAssertionFailed and writes nothing.
void EncodePn(uint8_t* dadt, uint16_t pn);
void EncodePnDA(uint8_t& da1, uint8_t& da2, uint16_t pn);
// Fn 0 -> DT 00 00; Fn 1-2048 -> DT2 = (Fn-1) div 8, DT1 bit (Fn-1) mod 8. Writes dadt[2], dadt[3].
// Any other Fn raises EAssertionFailed and writes nothing.
void EncodeFn(uint8_t* dadt, uint16_t fn);
// 1-8 for a byte with exactly the single bit 0-7 set, else 0.
inline int BitToIndex(uint8_t b) { return b != 0 && (b & (b - 1)) == 0 ? std::countr_zero(b) + 1 : 0; }
// index(DA1) + (DA2 - 1) x 8, modulo 65536; both bytes 0 give 0.
inline uint16_t DecodePn(uint8_t da1, uint8_t da2) {
    if (da1 == 0 && da2 == 0) return 0;
    return static_cast<uint16_t>(BitToIndex(da1) + (da2 - 1) * 8);
}
// index(DT1) + DT2 x 8.
inline uint16_t DecodeFn(uint8_t dt1, uint8_t dt2) { return static_cast<uint16_t>(BitToIndex(dt1) + dt2 * 8); }
// Whether a received DA names one point as EncodePnDA writes it: DA 00 00 (point 0) or a DA2
// of 01H-FFH with one bit of DA1 (points 1-2040). Any other DA (DA2 00H with DA1 other than
// 00H, a DA1 empty or with several bits) decodes to a number whose encoding is another DA.
inline bool DANamesOnePoint(uint8_t da1, uint8_t da2) {
    return (da1 == 0 && da2 == 0) || (da2 != 0 && BitToIndex(da1) != 0);
}
// The same for a received DT: DT 00 00 (Fn 0) or one bit of DT1 (Fn 1-2048).
inline bool DTNamesOneFn(uint8_t dt1, uint8_t dt2) { return (dt1 == 0 && dt2 == 0) || BitToIndex(dt1) != 0; }
inline uint16_t PnOfDADT(const uint8_t* dadt) { return DecodePn(dadt[0], dadt[1]); }
inline uint16_t FnOfDADT(const uint8_t* dadt) { return DecodeFn(dadt[2], dadt[3]); }
void AnswerCodeText(int code, std::string& text);
// Decimal text of value with at least `digits` digits, zero-padded, never cut.
std::string IntToStrN(int value, int digits);
// Reflected CRC-16 with key as the reflected polynomial, register starting at 0, no final XOR.
uint16_t CalcKeyedCrc16(uint16_t key, const uint8_t* buf, size_t count);
// Every byte as two upper-case hex digits and a blank (the text ends with a blank).
void StreamToHex(const TMemoryStream& stream, std::string& text);
// Hex pairs separated by blanks, "-" after the 8th byte of every 16; trimmed.
void StreamToHexDump(const TMemoryStream& stream, std::string& text);
