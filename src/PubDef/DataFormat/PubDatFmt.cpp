/*
 * Converts between packed field bytes and numbers, dates or records, mostly as binary-coded
 * decimal (BCD) with the least significant byte first. The format classes share a few helpers:
 * BcdDigits and SignedBcd read, PutBcd and PutSignedBcd write. The encoders that take a double,
 * A.2 apart, test it through CheckHeld against the format's entry in kCodecs before writing, and
 * refusals quote the range from that same table. FormatCodec gives access to the table by format
 * number. The ToVariant methods return no value when the bytes are all EE.
 */
#include "PubDef/DataFormat/PubDatFmt.h"

#include <cmath>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/FormatValue.h"

// 59H gives 59. A nibble above 9 is not refused: EEH gives 14 * 10 + 14 = 154, so callers that may
// meet such bytes test for them separately.
uint8_t BcdToByte(uint8_t b) { return static_cast<uint8_t>((b >> 4) * 10 + (b & 0x0F)); }

// Keeps the last two decimal digits: 59 gives 59H and 123 gives 23H. A caller that must not lose
// the hundreds checks the range first.
uint8_t ByteToBcd(uint8_t b) { return static_cast<uint8_t>(((b / 10) % 10) << 4 | (b % 10)); }

// Takes one decimal digit per round into the next nibble, so 1234 becomes 1234H. Four nibbles are
// filled, so a fifth digit is dropped: 12345 becomes 2345H.
uint16_t WordToBcd(uint16_t w) {
    uint32_t r = 0;
    for (int shift = 0; shift < 16; shift += 4) {
        r |= (w % 10u) << shift;
        w = static_cast<uint16_t>(w / 10);
    }
    return static_cast<uint16_t>(r);
}

// True for n = 0, as no byte contradicts it.
bool IsAllEE(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (p[i] != 0xEE) return false;
    return true;
}

bool IsAllEEDWord(uint32_t v) { return v == 0xEEEEEEEEu; }

namespace {

// The number whose decimal digit pairs are the n BCD bytes, byte 0 least significant.
int64_t BcdDigits(const uint8_t* p, int n) {
    int64_t r = 0;
    // Starts at the top byte, so the bytes 34H 12H give 12 * 100 + 34 = 1234.
    for (int i = n - 1; i >= 0; --i) r = r * 100 + BcdToByte(p[i]);
    return r;
}

// Same with the top byte's bit 7 taken as the sign.
double SignedBcd(const uint8_t* p, int n, double scale) {
    // Works on a copy, so the caller's bytes stay as they are; n must be 1 to 8. The sign bit has
    // to go before the digits are read, or it would count as 80 in the top byte. With scale 10 the
    // bytes 99H F9H become 99H 79H, then 7999, and the result is -799.9.
    uint8_t top[8];
    for (int i = 0; i < n; ++i) top[i] = p[i];
    top[n - 1] &= 0x7F;
    const double v = static_cast<double>(BcdDigits(top, n)) / scale;
    return (p[n - 1] & 0x80) ? -v : v;
}

// 100^n, the first number n BCD bytes cannot hold.
int64_t BcdLimit(int n) {
    int64_t limit = 1;
    for (int i = 0; i < n; ++i) limit *= 100;
    return limit;
}

// n BCD bytes of m, byte 0 = m mod 100. A number the bytes cannot hold is refused: its digits
// would be lost (the encoders refuse it first, naming their format).
void PutBcd(uint8_t* buf, int n, int64_t m) {
    // Checked before the first byte is written, so a refused number leaves the buffer unchanged.
    TB_ASSERT(m >= 0 && m < BcdLimit(n), Format("数值%d超出%d字节BCD码的范围", m, n));
    for (int i = 0; i < n; ++i) {
        buf[i] = ByteToBcd(static_cast<uint8_t>(m % 100));
        m /= 100;
    }
}

// The refusal of a value format No does not hold: "数值800超出A.5格式的范围-799.9~799.9".
[[noreturn]] void RefuseValue(int No, double x) {
    AssertFail(Format("数值%s超出A.%d格式的范围", FloatToStr(x), No) + TFieldRange::OfFormat(No).Text(), __FILE__,
               __LINE__);
}

// Refuses a value format No does not hold, before a digit of it is written.
void CheckHeld(int No, double x) {
    if (!FormatHolds(FormatCodec(No), x)) RefuseValue(No, x);
}

// x scaled to the format's last digit, rounded half to even, of a value format No holds.
int64_t ScaledDigits(int No, double x, double scale) {
    // The check comes first because Round needs a finite number within int64; a held value is
    // below 1e15 once scaled.
    CheckHeld(No, x);
    return Round(x * scale);
}

// Magnitude encoders of signed formats: sign into bit 7 of the top byte, which the magnitude
// never reaches (the format's range ends at 79 in the top byte).
void PutSignedBcd(uint8_t* buf, int n, int No, double x, double scale) {
    CheckHeld(No, x);
    // Rounds the magnitude, so x and -x get the same digits.
    const int64_t m = Round(std::fabs(x) * scale);
    // For two bytes the limit is 10000 / 100 * 80 = 8000. The largest magnitude, 7999, leaves 79H
    // in the top byte, with bit 7 free for the sign.
    if (m >= BcdLimit(n) / 100 * 80) RefuseValue(No, x);
    PutBcd(buf, n, m);
    // The sign follows x and not the rounded digits: -0.04 at scale 10 writes 00H 80H, which reads
    // back as -0.
    if (x < 0) buf[n - 1] |= 0x80;
}

bool IsValidDate(int y, int m, int d) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it is used as an index into kDays.
    if (m < 1 || m > 12 || d < 1) return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    const int last = kDays[m - 1] + (m == 2 && leap ? 1 : 0);
    return d <= last;
}

