/*
 * Checks the byte codecs of the numbered data formats, and of the program's own formats, against
 * literal wire bytes. Most tests encode a value or record into a small buffer, compare it with the
 * expected bytes, and decode literal bytes back, so each direction is held to the wire and not
 * merely to the other. Multi-byte numbers lie with their lowest digit pair first, and sign, unit
 * or exponent bits share the top byte with the highest digit. Later tests fix the limits:
 * rounding, refusal of values that do not fit, and the null result for bytes that hold no value.
 */
#include "PubDef/DataFormat/PubDatFmt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PubDef/Common/Errors.h"
#include "PubDef/DataFormat/FormatValue.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Runs an encoder into a buffer of n bytes pre-filled with a marker, so that a byte the encoder
// forgot (or wrote past) shows.
template <class F>
Bytes Enc(size_t n, F&& encode) {
    // One byte more than the format takes: the extra byte at index n is the guard. A byte inside
    // the format that the encoder leaves alone stays A5H and then differs from the expected wire
    // bytes in the caller's comparison.
    Bytes buf(n + 1, 0xA5);
    encode(buf.data());
    // Only the first byte past the format is watched. EXPECT is needed here because the function
    // returns a value, and the ASSERT macros work only in functions returning void.
    EXPECT_EQ(buf[n], 0xA5) << "wrote past the format's bytes";
    // The guard byte is cut off so that callers can compare the result with exactly the format's
    // bytes.
    buf.resize(n);
    return buf;
}

// The conversions wrap or carry on silently instead of failing, so a range check has to come
// before them. ByteToBcd keeps two decimal digits (255 gives 55H) and WordToBcd four (12345 gives
// 2345H).
TEST(PubDatFmtShared, BcdConversions) {
    EXPECT_EQ(BcdToByte(0x45), 45);
    EXPECT_EQ(BcdToByte(0x3A), 40);  // nibbles A-F count 10-15, no validation
    EXPECT_EQ(BcdToByte(0xFF), 165);
    EXPECT_EQ(ByteToBcd(45), 0x45);
    EXPECT_EQ(ByteToBcd(123), 0x23);  // keeps the last two decimal digits
    EXPECT_EQ(ByteToBcd(255), 0x55);
    EXPECT_EQ(WordToBcd(1234), 0x1234);
    EXPECT_EQ(WordToBcd(9999), 0x9999);
    EXPECT_EQ(WordToBcd(12345), 0x2345);
}

// A length of 0 counts as all EEH, so a caller that passes no bytes is told "no data". The length
// also bounds the look: the mixed bytes pass for length 1 because the EFH comes second.
TEST(PubDatFmtShared, AllEE) {
    const uint8_t ee[] = {0xEE, 0xEE, 0xEE};
    const uint8_t mixed[] = {0xEE, 0xEF, 0xEE};
    EXPECT_TRUE(IsAllEE(ee, 0));
    EXPECT_TRUE(IsAllEE(ee, 3));
    EXPECT_FALSE(IsAllEE(mixed, 3));
    EXPECT_TRUE(IsAllEE(mixed, 1));
    EXPECT_TRUE(IsAllEEDWord(0xEEEEEEEEu));
    EXPECT_FALSE(IsAllEEDWord(0xEEEEEEEFu));
}

// ---- A.1 ----

TEST(PubDatFmtA01, BothWays) {
    // The record runs year, week, month, day, hour, minute, second, while the wire runs from the
    // seconds up to the year, with week and month sharing byte 4.
    const TDataFormat01Rec rec{24, 7, 12, 31, 23, 59, 58};
    const Bytes wire{0x58, 0x59, 0x23, 0x31, 0xF2, 0x24};  // (7 shl 5) or 12H
    EXPECT_EQ(Enc(6, [&](uint8_t* b) { TDataFormat01Class::Encode(b, rec); }), wire);
    EXPECT_EQ(TDataFormat01Class::Decode(wire.data()), rec);

    // The lowest week and a month without a tens digit: 1 shl 5 is 20H, and month 1 makes it 21H,
    // so neither part spills into the other.
    const TDataFormat01Rec monday{1, 1, 1, 2, 3, 4, 5};
    Bytes buf(6);
    TDataFormat01Class::Encode(buf.data(), monday);
    EXPECT_EQ(buf[4], 0x21);
    EXPECT_EQ(TDataFormat01Class::Decode(buf.data()), monday);
}

