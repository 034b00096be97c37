// The record-layout mechanism: each kind of layout loads by field name and writes back the
// same bytes; counts, groups, short data and invalid counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/DataFormat/FormatValue.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Registry/RecordLayout.h"

namespace {

using Bytes = std::vector<uint8_t>;

inline constexpr auto Plain = MakeLayout(Bin("Word", 2), Bcd("Bcd", 2), Fmt(15, "Time"), Raw("Raw", 3));
inline constexpr auto Counted = MakeLayout(Bin("N", 1), Bin("Item", 2).CountBy("N"), Bin("After", 1));
inline constexpr auto PerRate = MakeLayout(Fmt(15, "Time"), Bin("M", 1), Fmt(14, "Forward").CountBy("M", CountPlusOne),
                                           Fmt(11, "Reverse").CountBy("M", CountPlusOne));
inline constexpr auto BitSet = MakeLayout(Bits("Flags", 3));
inline constexpr auto Texts = MakeLayout(Text("Name", 6), Bin("Tail", 1));
inline constexpr auto Grouped =
    MakeLayout(Bits("Mask", 1), Group("G", 2).CountBy("Mask", CountBits), Bin("A", 1), Bin("B", 2).Times(2));
constexpr int DensityPoints(uint64_t d) { return d == 1 ? 4 : d == 2 ? 2 : -1; }
inline constexpr auto Hourly =
    MakeLayout(Bcd("Hour", 1), Bin("Density", 1), Raw("Point", 2).CountBy("Density", DensityPoints));

template <const auto& L>
Bytes WriteBack(const TRecord<L>& Rec) {
    TMemoryStream s;
    Rec.Write(s);
    return s.Bytes();
}

TEST(RecordLayout, FixedLayoutsKnowTheirSizeAtCompileTime) {
    static_assert(Plain.Fixed && Plain.FixedSize == 2 + 2 + 5 + 3);
    static_assert(!Counted.Fixed);
    static_assert(Grouped.Fields[1].Size == 5);  // the group's element: A and two B
    static_assert(TRecord<Plain>::Idx("Time") == 2);
}

TEST(RecordLayout, EachKindLoadsByNameAndWritesBackTheSameBytes) {
    {
        const Bytes b = {0x34, 0x12, 0x78, 0x56, 0x30, 0x15, 0x10, 0x06, 0x24, 0xAA, 0xBB, 0xCC};
        TRecord<Plain> r;
        EXPECT_EQ(r.Load(b.data(), b.size()), b.size());
        EXPECT_FALSE(r.Short());
        EXPECT_EQ(r.Uint("Word"), 0x1234u);
        EXPECT_EQ(r.Uint("Bcd"), 5678u);
        EXPECT_EQ(r.Text("Bcd"), "5678");
        EXPECT_EQ(r.Decode<TDataFormat15Class>("Time").Hour, 15);
        EXPECT_EQ(r.Text("Raw"), "AABBCC");
        EXPECT_EQ(WriteBack(r), b);
    }
    {
        const Bytes b = {0x03, 1, 0, 2, 0, 3, 0, 0x7F};
        TRecord<Counted> r;
        EXPECT_EQ(r.Load(b.data(), b.size()), 8u);
        EXPECT_EQ(r.Count("Item"), 3u);
        EXPECT_EQ(r.Uint("Item", 2), 3u);
        EXPECT_EQ(r.Uint("After"), 0x7Fu);
        EXPECT_EQ(r.Ptr("Item", 3), nullptr);
        EXPECT_EQ(WriteBack(r), b);
    }
    {
        // M = 1: total and one rate in each block.
        const Bytes b = {0x30, 0x15, 0x10, 0x06, 0x24, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
                         0x00, 0x00, 0x02, 0x00, 0x11, 0x11, 0x11, 0x00, 0x22, 0x22, 0x22, 0x00};
        TRecord<PerRate> r;
        EXPECT_EQ(r.Load(b.data(), b.size()), b.size());
        EXPECT_EQ(r.Count("Forward"), 2u);
        EXPECT_DOUBLE_EQ(r.Decode<TDataFormat14Class>("Forward", 1), 200.0);
        EXPECT_EQ(r.Ptr("Reverse", 1)[0], 0x22);
        EXPECT_EQ(WriteBack(r), b);
    }
    {
        const Bytes b = {0x81, 0x00, 0x04};
        TRecord<BitSet> r;
        r.Load(b.data(), b.size());
        EXPECT_TRUE(r.Bit("Flags", 0));
        EXPECT_TRUE(r.Bit("Flags", 7));
        EXPECT_FALSE(r.Bit("Flags", 8));
        EXPECT_TRUE(r.Bit("Flags", 18));
        EXPECT_FALSE(r.Bit("Flags", 24));  // past the set
        EXPECT_EQ(WriteBack(r), b);
    }
    {
        const Bytes b = {'A', 0xB5, 0xE7, 0x00, 'x', 0x00, 0x09};  // "A电", then padding
        TRecord<Texts> r;
        r.Load(b.data(), b.size());
        EXPECT_EQ(r.Text("Name"), "A电");
        EXPECT_EQ(r.BlankText("Name"), "A电 x ");
        EXPECT_EQ(WriteBack(r), b);
    }
}

TEST(RecordLayout, GroupsRepeatTheirFieldsAsOneElement) {
    const Bytes b = {0x05, 1, 0x10, 0, 0x11, 0, 2, 0x20, 0, 0x21, 0};
    TRecord<Grouped> r;
    EXPECT_EQ(r.Load(b.data(), b.size()), b.size());
    EXPECT_EQ(r.Count("G"), 2u);
    EXPECT_EQ(r.Uint("A", 1), 2u);
    EXPECT_EQ(r.Uint("B", 1, 1), 0x21u);
    EXPECT_EQ(r.Ptr("B", 0, 2), nullptr);
    EXPECT_EQ(WriteBack(r), b);
}

TEST(RecordLayout, ShortDataReadsNothingPastTheBytesAndKeepsTheLength) {
    const Bytes b = {0x04, 1, 0, 2};
    TRecord<Counted> r;
    EXPECT_EQ(r.Load(b.data(), b.size()), 1u + 8u + 1u);
    EXPECT_TRUE(r.Short());
    EXPECT_EQ(r.Loaded("Item"), 2u);  // the second began before the end
    EXPECT_EQ(r.Uint("Item", 1), 2u);
    EXPECT_EQ(r.Uint("Item", 3), 0u);
    EXPECT_EQ(WriteBack(r), (Bytes{0x04, 1, 0, 2, 0, 0, 0, 0, 0, 0}));

    TRecord<Plain> none;
    EXPECT_EQ(none.Load(nullptr, 5), Plain.FixedSize);
    EXPECT_TRUE(none.Short());
    EXPECT_EQ(none.Uint("Word"), 0u);
}

TEST(RecordLayout, AnInvalidCountGivesTheRecordNoLength) {
    for (const auto& [density, length] : std::vector<std::pair<uint8_t, size_t>>{{1, 10}, {2, 6}, {3, 0}, {0, 0}}) {
        const Bytes b = {0x13, density, 1, 2, 3, 4, 5, 6, 7, 8};
        TRecord<Hourly> r;
        EXPECT_EQ(r.Load(b.data(), b.size()), length) << int(density);
        EXPECT_EQ(r.Short(), length == 0) << int(density);
    }
}

// Items, then orders 2 to N: N = 0 makes the record invalid; the tail follows.
inline constexpr auto OrderList = MakeLayout(Bin("N", 1), Raw("Item", 2).CountBy("N"), Bin("Orders", 1),
                                             Raw("Order", 1).CountBy("Orders", CountMinusOne), Bin("Tail", 1));

TEST(RecordLayout, AnInvalidOrShortRecordKeepsOnlyTheBytesThatCame) {
    // Three items announced, one there, and no order count: invalid.
    const Bytes b = {3, 0xA1, 0xA2};
    TRecord<OrderList> bad;
    ASSERT_EQ(bad.Load(b.data(), b.size()), 0u);
    ASSERT_EQ(bad.Count("Item"), 3u);
    // An element the bytes hold changes in place; one past them lends a scratch element whose
    // changes are dropped: the record never grows, and the setters refuse such an element.
    *bad.MutablePtr("Item", 0) = 0x11;
    std::fill_n(bad.MutablePtr("Item", 2), 2, uint8_t{0x55});
    *bad.MutablePtr("Tail") = 0x66;
    EXPECT_EQ(bad.MutablePtr("Order"), nullptr);  // past the counts
    EXPECT_EQ(bad.Uint("Item", 0), 0xA211u);
    EXPECT_EQ(bad.Uint("Item", 2), 0u);
    EXPECT_EQ(bad.Uint("Tail"), 0u);
    EXPECT_EQ(bad.Stored(), b.size());
    EXPECT_THROW(bad.SetUint("Item", 0x1234, 1), EAssertionFailed);
    EXPECT_TRUE(WriteBack(bad).empty());

    // Elements that other records did not load still read as zero.
    TRecord<OrderList> other;
    other.Load(b.data(), 1);
    EXPECT_EQ(other.Uint("Item", 2), 0u);
    EXPECT_EQ(other.Uint("Tail"), 0u);

    // A record built by a writer still takes every element of its counts.
    TRecord<Counted> built;
    built.SetUint("N", 2);
    built.SetUint("Item", 0x0201, 1);
    built.SetUint("After", 9);
    EXPECT_EQ(WriteBack(built), (Bytes{2, 0, 0, 1, 2, 9}));
}

TEST(RecordLayout, ABorrowedRecordReadsTheBytesWhereTheyLieUntilItIsChanged) {
    Bytes b = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
    TRecord<Counted> r;
    ASSERT_EQ(r.Borrow(b.data(), b.size()), 6u);
    EXPECT_EQ(r.Data(), b.data());
    EXPECT_EQ(r.Uint("Item", 1), 0x4433u);
    // A change in place copies first: the caller's bytes stay as they are.
    *r.MutablePtr("Item", 1) = 0xEE;
    EXPECT_NE(r.Data(), b.data());
    EXPECT_EQ(r.Uint("Item", 1), 0x44EEu);
    EXPECT_EQ(b[3], 0x33);
    // A copy holds its own bytes; a short record is copied as Load copies it.
    TRecord<Counted> borrowed;
    borrowed.Borrow(b.data(), b.size());
    const TRecord<Counted> copy = borrowed;
    EXPECT_NE(copy.Data(), b.data());
    EXPECT_EQ(WriteBack(copy), b);
    ASSERT_EQ(borrowed.Borrow(b.data(), 4), 6u);
    EXPECT_TRUE(borrowed.Short());
    EXPECT_NE(borrowed.Data(), b.data());
    EXPECT_EQ(WriteBack(borrowed), (Bytes{0x02, 0x11, 0x22, 0x33, 0, 0}));
}

TEST(RecordLayout, CountBitsCountsEverySetBit) {
    for (const auto& [value, bits] : std::vector<std::pair<uint64_t, int>>{
             {0, 0}, {1, 1}, {0x81, 2}, {0xFF, 8}, {0x8000000000000001u, 2}, {~uint64_t{0}, 64}})
        EXPECT_EQ(CountBits(value), bits) << value;
}

TEST(RecordLayout, AllEETestIsPerField) {
    const Bytes b = {0xEE, 0xEE, 0xEE, 0x12, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0, 0, 0};
    TRecord<Plain> r;
    r.Load(b.data(), b.size());
    EXPECT_TRUE(r.IsEE("Word"));
    EXPECT_FALSE(r.IsEE("Bcd"));
    EXPECT_TRUE(r.IsEE("Time"));
    EXPECT_FALSE(r.IsEE("Raw"));
}

TEST(RecordLayout, SettingACountRecountsAndWritesTheNewElements) {
    TRecord<Counted> r;
    EXPECT_EQ(r.Length(), 2u);
    r.SetUint("N", 2);
    EXPECT_EQ(r.Length(), 6u);
    r.SetUint("Item", 0x0201, 1);
    r.SetUint("After", 9);
    EXPECT_EQ(WriteBack(r), (Bytes{2, 0, 0, 1, 2, 9}));

    TRecord<Plain> p;
    p.SetUint("Bcd", 1234);
    EXPECT_EQ(p.Data()[2], 0x34);
    EXPECT_EQ(p.Data()[3], 0x12);
    p.SetBit("Raw", 9, true);
    EXPECT_EQ(p.Data()[10], 0x02);
    // A name built at run time is looked up once, and one the layout lacks is refused.
    EXPECT_EQ(p.Uint(p.Field(std::string("B") + "cd")), 1234u);
    EXPECT_EQ(p.Field("Raw").Index(), TRecord<Plain>::Idx("Raw"));
    EXPECT_THROW(TRecord<Plain>::Field(std::string("Missing")), EAssertionFailed);
}

// A text field takes the GBK bytes of typed text, zero-padded: an element of its own size, or the
// run a count gives one-byte elements. More bytes than the room are refused, nothing written; a
// name handed on at run time for a raw write of a text field is refused too.
inline constexpr auto TextKinds =
    MakeLayout(Text("Apn", 4).Times(2), Bin("Len", 1), Text("User", 1).CountBy("Len"), Bin("Tail", 1));
TEST(RecordLayout, TextFieldsTakeTheBytesOfTypedTextWhole) {
    TRecord<TextKinds> r;
    r.SetGbk("Apn", TypedGbk("中", 4), 1);
    r.SetUint("Len", 3);
    r.SetGbk("User", TypedGbk("ab", 3));
    r.SetUint("Tail", 7);
    EXPECT_EQ(WriteBack(r), (Bytes{0, 0, 0, 0, 0xD6, 0xD0, 0, 0, 3, 'a', 'b', 0, 7}));
    EXPECT_EQ(r.TextSize("Apn"), 4u);
    EXPECT_EQ(r.TextSize("User"), 3u);

    EXPECT_THROW(r.SetGbk("Apn", TypedGbk("abcde", 5)), EAssertionFailed);
    EXPECT_THROW(r.SetGbk("User", TypedGbk("abcd", 4)), EAssertionFailed);
    EXPECT_EQ(WriteBack(r), (Bytes{0, 0, 0, 0, 0xD6, 0xD0, 0, 0, 3, 'a', 'b', 0, 7}));

    const uint8_t raw[4] = {'x', 'y', 'z', 'w'};
    const TRecord<TextKinds>::TName apn = TRecord<TextKinds>::Field("Apn");
    EXPECT_THROW(r.SetBytes(apn, raw, 4), EAssertionFailed);
    EXPECT_THROW(r.SetUint(TRecord<TextKinds>::Field("User"), 0x41), EAssertionFailed);
    EXPECT_EQ(WriteBack(r), (Bytes{0, 0, 0, 0, 0xD6, 0xD0, 0, 0, 3, 'a', 'b', 0, 7}));
}

// One field of each number format, and a counted one.
inline constexpr auto Numbers =
    MakeLayout(Fmt(2, "F2"), Fmt(4, "F4"), Fmt(12, "F12"), Fmt(5, "F5"), Fmt(6, "F6"), Fmt(7, "F7"), Fmt(8, "F8"), Fmt(13, "F13"), Fmt(22, "F22"),
               Fmt(23, "F23"), Fmt(25, "F25"), Fmt(26, "F26"), Fmt(9, "F9"), Fmt(15, "Time"), Bcd("Bcd", 2),
               Bin("N", 1), Fmt(5, "Each").CountBy("N"));

TEST(RecordLayout, ValuesGoThroughTheFormatTheLayoutDeclares) {
    static_assert(TRecord<Numbers>::FormatOf("F25") == 25 && TRecord<Numbers>::FormatOf("Bcd") == 0);
    const struct {
        const char* Field;
        double X;
        Bytes Wire;
    } cases[] = {
        {"F2", -123, {0x23, 0x91}},   {"F5", -12.3, {0x23, 0x81}},         {"F6", -1.23, {0x23, 0x81}},
        {"F7", 220.5, {0x05, 0x22}},  {"F8", 1234, {0x34, 0x12}},          {"F13", 1.2345, {0x45, 0x23, 0x01, 0x00}},
        {"F22", 5.5, {0x55}},         {"F23", 1.2345, {0x45, 0x23, 0x01}}, {"F25", -1.234, {0x34, 0x12, 0x80}},
        {"F26", 0.876, {0x76, 0x08}}, {"Bcd", 1234, {0x34, 0x12}},
        // A.4: the direction bit is the sign; A.12: twelve digits, every one exact.
        {"F4", -79, {0xF9}},          {"F4", 5, {0x05}},
        {"F12", 987654321012, {0x12, 0x10, 0x32, 0x54, 0x76, 0x98}},
    };
    TRecord<Numbers> r;
    for (const auto& c : cases) {
        r.SetValue(r.Field(c.Field), c.X);
        const uint8_t* p = r.Ptr(r.Field(c.Field));
        EXPECT_EQ(Bytes(p, p + c.Wire.size()), c.Wire) << c.Field;
        EXPECT_DOUBLE_EQ(r.Value(r.Field(c.Field)), c.X) << c.Field;
    }

    // A counted field: elements by index, one past the counts reads as zero bytes.
    r.SetUint("N", 2);
    r.SetValue("Each", 79.9, 1);
    EXPECT_DOUBLE_EQ(r.Value("Each", 1), 79.9);
    EXPECT_DOUBLE_EQ(r.Value("Each", 5), 0);
    EXPECT_DOUBLE_EQ(r.Value("N"), 2);

    // A format read only, or no number at all, is refused rather than written wrongly.
    const uint8_t f9[] = {0x56, 0x34, 0x92};
    r.SetBytes("F9", f9, 3);
    EXPECT_DOUBLE_EQ(r.Value("F9"), -12.3456);
    EXPECT_THROW(r.SetValue("F9", 1), EAssertionFailed);
    EXPECT_THROW(r.Value("Time"), EAssertionFailed);
    EXPECT_THROW(r.SetValue("Time", 1), EAssertionFailed);
    EXPECT_THROW(r.SetValue("Each", 1, 5), EAssertionFailed);
}

TEST(RecordLayout, SignAndAddressFormatsKeepTheirEdgeBytes) {
    TRecord<Numbers> r;
    // 80H (direction set, no digits) reads -0 and is written back as it came.
    const uint8_t minusZero = 0x80;
    r.SetBytes("F4", &minusZero, 1);
    EXPECT_TRUE(std::signbit(r.Value("F4")));
    r.SetValue("F4", r.Value("F4"));
    EXPECT_EQ(r.Ptr("F4")[0], 0x80);
    const TFormatCodec& a4 = FormatCodec(4);
    const TFormatCodec& a12 = FormatCodec(12);
    EXPECT_EQ(std::pair(a4.Min, a4.Max), std::pair(-79.0, 79.0));
    EXPECT_EQ(std::pair(a12.Min, a12.Max), std::pair(0.0, 999999999999.0));
    r.SetValue("F12", a12.Max);
    EXPECT_EQ(Bytes(r.Ptr("F12"), r.Ptr("F12") + 6), Bytes(6, 0x99));
    EXPECT_DOUBLE_EQ(r.Value("F12"), a12.Max);
}

// Every setter refuses a number its field does not hold, naming the field, and writes nothing:
// a binary field by its bytes, a BCD field by its digits, a format by its range once rounded as
// it keeps it. Typed text (SetText) is refused the same way with a ConversionError saying why.
inline constexpr auto Widths = MakeLayout(Bin("B1", 1), Bin("B2", 2), Bin("B6", 6), Bcd("D2", 2), Bcd("D1", 1),
                                          Fmt(2, "F2"), Fmt(4, "F4"), Fmt(5, "F5"), Fmt(7, "F7"), Fmt(8, "F8"),
                                          Fmt(12, "F12"), Fmt(13, "F13"), Fmt(22, "F22"), Fmt(25, "F25"),
                                          Bin("N", 1), Bin("Each", 2).CountBy("N"));

TEST(RecordLayout, SettersRefuseANumberTheFieldDoesNotHold) {
    const struct {
        const char* Field;
        double Largest, Past;
        const char* Text;  // Past as typed, or a number one digit longer
    } cases[] = {
        {"B1", 255, 256, "256"},
        {"B2", 65535, 65536, "65536"},
        {"B6", 281474976710655.0, 281474976710656.0, "281474976710656"},
        {"D2", 9999, 10000, "10000"},
        {"D1", 99, 100, "100"},
        {"F2", -999e4, -9995000, "-9995000"},
        {"F4", -79, -80, "-80"},
        {"F5", 799.9, 799.96, "799.96"},
        {"F7", 999.9, -0.1, "-0.1"},
        {"F8", 9999, 10000, "10000"},
        {"F12", 999999999999, 1e12, "1000000000000"},
        {"F13", 9999.9999, 12345.5, "12345.5"},
        {"F22", 9.9, 25.5, "25.5"},
        {"F25", 799.999, 800, "800"},
    };
    for (const auto& c : cases) {
        TRecord<Widths> r;
        const auto f = r.Field(c.Field);
        r.SetValue(f, c.Largest);
        EXPECT_DOUBLE_EQ(r.Value(f), c.Largest) << c.Field;
        const TRecord<Widths> before = r;
        EXPECT_THROW(r.SetValue(f, c.Past), EAssertionFailed) << c.Field;
        if (c.Past >= 0 && c.Past == std::trunc(c.Past) && TRecord<Widths>::FormatOf(f) == 0) {
            EXPECT_THROW(r.SetUint(f, static_cast<uint64_t>(c.Past)), EAssertionFailed) << c.Field;
        }
        try {
            r.SetText(f, c.Text);
            ADD_FAILURE() << c.Field << " took " << c.Text;
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), "数值范围为" + TRecord<Widths>::Range(f).Text()) << c.Field;
        }
        EXPECT_EQ(Bytes(r.Data(), r.Data() + r.Stored()), Bytes(before.Data(), before.Data() + before.Stored()))
            << c.Field;
    }

    TRecord<Widths> r;
    // The refusal names the field, the value and the range.
    try {
        r.SetUint("B1", 300);
        ADD_FAILURE() << "300 in one byte";
    } catch (const EAssertionFailed& e) {
        EXPECT_NE(std::string(e.what()).find("字段B1：数值300超出范围0~255"), std::string::npos) << e.what();
    }
    // A format written through its record refuses as its encoder does; an element of a counted
    // field as any other.
    EXPECT_THROW(r.Encode<TDataFormat04Class>("F4", TDataFormat04Rec{80, 0}), EAssertionFailed);
    r.SetUint("N", 2);
    EXPECT_THROW(r.SetUint("Each", 0x10000, 1), EAssertionFailed);
    // Typed text: sent as typed, rounded as the format keeps it, refused when it is no number.
    r.SetText("F22", " 9.94 ");
    EXPECT_EQ(r.Ptr("F22")[0], 0x99);
    r.SetText("B2", "$FFFF");
    EXPECT_EQ(r.Uint("B2"), 0xFFFFu);
    r.SetText("Each", "513", 1);
    EXPECT_EQ(r.Uint("Each", 1), 513u);
    EXPECT_THROW(r.SetText("B1", "1.5"), ConversionError);
    EXPECT_THROW(r.SetText("F5", "abc"), ConversionError);
    EXPECT_THROW(r.SetText("F5", ""), ConversionError);
    EXPECT_THROW(r.SetText("B6", "99999999999999999999999"), ConversionError);
}