// The caller has already decoded v when the bytes are tested. That works because decoding EE bytes
// yields a meaningless number but raises nothing.
std::optional<double> UnlessEE(const uint8_t* p, size_t n, double v) {
    if (IsAllEE(p, n)) return std::nullopt;
    return v;
}

// Text that is no whole number counts as 0 instead of raising.
int PartToInt(const std::string& s) { return static_cast<int>(TryStrToInt(s).value_or(0)); }

}  // namespace

// ---- A.1 --------------------------------------------------------------------------------

void TDataFormat01Class::Encode(uint8_t* buf, const TDataFormat01Rec& rec) {
    // The week is written into the three bits above the month, so it must fit there; 0 is refused
    // too.
    TB_ASSERT(rec.Week >= 1 && rec.Week <= 7, "Assertion failure");
    buf[0] = ByteToBcd(rec.Second);
    buf[1] = ByteToBcd(rec.Minute);
    buf[2] = ByteToBcd(rec.Hour);
    buf[3] = ByteToBcd(rec.Day);
    // Bits 5 to 7 hold the week and bits 0 to 4 the month in BCD, whose tens digit needs one bit.
    // Week 3 in December gives 60H | 12H = 72H.
    buf[4] = static_cast<uint8_t>(rec.Week << 5 | ByteToBcd(rec.Month));
    buf[5] = ByteToBcd(rec.Year);
}

TDataFormat01Rec TDataFormat01Class::Decode(const uint8_t* p) {
    TDataFormat01Rec r;
    r.Second = BcdToByte(p[0]);
    r.Minute = BcdToByte(p[1]);
    r.Hour = BcdToByte(p[2]);
    r.Day = BcdToByte(p[3]);
    r.Week = static_cast<uint8_t>(p[4] >> 5);
    r.Month = BcdToByte(p[4] & 0x1F);
    r.Year = BcdToByte(p[5]);
    return r;
}

// ---- A.2 --------------------------------------------------------------------------------

int32_t TDataFormat02Class::Mantissa(uint16_t w) {
    // The low twelve bits are three BCD digits, bit 12 is the sign and bits 13 to 15 are the
    // exponent code. A123H has the mantissa 123 and the code 5, so its value is 12.3.
    const int32_t m = ((w >> 8) & 0x0F) * 100 + BcdToByte(static_cast<uint8_t>(w & 0xFF));
    return (w & 0x1000) ? -m : m;
}

double TDataFormat02Class::Multiplier(uint16_t w) {
    // Entry G is 10^(4 - G). Shifting a 16-bit word right by 13 leaves 0 to 7, so the index stays
    // inside the table.
    static const double kMul[8] = {10000, 1000, 100, 10, 1, 0.1, 0.01, 0.001};
    return kMul[w >> 13];
}

TDataFormat02Rec TDataFormat02Class::Decode(const uint8_t* p) {
    const uint16_t w = static_cast<uint16_t>(p[0] | p[1] << 8);
    TDataFormat02Rec r;
    r.Mantissa = Mantissa(w);
    r.Multiplier = Multiplier(w);
    // Divide for the fractional exponents so that 3 x 0.1 gives the double nearest 0.3.
    const int g = w >> 13;
    r.Value = g > 4 ? r.Mantissa / std::pow(10.0, g - 4) : r.Mantissa * r.Multiplier;
    return r;
}