// The week has three bits above the month. 8 shl 5 is 100H, which a byte would cut to 0, so the
// encoder has to refuse it; 0 fits the bits but is refused as well.
TEST(PubDatFmtA01, WeekOutsideOneToSevenFailsAndWritesNothing) {
    for (uint8_t week : {0, 8}) {
        Bytes buf(6, 0x11);
        try {
            TDataFormat01Class::Encode(buf.data(), TDataFormat01Rec{24, week, 1, 1, 0, 0, 0});
            FAIL() << "no failure for week " << int(week);
        } catch (const EAssertionFailed& e) {
            // rfind with start 0 can match only at the beginning of the text, so this tests for a
            // prefix; what follows the bracket is left open.
            EXPECT_EQ(std::string(e.what()).rfind("Assertion failure (", 0), 0u) << e.what();
        }
        // The week is checked before the first byte is stored: all six bytes still hold their fill
        // after the failure.
        EXPECT_EQ(buf, Bytes(6, 0x11));
    }
}

// ---- A.2 ----

struct A02Case {
    double x;
    // b0 holds the tens and units of the mantissa. b1 holds G in bits 7-5, the sign in bit 4 and
    // the hundreds in bits 3-0. The value is the mantissa times 10 to the power 4 - G, so A1H is G
    // = 5, no sign, hundreds 1.
    uint8_t b0, b1;
};

// A nonzero value takes the largest G whose mantissa still fits three digits, which keeps the most
// precision. For -3, G = 7 would need 3000, so G = 6 with 300 is used: C0H for G, 10H for the sign
// and 3 give D3H. Zero has no such choice and takes G = 4.
TEST(PubDatFmtA02, Encode) {
    const A02Case cases[] = {
        {0, 0x00, 0x80},      // G = 4, mantissa 0
        {12.5, 0x25, 0xA1},   // mantissa 125, G = 5
        {-3, 0x00, 0xD3},     // mantissa 300, G = 6, sign
        {12.25, 0x22, 0xA1},  // 122.5 rounds to the even 122
        {12.75, 0x28, 0xA1},  // 127.5 rounds to the even 128
        {0.5, 0x00, 0xE5},    // G = 7
        {0.001, 0x01, 0xE0},
        {999, 0x99, 0x89},      // G = 4
        {999.6, 0x00, 0x61},    // pre-rounded to 1000: G = 3, mantissa 100
        {1234567, 0x23, 0x01},  // pre-rounded, G = 0
        {-1234.5, 0x23, 0x71},  // negative is not pre-rounded: R(123.45), G = 3
        // The mantissa rounds up to 1000 at the top of a decade: one exponent step up.
        {99.96, 0x00, 0x81},   // 100, G = 4
        {-999.6, 0x00, 0x71},  // -1000, G = 3
        {9.996, 0x00, 0xA1},   // 10, G = 5
        {9999.6, 0x00, 0x41},  // pre-rounded 10000: G = 2, mantissa 100
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Enc(2, [&](uint8_t* b) { TDataFormat02Class::Encode(b, c.x); }), (Bytes{c.b0, c.b1})) << c.x;
    }
}

// Value is the signed mantissa times Multiplier: D3H 00H is -300 times 0.01, which is -3. Mantissa
// and Multiplier take the two bytes as one word with the second byte high, so B999H has the sign
// bit 1000H set and gives -999 whatever its G.
TEST(PubDatFmtA02, Decode) {
    const uint8_t a[] = {0x25, 0xA1};
    const auto r = TDataFormat02Class::Decode(a);
    EXPECT_EQ(r.Mantissa, 125);
    EXPECT_DOUBLE_EQ(r.Multiplier, 0.1);
    EXPECT_EQ(r.Value, 12.5);

    const uint8_t neg[] = {0x00, 0xD3};
    EXPECT_EQ(TDataFormat02Class::Decode(neg).Value, -3.0);
    const uint8_t big[] = {0x23, 0x01};
    EXPECT_EQ(TDataFormat02Class::Decode(big).Value, 1230000.0);
    const uint8_t tiny[] = {0x03, 0xE0};
    EXPECT_EQ(TDataFormat02Class::Decode(tiny).Value, 0.003);

    EXPECT_EQ(TDataFormat02Class::Mantissa(0xB999), -999);
    EXPECT_EQ(TDataFormat02Class::Multiplier(0x0000), 10000.0);
    EXPECT_EQ(TDataFormat02Class::Multiplier(0x8000), 1.0);
    EXPECT_DOUBLE_EQ(TDataFormat02Class::Multiplier(0xE000), 0.001);

    // Only ToVariant treats EEH EEH as no data; for other bytes it gives the same value as Decode.
    const uint8_t ee[] = {0xEE, 0xEE};
    EXPECT_FALSE(TDataFormat02Class::ToVariant(ee).has_value());
    EXPECT_EQ(TDataFormat02Class::ToVariant(a), 12.5);
}

