#pragma once
// The exceptions the whole program shares.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// An assertion failure: an internal state that ordinary input cannot reach, or one of the few
// conversions that refuse a value. The text is shown to the operator as it stands.
class EAssertionFailed : public std::runtime_error {
public:
    explicit EAssertionFailed(const std::string& msg) : std::runtime_error(msg) {}
};

// Raises EAssertionFailed with the text followed by " (file, line N)", the wording the
// system's assertion messages carry.
[[noreturn]] void AssertFail(const std::string& msg, const char* file, int line);
#define TB_ASSERT(cond, msg)                                  \
    do {                                                      \
        if (!(cond)) ::AssertFail((msg), __FILE__, __LINE__); \
    } while (0)

// Text that should have held a number (decimal or hexadecimal) did not.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const std::string& msg, size_t place = 0) : std::runtime_error(msg), place_(place) {}
    // The place of the one character the refusal names (a control character, a blank past the
    // field), counted from 1 in characters as the operator counts them; 0 when it names none.
    // The edit refused shows that character selected, so one key removes it.
    size_t Place() const { return place_; }

private:
    size_t place_;
};

// The refusal of a field named by its label: label + "：" + why (why alone without a label).
std::string FieldRefusal(std::string_view label, std::string_view why);

// The result of convert(); a ConversionError it raises is raised again naming the field, unless
// it names the field already (a setter that names its own, inside a binding that names it).
template <class TConvert>
auto NamedField(std::string_view label, TConvert&& convert) -> decltype(convert()) {
    try {
        return convert();
    } catch (const ConversionError& e) {
        const std::string_view why = e.what();
        if (!label.empty() && why.starts_with(FieldRefusal(label, ""))) throw;
        throw ConversionError(FieldRefusal(label, why), e.Place());
    }
}

// What a text failed to be.
enum class TValueKind { Integer, Float, Date, Time, DateTime, State };
// The conversion error of a text that is not a value of the kind, in the words the operator
// reads: "'abc' 不是有效的整数值"; a text holding a control character names that character by its
// place instead ("第3个字符是换行符", RefuseControlChars): quoted, it would not show. A reader
// that trims its text first refuses the control characters of the text as typed before it.
ConversionError InvalidValue(std::string_view text, TValueKind kind);
// The same for read, what a reader read of typed (trimmed): a control character is named by its
// place in typed, as the field holds it.
ConversionError InvalidValue(std::string_view typed, std::string_view read, TValueKind kind);

// Abandon the current handler without a message: the user has already been told.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "SilentAbort"; }
};