std::optional<double> TDataFormat02Class::ToVariant(const uint8_t* p) { return UnlessEE(p, 2, Decode(p).Value); }

namespace {

// The three-digit mantissa d and exponent code G that A.2 writes x with; false when x needs more
// than three digits at the largest exponent (or is no finite number).
bool A02Digits(double x, int64_t& d, int& g) {
    // The bound keeps the Round calls below within int64; NaN and infinity are stopped here as
    // well.
    if (!std::isfinite(x) || std::fabs(x) >= 1e12) return false;
    double b = x;
    if (x > 999) b = static_cast<double>(Round(x / 10)) * 10;
    if (x < 0) b = -b;

    // Picks the exponent that leaves three digits before the point: 12.3 falls under b >= 10 and
    // gives d = 123 with g = 5, which is 123 x 0.1. Below 1 the exponent stays at 7 and d may be
    // shorter, so 0.05 gives d = 50. The first branch has no upper limit, so d can exceed 999
    // there.
    if (b >= 1000000) {
        d = Round(b / 10000);
        g = 0;
    } else if (b >= 100000) {
        d = Round(b / 1000);
        g = 1;
    } else if (b >= 10000) {
        d = Round(b / 100);
        g = 2;
    } else if (b >= 1000) {
        d = Round(b / 10);
        g = 3;
    } else if (b >= 100) {
        d = Round(b);
        g = 4;
    } else if (b >= 10) {
        d = Round(b * 10);
        g = 5;
    } else if (b >= 1) {
        d = Round(b * 100);
        g = 6;
    } else {
        d = Round(b * 1000);
        g = 7;
    }
    // Zero is written with the multiplier 1 (code 4), as the bytes 00H 80H, instead of the code 7
    // that the last branch chose.
    if (b == 0) {
        d = 0;
        g = 4;
    }

    // Rounding up at the top of a decade (99.96, -999.6) gives 1000, which has no three-digit
    // BCD form: take 100 at the next larger exponent instead.
    if (d == 1000 && g > 0) {
        d = 100;
        --g;
    }
    // At g = 0 there is no larger exponent to move to, so 9996000 keeps d = 1000 and is refused
    // here.
    return d <= 999;
}

}  // namespace

// Runs the same digit search as Encode, so the two agree on what is refused. A value that three
// digits only approximate is still held: 12345 is written as 123 x 100.
bool TDataFormat02Class::Holds(double x) {
    int64_t d;
    int g;
    return A02Digits(x, d, g);
}

void TDataFormat02Class::Encode(uint8_t* buf, double x) {
    int64_t d;
    int g;
    if (!A02Digits(x, d, g)) RefuseValue(2, x);
    buf[0] = ByteToBcd(static_cast<uint8_t>(d % 100));
    // The exponent code goes into bits 5 to 7, the sign into bit 4 and the hundreds into the low
    // nibble. -12.3 becomes 23H B1H.
    buf[1] = static_cast<uint8_t>(g << 5 | (d / 100));
    if (x < 0) buf[1] |= 0x10;
}

// ---- A.3 --------------------------------------------------------------------------------

int32_t TDataFormat03Class::GetValue(uint32_t v) {
    // Seven BCD digits fill the low 28 bits and bit 28 is the sign: 11234567H gives -1234567. The
    // unit flag in bit 30 is masked out.
    const int32_t m = static_cast<int32_t>((v >> 24) & 0x0F) * 1000000 +
                      BcdToByte(static_cast<uint8_t>(v >> 16)) * 10000 + BcdToByte(static_cast<uint8_t>(v >> 8)) * 100 +
                      BcdToByte(static_cast<uint8_t>(v));
    return (v & 0x10000000u) ? -m : m;
}

uint32_t TDataFormat03Class::GetUnitFlag(uint32_t v) { return (v >> 30) & 1; }

void TDataFormat03Class::EncodeValue(uint8_t* buf, int32_t v) {
    // Widened before negating, because the smallest int32 has no positive counterpart in 32 bits.
    const int64_t m = v < 0 ? -static_cast<int64_t>(v) : v;
    TB_ASSERT(m <= MaxValue, Format("数值%d超出A.3格式的范围-9999999~9999999", v));
    PutBcd(buf, 3, m % 1000000);  // the millions digit goes into byte 3
    // Keeps bits 5 to 7 of the byte already in the buffer, where the unit flag sits, so the value
    // can be rewritten alone. The buffer must therefore hold defined data before the call.
    buf[3] = static_cast<uint8_t>((buf[3] & 0xE0) | (m / 1000000) | (v < 0 ? 0x10 : 0));
}

