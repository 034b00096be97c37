#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"

TEST(Format, IntegerRules) {
    EXPECT_EQ(Format("%x", 255), "FF");
    EXPECT_EQ(Format("%.4x", 0x1A), "001A");
    EXPECT_EQ(Format("%-.2x|", 5), "05|");
    EXPECT_EQ(Format("%.2x", 0x1234), "1234");  // pads, never cuts
    EXPECT_EQ(Format("%.2d", 7), "07");
    EXPECT_EQ(Format("%.2d", 123), "123");
    EXPECT_EQ(Format("%.3d", -5), "-005");
    EXPECT_EQ(Format("%8d", -2345678), "-2345678");
    EXPECT_EQ(Format("%8d", 42), "      42");
    EXPECT_EQ(Format("%-5d|", 42), "42   |");
    EXPECT_EQ(Format("%x", -1), "FFFFFFFF");
    EXPECT_EQ(Format("%d%%", 50), "50%");
    EXPECT_EQ(Format("abc%"), "abc");
    EXPECT_EQ(Format("%1:d %0:d", 1, 2), "2 1");
    EXPECT_EQ(Format("%*d", 4, 7), "   7");
}

TEST(Format, FloatRules) {
    EXPECT_EQ(Format("%f", 1.5), "1.50");
    EXPECT_EQ(Format("%4.3f", 12.5), "12.500");
    EXPECT_EQ(Format("%6.2f", 1.5), "  1.50");
    EXPECT_EQ(Format("%3.1f", -25.5), "-25.5");
    EXPECT_EQ(Format("%.2f", 0.125), "0.13");  // halves away from zero
    EXPECT_EQ(Format("%.0f", 2.5), "3");
    EXPECT_EQ(Format("%.2f", -0.001), "0.00");
    EXPECT_EQ(Format("%n", 1234567.891), "1,234,567.89");
    EXPECT_EQ(Format("%g", 12.5), "12.5");
    EXPECT_EQ(Format("%e", 1.5), "1.50000000000000E+000");
    EXPECT_EQ(Format("%.3e", -1234.0), "-1.23E+003");
}

TEST(Format, TextRules) {
    EXPECT_EQ(Format("%s=%d", "a", 1), "a=1");
    EXPECT_EQ(Format("%-4s|", "ab"), "ab  |");
    EXPECT_EQ(Format("%6s|", "中文"), "  中文|");  // a Chinese character is two columns wide
    EXPECT_EQ(Format("%.2s", "abcdef"), "ab");
    EXPECT_THROW(Format("%d", 1.5), ConversionError);
    EXPECT_THROW(Format("%d %d", 1), ConversionError);
}

TEST(SysUtils, FloatToStrIsShortestGeneral) {
    EXPECT_EQ(FloatToStr(12.5), "12.5");
    EXPECT_EQ(FloatToStr(0.1), "0.1");
    EXPECT_EQ(FloatToStr(100), "100");
    EXPECT_EQ(FloatToStr(-3), "-3");
    EXPECT_EQ(FloatToStr(1e20), "1E20");
    EXPECT_EQ(FloatToStr(1.5e-7), "1.5E-7");
    EXPECT_EQ(FloatToStr(0.0001), "0.0001");
    EXPECT_EQ(FloatToStr(1.0 / 3), "0.333333333333333");
}

TEST(SysUtils, RoundHalfToEven) {
    EXPECT_EQ(Round(122.5), 122);
    EXPECT_EQ(Round(127.5), 128);
    EXPECT_EQ(Round(-2.5), -2);
    EXPECT_EQ(Round(2.6), 3);
}

