#pragma once
// Appendix-A data formats of Q/GDW 376.1: wire bytes to numbers, dates and records and back.
//
// Conventions of every format class:
//  - Classes have only static members and are never instantiated; No is the format's number,
//    which a record's checked Decode and Encode match against its layout.
//  - Decode reads exactly the format's byte count from `p` (byte 0 = first byte on the wire:
//    least significant digit pair of a number, smallest unit of a date or time).
//  - Encode writes exactly the format's byte count into the caller's buffer `buf`.
//  - BCD nibbles are never checked: a nibble A-F simply counts 10-15.
//  - Encoders of numbers scale the value and round half to even; a value the format does not
//    hold once rounded (a digit more than it has, a sign it lacks) raises EAssertionFailed
//    naming the value and the format's range, and nothing is written. Typed values are checked
//    before (TFieldRange, FormatValue.h), so this refusal only meets a form that forgot its
//    check. Dates and times write their fields' last two digits.
//  - ToVariant gives std::nullopt for "no data" (all bytes EEH, or an invalid date).
//  - Years in records are two digits (0-99 meaning 2000 + year).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// ---- Shared conversions ------------------------------------------------------------------

// High nibble x 10 + low nibble (3AH gives 40).
uint8_t BcdToByte(uint8_t b);
// Last two decimal digits of B as BCD (45 gives 45H, 123 gives 23H).
uint8_t ByteToBcd(uint8_t b);
// Last four decimal digits of W as BCD (1234 gives 1234H).
uint16_t WordToBcd(uint16_t w);
// True when every one of the n bytes is EEH (n = 0 gives true).
bool IsAllEE(const uint8_t* p, size_t n);
// V = EEEEEEEEH.
bool IsAllEEDWord(uint32_t v);

// A calendar date, the "date at 00:00" of the date formats' ToVariant.
struct TDataFormatDate {
    int Year = 0;  // full year (2000 + two-digit year)
    int Month = 0;
    int Day = 0;
    bool operator==(const TDataFormatDate&) const = default;
};

// ---- Records -----------------------------------------------------------------------------

struct TDataFormat01Rec {
    uint8_t Year = 0, Week = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;  // Week 1-7, 7 = Sunday
    bool operator==(const TDataFormat01Rec&) const = default;
};

struct TDataFormat02Rec {
    double Value = 0;       // Mantissa x Multiplier
    int32_t Mantissa = 0;   // signed, up to three digits
    double Multiplier = 0;  // 10000 ... 0.001
};

struct TDataFormat03Rec {
    int32_t Value = 0;
    uint32_t UnitFlag = 0;  // 0 kWh, 1 MWh
    bool operator==(const TDataFormat03Rec&) const = default;
};

struct TDataFormat04Rec {
    uint32_t Value = 0;
    uint32_t Direction = 0;  // 1 when bit 7 is set
    bool operator==(const TDataFormat04Rec&) const = default;
};

struct TDataFormat15Rec {
    uint8_t Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0;
    bool operator==(const TDataFormat15Rec&) const = default;
};

struct TDataFormat50Rec {
    uint8_t Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
    bool operator==(const TDataFormat50Rec&) const = default;
};

struct TDataFormat16Rec {
    uint8_t Day = 0, Hour = 0, Minute = 0, Second = 0;
    bool operator==(const TDataFormat16Rec&) const = default;
};

struct TDataFormat17Rec {
    uint8_t Month = 0, Day = 0, Hour = 0, Minute = 0;
    bool operator==(const TDataFormat17Rec&) const = default;
};

struct TDataFormat18Rec {
    uint8_t Day = 0, Hour = 0, Minute = 0;
    bool operator==(const TDataFormat18Rec&) const = default;
};

struct TDataFormat19Rec {
    uint8_t Hour = 0, Minute = 0;
    bool operator==(const TDataFormat19Rec&) const = default;
};

struct TDataFormat20Rec {
    uint8_t Year = 0, Month = 0, Day = 0;
    bool operator==(const TDataFormat20Rec&) const = default;
};

struct TDataFormat21Rec {
    uint8_t Year = 0, Month = 0;
    bool operator==(const TDataFormat21Rec&) const = default;
};

struct TDataFormat24MonDayRec {
    uint8_t Month = 0, Day = 0;
    bool operator==(const TDataFormat24MonDayRec&) const = default;
};

// Hour-data time tag.
struct TDataFormatDtRec {
    uint8_t Hour = 0, Density = 0, PointsPerHour = 0;
    bool operator==(const TDataFormatDtRec&) const = default;
};