void TDataFormat03Class::SetUnitFlag(uint8_t* buf, uint32_t flag) {
    // Keeps the sign and the millions digit written by EncodeValue and clears the rest. A flag
    // other than 1 leaves bit 6 at 0, which reads back as kWh.
    buf[3] &= 0x1F;
    if (flag == 1) buf[3] |= 0x40;
}

void TDataFormat03Class::Encode(uint8_t* buf, const TDataFormat03Rec& rec) {
    EncodeValue(buf, rec.Value);
    SetUnitFlag(buf, rec.UnitFlag);
}

TDataFormat03Rec TDataFormat03Class::Decode(const uint8_t* p) {
    const uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                       static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    return {GetValue(v), GetUnitFlag(v)};
}

std::string TDataFormat03Class::UnitText(uint32_t flag) {
    if (flag == 0) return "kWh";
    if (flag == 1) return "MWh";
    return "";
}

// ---- A.4 to A.14 ------------------------------------------------------------------------

void TDataFormat04Class::Encode(uint8_t* buf, const TDataFormat04Rec& rec) {
    // 79 is the largest number whose BCD tens digit leaves bit 7 free for the direction.
    TB_ASSERT(rec.Value <= 79, Format("数值%u超出A.4格式的范围0~79", rec.Value));
    buf[0] = static_cast<uint8_t>((rec.Direction == 1 ? 0x80 : 0) | ByteToBcd(static_cast<uint8_t>(rec.Value)));
}

TDataFormat04Rec TDataFormat04Class::Decode(const uint8_t* p) {
    return {BcdToByte(p[0] & 0x7F), static_cast<uint32_t>(p[0] >> 7)};
}

double TDataFormat05Class::Decode(const uint8_t* p) { return SignedBcd(p, 2, 10); }
// The scale passed here must match the Decimals of the format's entry in kCodecs: the check rounds
// with one and the write with the other.
void TDataFormat05Class::Encode(uint8_t* buf, double x) { PutSignedBcd(buf, 2, No, x, 10); }

double TDataFormat06Class::Decode(const uint8_t* p) { return SignedBcd(p, 2, 100); }
void TDataFormat06Class::Encode(uint8_t* buf, double x) { PutSignedBcd(buf, 2, No, x, 100); }

double TDataFormat07Class::Decode(const uint8_t* p) { return BcdDigits(p, 2) / 10.0; }
std::optional<double> TDataFormat07Class::ToVariant(const uint8_t* p) { return UnlessEE(p, 2, Decode(p)); }
void TDataFormat07Class::Encode(uint8_t* buf, double x) { PutBcd(buf, 2, ScaledDigits(No, x, 10)); }

int32_t TDataFormat08Class::Decode(const uint8_t* p) { return static_cast<int32_t>(BcdDigits(p, 2)); }
void TDataFormat08Class::Encode(uint8_t* buf, int32_t v) {
    TB_ASSERT(v >= 0 && v <= 9999, Format("数值%d超出A.8格式的范围0~9999", v));
    PutBcd(buf, 2, v);
}

double TDataFormat09Class::Decode(const uint8_t* p) { return SignedBcd(p, 3, 10000); }

int32_t TDataFormat10Class::Decode(const uint8_t* p) { return static_cast<int32_t>(BcdDigits(p, 3)); }

double TDataFormat11Class::Decode(const uint8_t* p) { return BcdDigits(p, 4) / 100.0; }

uint64_t TDataFormat12Class::Decode(const uint8_t* p) {
    uint64_t r = 0;
    // Joins the six bytes as one 48-bit binary number. Digits written by Encode come back as
    // hexadecimal digits: 123456789012 returns as 123456789012H. Decode12 reads the decimal number
    // instead.
    for (int i = 5; i >= 0; --i) r = r << 8 | p[i];
    return r;
}

uint64_t TDataFormat12Class::DecodeHex(const uint8_t* p) { return Decode(p); }

void TDataFormat12Class::EncodeHex(uint8_t* buf, uint64_t value) {
    TB_ASSERT(value <= 0xFFFFFFFFFFFFu, "数值" + IntToHex(value, 1) + "H超出6字节的范围");
    for (int i = 0; i < 6; ++i) buf[i] = static_cast<uint8_t>(value >> (8 * i));
}

