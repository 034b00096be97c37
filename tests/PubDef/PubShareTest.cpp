/*
 * Checks the PubShare conversion, bit and padding helpers against exact results, and
 * LoadDebugLogSwitches against the exact sequence of store accesses it makes. Many tests walk a
 * table of inputs and wanted outputs, with a trace or streamed suffix that names the failing row.
 * Refusals are compared by the full text of the ConversionError, so rewording a message breaks
 * these tests. The switch tests put a RecordingStore in place through SetSettingsStore before each
 * test and take it out afterwards, so the load has to run between the two.
 */
#include "PubDef/Share/PubShare.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/SettingsStore.h"

namespace {

// Takes ints so that literals such as 0xFF need no cast inside the braces. Each value keeps only
// its low 8 bits.
std::vector<uint8_t> Bytes(std::initializer_list<int> v) {
    std::vector<uint8_t> out;
    for (int b : v) out.push_back(static_cast<uint8_t>(b));
    return out;
}

TEST(PubShare, BytesToHexAndDump) {
    EXPECT_EQ(BytesToHex(Bytes({0x00, 0x0A, 0xFF, 0x5c})), "000AFF5C");
    EXPECT_EQ(BytesToHex(nullptr, 0), "");

    // Seventeen bytes is one more than a full row. Every byte is followed by a separator, a line
    // feed after the 16th and a space otherwise, so a short last row ends in a space.
    std::vector<uint8_t> b17(17);
    for (size_t i = 0; i < b17.size(); ++i) b17[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(BytesToHexDump(b17),
              "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n"
              "10 ");
    // At three characters a byte, 32 bytes give 96. The separators of the 16th and 32nd bytes fall
    // at 16*3-1 = 47 and 32*3-1 = 95, so a full last row ends in a line feed too.
    std::vector<uint8_t> b32(32, 0xAB);
    const std::string dump = BytesToHexDump(b32);
    EXPECT_EQ(dump.size(), 96u);
    EXPECT_EQ(dump[47], '\n');
    EXPECT_EQ(dump[95], '\n');
    EXPECT_EQ(dump.substr(45, 4), "AB\nA");
}

TEST(PubShare, ReverseBytesAndPairs) {
    auto b = Bytes({1, 2, 3, 4, 5});
    ReverseBytes(b.data(), 4);
    EXPECT_EQ(b, Bytes({4, 3, 2, 1, 5}));  // only Len bytes move
    // The vector overload reverses the whole buffer, starting from what the call above left: 4 3 2
    // 1 5 becomes 5 1 2 3 4.
    ReverseBytes(b);
    EXPECT_EQ(b, Bytes({5, 1, 2, 3, 4}));

    // Only the order of the pairs turns round; the two digits inside a pair stay as they are.
    EXPECT_EQ(ReverseHexPairs("123456"), "563412");
    EXPECT_EQ(ReverseHexPairs(""), "");
    EXPECT_EQ(ReverseHexPairs("AB"), "AB");
}

TEST(PubShare, PaddingAndBaseTwoTexts) {
    struct PadCase {
        std::string s;
        int n;
        std::string want;
    };
    // The result has exactly n characters: a longer text loses its front, so "12345" at 4 gives
    // "2345", and a width of 0 gives nothing.
    for (const auto& c :
         std::vector<PadCase>{{"12345", 4, "2345"}, {"7", 3, "007"}, {"", 2, "00"}, {"12", 2, "12"}, {"12", 0, ""}})
        EXPECT_EQ(PadLeftZero(c.s, c.n), c.want) << c.s << "," << c.n;

    struct SideCase {
        std::string s;
        int len;
        std::string side;
        std::string want;
    };
    // Unlike PadLeftZero, this never shortens: a text at or over the length comes back whole. The
    // side word is case-sensitive, and one that is not recognised leaves the text unpadded.
    for (const auto& c : std::vector<SideCase>{{"AB", 4, "Head", "**AB"},
                                               {"AB", 4, "Last", "AB**"},
                                               {"AB", 4, "head", "AB"},
                                               {"AB", 4, "Middle", "AB"},
                                               {"ABCDE", 4, "Head", "ABCDE"},
                                               {"ABCD", 4, "Last", "ABCD"}})
        EXPECT_EQ(PadStr(c.s, c.len, '*', c.side), c.want) << c.s << "," << c.side;

    struct BinCase {
        int64_t v;
        int digits;
        std::string want;
    };
    // The digit count is a minimum width: 300 needs nine bits and keeps them all at width 4. A
    // negative value yields no bits of its own, only the zero padding, and 0 at width 0 is an
    // empty text.
    for (const auto& c : std::vector<BinCase>{
             {5, 8, "00000101"}, {0, 4, "0000"}, {300, 4, "100101100"}, {-3, 3, "000"}, {0, 0, ""}, {1, 0, "1"}})
        EXPECT_EQ(IntToBinStr(c.v, c.digits), c.want) << c.v << "," << c.digits;

    // The 'x' counts as a zero bit but still holds its place, giving 4 + 0 + 1.
    EXPECT_EQ(BinStrToInt("1x1"), 5);
    EXPECT_EQ(BinStrToInt(""), 0);
    EXPECT_EQ(BinStrToInt("100101100"), 300);
    EXPECT_EQ(BinStrToInt(IntToBinStr(0x7FFFFFFF, 0)), 0x7FFFFFFF);

    // Each hex digit becomes four bits, so leading zeros are kept.
    EXPECT_EQ(HexToBinStr("A5"), "10100101");
    EXPECT_EQ(HexToBinStr("0f"), "00001111");
    EXPECT_EQ(HexToBinStr(""), "");

    EXPECT_EQ(MinInt(3, -2), -2);
    EXPECT_EQ(MinInt(4, 4), 4);
}

TEST(PubShare, HexToBytes) {
    // The 0xEE filler shows which bytes were written: after a three-byte read the fourth must
    // still hold it.
    uint8_t buf[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    HexToBytes("0aFF1c", buf, 3);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 4), Bytes({0x0A, 0xFF, 0x1C, 0xEE}));
    EXPECT_EQ(HexToBytes("68FFEE16", 2), Bytes({0x68, 0xFF}));  // a count below the text reads only the front
    EXPECT_TRUE(HexToBytes("", 0).empty());
}

// Typed hex goes out whole or is refused saying why: no digit is dropped ("ABC" once went out as
// ABH), and a field of a fixed width takes exactly its pairs.
TEST(PubShare, TypedHexSendsEveryDigitOrRefusesTheText) {
    struct Case {
        const char* text;
        size_t count;  // 0: any number of pairs
        std::vector<uint8_t> bytes;
        std::string refusal;
    };
    // The rows also fix the order of the checks. "12\t34" has an odd length, yet the tab is what
    // gets reported, so control characters come before pairing. Nine digits for a 4-byte field are
    // refused as unpaired, so pairing comes before width. Places count from 1: the carriage return
    // at index 4 is the 5th character.
    const Case cases[] = {
        {"", 0, {}, ""},
        {"0aFF1c", 0, {0x0A, 0xFF, 0x1C}, ""},
        {"ABC", 0, {}, "'ABC' 不是成对的十六进制数字"},
        {"A", 0, {}, "'A' 不是成对的十六进制数字"},
        {"AA1G", 0, {}, "'1G' 不是有效的整数值"},
        {"12345678", 4, {0x12, 0x34, 0x56, 0x78}, ""},
        {"123456789", 4, {}, "'123456789' 不是成对的十六进制数字"},
        {"1234567890", 4, {}, "长度为5字节，应为4字节"},
        {"123456", 4, {}, "长度为3字节，应为4字节"},
        // A line end pasted with the digits, named by its place.
        {"1234\r\n", 0, {}, "第5个字符是回车符"},
        {"12\t34", 2, {}, "第3个字符是制表符"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            EXPECT_EQ(c.count ? TypedHex(c.text, c.count) : TypedHex(c.text), c.bytes);
            // Reached only when TypedHex returned, so a row that expects a refusal fails here if
            // nothing was thrown.
            EXPECT_EQ(c.refusal, "");
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.what(), c.refusal);
        }
    }
}

