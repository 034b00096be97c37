#pragma once
// Formatting of every explanation line. The format strings of the system follow their own
// rules, not printf's: never hand one to printf.
//   %d %u       integers; "%.2d" pads with zeros and never cuts; "%8d" pads with blanks
//   %x          upper-case hexadecimal; "%.4x" pads with zeros
//   %f          fixed; no precision means two decimals
//   %e %g %n %m exponent / general / with thousand separators / money
//   %s          text (UTF-8); "%-8s" pads on the right
//   %%          a percent sign; a lone trailing % prints nothing
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

class FmtArg {
public:
    enum Kind { Int, UInt, Float, Str };
    template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>, int> = 0>
    FmtArg(T v) : kind_(Int), i_(v) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T>, int> = 0>
    FmtArg(T v) : kind_(UInt), u_(v) {}
    FmtArg(float v) : kind_(Float), f_(v) {}
    FmtArg(double v) : kind_(Float), f_(v) {}
    FmtArg(long double v) : kind_(Float), f_(static_cast<double>(v)) {}
    FmtArg(const char* s) : kind_(Str), s_(s) {}
    FmtArg(std::string_view s) : kind_(Str), s_(s) {}
    FmtArg(const std::string& s) : kind_(Str), s_(s) {}

    Kind kind() const { return kind_; }
    int64_t asInt() const {
        if (kind_ == Int) return i_;
        if (kind_ == UInt) return static_cast<int64_t>(u_);
        BadKind("an integer");
    }
    uint64_t asUInt() const {
        if (kind_ == Int) return static_cast<uint64_t>(i_);
        if (kind_ == UInt) return u_;
        BadKind("an integer");
    }
    double asFloat() const {
        if (kind_ == Float) return f_;
        if (kind_ == Int) return static_cast<double>(i_);
        if (kind_ == UInt) return static_cast<double>(u_);
        BadKind("a number");
    }
    std::string_view asStr() const { return s_; }

private:
    // Raises ConversionError "Format argument is not " + what.
    [[noreturn]] static void BadKind(const char* what);

    Kind kind_;
    int64_t i_ = 0;
    uint64_t u_ = 0;
    double f_ = 0;
    std::string_view s_;
};

std::string FormatV(std::string_view fmt, std::span<const FmtArg> args);
// As FormatV, appending to `out`: a caller that builds many lines reuses one buffer.
void FormatAppend(std::string& out, std::string_view fmt, std::span<const FmtArg> args);

// Arguments are taken by value: fields of packed wire records may be passed directly.
template <class... A>
std::string Format(std::string_view fmt, A... args) {
    if constexpr (sizeof...(A) == 0) {
        return FormatV(fmt, {});
    } else {
        const FmtArg arr[] = {FmtArg(args)...};
        return FormatV(fmt, arr);
    }
}

// Appends the formatted text to `out` (whose capacity is reused across calls).
template <class... A>
void FormatTo(std::string& out, std::string_view fmt, A... args) {
    if constexpr (sizeof...(A) == 0) {
        FormatAppend(out, fmt, {});
    } else {
        const FmtArg arr[] = {FmtArg(args)...};
        FormatAppend(out, fmt, arr);
    }
}