void TDataFormat12Class::Encode(uint8_t* buf, uint64_t value) {
    TB_ASSERT(value <= 999999999999u, Format("数值%u超出A.12格式的范围0~999999999999", value));
    // The loop below ORs two digits into each byte, so the bytes must start at zero.
    for (int i = 0; i < 6; ++i) buf[i] = 0;
    for (int pos = 0; pos < 12; ++pos) {
        const uint8_t digit = static_cast<uint8_t>(value % 10);
        // Even positions fill the low nibble and odd ones the high nibble: the units go into the
        // low half of byte 0 and the tens into its high half.
        buf[pos / 2] |= (pos % 2 == 0) ? digit : static_cast<uint8_t>(digit << 4);
        value /= 10;
    }
}

double TDataFormat13Class::Decode(const uint8_t* p) { return BcdDigits(p, 4) / 10000.0; }
void TDataFormat13Class::Encode(uint8_t* buf, double x) { PutBcd(buf, 4, ScaledDigits(No, x, 10000)); }

double TDataFormat14Class::Decode(const uint8_t* p) { return BcdDigits(p, 5) / 10000.0; }

// ---- Dates and times ----------------------------------------------------------------------

void TDataFormat15Class::Encode(uint8_t* buf, const TDataFormat15Rec& rec) {
    // The fields run from the smallest unit up. None is range-checked, and ByteToBcd keeps two
    // digits, so the year is its last two digits.
    buf[0] = ByteToBcd(rec.Minute);
    buf[1] = ByteToBcd(rec.Hour);
    buf[2] = ByteToBcd(rec.Day);
    buf[3] = ByteToBcd(rec.Month);
    buf[4] = ByteToBcd(rec.Year);
}

TDataFormat15Rec TDataFormat15Class::Decode(const uint8_t* p) {
    TDataFormat15Rec r;
    r.Minute = BcdToByte(p[0]);
    r.Hour = BcdToByte(p[1]);
    r.Day = BcdToByte(p[2]);
    r.Month = BcdToByte(p[3]);
    r.Year = BcdToByte(p[4]);
    return r;
}

void TDataFormat16Class::Encode(uint8_t* buf, const TDataFormat16Rec& rec) {
    buf[0] = ByteToBcd(rec.Second);
    buf[1] = ByteToBcd(rec.Minute);
    buf[2] = ByteToBcd(rec.Hour);
    buf[3] = ByteToBcd(rec.Day);
}

TDataFormat17Rec TDataFormat17Class::Decode(const uint8_t* p) {
    TDataFormat17Rec r;
    r.Minute = BcdToByte(p[0]);
    r.Hour = BcdToByte(p[1]);
    r.Day = BcdToByte(p[2]);
    r.Month = BcdToByte(p[3]);
    return r;
}

void TDataFormat18Class::Encode(uint8_t* buf, const TDataFormat18Rec& rec) {
    buf[0] = ByteToBcd(rec.Minute);
    buf[1] = ByteToBcd(rec.Hour);
    buf[2] = ByteToBcd(rec.Day);
}

TDataFormat18Rec TDataFormat18Class::Decode(const uint8_t* p) {
    TDataFormat18Rec r;
    r.Minute = BcdToByte(p[0]);
    r.Hour = BcdToByte(p[1]);
    r.Day = BcdToByte(p[2]);
    return r;
}

void TDataFormat19Class::Encode(uint8_t* buf, const TDataFormat19Rec& rec) {
    buf[0] = ByteToBcd(rec.Minute);
    buf[1] = ByteToBcd(rec.Hour);
}

TDataFormat19Rec TDataFormat19Class::Decode(const uint8_t* p) {
    TDataFormat19Rec r;
    r.Minute = BcdToByte(p[0]);
    r.Hour = BcdToByte(p[1]);
    return r;
}

void TDataFormat19Class::EncodeText(uint8_t* buf, const std::string& text) {
    // Takes the first two characters as the hour and the last two as the minute and ignores what
    // lies between, so "08:30" and "0830" both give 30H 08H. The hour needs two digits: in "8:30"
    // the part "8:" is no number and counts as 0. Empty text gives 00:00.
    const int hour = PartToInt(text.substr(0, 2));
    const int minute = PartToInt(text.size() >= 2 ? text.substr(text.size() - 2) : text);
    buf[1] = ByteToBcd(static_cast<uint8_t>(hour));
    buf[0] = ByteToBcd(static_cast<uint8_t>(minute));
}

