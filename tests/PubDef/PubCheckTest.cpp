#include "PubDef/Checks/PubCheck.h"

#include <arpa/inet.h>

#include <cstdint>
#include <random>
#include <regex>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

const TCheckFocus B = TCheckFocus::Before;
const TCheckFocus A = TCheckFocus::After;
const TCheckFocus N = TCheckFocus::None;
const TCheckBox Info = TCheckBox::Information;
const TCheckBox Plain = TCheckBox::Plain;

void ExpectResult(const TCheckResult& r, const std::string& msg, TCheckBox box, TCheckFocus focus) {
    EXPECT_EQ(r.Ok, msg.empty());
    EXPECT_EQ(r.Msg, msg);
    if (!msg.empty()) {
        EXPECT_EQ(r.Box, box);
        EXPECT_EQ(r.Focus, focus);
    }
}

struct IntEditCase {
    std::string text;
    int32_t min, max;
    std::string name;
    bool allowNegative;
    std::string msg;  // empty: passes
    int32_t value;    // Value afterwards (starts at 77)
};

TEST(PubCheck, IntEditTable) {
    const int32_t kMax = std::numeric_limits<int32_t>::max();
    const std::vector<IntEditCase> cases = {
        {"  12 ", 0, 100, "", false, "", 12},
        {"\t7\t", 0, 100, "", false, "", 7},
        {"+5", 0, 100, "", false, "", 5},
        {"0", 0, 0, "", false, "", 0},
        {"2147483647", 0, kMax, "", false, "", kMax},
        {"-2147483648", std::numeric_limits<int32_t>::min(), 0, "", true, "", std::numeric_limits<int32_t>::min()},
        // Empty text leaves Value alone.
        {"", 0, 10, "", false, "请输入数值!", 77},
        {"   ", 0, 10, "测量点号", false, "请输入测量点号!", 77},
        // Not a decimal integer: Value was cleared first.
        {"abc", 0, 10, "", false, "输入的数值不正确!", 0},
        {"1.5", 0, 10, "", false, "输入的数值不正确!", 0},
        {"$10", 0, 100, "", false, "输入的数值不正确!", 0},
        {"0x10", 0, 100, "", false, "输入的数值不正确!", 0},
        {"1 2", 0, 100, "", false, "输入的数值不正确!", 0},
        {"+-1", -10, 10, "", true, "输入的数值不正确!", 0},
        {"-", -10, 10, "", true, "输入的数值不正确!", 0},
        {"2147483648", 0, -1, "", true, "输入的数值不正确!", 0},
        // Negative refused before the range, even when Min allows it.
        {"-1", -10, 10, "", false, "输入的数值不能为负数!", -1},
        {"-1", -10, 10, "", true, "", -1},
        // Max below Min: no range test.
        {"999999", 1, 0, "", false, "", 999999},
        {"-5", 1, 0, "", true, "", -5},
        // Range, with and without a name.
        {"256", 0, 255, "", false, "数值范围为0~255", 256},
        {"0", 1, 64, "测量点号", false, "测量点号范围为1~64", 0},
        {"-11", -10, 10, "温度", true, "温度范围为-10~10", -11},
        {"65", 1, 64, "", false, "数值范围为1~64", 65},
        {"64", 1, 64, "", false, "", 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text '" + c.text + "'");
        int32_t value = 77;
        ExpectResult(ValidateIntEdit(c.text, value, c.min, c.max, c.name, c.allowNegative), c.msg, Info, B);
        EXPECT_EQ(value, c.value);
    }
}

// A field's refusal names it once: the messages that lack the name get it in front.
TEST(PubCheck, NamedRefusalPutsTheNameBeforeAMessageWithoutIt) {
    const struct {
        std::string text, name, msg;
    } cases[] = {
        {"abc", "前置机端口", "前置机端口：输入的数值不正确!"},
        {"-1", "前置机端口", "前置机端口：输入的数值不能为负数!"},
        {"", "前置机端口", "请输入前置机端口!"},
        {"0", "前置机端口", "前置机端口范围为1~65535"},
        {"8602", "前置机端口", ""},
        {"abc", "", "输入的数值不正确!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text '" + c.text + "'");
        int32_t value = 0;
        ExpectResult(NamedRefusal(ValidateIntEdit(c.text, value, 1, 65535, c.name, false), c.name), c.msg, Info, B);
    }
}

TEST(PubCheck, FloatEditTable) {
    struct Case {
        std::string text;
        bool allowEmpty, allowNegative;
        std::string msg;
    };
    const std::vector<Case> cases = {
        {"", true, false, ""},
        {"  ", true, false, ""},
        {"", false, false, "应该输入数值!"},
        {" 1.5 ", false, false, ""},
        {"1e3", false, false, ""},
        {".5", false, false, ""},
        {"1,5", false, false, "输入的数值不正确!"},  // C locale: the comma is no separator
        {"abc", false, false, "输入的数值不正确!"},
        {"nan", false, false, "输入的数值不正确!"},
        {"inf", false, true, "输入的数值不正确!"},
        {"1e999", false, true, "输入的数值不正确!"},
        {"-0.1", false, false, "输入的数值不能为负数!"},
        {"-0.1", false, true, ""},
        {"0", false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text '" + c.text + "'");
        ExpectResult(ValidateFloatEdit(c.text, c.allowEmpty, c.allowNegative), c.msg, Info, B);
    }
}

// The one reader of a typed address: four decimal parts 0~255, or refused; a shorthand or
// another base that would read as another address is refused, never sent as that address.
TEST(PubCheck, IPEditTable) {
    struct Case {
        std::string text;
        bool ok;
        TIPAddress addr;
    };
    const std::vector<Case> cases = {
        {"", true, {0, 0, 0, 0}},
        {"   ", true, {0, 0, 0, 0}},
        {"192.168.0.1", true, {0xC0, 0xA8, 0x00, 0x01}},
        {" 10.0.0.254 ", true, {10, 0, 0, 254}},
        {"0.0.0.0", true, {0, 0, 0, 0}},
        {"255.255.255.254", true, {255, 255, 255, 254}},
        {"192.168.001.020", true, {192, 168, 1, 20}},  // leading zeros are decimal
        {"010.0.0.1", true, {10, 0, 0, 1}},
        // Fewer parts, other bases: what inet_addr read as another address.
        {"1.2.3", false, {}},
        {"10.1", false, {}},
        {"16909060", false, {}},
        {"0x7F.0.0.1", false, {}},
        {"a.b.c.d", false, {}},
        // No address at all.
        {"255.255.255.255", false, {}},
        {"192.168.1.300", false, {}},
        {"256.0.0.1", false, {}},
        {"1.2.3.256", false, {}},
        {"1.2.3.4.5", false, {}},
        {"1.2.3.", false, {}},
        {"1..2.3", false, {}},
        {".1.2.3", false, {}},
        {"0001.2.3.4", false, {}},
        {"1.2.3.4a", false, {}},
        {"1. 2.3.4", false, {}},
        {"1.2.3.4 5", false, {}},
        {"-1.2.3.4", false, {}},
        {"+1.2.3.4", false, {}},
        {"１.2.3.4", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text '" + c.text + "'");
        TIPAddress addr = {9, 9, 9, 9};
        const TCheckResult r = ValidateIPEdit(c.text, addr);
        if (c.ok) {
            ExpectResult(r, "", Info, A);
            EXPECT_EQ(addr, c.addr);
        } else {
            ExpectResult(r, "IP地址设置不正确", Info, A);
            EXPECT_EQ(addr, (TIPAddress{9, 9, 9, 9}));
        }
    }
}

// The reader against the address conversion the edits used before (the C library's inet_aton,
// less its all-ones address): on every text it reads, it gives the address inet_aton gave, or,
// where a part has a leading zero, that part in decimal rather than octal; what inet_aton read and
// it refuses is no text of four decimal parts (a shorthand, a base, a blank and what follows).
TEST(PubCheck, IPReaderGivesWhatTheOldConversionGaveForFourDecimalParts) {
    const std::regex fourParts("(0|[1-9][0-9]{0,2})(\\.(0|[1-9][0-9]{0,2})){3}");
    std::mt19937 random(20260101);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<std::string> texts;
    for (int i = 0; i < 30000; ++i) {
        std::string t;
        for (int n = 1 + pick(16); n > 0; --n) t += "0123456789..x "[pick(14)];
        texts.push_back(t);
        // An address of four parts, each now and then with leading zeros or past 255.
        std::string a;
        for (int k = 0; k < 4; ++k) {
            if (k) a += '.';
            a += std::string(pick(8) == 0 ? 1 + pick(2) : 0, '0') + std::to_string(pick(10) == 0 ? 256 + pick(100) : pick(256));
        }
        texts.push_back(a);
    }
    int read = 0, refused = 0;
    for (const std::string& t : texts) {
        SCOPED_TRACE("text '" + t + "'");
        in_addr old{};
        const bool oldRead = inet_aton(t.c_str(), &old) != 0 && old.s_addr != 0xFFFFFFFFu;
        const auto oldBytes = reinterpret_cast<const uint8_t*>(&old.s_addr);
        TIPAddress a{};
        if (ParseDottedIp(t, a)) {
            ++read;
            // Leading zeros dropped, the text is one inet_aton reads as typed, to this address.
            const std::string typed = std::regex_replace(t, std::regex("(^|\\.)0+([0-9])"), "$1$2");
            ASSERT_TRUE(std::regex_match(typed, fourParts));
            in_addr decimal{};
            ASSERT_NE(inet_aton(typed.c_str(), &decimal), 0);
            const auto bytes = reinterpret_cast<const uint8_t*>(&decimal.s_addr);
            ASSERT_EQ(a, (TIPAddress{bytes[0], bytes[1], bytes[2], bytes[3]}));
            if (typed == t) {
                ASSERT_TRUE(oldRead);
                ASSERT_EQ(a, (TIPAddress{oldBytes[0], oldBytes[1], oldBytes[2], oldBytes[3]}));
            }
        } else if (oldRead) {
            ++refused;
            ASSERT_FALSE(std::regex_match(t, fourParts));
        }
    }
    EXPECT_GT(read, 10000);
    EXPECT_GT(refused, 300);
}

TEST(PubCheck, CheckErrorPassesMessageThrough) {
    ExpectResult(ValidateCheckError(false, "x"), "", Info, B);
    ExpectResult(ValidateCheckError(true, "请选择电源接线方式"), "请选择电源接线方式", Info, B);
}

TEST(PubCheck, RangeTables) {
    // Int32
    ExpectResult(ValidateIntRange("10", 1, 9), "数据不能超过1~9", Plain, N);
    ExpectResult(ValidateIntRange("0", 1, 9), "数据不能超过1~9", Plain, N);
    ExpectResult(ValidateIntRange("9", 1, 9), "", Plain, N);
    ExpectResult(ValidateIntRange("-5", -10, -1), "", Plain, N);
    ExpectResult(ValidateIntRange("256", 0, 255), "数据不能超过0~255", Plain, N);
    ExpectResult(ValidateIntRange("x", 0, 255), "输入数据不对！", Plain, N);
    ExpectResult(ValidateIntRange("", 0, 255), "输入数据不对！", Plain, N);
    ExpectResult(ValidateIntRange("2147483648", 0, 255), "输入数据不对！", Plain, N);
    // Int64: the whole unsigned 32-bit range fits.
    ExpectResult(ValidateInt64Range("4294967295", 0, 4294967295LL), "", Plain, N);
    ExpectResult(ValidateInt64Range("4294967296", 0, 4294967295LL), "数据不能超过0~4294967295", Plain, N);
    ExpectResult(ValidateInt64Range("-1", 0, 4294967295LL), "数据不能超过0~4294967295", Plain, N);
    ExpectResult(ValidateInt64Range("1.0", 0, 10), "输入数据不对！", Plain, N);
    // Float: bounds in the shortest float text.
    ExpectResult(ValidateFloatRange("-799.9", -799.9, 799.9), "", Plain, N);
    ExpectResult(ValidateFloatRange("800", -799.9, 799.9), "数据不能超过-799.9~799.9", Plain, N);
    ExpectResult(ValidateFloatRange("-800", -799.9, 799.9), "数据不能超过-799.9~799.9", Plain, N);
    ExpectResult(ValidateFloatRange("2", 0, 1), "数据不能超过0~1", Plain, N);
    ExpectResult(ValidateFloatRange("abc", 0, 1), "输入数据不对！", Plain, N);
    ExpectResult(ValidateFloatRange("nan", 0, 1), "输入数据不对！", Plain, N);
}

}  // namespace
