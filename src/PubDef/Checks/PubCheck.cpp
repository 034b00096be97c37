/*
 * Turns typed text into a pass or a worded refusal, reporting through the returned TCheckResult
 * instead of throwing or showing anything. The edit checks trim first, then settle empty text,
 * syntax, sign and range in that order, and the first failure decides the message. The range
 * checks pass their text on untrimmed and answer with a plain box and no focus. No state is kept
 * between calls.
 */
#include "PubDef/Checks/PubCheck.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"

namespace {

const char* const kNotANumber = "输入的数值不正确!";
const char* const kNegative = "输入的数值不能为负数!";
const char* const kBadRangeText = "输入数据不对！";
const char* const kOutOfRange = "数据不能超过";
const char* const kBadIP = "IP地址设置不正确";

// An optional sign and decimal digits, nothing else, within 32 bits.
bool ParseDecimalInt32(std::string_view s, int32_t& value) {
    // from_chars takes a minus sign but no plus sign; a sign must be followed by a digit.
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+') {
        ++first;
        // Without this test "+-5" would read as -5, since from_chars takes the minus left after
        // the plus is skipped.
        if (first != last && *first == '-') return false;
    }
    if (first == last) return false;
    // Converting into a local leaves the caller's value untouched on failure. Text past 32 bits,
    // such as "2147483648", sets ec, and "12a" stops with ptr short of last; both are refused.
    int32_t v = 0;
    auto [ptr, ec] = std::from_chars(first, last, v, 10);
    if (ec != std::errc() || ptr != last) return false;
    value = v;
    return true;
}

// Infinity and NaN are no numbers here: NaN would slip through every range test.
bool ParseCheckFloat(std::string_view s, double& value) {
    auto v = TryStrToFloat(s);
    if (!v || !std::isfinite(*v)) return false;
    value = *v;
    return true;
}

// The bounds arrive as text so that the integer, 64-bit and float checks share one wording: 1 and
// 100 give "数据不能超过1~100".
TCheckResult RangeFailure(const std::string& min, const std::string& max) {
    return TCheckResult::Fail(kOutOfRange + min + "~" + max, TCheckBox::Plain, TCheckFocus::None);
}

TCheckResult BadRangeText() { return TCheckResult::Fail(kBadRangeText, TCheckBox::Plain, TCheckFocus::None); }

}  // namespace

TCheckResult ValidateIntEdit(std::string_view text, int32_t& value, int32_t min, int32_t max, std::string_view name,
                             bool allowNegative) {
    const std::string s = Trim(text);
    if (s.empty()) {
        std::string msg = name.empty() ? std::string("请输入数值!") : "请输入" + std::string(name) + "!";
        return TCheckResult::Fail(std::move(msg), TCheckBox::Information, TCheckFocus::Before);
    }
    value = 0;
    if (!ParseDecimalInt32(s, value))
        return TCheckResult::Fail(kNotANumber, TCheckBox::Information, TCheckFocus::Before);
    if (!allowNegative && value < 0) return TCheckResult::Fail(kNegative, TCheckBox::Information, TCheckFocus::Before);
    // Equal bounds are still tested: 5 and 5 admit only 5. The sign test above has already run, so
    // a skipped range does not let a refused negative through.
    if (max < min) return TCheckResult::Pass();
    if (value < min || value > max)
        return ValidateCheckError(true,
                                  Format("%s范围为%d~%d", name.empty() ? std::string_view("数值") : name, min, max));
    return TCheckResult::Pass();
}

TCheckResult NamedRefusal(TCheckResult result, std::string_view name) {
    // The search keeps a name from appearing twice: "端口范围为1~9" already holds "端口" and stays, while
    // "输入的数值不正确!" becomes "端口：输入的数值不正确!".
    if (!result.Ok && !name.empty() && result.Msg.find(name) == std::string::npos)
        result.Msg = std::string(name) + "：" + result.Msg;
    return result;
}

TCheckResult ValidateFloatEdit(std::string_view text, bool allowEmpty, bool allowNegative) {
    const std::string s = Trim(text);
    if (s.empty()) {
        if (allowEmpty) return TCheckResult::Pass();
        return TCheckResult::Fail("应该输入数值!", TCheckBox::Information, TCheckFocus::Before);
    }
    double v = 0;
    if (!ParseCheckFloat(s, v)) return TCheckResult::Fail(kNotANumber, TCheckBox::Information, TCheckFocus::Before);
    // Negative zero is not below 0, so it passes even where negatives are refused.
    if (!allowNegative && v < 0) return TCheckResult::Fail(kNegative, TCheckBox::Information, TCheckFocus::Before);
    return TCheckResult::Pass();
}

bool ParseDottedIp(std::string_view text, TIPAddress& address) {
    TIPAddress a{};
    size_t i = 0;
    for (size_t part = 0; part < a.size(); ++part) {
        if (part > 0) {
            if (i >= text.size() || text[i] != '.') return false;
            ++i;
        }
        const size_t start = i;
        // Three digits at most keep v within 999, so it cannot overflow. A fourth digit stays
        // unread and fails the next dot test or the final length test.
        unsigned v = 0;
        while (i < text.size() && i - start < 3 && text[i] >= '0' && text[i] <= '9') v = v * 10 + unsigned(text[i++] - '0');
        // No digit read means an empty part, as in "1..2.3".
        if (i == start || v > 255) return false;
        a[part] = static_cast<uint8_t>(v);
    }
    // Text left after the fourth part, such as "1.2.3.4.5", is refused here.
    if (i != text.size() || a == TIPAddress{0xFF, 0xFF, 0xFF, 0xFF}) return false;
    address = a;
    return true;
}

TCheckResult ValidateIPEdit(std::string_view text, TIPAddress& address) {
    const std::string s = Trim(text);
    if (s.empty()) {
        address = {0, 0, 0, 0};
        return TCheckResult::Pass();
    }
    // A refusal leaves the address as the caller had it. Unlike the number edits, the message
    // comes before the focus.
    if (!ParseDottedIp(s, address)) return TCheckResult::Fail(kBadIP, TCheckBox::Information, TCheckFocus::After);
    return TCheckResult::Pass();
}

TCheckResult ValidateCheckError(bool failed, std::string_view msg) {
    if (!failed) return TCheckResult::Pass();
    return TCheckResult::Fail(std::string(msg), TCheckBox::Information, TCheckFocus::Before);
}

TCheckResult ValidateIntRange(std::string_view s, int32_t min, int32_t max) {
    const auto v = TryStrToInt(s);
    if (!v) return BadRangeText();
    // Both bounds belong to the range, so a value equal to min or max passes.
    if (*v < min || *v > max) return RangeFailure(IntToStr(min), IntToStr(max));
    return TCheckResult::Pass();
}

TCheckResult ValidateInt64Range(std::string_view s, int64_t min, int64_t max) {
    const auto v = TryStrToInt64(s);
    if (!v) return BadRangeText();
    if (*v < min || *v > max) return RangeFailure(IntToStr(min), IntToStr(max));
    return TCheckResult::Pass();
}

TCheckResult ValidateFloatRange(std::string_view s, double min, double max) {
    double v = 0;
    if (!ParseCheckFloat(s, v)) return BadRangeText();
    if (v < min || v > max) return RangeFailure(FloatToStr(min), FloatToStr(max));
    return TCheckResult::Pass();
}