std::optional<TDataFormatDate> TDataFormat20Class::ToVariant(const uint8_t* p) {
    if (IsAllEE(p, 3)) return std::nullopt;
    const TDataFormat20Rec r = Decode(p);
    // The stored year has two digits and is placed in the 2000s. A date that does not exist, such
    // as 30 February, ends as no value just like EE bytes, so callers cannot tell the two apart.
    const TDataFormatDate d{2000 + r.Year, r.Month, r.Day};
    if (!IsValidDate(d.Year, d.Month, d.Day)) return std::nullopt;
    return d;
}

std::string TDataFormat20Class::ToVariantOrEmpty(const uint8_t* p) {
    const auto d = ToVariant(p);
    if (!d) return "";
    return Format("%.4d-%.2d-%.2d", d->Year, d->Month, d->Day);
}

void TDataFormat20Class::Encode(uint8_t* buf, const TDataFormat20Rec& rec) {
    buf[0] = ByteToBcd(rec.Day);
    buf[1] = ByteToBcd(rec.Month);
    buf[2] = ByteToBcd(rec.Year);
}

TDataFormat20Rec TDataFormat20Class::Decode(const uint8_t* p) {
    TDataFormat20Rec r;
    r.Day = BcdToByte(p[0]);
    r.Month = BcdToByte(p[1]);
    r.Year = BcdToByte(p[2]);
    return r;
}

std::optional<TDataFormatDate> TDataFormat21Class::ToVariant(const uint8_t* p) {
    if (IsAllEE(p, 2)) return std::nullopt;
    const TDataFormat21Rec r = Decode(p);
    // The format has no day; the 1st completes the date and lets IsValidDate judge the month.
    const TDataFormatDate d{2000 + r.Year, r.Month, 1};
    if (!IsValidDate(d.Year, d.Month, d.Day)) return std::nullopt;
    return d;
}

void TDataFormat21Class::Encode(uint8_t* buf, const TDataFormat21Rec& rec) {
    buf[0] = ByteToBcd(rec.Month);
    buf[1] = ByteToBcd(rec.Year);
}

TDataFormat21Rec TDataFormat21Class::Decode(const uint8_t* p) {
    TDataFormat21Rec r;
    r.Month = BcdToByte(p[0]);
    r.Year = BcdToByte(p[1]);
    return r;
}

// ---- A.22 to A.27 and the program's own formats ---------------------------------------------

double TDataFormat22Class::Decode(const uint8_t* p) { return BcdToByte(p[0]) / 10.0; }
void TDataFormat22Class::Encode(uint8_t* buf, double x) { PutBcd(buf, 1, ScaledDigits(No, x, 10)); }

double TDataFormat23Class::Decode(const uint8_t* p) { return BcdDigits(p, 3) / 10000.0; }
void TDataFormat23Class::Encode(uint8_t* buf, double x) { PutBcd(buf, 3, ScaledDigits(No, x, 10000)); }

double TDataFormat24XClass::Decode(const uint8_t* p) { return BcdDigits(p, 3) / 100.0; }

TDataFormat24MonDayRec TDataFormat24MonDayClass::Decode(const uint8_t* p) {
    TDataFormat24MonDayRec r;
    r.Day = BcdToByte(p[0]);
    r.Month = BcdToByte(p[1]);
    return r;
}

TDataFormatDtRec TDataFormatDtClass::Decode(const uint8_t* p) {
    TDataFormatDtRec r;
    r.Hour = BcdToByte(p[0]);
    r.Density = BcdToByte(p[1]);
    // Raises for a density code other than 1, 2 or 3, so bytes that are zero or EE cannot be
    // decoded here.
    r.PointsPerHour = DensityToPoints(r.Density);
    return r;
}

// Code 1 is four points an hour, one per 15 minutes; code 2 is one per 30 minutes and code 3 one
// per hour.
uint8_t TDataFormatDtClass::DensityToPoints(uint8_t density) {
    switch (density) {
        case 1:
            return 4;
        case 2:
            return 2;
        case 3:
            return 1;
        default:
            AssertFail(Format("Can not suppout Midu=%d", density), __FILE__, __LINE__);
    }
}

TDataFormat24Rec TDataFormat24Class::Decode(const uint8_t* p) {
    TDataFormat24Rec r;
    for (int i = 0; i < 6; ++i) r[i] = BcdToByte(p[i]);
    return r;
}

void TDataFormat24Class::Encode(uint8_t* buf, const TDataFormat24Rec& rec) {
    for (int i = 0; i < 6; ++i) buf[i] = ByteToBcd(rec[i]);
}