// On every text the old readers served (whole pairs of hex digits, either case), the bytes are
// the ones they sent: HexToBytes over half the text's length.
TEST(PubShare, TypedHexSendsWhatTheOldReadersSentOnWholePairs) {
    const std::string digits = "0123456789abcdefABCDEF";
    // A fixed seed produces the same texts on every run, so a failure can be repeated. The
    // unsigned arithmetic wraps at 32 bits, which is well defined.
    uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const size_t pairs = next() % 24;
        // The digit is picked from the upper half of the state because the low bits of such a
        // generator repeat after short cycles. The length is even by construction, from 0 to 46
        // digits.
        for (size_t i = 0; i < 2 * pairs; ++i) text += digits[(next() >> 16) % digits.size()];
        SCOPED_TRACE(text);
        EXPECT_EQ(TypedHex(text), HexToBytes(text, pairs));
        EXPECT_EQ(TypedHex(text, pairs), HexToBytes(text, pairs));
    }
}

TEST(PubShare, ConversionErrors) {
    // Runs fn and compares the whole message, which quotes the piece that failed. Returning
    // normally counts as a failure as well.
    auto expectError = [](auto fn, const std::string& message) {
        try {
            fn();
            ADD_FAILURE() << "no ConversionError, expected " << message;
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    };
    uint8_t buf[4] = {1, 2, 3, 4};
    expectError([&] { HexToBytes("01ZZ", buf, 2); }, "'ZZ' 不是有效的整数值");
    expectError([&] { HexToBytes("0 12", buf, 2); }, "'0 ' 不是有效的整数值");
    // a count beyond the text is refused, never read past the end
    expectError([&] { HexToBytes("0102", buf, 3); }, "'' 不是有效的整数值");
    // The third pair has one digit left, so the message quotes '0', where the call above had
    // nothing left to quote.
    expectError([&] { HexToBytes("01020", buf, 3); }, "'0' 不是有效的整数值");
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 4), Bytes({1, 2, 3, 4}));  // untouched on error

    // Here the digits are converted one at a time, so the message quotes 'G' alone and not the
    // pair.
    expectError([] { HexToBinStr("1G"); }, "'G' 不是有效的整数值");

    expectError([&] { IpStrToBytes("192.168.x.1", buf); }, "'x' 不是有效的整数值");
    expectError([&] { IpStrToBytes("192.168..1", buf); }, "'' 不是有效的整数值");
    // With too few dots the whole text is quoted. With too many, the fourth part is everything
    // after the third dot, hence '4.5' below.
    expectError([&] { IpStrToBytes("192.168.1", buf); }, "'192.168.1' 不是有效的整数值");
    expectError([&] { IpStrToBytes("", buf); }, "'' 不是有效的整数值");
    expectError([&] { IpStrToBytes("1.2.3.4.5", buf); }, "'4.5' 不是有效的整数值");
    // "192.168.x.1" has two good parts before the bad one, so all parts must be converted before
    // any is stored; storing early would leave 0xC0 in the first byte.
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 4), Bytes({1, 2, 3, 4}));
}