TEST(SysUtils, StrToIntAndFloat) {
    EXPECT_EQ(StrToInt("123"), 123);
    EXPECT_EQ(StrToInt(" -7"), -7);
    EXPECT_EQ(StrToInt("$1F"), 31);
    EXPECT_EQ(StrToInt("0x10"), 16);
    EXPECT_THROW(StrToInt("12a"), ConversionError);
    EXPECT_THROW(StrToInt(""), ConversionError);
    EXPECT_THROW(StrToInt("3000000000"), ConversionError);
    EXPECT_EQ(StrToInt64("3000000000"), 3000000000LL);
    EXPECT_DOUBLE_EQ(StrToFloat(" 1.25 "), 1.25);
    EXPECT_THROW(StrToFloat("1,5"), ConversionError);
    EXPECT_THROW(StrToFloat("+-5"), ConversionError);
    EXPECT_EQ(Trim("  a b\t\r\n"), "a b");
}

TEST(Encoding, GbkRoundTrip) {
    const std::string zhong = "\xE4\xB8\xAD";  // 中
    EXPECT_EQ(Utf8ToGbk(zhong), "\xD6\xD0");
    EXPECT_EQ(GbkToUtf8("\xD6\xD0"), zhong);
    EXPECT_EQ(Utf8ToGbk("a\xF0\x9F\x98\x80"
                        "b"),
              "a?b");                        // not in the code page
    EXPECT_EQ(Utf8ToGbk("a\xE4\xB8"), "a");  // cut-off last character dropped
    EXPECT_TRUE(IsValidUtf8(zhong));
    EXPECT_FALSE(IsValidUtf8("\xD6\xD0"));
}

// Typed text goes out as the bytes it always went as, or is refused saying why: never a '?', never
// half a character, never cut to its field.
TEST(Encoding, TypedGbkSendsTheTextWholeOrRefusesIt) {
    const struct {
        const char* text;
        const char* gbk;
    } whole[] = {
        {"李堃", "\xC0\xEE\x88\xD2"},
        {"喆", "\x86\xB4"},
        {"镕", "\xE9\x46"},  // a trail byte in ASCII
        {"€", "\x80"},
        {"é", "\xA8\xA6"},
        {"a 中?", "a \xD6\xD0?"},
        {"", ""},
    };
    for (const auto& c : whole) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TypedGbk(c.text, 200).Bytes(), c.gbk);
        EXPECT_EQ(TypedGbk(c.text, 200).Bytes(), Utf8ToGbk(c.text));  // as files keep it
        EXPECT_EQ(TypedGbk(c.text, 200).Utf8(), c.text);
    }

    const auto refusal = [](const std::string& text, size_t maxBytes) {
        try {
            const TGbkText sent = TypedGbk(text, maxBytes);
            return "sent " + std::to_string(sent.size()) + " bytes";
        } catch (const ConversionError& e) {
            return std::string(e.what());
        }
    };
    std::string a120;  // 'a' and 120 times 中: 241 bytes
    std::string zhong100;
    for (int i = 0; i < 120; ++i) a120 += "中";
    for (int i = 0; i < 100; ++i) zhong100 += "中";
    a120 = "a" + a120;
    const struct {
        std::string text;
        size_t maxBytes;
        const char* why;
    } refused[] = {
        {"a😀b", 200, "字符“😀”(U+1F600)不能用GBK编码发送"},
        {"𠀀", 200, "字符“𠀀”(U+20000)不能用GBK编码发送"},
        {"李한국", 200, "字符“한”(U+D55C)不能用GBK编码发送"},
        {"١٢٣", 200, "字符“١”(U+0661)不能用GBK编码发送"},
        {"Termbench™", 200, "字符“™”(U+2122)不能用GBK编码发送"},
        {"a\xFF", 200, "字节FFH不是UTF-8字符，不能发送"},
        {a120, 200, "长度为241字节，最多200字节"},
        {"a" + zhong100, 200, "长度为201字节，最多200字节"},  // the last character would straddle the end
        {std::string(256, 'x'), 255, "长度为256字节，最多255字节"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text.substr(0, 12));
        EXPECT_EQ(refusal(c.text, c.maxBytes), c.why);
    }
    EXPECT_EQ(refusal(zhong100, 200), "sent 200 bytes");  // a field filled to its last byte
    EXPECT_EQ(refusal(std::string(255, 'x'), 255), "sent 255 bytes");
}