// These five read the same bytes as the numbered formats they call, so a change to one of those
// decoders changes them too.
double TDataFormatsmalldataClass::Decode(const uint8_t* p) { return TDataFormat11Class::Decode(p); }
double TDataFormatsmalldata2Class::Decode(const uint8_t* p) { return TDataFormat07Class::Decode(p); }
double TDataFormatsmalldata3Class::Decode(const uint8_t* p) { return TDataFormat06Class::Decode(p); }
double TDataFormatsmalldata4Class::Decode(const uint8_t* p) { return TDataFormat09Class::Decode(p); }
double TDataFormatsmalldata5Class::Decode(const uint8_t* p) { return TDataFormat05Class::Decode(p); }

double TDataFormat25Class::Decode(const uint8_t* p) { return SignedBcd(p, 3, 1000); }

void TDataFormat25Class::Encode(uint8_t* buf, double x) { PutSignedBcd(buf, 3, No, x, 1000); }

double TDataFormat26Class::Decode(const uint8_t* p) { return BcdDigits(p, 2) / 1000.0; }
std::optional<double> TDataFormat26Class::ToVariant(const uint8_t* p) { return UnlessEE(p, 2, Decode(p)); }
void TDataFormat26Class::Encode(uint8_t* buf, double x) { PutBcd(buf, 2, ScaledDigits(No, x, 1000)); }

void TDataFormat27Class::Encode(uint8_t* buf, double x) { PutBcd(buf, 4, ScaledDigits(No, x, 1)); }

void TDataFormat28Class::Encode(uint8_t* buf, const TDataFormat28Rec& rec) {
    const double seconds = static_cast<double>(rec.Seconds);
    // Tests the seconds before scaling, so Round never gets NaN or a huge number; -1 marks such
    // input for the assertion below. The limit applies after rounding: 99.996 becomes 10000
    // hundredths and is refused.
    const int64_t s = std::isfinite(seconds) && seconds >= 0 && seconds < 1e6 ? Round(seconds * 100) : -1;
    TB_ASSERT(s >= 0 && s <= 9999, "秒数" + FloatToStr(seconds) + "超出角度格式的范围0~99.99");
    // Bit 15 of Degrees is a flag and not part of the number. It is taken off for the range check
    // and goes into bit 7 of the last byte.
    const int deg = rec.Degrees & 0x7FFF;
    TB_ASSERT(rec.Minutes <= 99 && deg <= 999,
              Format("%d度%d分超出角度格式的范围（度0~999，分0~99）", deg, rec.Minutes));
    // 120 degrees, 30 minutes and 12.34 seconds become 34H 12H 30H 20H 01H, the last byte being
    // 81H when bit 15 of Degrees is set.
    buf[0] = ByteToBcd(static_cast<uint8_t>(s % 100));
    buf[1] = ByteToBcd(static_cast<uint8_t>(s / 100));
    buf[2] = ByteToBcd(rec.Minutes);
    buf[3] = ByteToBcd(static_cast<uint8_t>(deg % 100));
    buf[4] = static_cast<uint8_t>(deg / 100 % 10 | ((rec.Degrees & 0x8000) ? 0x80 : 0));
}

TDataFormat28Rec TDataFormat28Class::Decode(const uint8_t* p) {
    TDataFormat28Rec r;
    r.Seconds = static_cast<float>((BcdToByte(p[1]) * 100 + BcdToByte(p[0])) / 100.0);
    r.Minutes = BcdToByte(p[2]);
    r.Degrees = static_cast<uint16_t>(BcdToByte(p[3]) + (p[4] & 0x0F) * 100);
    return r;
}

TDataFormat50Rec TDataFormat50Class::Decode(const uint8_t* p) {
    TDataFormat50Rec r;
    r.Second = BcdToByte(p[0]);
    r.Minute = BcdToByte(p[1]);
    r.Hour = BcdToByte(p[2]);
    r.Day = BcdToByte(p[3]);
    r.Month = BcdToByte(p[4]);
    r.Year = BcdToByte(p[5]);
    return r;
}

double TDataFormat51Class::Decode(const uint8_t* p) { return BcdDigits(p, 3) / 100.0; }

void TDataFormat52Class::AppendHex(std::string& text, uint32_t v) { text += IntToHex(v, 8); }

// ---- Formats by number -------------------------------------------------------------------