// Six bytes in wire order.
using TDataFormat24Rec = std::array<uint8_t, 6>;

struct TDataFormat28Rec {
    float Seconds = 0;
    uint8_t Minutes = 0;
    uint16_t Degrees = 0;  // bit 15: sign/direction, written by Encode, not restored by Decode
};

// ---- Format classes ----------------------------------------------------------------------

// A.1, 6 bytes: ss mm hh DD (week shl 5 | month) YY.
class TDataFormat01Class {
public:
    TDataFormat01Class() = delete;
    static constexpr int No = 1;
    // Raises EAssertionFailed "Assertion failure (file, line N)" when Week is outside 1-7;
    // the buffer is then left untouched.
    static void Encode(uint8_t* buf, const TDataFormat01Rec& rec);
    static TDataFormat01Rec Decode(const uint8_t* p);
};

// A.2, 2 bytes: three BCD digits, sign bit 12, exponent code G in bits 15-13.
// W is the two wire bytes as a little-endian word (byte 0 low).
class TDataFormat02Class {
public:
    TDataFormat02Class() = delete;
    static constexpr int No = 2;
    static int32_t Mantissa(uint16_t w);
    static double Multiplier(uint16_t w);  // 10^(4 - G)
    static TDataFormat02Rec Decode(const uint8_t* p);
    static std::optional<double> ToVariant(const uint8_t* p);  // nullopt for EE EE
    // Whether Encode takes x: three digits at the largest exponent hold it once rounded.
    static bool Holds(double x);
    static void Encode(uint8_t* buf, double x);
};

// A.3, 4 bytes: seven BCD digits in bits 27-0, sign bit 28, unit flag bit 30.
// V is the four wire bytes as a little-endian double word.
class TDataFormat03Class {
public:
    TDataFormat03Class() = delete;
    static constexpr int No = 3;
    // The largest magnitude of the value (seven digits).
    static constexpr int32_t MaxValue = 9999999;
    static int32_t GetValue(uint32_t v);
    static uint32_t GetUnitFlag(uint32_t v);
    // Bits 7-5 of byte 3 are kept as they are in buf; more than seven digits raise.
    static void EncodeValue(uint8_t* buf, int32_t v);
    // Byte 3 := byte 3 and 1FH, or 40H when flag = 1.
    static void SetUnitFlag(uint8_t* buf, uint32_t flag);
    static void Encode(uint8_t* buf, const TDataFormat03Rec& rec);
    static TDataFormat03Rec Decode(const uint8_t* p);
    static std::string UnitText(uint32_t flag);  // "kWh", "MWh", else ""
};

// A.4, 1 byte: bit 7 direction, two BCD digits.
class TDataFormat04Class {
public:
    TDataFormat04Class() = delete;
    static constexpr int No = 4;
    static void Encode(uint8_t* buf, const TDataFormat04Rec& rec);
    static TDataFormat04Rec Decode(const uint8_t* p);
};

// A.5, 2 bytes: XXX.X, sign bit 15.
class TDataFormat05Class {
public:
    TDataFormat05Class() = delete;
    static constexpr int No = 5;
    static double Decode(const uint8_t* p);
    static void Encode(uint8_t* buf, double x);
};

// A.6, 2 bytes: XX.XX, sign bit 15.
class TDataFormat06Class {
public:
    TDataFormat06Class() = delete;
    static constexpr int No = 6;
    static double Decode(const uint8_t* p);
    static void Encode(uint8_t* buf, double x);
};

// A.7, 2 bytes: XXX.X unsigned.
class TDataFormat07Class {
public:
    TDataFormat07Class() = delete;
    static constexpr int No = 7;
    static double Decode(const uint8_t* p);
    static std::optional<double> ToVariant(const uint8_t* p);
    static void Encode(uint8_t* buf, double x);
};

// A.8, 2 bytes: XXXX.
class TDataFormat08Class {
public:
    TDataFormat08Class() = delete;
    static constexpr int No = 8;
    static int32_t Decode(const uint8_t* p);
    static void Encode(uint8_t* buf, int32_t v);
};

// A.9, 3 bytes: XX.XXXX, sign bit 23.
class TDataFormat09Class {
public:
    TDataFormat09Class() = delete;
    static constexpr int No = 9;
    static double Decode(const uint8_t* p);
};

// A.10, 3 bytes: XXXXXX.
class TDataFormat10Class {
public:
    TDataFormat10Class() = delete;
    static constexpr int No = 10;
    static int32_t Decode(const uint8_t* p);
};

