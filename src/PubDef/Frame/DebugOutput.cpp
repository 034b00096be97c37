/*
 * Turns raw bytes of a telegram into titled text lines and hands them to the OnOutput sink of the
 * object or stream. An item method tests whether level 0 is shown, compares the bytes with the
 * filler values that mean "no data", decodes them with the matching class of PubDatFmt.h and emits
 * title, value and unit as one line. The line is built in a TLineBuffer, a string borrowed from a
 * pool of the current thread, so repeated output reuses storage. Several methods also change the
 * caller's bytes, which happens before the level is tested.
 */
#include "PubDef/Frame/DebugOutput.h"

#include <memory>
#include <vector>

#include "PubDef/Common/Format.h"
#include "PubDef/DataFormat/PubDatFmt.h"

namespace {

// Follows the title in place of value and unit; it reads "no such data item".
const char* const NoDataText = "无该项数据";

// With n = 0 the answer is false, while IsAllEE answers true for an empty range.
bool AnyByte(const uint8_t* p, size_t n, uint8_t v) {
    for (size_t i = 0; i < n; ++i)
        if (p[i] == v) return true;
    return false;
}

// Stricter than IsAllEE: one filler byte is enough to discard the whole value. No valid BCD byte
// is lost by this, because the low nibble E is not a decimal digit.
bool AnyEE(const uint8_t* p, size_t n) { return AnyByte(p, n, 0xEE); }
// Lets methods with const data recognise FFH without rewriting the buffer as FFToEE does.
bool AnyFF(const uint8_t* p, size_t n) { return AnyByte(p, n, 0xFF); }

// FFH is a byte the terminal never writes; these items read it as the EEH filler.
void FFToEE(uint8_t* p, size_t n) {
    // Works in place, so the caller's buffer keeps the EEH bytes afterwards. A mix such as FF EE
    // becomes EE EE and then passes IsAllEE.
    for (size_t i = 0; i < n; ++i)
        if (p[i] == 0xFF) p[i] = 0xEE;
}

// Byte 0 is the low byte: 34 12 gives 1234H.
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Byte 0 is lowest: 78 56 34 12 gives 12345678H. Each byte is widened to unsigned before its
// shift, since a plain byte is promoted to signed int and a shift by 24 could reach the sign bit.
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

namespace {

// The line buffers of the thread, and how many are lent out.
struct TLinePool {
    // Held by pointer so that a string stays at its address when the vector grows; a TLineBuffer
    // still alive keeps a raw pointer to its string.
    std::vector<std::unique_ptr<std::string>> Buffers;
    // Buffers below this index are in use, and the one at this index is handed out next. It never
    // exceeds Buffers.size().
    size_t Lent = 0;
};

// One pool per thread, so borrowing needs no lock. The strings live until the thread ends.
TLinePool& LinePool() {
    thread_local TLinePool pool;
    return pool;
}

// Hands Text to Sink in a line buffer.
void OutputView(const TDebugOuputEvent& Sink, std::string_view Text, uint8_t Level) {
    // Asked first so that a text nobody wants is not copied.
    if (!Sink.Wants(Level)) return;
    TLineBuffer line;
    line.Text().assign(Text);
    Sink(line.Text(), Level);
}

}  // namespace

// Borrows the next free string and adds one to the pool only when all are lent. Nested use works:
// if a sink emits a line while it handles one, the outer line holds buffer 0 and the inner one
// gets buffer 1.
TLineBuffer::TLineBuffer() {
    TLinePool& pool = LinePool();
    // Growing comes before the count is raised, so a failed allocation leaves Lent as it was.
    if (pool.Lent == pool.Buffers.size()) pool.Buffers.push_back(std::make_unique<std::string>());
    FText = pool.Buffers[pool.Lent++].get();
    // A reused string still holds the text of its last borrower.
    FText->clear();
}

// Gives back only the count; the string stays in the pool for the next line. This relies on
// buffers being released in reverse order of borrowing, as scoped locals are, and on the thread
// that borrowed them. Released out of order, a string still in use would be lent again.
TLineBuffer::~TLineBuffer() { --LinePool().Lent; }

// The text is already a std::string and goes to the sink as it is, without a pool buffer.
void TDebugOuputObject::Output(const std::string& text, uint8_t level) const { OnOutput(text, level); }

// A view has to be copied into a std::string for the sink, hence the detour through OutputView.
void TDebugOuputObject::Output(std::string_view text, uint8_t level) const { OutputView(OnOutput, text, level); }

void TDebugOuputStream::Output(const std::string& text, uint8_t level) const { OnOutput(text, level); }

void TDebugOuputStream::Output(std::string_view text, uint8_t level) const { OutputView(OnOutput, text, level); }

// Builds title, formatted value and unit in one pooled string and sends it at level 0. It does not
// test the level itself, so callers do that first. Title and unit are added outside the format, so
// a percent sign in them is plain text.
template <class... A>
void TDebugOuputObject::OutTitled(std::string_view title, std::string_view unitText, std::string_view fmt,
                                  A... args) const {
    TLineBuffer line;
    std::string& text = line.Text();
    text.assign(title);
    FormatTo(text, fmt, args...);
    text.append(unitText);
    OnOutput(text, 0);
}

// Tests the level itself because OutFormat14 calls it without having done so.
void TDebugOuputObject::OutNoData(std::string_view title) const {
    if (!Shows(0)) return;
    TLineBuffer line;
    line.Text().assign(title).append(NoDataText);
    OnOutput(line.Text(), 0);
}

// The byte is plain binary, not BCD: 3AH prints 58. EEH (238) can therefore not be shown as a
// value.
void TDebugOuputObject::OutByte(std::string_view title, uint8_t data, std::string_view unitText) const {
    if (!Shows(0)) return;
    if (data == 0xEE) return OutNoData(title);
    OutTitled(title, unitText, "%d", data);
}

// Binary word, low byte first: 10 27 prints 10000. Only EE EE means no data; a single EEH byte is
// part of a number.
void TDebugOuputObject::OutWord(std::string_view title, const uint8_t* data, std::string_view unitText) const {
    if (!Shows(0)) return;
    const uint16_t w = Le16(data);
    if (w == 0xEEEE) return OutNoData(title);
    OutTitled(title, unitText, "%d", w);
}

void TDebugOuputObject::OutFormat01(std::string_view title, uint8_t* data, std::string_view) const {
    // Done before the level test, so the buffer ends up the same whether or not the line is shown.
    FFToEE(data, 6);
    if (!Shows(0)) return;
    if (IsAllEE(data, 6)) return OutNoData(title);
    const TDataFormat01Rec r = TDataFormat01Class::Decode(data);
    // The record's year has two digits, so the century is literal text: year 7 prints as 2007.
    OutTitled(title, {}, "20%.2d年%.2d月%.2d日  %.2d:%.2d:%.2d 星期%d(7为星期日,0无效)", r.Year, r.Month, r.Day,
                          r.Hour, r.Minute, r.Second, r.Week);
}

void TDebugOuputObject::OutFormat02(std::string_view title, const uint8_t* data, std::string_view unitText) const {
    if (!Shows(0)) return;
    if (IsAllEE(data, 2)) return OutNoData(title);
    // Three decimals cover the smallest multiplier, 0.001. Bytes 23 A1 form A123H: exponent code 5
    // gives 0.1, mantissa 123, printed as 12.300.
    OutTitled(title, unitText, "%4.3f", TDataFormat02Class::Decode(data).Value);
}

void TDebugOuputObject::OutFormat03(std::string_view title, const uint8_t* data, std::string_view) const {
    if (!Shows(0)) return;
    if (IsAllEE(data, 4)) return OutNoData(title);
    const TDataFormat03Rec r = TDataFormat03Class::Decode(data);
    // The unit comes from the data's own flag, and the caller's unit text is ignored. Bytes 67 45
    // 23 41 have bit 30 set and give 1234567 with MWh.
    OutTitled(title, TDataFormat03Class::UnitText(r.UnitFlag), "%8d", r.Value);
}

void TDebugOuputObject::OutFormat05(std::string_view title, uint8_t* data, std::string_view unitText) const {
    FFToEE(data, 2);
    if (!Shows(0)) return;
    // Both bytes must be filler here; OutFormat06 rejects a value with a single one.
    if (IsAllEE(data, 2)) return OutNoData(title);
    OutTitled(title, unitText, "%3.1f", TDataFormat05Class::Decode(data));
}

void TDebugOuputObject::OutFormat06(std::string_view title, const uint8_t* data, std::string_view unitText) const {
    if (!Shows(0)) return;
    if (AnyEE(data, 2)) return OutNoData(title);
    OutTitled(title, unitText, "%2.2f", TDataFormat06Class::Decode(data));
}

void TDebugOuputObject::OutFormat07(std::string_view title, const uint8_t* data, std::string_view unitText) const {
    if (!Shows(0)) return;
    // The data is const, so FFH is tested for directly instead of being rewritten.
    if (AnyFF(data, 2) || AnyEE(data, 2)) return OutNoData(title);
    OutTitled(title, unitText, "%3.1f", TDataFormat07Class::Decode(data));
}

void TDebugOuputObject::OutFormat08(std::string_view title, const uint8_t* data, std::string_view unitText) const {
    if (!Shows(0)) return;
    if (AnyEE(data, 2)) return OutNoData(title);
    OutTitled(title, unitText, "%d", TDataFormat08Class::Decode(data));
}

void TDebugOuputObject::OutFormat09(std::string_view title, uint8_t* data, std::string_view unitText) const {
    FFToEE(data, 3);
    if (!Shows(0)) return;
    // After the rewriting above, this one test catches both EEH and FFH.
    if (AnyEE(data, 3)) return OutNoData(title);
    OutTitled(title, unitText, "%2.4f", TDataFormat09Class::Decode(data));
}

void TDebugOuputObject::OutFormat10(std::string_view title, uint8_t* data, std::string_view unitText) const {
    FFToEE(data, 3);
    if (!Shows(0)) return;
    if (AnyEE(data, 3)) return OutNoData(title);
    OutTitled(title, unitText, "%d", TDataFormat10Class::Decode(data));
}

void TDebugOuputObject::OutFormat11(std::string_view title, const uint8_t* data, std::string_view unitText) const {
    if (!Shows(0)) return;
    if (AnyFF(data, 4) || AnyEE(data, 4)) return OutNoData(title);
    OutTitled(title, unitText, "%6.2f", TDataFormat11Class::Decode(data));
}

void TDebugOuputObject::OutFormat12(std::string_view title, const uint8_t* data, std::string_view unitText) const {
    if (!Shows(0)) return;
    if (AnyFF(data, 6) || AnyEE(data, 6)) return OutNoData(title);
    // Hexadecimal output is intended: Decode returns a number whose hex digits are the BCD digits.
    // Bytes 56 34 12 00 00 00 print 123456, without leading zeros.
    OutTitled(title, unitText, "%x", TDataFormat12Class::Decode(data));
}

void TDebugOuputObject::OutFormat13(std::string_view title, const uint8_t* data, std::string_view unitText) const {
    if (!Shows(0)) return;
    if (AnyEE(data, 4)) return OutNoData(title);
    OutTitled(title, unitText, "%4.4f", TDataFormat13Class::Decode(data));
}

void TDebugOuputObject::OutFormat14(std::string_view title, const uint8_t* data, std::string_view unitText,
                                    std::string& valueText) const {
    // No early return on the level: valueText is a result for the caller and is set even when no
    // line is shown.
    if (AnyEE(data, 5)) {
        // The caller gets "invalid data", while the output line carries NoDataText.
        valueText = "无效数据";
        return OutNoData(title);
    }
    valueText = Format("%6.4f", TDataFormat14Class::Decode(data));
    if (Shows(0)) OutTitled(title, unitText, "%s", valueText);
}

void TDebugOuputObject::OutFormat15(std::string_view title, uint8_t* data, std::string_view) const {
    FFToEE(data, 5);
    if (!Shows(0)) return;
    if (IsAllEE(data, 5)) return OutNoData(title);
    const TDataFormat15Rec r = TDataFormat15Class::Decode(data);
    OutTitled(title, {}, "20%.2d年%.2d月%.2d %.2d:%.2d", r.Year, r.Month, r.Day, r.Hour, r.Minute);
}

void TDebugOuputObject::OutFormat17(std::string_view title, uint8_t* data, std::string_view) const {
    FFToEE(data, 4);
    if (!Shows(0)) return;
    // One filler byte in any field drops the whole time, unlike OutFormat15 and OutFormat18, which
    // need all bytes to be filler.
    if (AnyEE(data, 4)) return OutNoData(title);
    const TDataFormat17Rec r = TDataFormat17Class::Decode(data);
    OutTitled(title, {}, "%.2d月%.2d日 %.2d:%.2d", r.Month, r.Day, r.Hour, r.Minute);
}

void TDebugOuputObject::OutFormat18(std::string_view title, const uint8_t* data, std::string_view) const {
    if (!Shows(0)) return;
    if (IsAllEE(data, 3)) return OutNoData(title);
    const TDataFormat18Rec r = TDataFormat18Class::Decode(data);
    OutTitled(title, {}, "%.2d日 %.2d:%.2d", r.Day, r.Hour, r.Minute);
}

void TDebugOuputObject::OutFormat19(std::string_view title, uint8_t* data, std::string_view) const {
    FFToEE(data, 2);
    if (!Shows(0)) return;
    if (IsAllEE(data, 2)) return OutNoData(title);
    const TDataFormat19Rec r = TDataFormat19Class::Decode(data);
    OutTitled(title, {}, "%.2d:%.2d", r.Hour, r.Minute);
}

void TDebugOuputObject::OutFormat20(std::string_view title, const uint8_t* data, std::string_view) const {
    if (!Shows(0)) return;
    if (IsAllEE(data, 3)) return OutNoData(title);
    const TDataFormat20Rec r = TDataFormat20Class::Decode(data);
    OutTitled(title, {}, "20%.2d年%.2d月%.2d日", r.Year, r.Month, r.Day);
}

void TDebugOuputObject::OutFormat21(std::string_view title, uint8_t* data, std::string_view) const {
    FFToEE(data, 2);
    if (!Shows(0)) return;
    if (IsAllEE(data, 2)) return OutNoData(title);
    const TDataFormat21Rec r = TDataFormat21Class::Decode(data);
    OutTitled(title, {}, "20%.2d年%.2d月", r.Year, r.Month);
}

void TDebugOuputObject::OutFormat22(std::string_view title, const uint8_t* data, std::string_view unitText) const {
    if (!Shows(0)) return;
    if (data[0] == 0xEE) return OutNoData(title);
    OutTitled(title, unitText, "%1.1f", TDataFormat22Class::Decode(data));
}

void TDebugOuputObject::OutFormat23(std::string_view title, uint8_t* data, std::string_view unitText) const {
    FFToEE(data, 3);
    if (!Shows(0)) return;
    if (AnyEE(data, 3)) return OutNoData(title);
    OutTitled(title, unitText, "%2.4f", TDataFormat23Class::Decode(data));
}

void TDebugOuputObject::OutFormat24(std::string_view title, const uint8_t* data, std::string_view unitText) const {
    if (!Shows(0)) return;
    if (AnyEE(data, 3)) return OutNoData(title);
    // TDataFormat24_class is the three-byte number XXXX.XX, not the six-byte TDataFormat24Class.
    // Bytes 56 34 12 print 1234.56.
    OutTitled(title, unitText, "%4.2f", TDataFormat24_class::Decode(data));
}

void TDebugOuputObject::OutFormat24MonDay(std::string_view title, uint8_t* data, std::string_view) const {
    FFToEE(data, 2);
    if (!Shows(0)) return;
    if (IsAllEE(data, 2)) return OutNoData(title);
    const TDataFormat24MonDayRec r = TDataFormat24_Mon_Day_Class::Decode(data);
    OutTitled(title, {}, "%.2d月%.2d日", r.Month, r.Day);
}

void TDebugOuputObject::OutFormat25(std::string_view title, uint8_t* data, std::string_view unitText) const {
    FFToEE(data, 3);
    if (!Shows(0)) return;
    if (AnyEE(data, 3)) return OutNoData(title);
    OutTitled(title, unitText, "%3.3f", TDataFormat25Class::Decode(data));
}

void TDebugOuputObject::OutFormat26(std::string_view title, uint8_t* data, std::string_view unitText) const {
    FFToEE(data, 2);
    if (!Shows(0)) return;
    if (AnyEE(data, 2)) return OutNoData(title);
    OutTitled(title, unitText, "%4.3f", TDataFormat26Class::Decode(data));
}

void TDebugOuputObject::OutFormat28(std::string_view title, const uint8_t* data, std::string_view) const {
    if (!Shows(0)) return;
    if (IsAllEE(data, 5)) return OutNoData(title);
    const TDataFormat28Rec r = TDataFormat28Class::Decode(data);
    // The precision is a minimum, so degrees of 100 and more print in full. Decode does not return
    // the sign bit, so the line shows the magnitude only.
    OutTitled(title, {}, "%.2d度 %.2d分:%2.2f秒", r.Degrees, r.Minutes, r.Seconds);
}

void TDebugOuputObject::OutFormat50(std::string_view title, uint8_t* data, std::string_view) const {
    FFToEE(data, 6);
    if (!Shows(0)) return;
    if (IsAllEE(data, 6)) return OutNoData(title);
    const TDataFormat50Rec r = TDataFormat50Class::Decode(data);
    OutTitled(title, {}, "20%.2d年%.2d月%.2d %.2d:%.2d:%.2d", r.Year, r.Month, r.Day, r.Hour, r.Minute, r.Second);
}

void TDebugOuputObject::OutFormat51(std::string_view title, uint8_t* data, std::string_view unitText) const {
    FFToEE(data, 3);
    if (!Shows(0)) return;
    if (AnyEE(data, 3)) return OutNoData(title);
    OutTitled(title, unitText, "%f", TDataFormat51Class::Decode(data));
}

void TDebugOuputObject::OutFormat52(std::string_view title, const uint8_t* data, std::string_view) const {
    if (!Shows(0)) return;
    if (IsAllEE(data, 4)) return OutNoData(title);
    // Assembled by hand because AppendHex writes its digits straight into the line.
    TLineBuffer line;
    line.Text().assign(title);
    TDataFormat52Class::AppendHex(line.Text(), Le32(data));
    OnOutput(line.Text(), 0);
}

void TDebugOuputObject::OutHex4(std::string_view title, const uint8_t* data, std::string_view unitText) const {
    if (!Shows(0)) return;
    if (AnyEE(data, 4)) return OutNoData(title);
    // Indexed from byte 3 down to put the most significant byte first: 78 56 34 12 prints
    // 12345678. Letters come out in lower case, those of OutFormat52 in upper case.
    OutTitled(title, unitText, "%-.2x%-.2x%-.2x%-.2x", data[3], data[2], data[1], data[0]);
}

void TDebugOuputObject::OutSmallData(std::string_view title, const uint8_t* data, std::string_view unitText) const {
    if (!Shows(0)) return;
    // In the small-data methods one FFH byte means no data; EEH is not tested for.
    if (AnyFF(data, 4)) return OutNoData(title);
    OutTitled(title, unitText, "%6.2f", TDataFormatsmalldataClass::Decode(data));
}

void TDebugOuputObject::OutSmallData2(std::string_view title, const uint8_t* data,
                                      std::string_view unitText) const {
    if (!Shows(0)) return;
    if (AnyFF(data, 2)) return OutNoData(title);
    OutTitled(title, unitText, "%3.1f", TDataFormatsmalldata2Class::Decode(data));
}

void TDebugOuputObject::OutSmallData3(std::string_view title, const uint8_t* data,
                                      std::string_view unitText) const {
    if (!Shows(0)) return;
    if (AnyFF(data, 2)) return OutNoData(title);
    OutTitled(title, unitText, "%2.2f", TDataFormatsmalldata3Class::Decode(data));
}

void TDebugOuputObject::OutSmallData4(std::string_view title, const uint8_t* data,
                                      std::string_view unitText) const {
    if (!Shows(0)) return;
    // The count must match what Decode reads, three bytes here and two in the neighbouring
    // methods.
    if (AnyFF(data, 3)) return OutNoData(title);
    OutTitled(title, unitText, "%2.4f", TDataFormatsmalldata4Class::Decode(data));
}

void TDebugOuputObject::OutSmallData5(std::string_view title, const uint8_t* data,
                                      std::string_view unitText) const {
    if (!Shows(0)) return;
    if (AnyFF(data, 2)) return OutNoData(title);
    OutTitled(title, unitText, "%3.1f", TDataFormatsmalldata5Class::Decode(data));
}