TEST(PubDatFmtA02, EveryThreeDigitValueRoundTrips) {
    // Each mantissa at each fractional exponent, signed: Encode then Decode gives it back.
    const double scales[] = {1, 0.1, 0.01, 0.001};
    for (double scale : scales) {
        for (int m = 1; m <= 999; ++m) {
            for (int sign : {1, -1}) {
                const double x = sign * m * scale;
                uint8_t b[2];
                TDataFormat02Class::Encode(b, x);
                EXPECT_NEAR(TDataFormat02Class::Decode(b).Value, x, 1e-9) << x;
            }
        }
    }
}

// ---- A.3 ----

TEST(PubDatFmtA03, Decode) {
    // Byte 3 carries the seventh digit in its low nibble, the sign in bit 4 and the unit in bit 6.
    // 12H is therefore a negative value with top digit 2, and 42H a positive one in MWh with the
    // same digit.
    const uint8_t neg[] = {0x78, 0x56, 0x34, 0x12};
    EXPECT_EQ(TDataFormat03Class::Decode(neg), (TDataFormat03Rec{-2345678, 0}));
    const uint8_t mwh[] = {0x78, 0x56, 0x34, 0x42};
    EXPECT_EQ(TDataFormat03Class::Decode(mwh), (TDataFormat03Rec{2345678, 1}));
    EXPECT_EQ(TDataFormat03Class::GetValue(0x09999999u), 9999999);
    EXPECT_EQ(TDataFormat03Class::GetUnitFlag(0x40000000u), 1u);
}

TEST(PubDatFmtA03, Encode) {
    EXPECT_EQ(Enc(4,
                  [](uint8_t* b) {
                      // Byte 3 starts from zero because EncodeValue keeps its bits 7-5, and the
                      // A5H fill has bits 7 and 5 set; the expected byte must not depend on that
                      // fill.
                      b[3] = 0;
                      TDataFormat03Class::Encode(b, {2345678, 1});
                  }),
              (Bytes{0x78, 0x56, 0x34, 0x42}));
    EXPECT_EQ(Enc(4,
                  [](uint8_t* b) {
                      b[3] = 0;
                      TDataFormat03Class::Encode(b, {-2345678, 0});
                  }),
              (Bytes{0x78, 0x56, 0x34, 0x12}));

    // EncodeValue keeps bits 7-5 of byte 3 and sets or clears the sign bit.
    uint8_t b[4] = {0, 0, 0, 0xF0};
    TDataFormat03Class::EncodeValue(b, -12);
    EXPECT_EQ(b[0], 0x12);
    EXPECT_EQ(b[3], 0xF0);
    // The three kept bits are E0H. The positive value clears the sign bit left by -12, and its
    // seventh digit 3 goes into the low nibble: E3H.
    TDataFormat03Class::EncodeValue(b, 3000012);
    EXPECT_EQ(b[3], 0xE3);
    // SetUnitFlag clears bits 7-5, then sets bit 6 for MWh only.
    TDataFormat03Class::SetUnitFlag(b, 1);
    EXPECT_EQ(b[3], 0x43);
    TDataFormat03Class::SetUnitFlag(b, 2);
    EXPECT_EQ(b[3], 0x03);

    EXPECT_EQ(TDataFormat03Class::UnitText(0), "kWh");
    EXPECT_EQ(TDataFormat03Class::UnitText(1), "MWh");
    EXPECT_EQ(TDataFormat03Class::UnitText(2), "");
}

// ---- A.4 ----

TEST(PubDatFmtA04, BothWays) {
    // The second field sets bit 7 only when it is 1: 45H with 80H is C5H, while 2 leaves the byte
    // as 05H. The tens digit then has bits 6-4, which is why 79 is the largest magnitude.
    EXPECT_EQ(Enc(1, [](uint8_t* b) { TDataFormat04Class::Encode(b, {45, 1}); }), Bytes{0xC5});
    EXPECT_EQ(Enc(1, [](uint8_t* b) { TDataFormat04Class::Encode(b, {79, 0}); }), Bytes{0x79});
    EXPECT_EQ(Enc(1, [](uint8_t* b) { TDataFormat04Class::Encode(b, {5, 2}); }), Bytes{0x05});
    const uint8_t c5 = 0xC5, w79 = 0x79;
    EXPECT_EQ(TDataFormat04Class::Decode(&c5), (TDataFormat04Rec{45, 1}));
    EXPECT_EQ(TDataFormat04Class::Decode(&w79), (TDataFormat04Rec{79, 0}));
}

// ---- Numeric formats: decoders ----

using Decoder = double (*)(const uint8_t*);