// Structured formats through the format the layout declares: a name declared in another format
// does not compile (tests/compile_fail); one passed on at run time is refused when run.
inline constexpr auto Structured =
    MakeLayout(Fmt(1, "Time"), Fmt(3, "Energy"), Bin("N", 1), Fmt(19, "Start").CountBy("N"));

TEST(RecordLayout, StructuredFormatsAreWrittenAndReadByTheLayoutsFormat) {
    using R = TRecord<Structured>;
    static_assert(R::TFormatName<TDataFormat03Class>::Declared("Energy"));
    static_assert(!R::TFormatName<TDataFormat01Class>::Declared("Energy"));  // another format
    static_assert(!R::TFormatName<TDataFormat03Class>::Declared("N"));       // no format at all
    static_assert(!R::TFormatName<TDataFormat03Class>::Declared("Energie"));
    TRecord<Structured> r;
    r.Encode<TDataFormat01Class>("Time", {24, 5, 3, 15, 12, 45, 30});
    r.Encode<TDataFormat03Class>("Energy", {-1234567, 1});
    r.SetUint("N", 2);
    r.Encode<TDataFormat19Class>("Start", {23, 59}, 1);
    EXPECT_EQ(WriteBack(r), (Bytes{0x30, 0x45, 0x12, 0x15, 0xA3, 0x24, 0x67, 0x45, 0x23, 0x51, 0x02, 0, 0, 0x59, 0x23}));
    EXPECT_EQ(r.Decode<TDataFormat01Class>("Time"), (TDataFormat01Rec{24, 5, 3, 15, 12, 45, 30}));
    EXPECT_EQ(r.Decode<TDataFormat03Class>("Energy"), (TDataFormat03Rec{-1234567, 1}));
    EXPECT_EQ(r.Decode<TDataFormat19Class>("Start", 1), (TDataFormat19Rec{23, 59}));
    EXPECT_EQ(r.Decode<TDataFormat19Class>("Start", 7), (TDataFormat19Rec{}));  // past the counts
    EXPECT_THROW(r.Encode<TDataFormat19Class>("Start", {1, 2}, 2), EAssertionFailed);

    const TRecord<Structured>::TName energy = r.Field(std::string("Energy"));
    EXPECT_EQ(r.Decode<TDataFormat03Class>(energy).Value, -1234567);
    EXPECT_THROW(r.Decode<TDataFormat01Class>(energy), EAssertionFailed);
}

}  // namespace

