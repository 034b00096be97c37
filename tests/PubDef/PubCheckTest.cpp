#include "PubDef/Checks/PubCheck.h"

#include <cstdint>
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
        // inet_addr's shorter forms and C bases.
        {"10.1", true, {10, 0, 0, 1}},
        {"10.1.258", true, {10, 1, 1, 2}},
        {"16909060", true, {1, 2, 3, 4}},
        {"0x7F.1", true, {127, 0, 0, 1}},
        {"010.0.0.1", true, {8, 0, 0, 1}},
        // The failure value itself, in any spelling.
        {"255.255.255.255", false, {}},
        {"4294967295", false, {}},
        {"0xFFFFFFFF", false, {}},
        {"256.0.0.1", false, {}},
        {"1.2.3.256", false, {}},
        {"1.2.65536", false, {}},
        {"1.2.3.4.5", false, {}},
        {"1.2.3.", false, {}},
        {"1..2.3", false, {}},
        {".1.2.3", false, {}},
        {"08.0.0.1", false, {}},
        {"1.2.3.4a", false, {}},
        {"a.b.c.d", false, {}},
        {"0x.1.2.3", false, {}},
        {"1.2.3.4 5", false, {}},
        {"4294967296", false, {}},
        {"-1.2.3.4", false, {}},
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