// A control character is named with its place as the operator counts characters (a Chinese
// character is one, so is one past the BMP, and a byte that is no UTF-8): every conversion of
// typed text refuses it before anything else, a memo's lines keep their line feeds only.
TEST(Encoding, AControlCharacterIsRefusedNamingItsPlace) {
    // What a conversion says of a text: its refusal, or "sent".
    const auto said = [](const std::function<void()>& convert) {
        try {
            convert();
            return std::string("sent");
        } catch (const ConversionError& e) {
            return std::string(e.what());
        }
    };
    const struct {
        std::string text;
        const char* why;  // "": none
        size_t place;     // the place the refusal carries
    } cases[] = {
        {"cmnet\r\n", "第6个字符是回车符", 6},
        // The last of several is said to be at the end: a long text's place is no place anyone counts.
        {"cmnet\n", "最后一个字符是换行符", 6},
        {"\tcmnet", "第1个字符是制表符", 1},
        {std::string("cm\0net", 6), "第3个字符是空字符", 3},
        {"中国移动\x1B", "最后一个字符是控制字符(U+001B)", 5},
        {"𠀀😀a\x7F", "最后一个字符是控制字符(U+007F)", 4},
        {"é\xC2\x80", "最后一个字符是控制字符(U+0080)", 2},
        {"专网\xC2\x9F\xC2\x9F", "第3个字符是控制字符(U+009F)", 3},
        {"a\xFF\x01", "最后一个字符是控制字符(U+0001)", 3},
        {"\x1F", "第1个字符是控制字符(U+001F)", 1},
        {"a b\xC2\xA0€\u2028", "", 0},  // a blank, a no-break space, U+2028: no control character
        {"", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(ControlCharRefusal(c.text), c.why);
        if (!*c.why) continue;
        EXPECT_EQ(said([&] { TypedGbk(c.text, 200); }), c.why);
        EXPECT_EQ(said([&] { TypedGbkPrefix(c.text, 2); }), c.why);
        EXPECT_EQ(said([&] { RefuseControlChars(c.text); }), c.why);
        // A number's text that is none names the character the same way, never quoting it.
        EXPECT_EQ(InvalidValue(c.text, TValueKind::Integer).what(), std::string(c.why));
        try {
            RefuseControlChars(c.text);
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.Place(), c.place);
            // Named after a field, it keeps its place.
            try {
                NamedField("APN", [&] { throw e; });
            } catch (const ConversionError& named) {
                EXPECT_EQ(named.what(), "APN：" + std::string(c.why));
                EXPECT_EQ(named.Place(), c.place);
            }
        }
    }
    // Named before a character GBK lacks, and before the length.
    EXPECT_EQ(said([] { TypedGbk("😀\t" + std::string(300, 'x'), 16); }), "第2个字符是制表符");

    // A memo's lines: each line feed goes as it stands, every other control character is refused.
    EXPECT_EQ(TypedGbkLines("第一行\n第二行\n", 200).Bytes(), Utf8ToGbk("第一行\n第二行\n"));
    EXPECT_EQ(ControlCharRefusal("a\nb", TTextLines::Several), "");
    EXPECT_EQ(said([] { TypedGbkLines("a\r\nb", 200); }), "第2个字符是回车符");
    EXPECT_EQ(said([] { TypedGbkLines("a\n\tb", 200); }), "第3个字符是制表符");
    EXPECT_EQ(said([] { TypedGbkLines("a\n\x7F", 200); }), "最后一个字符是控制字符(U+007F)");
    EXPECT_EQ(said([] { TypedGbkLines("a\n" + std::string(200, 'x'), 200); }), "长度为202字节，最多200字节");
}