TEST(PubShare, IpStrToBytes) {
    uint8_t buf[4] = {};
    IpStrToBytes("192.168.1.20", buf);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 4), Bytes({0xC0, 0xA8, 0x01, 0x14}));
    IpStrToBytes("256.0.511.0", buf);  // parts above 255 keep their low 8 bits
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 4), Bytes({0x00, 0x00, 0xFF, 0x00}));
}

TEST(PubShare, ByteAndWordBits) {
    uint8_t b = 0;
    // Bit 0 is the lowest, so bits 0 and 7 make 0x01 + 0x80 = 0x81.
    SetByteBit(b, 0, 1);
    SetByteBit(b, 7, 1);
    EXPECT_EQ(b, 0x81);
    SetByteBit(b, 7, 2);  // any value but 1 clears
    EXPECT_EQ(b, 0x01);
    SetByteBit(b, 8, 1);  // beyond the byte: nothing
    EXPECT_EQ(b, 0x01);
    EXPECT_EQ(GetByteBit(0x80, 7), 1);
    EXPECT_EQ(GetByteBit(0x80, 6), 0);
    EXPECT_EQ(GetByteBit(0xFF, 8), 0);

    uint16_t w = 0;
    SetWordBit(w, 15, 1);
    SetWordBit(w, 3, 1);
    EXPECT_EQ(w, 0x8008);
    SetWordBit(w, 15, 0);
    EXPECT_EQ(w, 0x0008);
    // An index past the word changes nothing, as with bytes.
    SetWordBit(w, 16, 1);
    EXPECT_EQ(w, 0x0008);
    EXPECT_TRUE(GetWordBit(0x8000, 15));
    EXPECT_FALSE(GetWordBit(0x8000, 14));
}

TEST(PubShare, BufferBits) {
    uint8_t buf[32] = {};
    // Bit 9 lies in byte 9 / 8 = 1 at position 9 % 8 = 1, which is 0x02.
    SetBufBit(buf, 9, 1);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(buf[1], 0x02);
    EXPECT_TRUE(GetBufBit(buf, 9));
    EXPECT_FALSE(GetBufBit(buf, 8));
    SetBufBit(buf, 255, 1);  // the last reachable bit: byte 31, bit 7
    EXPECT_EQ(buf[31], 0x80);
    EXPECT_TRUE(GetBufBit(buf, 255));
    SetBufBit(buf, 9, 0);
    EXPECT_EQ(buf[1], 0);
}

