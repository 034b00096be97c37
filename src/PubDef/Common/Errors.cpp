/*
 * Builds the texts of the program's shared errors. AssertFail throws, while the InvalidValue
 * overloads return the error for the caller to throw, and FieldRefusal only joins a label to a
 * reason.
 */
#include "PubDef/Common/Errors.h"

#include <cstring>
#include <optional>

#include "PubDef/Common/Encoding.h"

void AssertFail(const std::string& msg, const char* file, int line) {
    // Keeps what follows the last slash, so "a/b/X.cpp" shows as "X.cpp"; a path without a slash
    // stays whole.
    const char* base = std::strrchr(file, '/');
    base = base ? base + 1 : file;
    throw EAssertionFailed(msg + " (" + base + ", line " + std::to_string(line) + ")");
}

ConversionError InvalidValue(std::string_view text, TValueKind kind) {
    // A control character the field does not show is named by its place, never quoted.
    try {
        RefuseControlChars(text);
    } catch (const ConversionError& e) {
        // Returned as caught, so the character's place stays with the error.
        return e;
    }
    const char* what = "";
    switch (kind) {
        case TValueKind::Integer:
            what = "整数值";
            break;
        case TValueKind::Float:
            what = "浮点数值";
            break;
        case TValueKind::Date:
            what = "日期";
            break;
        case TValueKind::Time:
            what = "时间";
            break;
        case TValueKind::DateTime:
            what = "日期时间";
            break;
        case TValueKind::State:
            what = "状态值";
            break;
    }
    return ConversionError("'" + std::string(text) + "' 不是有效的" + what);
}

std::string FieldRefusal(std::string_view label, std::string_view why) {
    if (label.empty()) return std::string(why);
    return std::string(label) + "：" + std::string(why);
}

// Typed is checked first because trimming may have removed the character: "abc" with a line feed
// after it, read as "abc", is refused for its fourth character, not quoted as a bad number.
ConversionError InvalidValue(std::string_view typed, std::string_view read, TValueKind kind) {
    try {
        RefuseControlChars(typed);
    } catch (const ConversionError& e) {
        return e;
    }
    return InvalidValue(read, kind);
}