// A text too long for its field only by the blanks at its end (a spreadsheet's cell carried
// them, and the edit shows them as nothing) names the first blank past the field, by its place;
// one too long without them is refused by its length.
TEST(Encoding, ABlankThatMakesATextTooLongIsNamed) {
    const struct {
        std::string text;
        size_t bytes;
        std::string why;
        size_t place;
    } cases[] = {
        {"9102 ", 4, "最后一个字符是空格", 5},
        {"9102  ", 4, "第5个字符是空格", 5},
        {"中国 ", 4, "最后一个字符是空格", 3},   // 中国 is four bytes
        {"中国  ", 5, "最后一个字符是空格", 4},  // one blank fits
        {"91020", 4, "长度为5字节，最多4字节", 0},
        {"9102 0 ", 4, "长度为7字节，最多4字节", 0},
        {"9102 ", 5, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            TypedGbk(c.text, c.bytes);
            EXPECT_EQ(c.why, "");
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.what(), c.why);
            EXPECT_EQ(e.Place(), c.place);
        }
    }
}

// A text its field holds as far as it goes (a file's name) keeps the characters that fit whole:
// the cut falls at a character's edge, also where a trail byte looks like ASCII; a character GBK
// cannot hold anywhere in the text is refused as TypedGbk refuses it.
TEST(Encoding, TypedGbkPrefixCutsAtACharactersEdge) {
    const std::string thirteen = "一二三四五六七八九十一二三";  // 26 bytes
    const std::string twelve = "一二三四五六七八九十一二";
    const struct {
        std::string text;
        std::string kept;  // UTF-8, or the refusal
    } cases[] = {
        {"a-name-longer-than-twenty-five.bin", "a-name-longer-than-twenty"},
        {"九个汉字升级文件名.out", "九个汉字升级文件名.out"},  // 22 bytes, whole (31 of UTF-8)
        {thirteen, twelve},                                          // 24 bytes: no half of 三
        {"a" + thirteen, "a" + twelve},                              // 25 bytes
        {std::string(24, 'a') + "镕", std::string(24, 'a')},        // E9 46 would straddle the end
        {std::string(24, 'a') + "€", std::string(24, 'a') + "€"},  // one byte, 80H
        {"x😀.out", "字符“😀”(U+1F600)不能用GBK编码发送"},
        {std::string(30, 'b') + "😀", "字符“😀”(U+1F600)不能用GBK编码发送"},  // past the cut: still no name GBK holds
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string kept;
        try {
            const TGbkText t = TypedGbkPrefix(c.text, 25);
            EXPECT_LE(t.size(), 25u);
            EXPECT_EQ(t.Bytes(), Utf8ToGbk(t.Utf8()));
            kept = t.Utf8();
        } catch (const ConversionError& e) {
            kept = e.what();
        }
        EXPECT_EQ(kept, c.kept);
    }
}

