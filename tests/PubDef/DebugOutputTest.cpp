/*
 * Checks how raw little-endian field bytes become lines of text, and which lines reach the sink.
 * The fixture's sink collects text and level; a table then drives the formatters one row at a
 * time, comparing the line and the caller's bytes afterwards, since some formatters rewrite FFH as
 * EEH in place. Further tests cover the value text of format 14, record fields whose layout picks
 * the formatter, and sinks that are unassigned or want certain levels. The rewrite and the value
 * text must not depend on whether a line is shown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PubDef/Common/Errors.h"
#include "PubDef/Frame/DebugOutput.h"
#include "PubDef/Frame/ItemOut.h"
#include "PubDef/Registry/RecordLayout.h"

using ::testing::ElementsAre;

namespace {

// One call of the sink. The defaulted comparison lets ElementsAre match text and level together.
struct Line {
    std::string text;
    int level;
    bool operator==(const Line&) const = default;
};

class DebugOutputTest : public ::testing::Test {
protected:
    DebugOutputTest() {
        // The sink captures this, so it adds to the fixture's own lines; a copy of the sink, as a
        // child stream takes, adds to the same vector.
        obj.OnOutput = [this](const std::string& t, uint8_t level) { lines.push_back({t, level}); };
    }
    TDebugOuputObject obj;
    std::vector<Line> lines;
};

using Call = std::function<void(const TDebugOuputObject&, uint8_t*)>;

// One formatter call with its input and results. The name labels a failure, as many rows differ in
// a single byte.
struct Row {
    const char* name;
    // Low byte first. OutWord reads 34 12 as 1234H and shows 4660, while the numbered formats
    // mostly read packed decimal digits: the same two bytes give 12.34 in format 06, 123.4 in
    // format 07 and 1234 in format 08, so just the place of the point differs.
    std::vector<uint8_t> in;
    // Gets a pointer to bytes it may change. OutByte takes its byte by value instead, so it has no
    // way to alter the caller's.
    Call call;
    // Signs sit in the last byte. In format 05, 55 82 has the top bit set, leaving the digits
    // 0255, hence -25.5. In format 03, 12H as the last byte means minus and a leading digit 2,
    // while 42H means MWh and the same digit; the number is padded to 8 places. Format 01 keeps
    // the weekday in the top three bits of the month byte, so 66H is month 06 and weekday 3.
    // Format 02 takes the digits 125 from 25 A1 and scales them by the high nibble A to 12.500.
    std::string line;            // after the title "T:"
    // Formatters differ in how they treat FFH. Formats 09 and 10, for example, turn each FFH into
    // EEH and leave the other bytes, so FF 34 FF becomes EE 34 EE; formats 07, 11 and 12 and the
    // OutSmallData family report no data but leave the bytes alone. EEH differs too: one is enough
    // in formats 06 and 08, but OutWord and format 18 still show a value when just one byte has
    // it. There EEH decodes as 14 * 10 + 14 = 154, which gives the odd minutes 08:154.
    std::vector<uint8_t> after;  // the caller's bytes after the call; empty: unchanged
};

// The title is put in front of the value as it is, colon included.
const std::string T = "T:";
// A made-up unit, so that a row shows whether the formatter appends it. Format 03 prints kWh or
// MWh instead, and the date formats and format 52 leave it out.
const std::string U = "U";

// clang-format off
const Row Rows[] = {
    {"OutByte 0", {0x00}, [](auto& o, auto* d) { o.OutByte(T, d[0], U); }, "0U", {}},
    {"OutByte EE", {0xEE}, [](auto& o, auto* d) { o.OutByte(T, d[0], U); }, "无该项数据", {}},
    {"OutWord", {0x34, 0x12}, [](auto& o, auto* d) { o.OutWord(T, d, U); }, "4660U", {}},
    {"OutWord EE 00 is a value", {0xEE, 0x00}, [](auto& o, auto* d) { o.OutWord(T, d, U); }, "238U", {}},
    {"OutWord EEEE", {0xEE, 0xEE}, [](auto& o, auto* d) { o.OutWord(T, d, U); }, "无该项数据", {}},
    {"OutFormat01", {0x30, 0x45, 0x12, 0x15, 0x66, 0x24}, [](auto& o, auto* d) { o.OutFormat01(T, d, U); },
     "2024年06月15日  12:45:30 星期3(7为星期日,0无效)", {}},
    {"OutFormat01 FF", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, [](auto& o, auto* d) { o.OutFormat01(T, d, U); },
     "无该项数据", {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
    {"OutFormat02", {0x25, 0xA1}, [](auto& o, auto* d) { o.OutFormat02(T, d, U); }, "12.500U", {}},
    {"OutFormat02 EE", {0xEE, 0xEE}, [](auto& o, auto* d) { o.OutFormat02(T, d, U); }, "无该项数据", {}},
    {"OutFormat03 kWh", {0x78, 0x56, 0x34, 0x12}, [](auto& o, auto* d) { o.OutFormat03(T, d, U); },
     "-2345678kWh", {}},
    {"OutFormat03 MWh", {0x78, 0x56, 0x34, 0x42}, [](auto& o, auto* d) { o.OutFormat03(T, d, U); },
     " 2345678MWh", {}},
    {"OutFormat03 pads to 8", {0x05, 0x00, 0x00, 0x00}, [](auto& o, auto* d) { o.OutFormat03(T, d, U); },
     "       5kWh", {}},
    {"OutFormat03 EE", {0xEE, 0xEE, 0xEE, 0xEE}, [](auto& o, auto* d) { o.OutFormat03(T, d, U); }, "无该项数据", {}},
    {"OutFormat05", {0x55, 0x82}, [](auto& o, auto* d) { o.OutFormat05(T, d, U); }, "-25.5U", {}},
    {"OutFormat05 FF in place", {0xFF, 0xFF}, [](auto& o, auto* d) { o.OutFormat05(T, d, U); }, "无该项数据",
     {0xEE, 0xEE}},
    {"OutFormat06", {0x34, 0x12}, [](auto& o, auto* d) { o.OutFormat06(T, d, U); }, "12.34U", {}},
    {"OutFormat06 any EE", {0xEE, 0x12}, [](auto& o, auto* d) { o.OutFormat06(T, d, U); }, "无该项数据", {}},
    {"OutFormat07", {0x34, 0x12}, [](auto& o, auto* d) { o.OutFormat07(T, d, U); }, "123.4U", {}},
    {"OutFormat07 FF untouched", {0xFF, 0xFF}, [](auto& o, auto* d) { o.OutFormat07(T, d, U); }, "无该项数据", {}},
    {"OutFormat07 one FF", {0x34, 0xFF}, [](auto& o, auto* d) { o.OutFormat07(T, d, U); }, "无该项数据", {}},
    {"OutFormat08", {0x34, 0x12}, [](auto& o, auto* d) { o.OutFormat08(T, d, U); }, "1234U", {}},
    {"OutFormat08 any EE", {0x34, 0xEE}, [](auto& o, auto* d) { o.OutFormat08(T, d, U); }, "无该项数据", {}},
    {"OutFormat09", {0x56, 0x34, 0x92}, [](auto& o, auto* d) { o.OutFormat09(T, d, U); }, "-12.3456U", {}},
    {"OutFormat09 FF in place", {0xFF, 0x00, 0x00}, [](auto& o, auto* d) { o.OutFormat09(T, d, U); }, "无该项数据",
     {0xEE, 0x00, 0x00}},
    {"OutFormat10", {0x56, 0x34, 0x12}, [](auto& o, auto* d) { o.OutFormat10(T, d, U); }, "123456U", {}},
    {"OutFormat10 every FF", {0xFF, 0x34, 0xFF}, [](auto& o, auto* d) { o.OutFormat10(T, d, U); }, "无该项数据",
     {0xEE, 0x34, 0xEE}},
    {"OutFormat11", {0x78, 0x56, 0x34, 0x12}, [](auto& o, auto* d) { o.OutFormat11(T, d, U); }, "123456.78U", {}},
    {"OutFormat11 one FF", {0x78, 0xFF, 0x34, 0x12}, [](auto& o, auto* d) { o.OutFormat11(T, d, U); },
     "无该项数据", {}},
    {"OutFormat12 no leading zeros", {0x56, 0x34, 0x12, 0x00, 0x00, 0x00},
     [](auto& o, auto* d) { o.OutFormat12(T, d, U); }, "123456U", {}},
    {"OutFormat12 one FF", {0x56, 0x34, 0x12, 0x00, 0x00, 0xFF}, [](auto& o, auto* d) { o.OutFormat12(T, d, U); },
     "无该项数据", {}},
    {"OutFormat13", {0x78, 0x56, 0x34, 0x12}, [](auto& o, auto* d) { o.OutFormat13(T, d, U); }, "1234.5678U", {}},
    {"OutFormat15", {0x30, 0x08, 0x15, 0x06, 0x24}, [](auto& o, auto* d) { o.OutFormat15(T, d, U); },
     "2024年06月15 08:30", {}},
    {"OutFormat15 FF", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, [](auto& o, auto* d) { o.OutFormat15(T, d, U); },
     "无该项数据", {0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
    {"OutFormat17", {0x30, 0x08, 0x15, 0x06}, [](auto& o, auto* d) { o.OutFormat17(T, d, U); }, "06月15日 08:30", {}},
    {"OutFormat17 one FF", {0xFF, 0x08, 0x15, 0x06}, [](auto& o, auto* d) { o.OutFormat17(T, d, U); },
     "无该项数据", {0xEE, 0x08, 0x15, 0x06}},
    {"OutFormat18", {0x30, 0x08, 0x15}, [](auto& o, auto* d) { o.OutFormat18(T, d, U); }, "15日 08:30", {}},
    {"OutFormat18 some EE is a value", {0xEE, 0x08, 0x15}, [](auto& o, auto* d) { o.OutFormat18(T, d, U); },
     "15日 08:154", {}},
    {"OutFormat19", {0x30, 0x08}, [](auto& o, auto* d) { o.OutFormat19(T, d, U); }, "08:30", {}},
    {"OutFormat19 FF", {0xFF, 0xFF}, [](auto& o, auto* d) { o.OutFormat19(T, d, U); }, "无该项数据", {0xEE, 0xEE}},
    {"OutFormat20", {0x15, 0x06, 0x24}, [](auto& o, auto* d) { o.OutFormat20(T, d, U); }, "2024年06月15日", {}},
    {"OutFormat20 EE", {0xEE, 0xEE, 0xEE}, [](auto& o, auto* d) { o.OutFormat20(T, d, U); }, "无该项数据", {}},
    {"OutFormat21", {0x06, 0x24}, [](auto& o, auto* d) { o.OutFormat21(T, d, U); }, "2024年06月", {}},
    {"OutFormat21 every FF", {0xFF, 0xFF}, [](auto& o, auto* d) { o.OutFormat21(T, d, U); }, "无该项数据",
     {0xEE, 0xEE}},
    {"OutFormat22", {0x25}, [](auto& o, auto* d) { o.OutFormat22(T, d, U); }, "2.5U", {}},
    {"OutFormat22 EE", {0xEE}, [](auto& o, auto* d) { o.OutFormat22(T, d, U); }, "无该项数据", {}},
    {"OutFormat23", {0x56, 0x34, 0x12}, [](auto& o, auto* d) { o.OutFormat23(T, d, U); }, "12.3456U", {}},
    {"OutFormat23 FF", {0x56, 0xFF, 0x12}, [](auto& o, auto* d) { o.OutFormat23(T, d, U); }, "无该项数据",
     {0x56, 0xEE, 0x12}},
    {"OutFormat24", {0x56, 0x34, 0x12}, [](auto& o, auto* d) { o.OutFormat24(T, d, U); }, "1234.56U", {}},
    {"OutFormat24MonDay", {0x15, 0x06}, [](auto& o, auto* d) { o.OutFormat24MonDay(T, d, U); }, "06月15日", {}},
    {"OutFormat24MonDay FF", {0xFF, 0xFF}, [](auto& o, auto* d) { o.OutFormat24MonDay(T, d, U); }, "无该项数据",
     {0xEE, 0xEE}},
    {"OutFormat25", {0x56, 0x34, 0x92}, [](auto& o, auto* d) { o.OutFormat25(T, d, U); }, "-123.456U", {}},
    {"OutFormat25 FF", {0xFF, 0x34, 0x12}, [](auto& o, auto* d) { o.OutFormat25(T, d, U); }, "无该项数据",
     {0xEE, 0x34, 0x12}},
    {"OutFormat26", {0x56, 0x34}, [](auto& o, auto* d) { o.OutFormat26(T, d, U); }, "3.456U", {}},
    {"OutFormat26 FF", {0x56, 0xFF}, [](auto& o, auto* d) { o.OutFormat26(T, d, U); }, "无该项数据", {0x56, 0xEE}},
    {"OutFormat28", {0x50, 0x30, 0x45, 0x23, 0x01}, [](auto& o, auto* d) { o.OutFormat28(T, d, U); },
     "123度 45分:30.50秒", {}},
    {"OutFormat28 EE", {0xEE, 0xEE, 0xEE, 0xEE, 0xEE}, [](auto& o, auto* d) { o.OutFormat28(T, d, U); },
     "无该项数据", {}},
    {"OutFormat50", {0x30, 0x45, 0x12, 0x15, 0x06, 0x24}, [](auto& o, auto* d) { o.OutFormat50(T, d, U); },
     "2024年06月15 12:45:30", {}},
    {"OutFormat50 FF", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, [](auto& o, auto* d) { o.OutFormat50(T, d, U); },
     "无该项数据", {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
    {"OutFormat51", {0x56, 0x34, 0x12}, [](auto& o, auto* d) { o.OutFormat51(T, d, U); }, "1234.56U", {}},
    {"OutFormat51 FF", {0x56, 0x34, 0xFF}, [](auto& o, auto* d) { o.OutFormat51(T, d, U); }, "无该项数据",
     {0x56, 0x34, 0xEE}},
    {"OutFormat52", {0x78, 0x56, 0x34, 0x12}, [](auto& o, auto* d) { o.OutFormat52(T, d, U); }, "12345678", {}},
    {"OutFormat52 upper case", {0xEF, 0xCD, 0xAB, 0x0A}, [](auto& o, auto* d) { o.OutFormat52(T, d, U); },
     "0AABCDEF", {}},
    {"OutFormat52 EE", {0xEE, 0xEE, 0xEE, 0xEE}, [](auto& o, auto* d) { o.OutFormat52(T, d, U); }, "无该项数据", {}},
    {"OutHex4", {0x0A, 0x0B, 0xC0, 0xFD}, [](auto& o, auto* d) { o.OutHex4(T, d, U); }, "FDC00B0AU", {}},
    {"OutHex4 any EE", {0x0A, 0xEE, 0x0C, 0x0D}, [](auto& o, auto* d) { o.OutHex4(T, d, U); }, "无该项数据", {}},
    {"OutSmallData", {0x78, 0x56, 0x34, 0x12}, [](auto& o, auto* d) { o.OutSmallData(T, d, U); }, "123456.78U", {}},
    {"OutSmallData FF", {0x78, 0x56, 0xFF, 0x12}, [](auto& o, auto* d) { o.OutSmallData(T, d, U); }, "无该项数据",
     {}},
    {"OutSmallData EE is a value", {0x00, 0x00, 0x00, 0xEE}, [](auto& o, auto* d) { o.OutSmallData(T, d, U); },
     "1540000.00U", {}},
    {"OutSmallData2", {0x34, 0x12}, [](auto& o, auto* d) { o.OutSmallData2(T, d, U); }, "123.4U", {}},
    {"OutSmallData2 FF", {0xFF, 0x12}, [](auto& o, auto* d) { o.OutSmallData2(T, d, U); }, "无该项数据", {}},
    {"OutSmallData3", {0x34, 0x92}, [](auto& o, auto* d) { o.OutSmallData3(T, d, U); }, "-12.34U", {}},
    {"OutSmallData3 FF", {0x34, 0xFF}, [](auto& o, auto* d) { o.OutSmallData3(T, d, U); }, "无该项数据", {}},
    {"OutSmallData4", {0x56, 0x34, 0x92}, [](auto& o, auto* d) { o.OutSmallData4(T, d, U); }, "-12.3456U", {}},
    {"OutSmallData4 FF", {0xFF, 0x34, 0x12}, [](auto& o, auto* d) { o.OutSmallData4(T, d, U); }, "无该项数据", {}},
    {"OutSmallData5", {0x55, 0x82}, [](auto& o, auto* d) { o.OutSmallData5(T, d, U); }, "-25.5U", {}},
    {"OutSmallData5 FF", {0x55, 0xFF}, [](auto& o, auto* d) { o.OutSmallData5(T, d, U); }, "无该项数据", {}},
};
// clang-format on

}  // namespace

TEST_F(DebugOutputTest, FormatterTable) {
    for (const Row& r : Rows) {
        // Without this the lines of earlier rows would still be there, and ElementsAre demands
        // exactly one.
        lines.clear();
        // A copy, because the formatter may write to its input and the row is needed unchanged for
        // the comparison below.
        std::vector<uint8_t> data = r.in;
        r.call(obj, data.data());
        EXPECT_THAT(lines, ElementsAre(Line{T + r.line, 0})) << r.name;
        // An empty after stands for the input itself, so every row also proves that no byte was
        // changed beyond those it lists.
        EXPECT_EQ(data, r.after.empty() ? r.in : r.after) << r.name;
    }
}

// Format 14 hands back its value without title or unit. The bytes 78 56 34 12 09 read from the end
// as 0912345678; with four decimals and no leading zero that is 91234.5678.
TEST_F(DebugOutputTest, OutFormat14ValueText) {
    uint8_t value[] = {0x78, 0x56, 0x34, 0x12, 0x09};
    std::string text = "old";
    obj.OutFormat14(T, value, U, text);
    EXPECT_EQ(text, "91234.5678");
    // A single EEH makes the whole value missing. The returned text and the shown line then use
    // different wordings, so a caller cannot compare one with the other.
    uint8_t none[] = {0x78, 0x56, 0xEE, 0x12, 0x09};
    obj.OutFormat14(T, none, U, text);
    EXPECT_EQ(text, "无效数据");
    EXPECT_THAT(lines, ElementsAre(Line{"T:91234.5678U", 0}, Line{"T:无该项数据", 0}));
}

// A field's line by the format its layout declares: FFH turns into EEH in the record's own bytes;
// a record held const gives lines only through formatters that leave the bytes; A.14 answers
// its value text too.
TEST_F(DebugOutputTest, OutFieldTakesTheLayoutsFormat) {
    // The fields take 5, 2 and 5 bytes in this order. The layout is a template argument of
    // TRecord, so it has to be a compile-time constant.
    static constexpr auto Layout = MakeLayout(Fmt(15, "Time"), Fmt(2, "Power"), Fmt(14, "Energy"));
    TRecord<Layout> rec;
    // Five FFH for Time, then 25 A1 for Power, and the last five for Energy, the same values as in
    // the tests above.
    const std::vector<uint8_t> bytes = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x25, 0xA1, 0x78, 0x56, 0x34, 0x12, 0x09};
    rec.Load(bytes.data(), bytes.size());
    std::string text;
    OutField(obj, T, rec, "Time", U);
    OutField(obj, T, rec, "Energy", U, text);
    EXPECT_EQ(text, "91234.5678");
    // Formatting Time has replaced its five FFH in the record, so a later read sees EEH. Reading
    // the field before the OutField call would give another value.
    EXPECT_EQ(rec.Uint("Time"), 0xEEEEEEEEEEu);

    // The same record through a const reference, which selects the OutField that may not change
    // the bytes.
    const auto& held = rec;
    OutField(obj, T, held, "Power", U);
    // The lines follow the order of the calls, not that of the fields in the layout.
    EXPECT_THAT(lines, ElementsAre(Line{"T:无该项数据", 0}, Line{"T:91234.5678U", 0}, Line{"T:12.500U", 0}));
    // Format 15 rewrites FFH in place, which a const record cannot allow. The refusal depends on
    // the format and not on the bytes, since Time holds no FFH any more.
    EXPECT_THROW(OutField(obj, T, held, "Time", U), EAssertionFailed);
    // Format 02 has no value text to hand back, so asking for one is an error and does not leave
    // the string silently unset.
    EXPECT_THROW(OutField(obj, T, rec, "Power", U, text), EAssertionFailed);
}

TEST_F(DebugOutputTest, OutputPassesTextAndLevel) {
    // An empty text is still a line and must reach the sink.
    obj.Output("", 0);
    obj.Output("dump", 1);
    TDebugOuputStream stream;
    stream.OnOutput = obj.OnOutput;  // a child takes its creator's sink
    stream.Output("search", 3);
    EXPECT_THAT(lines, ElementsAre(Line{"", 0}, Line{"dump", 1}, Line{"search", 3}));
}

// An object whose sink was not assigned must stay usable: output is dropped without an exception.
TEST(DebugOutputNoSink, FormattersAndOutputDoNothing) {
    TDebugOuputObject obj;
    uint8_t ff[] = {0xFF, 0xFF};
    EXPECT_NO_THROW(obj.Output("x", 0));
    EXPECT_NO_THROW(obj.OutByte(T, 1, U));
    EXPECT_NO_THROW(obj.OutFormat05(T, ff, U));
    // Code that reads the bytes after formatting relies on EEH whether or not anyone listens.
    EXPECT_EQ(ff[0], 0xEE) << "the rewrite does not depend on the sink";
    TDebugOuputStream s;
    EXPECT_NO_THROW(s.Output("x", 1));
}

TEST(DebugOutputLevels, TheSinkSaysWhichLevelsItWants) {
    int calls = 0;
    // A plain callable without a level set, which a sink accepts as wanting every level.
    auto count = [&calls](const std::string&, uint8_t) { ++calls; };
    struct Case {
        const char* name;
        TDebugOuputEvent sink;
        bool wants0, wants1, wants3;
    };
    // A sink is a function plus a set of level bits. Bits 0 and 3 together want levels 0 and 3 but
    // not 1, and a set of 0 wants nothing although a function is present. An unassigned sink wants
    // nothing either.
    const Case cases[] = {
        {"unassigned", {}, false, false, false},
        {"every level by default", count, true, true, true},
        {"raw dump only", {count, TDebugOuputEvent::LevelBit(1)}, false, true, false},
        {"explanation and search errors",
         {count, TDebugOuputEvent::LevelBit(0) | TDebugOuputEvent::LevelBit(3)},
         true,
         false,
         true},
        {"nothing", {count, 0}, false, false, false},
    };
    for (const Case& c : cases) {
        TDebugOuputObject obj;
        obj.OnOutput = c.sink;
        // Shows answers from the sink's set without calling it, so a caller can ask before
        // building a costly text.
        EXPECT_EQ(obj.Shows(0), c.wants0) << c.name;
        EXPECT_EQ(obj.Shows(1), c.wants1) << c.name;
        EXPECT_EQ(obj.Shows(3), c.wants3) << c.name;
        // A copy keeps the set: children share their creator's sink and its levels.
        TDebugOuputStream child;
        child.OnOutput = obj.OnOutput;
        EXPECT_EQ(child.Shows(1), c.wants1) << c.name;
    }
}

TEST(DebugOutputLevels, FormattersBuildNothingForASinkThatDoesNotShowTheirLevel) {
    int calls = 0;
    TDebugOuputObject obj;
    // The set holds level 1 alone, while the formatters report at level 0, so none of the calls
    // below may reach the counter.
    obj.OnOutput = {[&calls](const std::string&, uint8_t) { ++calls; }, TDebugOuputEvent::LevelBit(1)};
    uint8_t ff[] = {0xFF, 0xFF, 0xFF};
    obj.OutByte(T, 1, U);
    // Chosen because it has a side effect: format 10 rewrites each of the three FFH.
    obj.OutFormat10(T, ff, U);
    uint8_t value[] = {0x78, 0x56, 0x34, 0x12, 0x09};
    std::string text;
    obj.OutFormat14(T, value, U, text);
    EXPECT_EQ(calls, 0);
    // What the formatters do besides their line still happens.
    EXPECT_THAT(ff, ElementsAre(0xEE, 0xEE, 0xEE));
    // The value text is a result for the caller and not part of the display, so it is filled in
    // although the line is suppressed.
    EXPECT_EQ(text, "91234.5678");
}