namespace {

// Per point the total and M rates: Points(Density) x (M + 1) values.
inline constexpr auto PointRates = MakeLayout(
    Bin("Density", 1), Bin("M", 1), Raw("Value", 1).CountBy("Density", DensityPoints).TimesCount("M", CountPlusOne));
inline constexpr auto Route = MakeLayout(Bin("Levels", 1), Raw("Relay", 2).CountBy("Levels"));

TEST(RecordLayout, ASecondCountMultipliesTheFirst) {
    struct Case {
        Bytes data;
        size_t length;
        bool isShort;
    };
    const Case cases[] = {
        {{1, 2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 2 + 4 * 3, false},
        {{2, 0, 7, 8}, 2 + 2, false},
        {{2, 3, 1}, 2 + 2 * 4, true},
        {{9, 3}, 0, true},  // the first factor is invalid
        {{1, 0xFF}, 2 + 4 * 256, true},
    };
    for (const Case& c : cases) {
        TRecord<PointRates> rec;
        EXPECT_EQ(rec.Load(c.data.data(), c.data.size()), c.length) << int(c.data[0]) << "/" << int(c.data[1]);
        EXPECT_EQ(rec.Short(), c.isShort);
    }
    TRecord<PointRates> rec;
    const Bytes d = {2, 1, 10, 11, 20, 21};
    rec.Load(d.data(), d.size());
    EXPECT_EQ(rec.Uint("Value", 2), 20u);  // point 2's total
    EXPECT_EQ(WriteBack(rec), d);
    rec.SetUint("M", 0);  // a second count set anew recounts
    EXPECT_EQ(rec.Length(), 4u);
}

TEST(RecordLayout, ListsStepOverRecordsOfTheirOwnLength) {
    const Bytes d = {1, 0xA1, 0xA2, 2, 0xB1, 0xB2, 0xC1, 0xC2, 0, 0xFF};
    TRecordList<Route> list;
    EXPECT_EQ(list.Load(d.data(), d.size(), 3), 3u + 5u + 1u);
    ASSERT_EQ(list.Loaded(), 3u);
    EXPECT_FALSE(list.Short());
    EXPECT_EQ(list[1].Uint("Relay", 1), 0xC2C1u);
    TMemoryStream s;
    list.Write(s);
    EXPECT_EQ(s.Bytes(), Bytes(d.begin(), d.begin() + 9));

    // The frame ends inside the second record: the length passes the end, records the data do not
    // reach count as records of zero bytes.
    EXPECT_EQ(list.Load(d.data(), 5, 3), 3u + 5u + 1u);
    EXPECT_TRUE(list.Short());
    EXPECT_EQ(list.Loaded(), 2u);
    EXPECT_EQ(list.Load(nullptr, 0, 2), 2u);
    EXPECT_TRUE(list.Short());
}

}  // namespace