// A.11, 4 bytes: XXXXXX.XX.
class TDataFormat11Class {
public:
    TDataFormat11Class() = delete;
    static constexpr int No = 11;
    static double Decode(const uint8_t* p);
};

// A.12, 6 bytes: twelve BCD digits (an address). Decode gives the number whose hexadecimal
// digits are the BCD digits (56 34 12 00 00 00 gives 123456H).
class TDataFormat12Class {
public:
    TDataFormat12Class() = delete;
    static constexpr int No = 12;
    static uint64_t Decode(const uint8_t* p);
    static uint64_t DecodeHex(const uint8_t* p);
    // The number's six bytes, least significant first (a number over six bytes raises).
    static void EncodeHex(uint8_t* buf, uint64_t value);
    // Twelve decimal digits of the number as BCD (a thirteenth digit raises).
    static void Encode(uint8_t* buf, uint64_t value);
};

// A.13, 4 bytes: XXXX.XXXX.
class TDataFormat13Class {
public:
    TDataFormat13Class() = delete;
    static constexpr int No = 13;
    static double Decode(const uint8_t* p);
    static void Encode(uint8_t* buf, double x);
};

// A.14, 5 bytes: XXXXXX.XXXX.
class TDataFormat14Class {
public:
    TDataFormat14Class() = delete;
    static constexpr int No = 14;
    static double Decode(const uint8_t* p);
};

// A.15, 5 bytes: mm hh DD MM YY.
class TDataFormat15Class {
public:
    TDataFormat15Class() = delete;
    static constexpr int No = 15;
    static void Encode(uint8_t* buf, const TDataFormat15Rec& rec);
    static TDataFormat15Rec Decode(const uint8_t* p);
};

// A.16, 4 bytes: ss mm hh DD.
class TDataFormat16Class {
public:
    TDataFormat16Class() = delete;
    static constexpr int No = 16;
    static void Encode(uint8_t* buf, const TDataFormat16Rec& rec);
};

// A.17, 4 bytes: mm hh DD MM.
class TDataFormat17Class {
public:
    TDataFormat17Class() = delete;
    static constexpr int No = 17;
    static TDataFormat17Rec Decode(const uint8_t* p);
};

// A.18, 3 bytes: mm hh DD.
class TDataFormat18Class {
public:
    TDataFormat18Class() = delete;
    static constexpr int No = 18;
    static void Encode(uint8_t* buf, const TDataFormat18Rec& rec);
    static TDataFormat18Rec Decode(const uint8_t* p);
};

// A.19, 2 bytes: mm hh.
class TDataFormat19Class {
public:
    TDataFormat19Class() = delete;
    static constexpr int No = 19;
    static void Encode(uint8_t* buf, const TDataFormat19Rec& rec);
    static TDataFormat19Rec Decode(const uint8_t* p);
    // Text "hhmm" or "hh:mm": hour from the first two characters, minute from the last two;
    // a part that is not a decimal number counts 0.
    static void EncodeText(uint8_t* buf, const std::string& text);
};

// A.20, 3 bytes: DD MM YY.
class TDataFormat20Class {
public:
    TDataFormat20Class() = delete;
    static constexpr int No = 20;
    // nullopt for EE EE EE or an invalid date.
    static std::optional<TDataFormatDate> ToVariant(const uint8_t* p);
    // As ToVariant, as text: "" for no data, else the date as "yyyy-mm-dd".
    static std::string ToVariantOrEmpty(const uint8_t* p);
    static void Encode(uint8_t* buf, const TDataFormat20Rec& rec);
    static TDataFormat20Rec Decode(const uint8_t* p);
};

// A.21, 2 bytes: MM YY.
class TDataFormat21Class {
public:
    TDataFormat21Class() = delete;
    static constexpr int No = 21;
    // nullopt for EE EE or an invalid month; else the first day of the month.
    static std::optional<TDataFormatDate> ToVariant(const uint8_t* p);
    static void Encode(uint8_t* buf, const TDataFormat21Rec& rec);
    static TDataFormat21Rec Decode(const uint8_t* p);
};

// A.22, 1 byte: X.X.
class TDataFormat22Class {
public:
    TDataFormat22Class() = delete;
    static constexpr int No = 22;
    static double Decode(const uint8_t* p);
    static void Encode(uint8_t* buf, double x);
};

// A.23, 3 bytes: XX.XXXX unsigned.
class TDataFormat23Class {
public:
    TDataFormat23Class() = delete;
    static constexpr int No = 23;
    static double Decode(const uint8_t* p);
    static void Encode(uint8_t* buf, double x);
};