// Every character of the BMP, and a sample past it: one GBK holds goes as the bytes it always went
// as (Utf8ToGbk), and one refused is one that went as '?'.
TEST(Encoding, TypedGbkRefusesExactlyWhatWentAsQuestionMarks) {
    int held = 0;
    for (uint32_t cp = 0x80; cp <= 0x10FFFF; cp += cp < 0x10000 ? 1 : 0x3FF) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        std::string c;
        if (cp < 0x800) {
            c = {static_cast<char>(0xC0 | cp >> 6), static_cast<char>(0x80 | (cp & 0x3F))};
        } else if (cp < 0x10000) {
            c = {static_cast<char>(0xE0 | cp >> 12), static_cast<char>(0x80 | (cp >> 6 & 0x3F)),
                 static_cast<char>(0x80 | (cp & 0x3F))};
        } else {
            c = {static_cast<char>(0xF0 | cp >> 18), static_cast<char>(0x80 | (cp >> 12 & 0x3F)),
                 static_cast<char>(0x80 | (cp >> 6 & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
        }
        const std::string old = Utf8ToGbk(c);
        try {
            const std::string sent(TypedGbk(c, 4).Bytes());
            ++held;
            ASSERT_EQ(sent, old) << std::hex << cp;
            ASSERT_NE(old, "?") << std::hex << cp;
        } catch (const ConversionError&) {
            ASSERT_EQ(old, "?") << std::hex << cp;
        }
    }
    EXPECT_GT(held, 21000);  // the hanzi of GBK and its symbols
}

// UTF-8 is read strictly: a character is well formed only as the shortest form of a code point
// that is no surrogate and no later than U+10FFFF; each length is tried at the edges of its range.
TEST(Encoding, Utf8CharactersAreWellFormedOnly) {
    const struct {
        std::string bytes;
        size_t length;  // of the character at 0; 0: none starts there
    } cases[] = {
        {"\xC2\x80", 2},         {"\xC1\xBF", 0},          // U+0080; overlong
        {"\xE0\xA0\x80", 3},     {"\xE0\x9F\xBF", 0},      // U+0800; overlong
        {"\xED\x9F\xBF", 3},     {"\xED\xA0\x80", 0},      // U+D7FF; a surrogate
        {"\xEE\x80\x80", 3},     {"\xEF\xBF\xBF", 3},      // past the surrogates
        {"\xF0\x90\x80\x80", 4}, {"\xF0\x8F\xBF\xBF", 0},  // U+10000; overlong
        {"\xF4\x8F\xBF\xBF", 4}, {"\xF4\x90\x80\x80", 0},  // U+10FFFF; past it
        {"\xF5\x80\x80\x80", 0}, {"\xF7\xBF\xBF\xBF", 0}, {"\xF8\x88\x80\x80\x80", 0},
        {"\xE4\xB8", 0},         {"\xE4\xB8\x41", 0},  // cut off; a continuation missing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(Utf8CharLength(c.bytes, 0), c.length);
        EXPECT_EQ(IsValidUtf8(c.bytes), c.length == c.bytes.size());
    }
}

// One converter for many texts: longer than its chunk, with sequences it cannot convert that
// the caller replaces, stops at, or meets cut off, none of which carries into the next text.
TEST(Encoding, ConverterLeavesEachUnconvertibleSequenceToItsCaller) {
    TTextConverter cv("GBK", "UTF-8");
    ASSERT_TRUE(cv.IsOpen());
    std::vector<std::pair<std::string, bool>> seen;  // the byte met, whether cut off
    const auto mark = [&seen](std::string_view rest, bool cut, std::string& o) -> size_t {
        seen.emplace_back(rest.substr(0, 1), cut);
        o += "<?>";
        return 1;
    };
    std::string zhongs;
    for (int i = 0; i < 3000; ++i) zhongs += "\xD6\xD0";  // 中 3000 times: 9000 bytes out
    std::string out;
    EXPECT_TRUE(cv.Convert(zhongs + "\xFF" + zhongs + "\xD6", out, mark));
    std::string want;
    for (int i = 0; i < 3000; ++i) want += "\xE4\xB8\xAD";
    EXPECT_EQ(out, want + "<?>" + want + "<?>");
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"\xFF", false}, {"\xD6", true}}));

    out = "kept:";
    EXPECT_TRUE(cv.Convert("\xD6\xD0", out, mark));
    EXPECT_EQ(out, "kept:\xE4\xB8\xAD");

    out.clear();
    EXPECT_FALSE(
        cv.Convert("a\xD6\xD0\xFF\xD6\xD0", out, [](std::string_view, bool, std::string&) -> size_t { return 0; }));
    EXPECT_EQ(out, "a\xE4\xB8\xAD");

    TTextConverter none("NO-SUCH-ENCODING", "UTF-8");
    out.clear();
    EXPECT_FALSE(none.IsOpen());
    EXPECT_FALSE(none.Convert("a", out, mark));
    EXPECT_EQ(out, "");
}

TEST(Errors, AssertTextCarriesFileAndLine) {
    try {
        TB_ASSERT(false, "Can not suppout Midu=0");
        FAIL();
    } catch (const EAssertionFailed& e) {
        EXPECT_TRUE(std::string(e.what()).rfind("Can not suppout Midu=0 (FormatTest.cpp, line ", 0) == 0) << e.what();
    }
}
