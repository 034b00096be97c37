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
    int64_t asInt() const;
    uint64_t asUInt() const;
    double asFloat() const;
    std::string_view asStr() const { return s_; }

private:
    Kind kind_;
    int64_t i_ = 0;
    uint64_t u_ = 0;
    double f_ = 0;
    std::string_view s_;
};

std::string FormatV(std::string_view fmt, std::span<const FmtArg> args);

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