// 3 bytes: XXXX.XX (known to the terminals as TDataFormat24_class).
class TDataFormat24XClass {
public:
    TDataFormat24XClass() = delete;
    static double Decode(const uint8_t* p);
};
using TDataFormat24_class = TDataFormat24XClass;

// 2 bytes: DD MM (known as TDataFormat24_Mon_Day_Class).
class TDataFormat24MonDayClass {
public:
    TDataFormat24MonDayClass() = delete;
    static TDataFormat24MonDayRec Decode(const uint8_t* p);
};
using TDataFormat24_Mon_Day_Class = TDataFormat24MonDayClass;

// Hour-data time tag, 2 bytes: hour (BCD), freeze density (BCD).
class TDataFormatDtClass {
public:
    TDataFormatDtClass() = delete;
    // Raises as DensityToPoints for a density outside 1-3.
    static TDataFormatDtRec Decode(const uint8_t* p);
    // Density 1 gives 4 points an hour, 2 gives 2, 3 gives 1; any other raises
    // EAssertionFailed "Can not suppout Midu=<density> (file, line N)".
    static uint8_t DensityToPoints(uint8_t density);
};

// 6 bytes: six BCD bytes, no reordering.
class TDataFormat24Class {
public:
    TDataFormat24Class() = delete;
    static TDataFormat24Rec Decode(const uint8_t* p);  // record byte i = BCD of wire byte i
    static void Encode(uint8_t* buf, const TDataFormat24Rec& rec);
};

// Small-data display formats.
class TDataFormatsmalldataClass {  // 4 bytes, XXXXXX.XX
public:
    TDataFormatsmalldataClass() = delete;
    static double Decode(const uint8_t* p);
};
class TDataFormatsmalldata2Class {  // 2 bytes, XXX.X unsigned (as A.7)
public:
    TDataFormatsmalldata2Class() = delete;
    static double Decode(const uint8_t* p);
};
class TDataFormatsmalldata3Class {  // 2 bytes, XX.XX signed (as A.6)
public:
    TDataFormatsmalldata3Class() = delete;
    static double Decode(const uint8_t* p);
};
class TDataFormatsmalldata4Class {  // 3 bytes, XX.XXXX signed (as A.9)
public:
    TDataFormatsmalldata4Class() = delete;
    static double Decode(const uint8_t* p);
};
class TDataFormatsmalldata5Class {  // 2 bytes, XXX.X signed (as A.5)
public:
    TDataFormatsmalldata5Class() = delete;
    static double Decode(const uint8_t* p);
};

// A.25, 3 bytes: XXX.XXX, sign bit 23.
class TDataFormat25Class {
public:
    TDataFormat25Class() = delete;
    static constexpr int No = 25;
    static double Decode(const uint8_t* p);
    static void Encode(uint8_t* buf, double x);
};

// A.26, 2 bytes: X.XXX.
class TDataFormat26Class {
public:
    TDataFormat26Class() = delete;
    static constexpr int No = 26;
    static double Decode(const uint8_t* p);
    static std::optional<double> ToVariant(const uint8_t* p);
    static void Encode(uint8_t* buf, double x);
};

// A.27, 4 bytes: XXXXXXXX.
class TDataFormat27Class {
public:
    TDataFormat27Class() = delete;
    static constexpr int No = 27;
    static void Encode(uint8_t* buf, double x);
};

// Angle, 5 bytes: hundredths of a second, second, minute, degree tens and units,
// byte 4 = bit 7 sign, low nibble degree hundreds.
class TDataFormat28Class {
public:
    TDataFormat28Class() = delete;
    static constexpr int No = 28;
    static void Encode(uint8_t* buf, const TDataFormat28Rec& rec);
    static TDataFormat28Rec Decode(const uint8_t* p);  // sign bit not returned
};

// 6 bytes: ss mm hh DD MM YY.
class TDataFormat50Class {
public:
    TDataFormat50Class() = delete;
    static constexpr int No = 50;
    static TDataFormat50Rec Decode(const uint8_t* p);
};

// 3 bytes: XXXX.XX.
class TDataFormat51Class {
public:
    TDataFormat51Class() = delete;
    static constexpr int No = 51;
    static double Decode(const uint8_t* p);
};

// 4-byte hex number.
class TDataFormat52Class {
public:
    TDataFormat52Class() = delete;
    static constexpr int No = 52;
    // Appends eight upper-case hex digits of V (most significant first) to text.
    static void AppendHex(std::string& text, uint32_t v);
};