// A decoder gets a bare pointer and no length, so wire must hold at least as many bytes as its
// format reads, five for A.14 for instance.
struct DecodeCase {
    const char* name;
    Decoder decode;
    Bytes wire;
    double value;
};

// Rows with the same digits show which formats have a sign: 94H on top is 94 in A.7, while 92H on
// top is a minus and 12 in A.6. The EEH row adds up as 1400 + 140 + 14 + 1.4 = 1555.4.
TEST(PubDatFmtNumbers, Decode) {
    const DecodeCase cases[] = {
        {"A.5", TDataFormat05Class::Decode, {0x55, 0x82}, -25.5},
        {"A.5", TDataFormat05Class::Decode, {0x99, 0x79}, 799.9},
        {"A.6", TDataFormat06Class::Decode, {0x34, 0x92}, -12.34},
        {"A.6", TDataFormat06Class::Decode, {0x34, 0x12}, 12.34},
        {"A.7", TDataFormat07Class::Decode, {0x56, 0x34}, 345.6},
        {"A.7", TDataFormat07Class::Decode, {0x56, 0x94}, 945.6},  // no sign bit
        {"A.9", TDataFormat09Class::Decode, {0x56, 0x34, 0x92}, -12.3456},
        {"A.11", TDataFormat11Class::Decode, {0x78, 0x56, 0x34, 0x12}, 123456.78},
        {"A.13", TDataFormat13Class::Decode, {0x78, 0x56, 0x34, 0x12}, 1234.5678},
        {"A.14", TDataFormat14Class::Decode, {0x90, 0x78, 0x56, 0x34, 0x12}, 123456.789},
        {"A.22", TDataFormat22Class::Decode, {0x25}, 2.5},
        {"A.23", TDataFormat23Class::Decode, {0x56, 0x34, 0x92}, 92.3456},  // unsigned
        {"A.25", TDataFormat25Class::Decode, {0x56, 0x34, 0x92}, -123.456},
        {"A.25", TDataFormat25Class::Decode, {0x56, 0x34, 0x12}, 123.456},
        {"A.26", TDataFormat26Class::Decode, {0x34, 0x12}, 1.234},
        {"24_class", TDataFormat24_class::Decode, {0x56, 0x34, 0x12}, 1234.56},
        {"51", TDataFormat51Class::Decode, {0x56, 0x34, 0x12}, 1234.56},
        {"smalldata", TDataFormatsmalldataClass::Decode, {0x78, 0x56, 0x34, 0x12}, 123456.78},
        {"smalldata2", TDataFormatsmalldata2Class::Decode, {0x56, 0x94}, 945.6},
        {"smalldata3", TDataFormatsmalldata3Class::Decode, {0x34, 0x92}, -12.34},
        {"smalldata4", TDataFormatsmalldata4Class::Decode, {0x56, 0x34, 0x92}, -12.3456},
        {"smalldata5", TDataFormatsmalldata5Class::Decode, {0x55, 0x82}, -25.5},
        // No data is not special for Decode: EEH reads as digits 14, 14.
        {"A.7 EE", TDataFormat07Class::Decode, {0xEE, 0xEE}, 1555.4},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.decode(c.wire.data()), c.value) << c.name;

    const uint8_t a8[] = {0x34, 0x12};
    EXPECT_EQ(TDataFormat08Class::Decode(a8), 1234);
    const uint8_t a10[] = {0x56, 0x34, 0x12};
    EXPECT_EQ(TDataFormat10Class::Decode(a10), 123456);
}

TEST(PubDatFmtNumbers, ToVariantGivesNullForNoData) {
    const uint8_t ee[] = {0xEE, 0xEE};
    const uint8_t half[] = {0xEE, 0x12};
    EXPECT_FALSE(TDataFormat07Class::ToVariant(ee).has_value());
    EXPECT_FALSE(TDataFormat26Class::ToVariant(ee).has_value());
    EXPECT_DOUBLE_EQ(*TDataFormat07Class::ToVariant(half), 135.4);
    EXPECT_DOUBLE_EQ(*TDataFormat26Class::ToVariant(half), 1.354);
}

// ---- Numeric formats: encoders ----

using Encoder = void (*)(uint8_t*, double);

// The length of wire also sizes the buffer the encoder writes into, so it has to be the format's
// full length; a row one byte short lets the encoder run over the guard in Enc.
struct EncodeCase {
    const char* name;
    Encoder encode;
    double x;
    Bytes wire;
};