namespace {

// Gives decoders that return an integer or a double one common signature, so that they fit the
// Decode pointer of the table.
template <class TFormat>
double DecodeNumber(const uint8_t* p) {
    return static_cast<double>(TFormat::Decode(p));
}
double Decode02(const uint8_t* p) { return TDataFormat02Class::Decode(p).Value; }
// A.4 as a signed number: bit 7 (the direction) is the sign, so 80H reads -0 and writes back
// as it came.
double Decode04(const uint8_t* p) {
    const TDataFormat04Rec r = TDataFormat04Class::Decode(p);
    return r.Direction ? -static_cast<double>(r.Value) : static_cast<double>(r.Value);
}
void Encode04(uint8_t* p, double x) {
    CheckHeld(4, x);
    PutBcd(p, 1, Round(std::fabs(x)));
    // Uses signbit because x < 0 is false for -0, which Decode04 returns for 80H; the direction
    // bit would be lost on writing back.
    if (std::signbit(x)) p[0] |= 0x80;
}
// A.12 as the decimal number of its twelve digits (exact in a double).
double Decode12(const uint8_t* p) { return static_cast<double>(BcdDigits(p, 6)); }
void Encode12(uint8_t* p, double x) { PutBcd(p, 6, ScaledDigits(12, x, 1)); }
// A.8 rounds as the other formats do (its number is whole).
void Encode08(uint8_t* p, double x) { TDataFormat08Class::Encode(p, static_cast<int32_t>(ScaledDigits(8, x, 1))); }

struct TNumberedCodec {
    int No;
    TFormatCodec Codec;
};
// The columns are decoder, encoder, smallest and largest value, decimals and an optional test of
// its own. An encoder that uses CheckHeld needs its entry here: without one it gets the empty
// codec, whose range 0 to 0 refuses whatever does not round to zero.
constexpr TNumberedCodec kCodecs[] = {
    {2, {Decode02, TDataFormat02Class::Encode, -999e4, 999e4, 0, TDataFormat02Class::Holds}},
    {4, {Decode04, Encode04, -79, 79}},
    {5, {DecodeNumber<TDataFormat05Class>, TDataFormat05Class::Encode, -799.9, 799.9, 1}},
    {6, {DecodeNumber<TDataFormat06Class>, TDataFormat06Class::Encode, -79.99, 79.99, 2}},
    {7, {DecodeNumber<TDataFormat07Class>, TDataFormat07Class::Encode, 0, 999.9, 1}},
    {8, {DecodeNumber<TDataFormat08Class>, Encode08, 0, 9999}},
    {9, {DecodeNumber<TDataFormat09Class>, nullptr, -79.9999, 79.9999, 4}},
    {10, {DecodeNumber<TDataFormat10Class>, nullptr, 0, 999999}},
    {11, {DecodeNumber<TDataFormat11Class>, nullptr, 0, 999999.99, 2}},
    {12, {Decode12, Encode12, 0, 999999999999}},
    {13, {DecodeNumber<TDataFormat13Class>, TDataFormat13Class::Encode, 0, 9999.9999, 4}},
    {14, {DecodeNumber<TDataFormat14Class>, nullptr, 0, 999999.9999, 4}},
    {22, {DecodeNumber<TDataFormat22Class>, TDataFormat22Class::Encode, 0, 9.9, 1}},
    {23, {DecodeNumber<TDataFormat23Class>, TDataFormat23Class::Encode, 0, 99.9999, 4}},
    {25, {DecodeNumber<TDataFormat25Class>, TDataFormat25Class::Encode, -799.999, 799.999, 3}},
    {26, {DecodeNumber<TDataFormat26Class>, TDataFormat26Class::Encode, 0, 9.999, 3}},
    {27, {nullptr, TDataFormat27Class::Encode, 0, 99999999}},
    {51, {DecodeNumber<TDataFormat51Class>, nullptr, 0, 9999.99, 2}},
};

}  // namespace

const TFormatCodec& FormatCodec(int No) {
    // Both this codec and the table have static lifetime, so a TFieldRange may keep the address of
    // the result.
    static const TFormatCodec none;
    for (const TNumberedCodec& c : kCodecs)
        if (c.No == No) return c.Codec;
    return none;
}

bool FormatHolds(const TFormatCodec& c, double x) {
    if (c.Holds) return c.Holds(x);
    if (!std::isfinite(x)) return false;
    double scale = 1;
    for (int i = 0; i < c.Decimals; ++i) scale *= 10;
    // Far beyond every format's digits (and within what Round converts exactly).
    if (std::fabs(x * scale) >= 1e15) return false;
    // Compares whole numbers in units of the last digit, so binary fractions such as 799.9 do not
    // blur the limits. For A.7, 999.94 becomes 9999 and is held, while 999.96 becomes 10000 and is
    // refused.
    const int64_t m = Round(x * scale);
    return m >= Round(c.Min * scale) && m <= Round(c.Max * scale);
}