TEST(PubShare, Utf8ToCodePage) {
    struct Case {
        std::string in;
        unsigned cp;
        std::string want;
    };
    // Some literals are split before "B" because a hex escape swallows every hex digit that
    // follows it. In the row with \x29, the lead byte gives 0xC0 and the low six bits of the next
    // give 0x29, together 0xE9. An unknown code page gives an empty text, not an exception.
    for (const auto& c : std::vector<Case>{{"\xE4\xB8\xAD", 936, "\xD6\xD0"},  // 中 in GBK
                                           {"A\xE4\xB8\xAD"
                                            "B",
                                            936,
                                            "A\xD6\xD0"
                                            "B"},
                                           {"\xC3\xA9", 1252, "\xE9"},   // é
                                           {"\xE4\xB8\xAD", 1252, "?"},  // not in the code page
                                           {"\xE4\xB8\xAD", 65001, "\xE4\xB8\xAD"},
                                           {"e\xCC\x81x", 1252, "ex"},  // a combining mark the page lacks is dropped
                                           {"AB\xE4\xB8", 936, "AB"},   // cut-off last character dropped
                                           {"A\xC3", 936, "A"},
                                           {"\xC3\x29", 1252, "\xE9"},  // continuation bytes are not checked
                                           {"\xED\xA0\x80", 936, "?"},  // a lone surrogate has no mapping
                                           {"", 936, ""},
                                           {"abc", 999999, ""}})  // unknown code page
        EXPECT_EQ(Utf8ToCodePage(c.in, c.cp), c.want) << c.in << " -> " << c.cp;
}

// Records every access and answers reads from a map.
class RecordingStore : public ISettingsStore {
public:
    // Keyed by name alone; the key path shows up only in the log.
    std::map<std::string, bool> values;
    std::vector<std::string> log;
    bool refuseWrites = false;

    bool ReadBool(const std::string& key, const std::string& name, bool def) override {
        log.push_back("R " + key + name);
        auto it = values.find(name);
        return it == values.end() ? def : it->second;
    }
    void WriteBool(const std::string& key, const std::string& name, bool value) override {
        // Logged before the refusal, so a rejected write still leaves its trace while values stays
        // unchanged.
        log.push_back("W " + key + name + (value ? "=1" : "=0"));
        if (refuseWrites) throw std::runtime_error("access denied");
        values[name] = value;
    }
};

class DebugLogSwitches : public ::testing::Test {
protected:
    RecordingStore store;
    void SetUp() override { SetSettingsStore(&store); }
    // The store dies with the fixture, so its pointer is withdrawn first.
    void TearDown() override { SetSettingsStore(nullptr); }
};

TEST_F(DebugLogSwitches, ReadsAllFourAndWritesThemBack) {
    // Two names are present and two missing; the missing ones must come out false through the
    // default.
    store.values = {{"MSBUFFER", true}, {"ERROR", true}};
    const TDebugLogSwitches sw = LoadDebugLogSwitches();
    EXPECT_FALSE(sw.Message);
    EXPECT_TRUE(sw.MsBuffer);
    EXPECT_FALSE(sw.Exception);
    EXPECT_TRUE(sw.Error);

    const std::string k = "SOFTWARE\\Quillon\\QuillonServer\\DebugLog\\";
    // All four reads come before the first write, and names that already existed are written back
    // too. The order is part of what is checked.
    EXPECT_EQ(store.log, (std::vector<std::string>{"R " + k + "MESSAGE", "R " + k + "MSBUFFER", "R " + k + "EXCEPTION",
                                                   "R " + k + "ERROR", "W " + k + "MESSAGE=0", "W " + k + "MSBUFFER=1",
                                                   "W " + k + "EXCEPTION=0", "W " + k + "ERROR=1"}));
    EXPECT_EQ(store.values.size(), 4u);  // all four exist afterwards
}

TEST_F(DebugLogSwitches, RefusedWriteBackKeepsTheValuesRead) {
    store.values = {{"MESSAGE", true}};
    store.refuseWrites = true;
    TDebugLogSwitches sw;
    // The store's runtime_error must not escape the load, and the switches read before it must
    // still be returned.
    ASSERT_NO_THROW(sw = LoadDebugLogSwitches());
    EXPECT_TRUE(sw.Message);
    EXPECT_FALSE(sw.Error);
}

}  // namespace