// Values are scaled to a whole number, and halves go to the even neighbour: 0.125 in A.6 becomes
// 12.5 and then 12, while 3.5 in A.27 becomes 4. A change to rounding halves up would alter the
// bytes in several rows.
TEST(PubDatFmtNumbers, Encode) {
    const EncodeCase cases[] = {
        {"A.5", TDataFormat05Class::Encode, 12.25, {0x22, 0x01}},  // half to even: down
        {"A.5", TDataFormat05Class::Encode, 12.75, {0x28, 0x01}},  // half to even: up
        {"A.5", TDataFormat05Class::Encode, -25.5, {0x55, 0x82}},
        {"A.6", TDataFormat06Class::Encode, -12.34, {0x34, 0x92}},
        {"A.6", TDataFormat06Class::Encode, 0.125, {0x12, 0x00}},
        {"A.7", TDataFormat07Class::Encode, 345.6, {0x56, 0x34}},
        {"A.7", TDataFormat07Class::Encode, 0.25, {0x02, 0x00}},
        {"A.13", TDataFormat13Class::Encode, 1234.5678, {0x78, 0x56, 0x34, 0x12}},
        {"A.22", TDataFormat22Class::Encode, 2.25, {0x22}},
        {"A.22", TDataFormat22Class::Encode, 2.5, {0x25}},
        {"A.23", TDataFormat23Class::Encode, 12.3456, {0x56, 0x34, 0x12}},
        {"A.25", TDataFormat25Class::Encode, -123.456, {0x56, 0x34, 0x92}},
        {"A.25", TDataFormat25Class::Encode, 123.456, {0x56, 0x34, 0x12}},
        {"A.26", TDataFormat26Class::Encode, 1.234, {0x34, 0x12}},
        {"A.26", TDataFormat26Class::Encode, 0.0005, {0x00, 0x00}},
        {"A.27", TDataFormat27Class::Encode, 12345678.4, {0x78, 0x56, 0x34, 0x12}},
        {"A.27", TDataFormat27Class::Encode, 2.5, {0x02, 0x00, 0x00, 0x00}},
        {"A.27", TDataFormat27Class::Encode, 3.5, {0x04, 0x00, 0x00, 0x00}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Enc(c.wire.size(), [&](uint8_t* b) { c.encode(b, c.x); }), c.wire) << c.name << " " << c.x;

    EXPECT_EQ(Enc(2, [](uint8_t* b) { TDataFormat08Class::Encode(b, 1234); }), (Bytes{0x34, 0x12}));
}

// Every number encoder writes its format's largest value and refuses one step past it (the
// rounded value included) before a byte is written: no digit is lost or carried into a sign or
// flag bit. FormatHolds answers as the encoder does.
TEST(PubDatFmtNumbers, ValuesPastTheFormatAreRefused) {
    // Largest and Past lie on either side of the limit after rounding. A.22 takes 9.94 because it
    // rounds to 99 tenths, and refuses 9.96 because it rounds to 100. In A.5 the top digit stops
    // at 7, since the 8 of 800 would land in the sign bit.
    const struct {
        int No;
        double Largest, Past;
        Bytes Wire;
    } cases[] = {
        {2, 999e4, 9995000, {0x99, 0x09}},  // 999 at G = 0; 999.5 rounds to 1000
        {2, -999e4, -9995000, {0x99, 0x19}},
        {4, 79, 80, {0x79}},
        {4, -79, -79.5, {0xF9}},  // rounds to -80
        {5, 799.9, 800, {0x99, 0x79}},
        {5, -799.9, -799.96, {0x99, 0xF9}},
        {6, 79.99, 80, {0x99, 0x79}},
        {7, 999.9, 999.95, {0x99, 0x99}},  // 9999.5 rounds to the even 10000
        {7, 0, -0.1, {0x00, 0x00}},        // no sign
        {8, 9999, 9999.5, {0x99, 0x99}},
        {12, 999999999999, 1e12, Bytes(6, 0x99)},
        {13, 9999.9999, 10000, Bytes(4, 0x99)},
        {22, 9.94, 9.96, {0x99}},  // 9.94 keeps one decimal: 9.9
        {23, 99.9999, 100, Bytes(3, 0x99)},
        {25, -799.999, -800, {0x99, 0x99, 0xF9}},
        {26, 9.999, 10, {0x99, 0x99}},
        {27, 99999999, 99999999.5, Bytes(4, 0x99)},
    };
    for (const auto& c : cases) {
        const TFormatCodec& codec = FormatCodec(c.No);
        EXPECT_EQ(Enc(c.Wire.size(), [&](uint8_t* b) { codec.Encode(b, c.Largest); }), c.Wire) << "A." << c.No;
        // A fresh fill shows that the refused value left every byte alone, which a check on the
        // exception by itself would not show.
        Bytes buf(c.Wire.size(), 0xA5);
        EXPECT_THROW(codec.Encode(buf.data(), c.Past), EAssertionFailed) << "A." << c.No << " " << c.Past;
        EXPECT_EQ(buf, Bytes(c.Wire.size(), 0xA5)) << "A." << c.No;
        EXPECT_TRUE(FormatHolds(codec, c.Largest)) << "A." << c.No;
        EXPECT_FALSE(FormatHolds(codec, c.Past)) << "A." << c.No;
        // NaN has no digits in any format, and an ordinary "greater than the limit" comparison is
        // false for it, so it needs its own answer here.
        EXPECT_FALSE(FormatHolds(codec, std::nan(""))) << "A." << c.No;
    }

    // The encoders of records and whole numbers refuse what their digits do not hold.
    uint8_t b[6] = {};
    // The limits follow from the digits: seven in A.3, two in A.4, four in A.8 and twelve in A.12,
    // where the hex form counts hex digits. In A.28 the seconds are judged after rounding, so
    // 99.996 becomes 100.00 and no longer fits four digits.
    EXPECT_THROW(TDataFormat03Class::EncodeValue(b, 10000000), EAssertionFailed);
    EXPECT_THROW(TDataFormat03Class::EncodeValue(b, -10000000), EAssertionFailed);
    EXPECT_THROW(TDataFormat04Class::Encode(b, {80, 0}), EAssertionFailed);
    EXPECT_THROW(TDataFormat08Class::Encode(b, 10000), EAssertionFailed);
    EXPECT_THROW(TDataFormat08Class::Encode(b, -1), EAssertionFailed);
    EXPECT_THROW(TDataFormat12Class::Encode(b, 1000000000000ull), EAssertionFailed);
    EXPECT_THROW(TDataFormat12Class::EncodeHex(b, 0x1000000000000ull), EAssertionFailed);
    EXPECT_THROW(TDataFormat28Class::Encode(b, {99.996f, 0, 0}), EAssertionFailed);
    EXPECT_THROW(TDataFormat28Class::Encode(b, {0, 100, 0}), EAssertionFailed);
    EXPECT_THROW(TDataFormat28Class::Encode(b, {0, 0, 1000}), EAssertionFailed);
    // One buffer serves all the refusals above, so a first byte still at zero means that none of
    // them stored a nonzero value there.
    EXPECT_EQ(b[0], 0);
    // The refusal names the value and the format's range.
    try {
        TDataFormat22Class::Encode(b, 25.5);
        ADD_FAILURE() << "25.5 is no A.22 value";
    } catch (const EAssertionFailed& e) {
        // The text gives the range in whole steps of the format, 0 to 9.9, although a value such
        // as 9.94 is accepted and rounded down. The match is on a part of the message, so text
        // around it may change.
        EXPECT_NE(std::string(e.what()).find("数值25.5超出A.22格式的范围0~9.9"), std::string::npos) << e.what();
    }
}

// ---- A.12 ----

TEST(PubDatFmtA12, BothWays) {
    // Encode takes a plain number, but Decode returns the digits packed as BCD, so the two are not
    // inverses: 123456 goes in and 123456H comes out. To write a decoded value back, use
    // EncodeHex; passing it to Encode would convert it a second time.
    const Bytes wire{0x56, 0x34, 0x12, 0x00, 0x00, 0x00};
    EXPECT_EQ(Enc(6, [](uint8_t* b) { TDataFormat12Class::Encode(b, 123456); }), wire);
    EXPECT_EQ(Enc(6, [](uint8_t* b) { TDataFormat12Class::EncodeHex(b, 0x123456); }), wire);
    EXPECT_EQ(TDataFormat12Class::Decode(wire.data()), 0x123456u);
    EXPECT_EQ(TDataFormat12Class::DecodeHex(wire.data()), 0x123456u);

    const Bytes full{0x12, 0x90, 0x78, 0x56, 0x34, 0x12};
    EXPECT_EQ(Enc(6, [](uint8_t* b) { TDataFormat12Class::Encode(b, 123456789012ull); }), full);
    EXPECT_EQ(TDataFormat12Class::Decode(full.data()), 0x123456789012ull);
}

// ---- Dates and times ----

TEST(PubDatFmtDates, RecordsBothWays) {
    const TDataFormat15Rec r15{24, 2, 29, 23, 59};
    const Bytes w15{0x59, 0x23, 0x29, 0x02, 0x24};
    EXPECT_EQ(Enc(5, [&](uint8_t* b) { TDataFormat15Class::Encode(b, r15); }), w15);
    EXPECT_EQ(TDataFormat15Class::Decode(w15.data()), r15);

    EXPECT_EQ(Enc(4,
                  [](uint8_t* b) {
                      TDataFormat16Class::Encode(b, {31, 23, 59, 58});
                  }),
              (Bytes{0x58, 0x59, 0x23, 0x31}));

    const uint8_t w17[] = {0x59, 0x23, 0x31, 0x12};
    EXPECT_EQ(TDataFormat17Class::Decode(w17), (TDataFormat17Rec{12, 31, 23, 59}));

    const TDataFormat18Rec r18{31, 23, 59};
    const Bytes w18{0x59, 0x23, 0x31};
    EXPECT_EQ(Enc(3, [&](uint8_t* b) { TDataFormat18Class::Encode(b, r18); }), w18);
    EXPECT_EQ(TDataFormat18Class::Decode(w18.data()), r18);

    const TDataFormat19Rec r19{9, 30};
    const Bytes w19{0x30, 0x09};
    EXPECT_EQ(Enc(2, [&](uint8_t* b) { TDataFormat19Class::Encode(b, r19); }), w19);
    EXPECT_EQ(TDataFormat19Class::Decode(w19.data()), r19);

    const TDataFormat20Rec r20{24, 12, 31};
    const Bytes w20{0x31, 0x12, 0x24};
    EXPECT_EQ(Enc(3, [&](uint8_t* b) { TDataFormat20Class::Encode(b, r20); }), w20);
    EXPECT_EQ(TDataFormat20Class::Decode(w20.data()), r20);

    const TDataFormat21Rec r21{24, 12};
    const Bytes w21{0x12, 0x24};
    EXPECT_EQ(Enc(2, [&](uint8_t* b) { TDataFormat21Class::Encode(b, r21); }), w21);
    EXPECT_EQ(TDataFormat21Class::Decode(w21.data()), r21);

    const uint8_t md[] = {0x31, 0x12};
    EXPECT_EQ(TDataFormat24_Mon_Day_Class::Decode(md), (TDataFormat24MonDayRec{12, 31}));

    const uint8_t w50[] = {0x58, 0x59, 0x23, 0x31, 0x12, 0x24};
    EXPECT_EQ(TDataFormat50Class::Decode(w50), (TDataFormat50Rec{24, 12, 31, 23, 59, 58}));
}

// The text is hours then minutes, with or without a colon, but the minutes go out first: 09:30
// becomes 30H 09H. Text that is not a number cannot be told from midnight afterwards.
TEST(PubDatFmtDates, A19FromText) {
    const struct {
        const char* text;
        Bytes wire;
    } cases[] = {
        {"0930", {0x30, 0x09}},
        {"09:30", {0x30, 0x09}},
        {"2359", {0x59, 0x23}},
        {"ab:cd", {0x00, 0x00}},  // not a number: 0, no failure
    };
    for (const auto& c : cases)
        EXPECT_EQ(Enc(2, [&](uint8_t* b) { TDataFormat19Class::EncodeText(b, c.text); }), c.wire) << c.text;
}

// The two year digits count from 2000, and the leap year test uses that full year: 29 February
// passes for 24 and fails for 23. Any impossible date gives null from ToVariant and an empty text
// from ToVariantOrEmpty, just as EEH bytes do, so a caller cannot tell bad data from no data.
TEST(PubDatFmtDates, A20ToVariant) {
    const struct {
        Bytes wire;
        std::optional<TDataFormatDate> date;
        std::string text;
    } cases[] = {
        {{0x29, 0x02, 0x24}, TDataFormatDate{2024, 2, 29}, "2024-02-29"},
        {{0x01, 0x01, 0x00}, TDataFormatDate{2000, 1, 1}, "2000-01-01"},
        {{0x31, 0x02, 0x24}, std::nullopt, ""},  // 31 February
        {{0x29, 0x02, 0x23}, std::nullopt, ""},  // not a leap year
        {{0x00, 0x01, 0x24}, std::nullopt, ""},
        {{0x01, 0x13, 0x24}, std::nullopt, ""},
        {{0xEE, 0xEE, 0xEE}, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TDataFormat20Class::ToVariant(c.wire.data()), c.date);
        EXPECT_EQ(TDataFormat20Class::ToVariantOrEmpty(c.wire.data()), c.text);
    }
}

// The format has only month and year, so the date is put on the first of the month. Months 0 and
// 13 give null, not a neighbouring month.
TEST(PubDatFmtDates, A21ToVariant) {
    const uint8_t feb[] = {0x02, 0x24};
    EXPECT_EQ(TDataFormat21Class::ToVariant(feb), (TDataFormatDate{2024, 2, 1}));
    const uint8_t bad[] = {0x13, 0x24};
    EXPECT_FALSE(TDataFormat21Class::ToVariant(bad).has_value());
    const uint8_t zero[] = {0x00, 0x24};
    EXPECT_FALSE(TDataFormat21Class::ToVariant(zero).has_value());
    const uint8_t ee[] = {0xEE, 0xEE};
    EXPECT_FALSE(TDataFormat21Class::ToVariant(ee).has_value());
}

// ---- The program's own formats ----

TEST(PubDatFmtDt, DecodeAndDensity) {
    const uint8_t w[] = {0x23, 0x01};
    // Only two fields are on the wire: 23H is BCD 23 and 01H is the density. The third, 4, is
    // worked out from density 1 by DensityToPoints; densities 2 and 3 give 2 and 1.
    EXPECT_EQ(TDataFormatDtClass::Decode(w), (TDataFormatDtRec{23, 1, 4}));
    EXPECT_EQ(TDataFormatDtClass::DensityToPoints(2), 2);
    EXPECT_EQ(TDataFormatDtClass::DensityToPoints(3), 1);
}

TEST(PubDatFmtDt, DensityOutsideOneToThreeFails) {
    for (uint8_t density : {0, 4, 255}) {
        try {
            TDataFormatDtClass::DensityToPoints(density);
            FAIL() << "no failure for density " << int(density);
        } catch (const EAssertionFailed& e) {
            // The spelling is part of the expected text and has to match the message exactly.
            // to_string prints the density as a number, where streaming the uint8_t itself would
            // print a character.
            const std::string prefix = "Can not suppout Midu=" + std::to_string(density) + " (";
            EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u) << e.what();
        }
    }
    // Decode fails too when its second byte is no valid density, here 0, because it needs the
    // point count to fill the record; callers have to expect the exception from plain received
    // bytes.
    const uint8_t w[] = {0x10, 0x00};
    EXPECT_THROW(TDataFormatDtClass::Decode(w), EAssertionFailed);
}

