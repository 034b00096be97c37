#pragma once
// Appendix-A formats by number: the one table that turns a format's bytes into a number and a
// number into its bytes, with the range the format holds. Records reach it through the format
// their layout declares (Rec.Value / Rec.SetValue), so no caller names a format again.
//
// The numbers a field takes (TFieldRange) and typed text read as one of them (TypedValue) are
// here too: a typed value goes out as typed or is refused, never cut to the field's digits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TFormatCodec {
    double (*Decode)(const uint8_t* P) = nullptr;    // nullptr: the format has no number form
    void (*Encode)(uint8_t* P, double X) = nullptr;  // nullptr: not written as a number; raises
                                                     // EAssertionFailed for a value it does not hold
    double Min = 0;                                  // the range the format's digits and sign hold
    double Max = 0;
    int Decimals = 0;                    // digits after the point the format keeps (Encode rounds to them)
    bool (*Holds)(double X) = nullptr;   // a format whose digits alone do not say what it holds (A.2)
};

// The codec of format No; one without Decode and Encode for a format that is no number.
const TFormatCodec& FormatCodec(int No);

// Whether the format's Encode takes X: X rounded as the format keeps it (half to even) lies
// within Min..Max, so no digit of it is lost. Infinity and NaN are held by no format.
bool FormatHolds(const TFormatCodec& Codec, double X);

// The numbers a field takes: a format field what its format holds (its codec), any other the
// whole numbers Min..Max (a binary field what its bytes hold, a BCD field its digits, a plain
// member the range its form gives) and Also when set (a number with a meaning of its own past
// Max: the all-points form of a point), typed in decimal or, for a field shown in hexadecimal
// digits, as at most HexDigits of them.
struct TFieldRange {
    const TFormatCodec* Codec = nullptr;
    int64_t Min = 0;
    int64_t Max = 0;
    int HexDigits = 0;
    std::optional<int64_t> Also = std::nullopt;

    static TFieldRange Whole(int64_t Min, int64_t Max) { return {nullptr, Min, Max}; }
    static TFieldRange OfFormat(int No) { return {&FormatCodec(No), 0, 0}; }
    // Unsigned binary of Bytes bytes (8 and more: up to the largest int64).
    static TFieldRange OfBytes(int Bytes);
    // Digits decimal digits (a BCD field of Digits / 2 bytes).
    static TFieldRange OfDigits(int Digits);
    // At most Digits hexadecimal digits (1 to 15), typed without a prefix: "0000~FFFF".
    static TFieldRange OfHexDigits(int Digits);

    // A decimal number, rounded as the format keeps it (a format field with a number form).
    bool Decimal() const { return Codec != nullptr; }
    // Whether X lies within the range (a format field: once rounded as the format keeps it).
    bool Holds(double X) const;
    // Whether the whole number V is one the range takes (a range of whole numbers).
    bool HoldsWhole(int64_t V) const { return (V >= Min && V <= Max) || (Also && V == *Also); }
    // The range as the operator reads it: "0~255", "-799.9~799.9", "0000~FFFF", "0~2040或65535".
    std::string Text() const;
};

// The number typed text gives a field of range R, surrounding blanks ignored: a whole number
// (decimal, or hexadecimal after "$" or "0x"; a field of hexadecimal digits takes those alone)
// for a field of whole numbers, a decimal number for a format field (its Encode rounds it as the format keeps it). Text that is no such number or a
// number the field does not take raises ConversionError saying why, without naming the field
// (the caller names it): "'abc' 不是有效的整数值", "数值范围为0~9.9".
double TypedValue(const TFieldRange& R, std::string_view Text);
// The same for a field of whole numbers, exact for every int64 (a format field is refused with
// EAssertionFailed: it takes TypedValue).
int64_t TypedWhole(const TFieldRange& R, std::string_view Text);
// Why a number is refused for a field of range R: "数值范围为0~255".
std::string RangeRefusal(const TFieldRange& R);