TEST(PubDatFmt24, SixBcdBytesBothWays) {
    // Here the bytes follow the order of the record's fields, first field first, unlike the dates
    // above. Values such as 78 and 99 show that each byte is just two digits, with no calendar
    // check.
    const Bytes wire{0x12, 0x34, 0x56, 0x78, 0x90, 0x99};
    const TDataFormat24Rec rec{12, 34, 56, 78, 90, 99};
    EXPECT_EQ(TDataFormat24Class::Decode(wire.data()), rec);
    EXPECT_EQ(Enc(6, [&](uint8_t* b) { TDataFormat24Class::Encode(b, rec); }), wire);
}

TEST(PubDatFmt28, Angle) {
    // 12.34 seconds go out as 1234 hundredths, 34H 12H, followed by the minutes. Degrees 123
    // become 23H and 01H, and the 8000H flag adds 80H to the last byte: 81H. Since Decode drops
    // that flag, decoding and encoding again does not give the same bytes for this angle.
    const TDataFormat28Rec east{12.34f, 56, 0x8000 | 123};
    const Bytes wire{0x34, 0x12, 0x56, 0x23, 0x81};
    EXPECT_EQ(Enc(5, [&](uint8_t* b) { TDataFormat28Class::Encode(b, east); }), wire);

    const auto r = TDataFormat28Class::Decode(wire.data());
    EXPECT_FLOAT_EQ(r.Seconds, 12.34f);
    EXPECT_EQ(r.Minutes, 56);
    EXPECT_EQ(r.Degrees, 123);  // the sign bit is not restored

    EXPECT_EQ(Enc(5,
                  [](uint8_t* b) {
                      TDataFormat28Class::Encode(b, {0.125f, 0, 45});
                  }),
              (Bytes{0x12, 0x00, 0x00, 0x45, 0x00}));  // 12.5 hundredths round to even
}

TEST(PubDatFmt52, AppendHexKeepsText) {
    const uint8_t wire[] = {0x78, 0x56, 0x34, 0x12};
    // The lowest byte comes first. The cast before the last shift matters because a uint8_t is
    // promoted to a signed int, and a byte of 80H or more moved up by 24 would reach its sign bit.
    const uint32_t v = wire[0] | wire[1] << 8 | wire[2] << 16 | uint32_t(wire[3]) << 24;
    std::string text = "ID=";
    TDataFormat52Class::AppendHex(text, v);
    EXPECT_EQ(text, "ID=12345678");
    // The number is padded to eight upper-case digits and added after what is already there, so a
    // second call runs on directly without a separator.
    TDataFormat52Class::AppendHex(text, 0xABu);
    EXPECT_EQ(text, "ID=12345678000000AB");
}

}  // namespace
