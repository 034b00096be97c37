/*
 * Converts numbers to text and back, and trims, filters and upper-cases strings. Integer parsing
 * is layered: TryStrToInt64 scans the text and TryStrToInt narrows its result to 32 bits. The
 * StrTo forms call a Try form and throw InvalidValue where it gives an empty optional, so callers
 * choose between testing and catching.
 */
#include "PubDef/Common/SysUtils.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "PubDef/Common/Errors.h"

int64_t Round(double v) {
    // nearbyint rounds to nearest with ties to even under the default rounding mode
    return static_cast<int64_t>(std::nearbyint(v));
}

std::string IntToStr(int64_t v) { return std::to_string(v); }

std::string IntToHex(uint64_t v, int digits) {
    static const char hex[] = "0123456789ABCDEF";
    // A 64-bit value has at most 16 hex digits, so the buffer cannot overrun; padding goes into
    // the string instead.
    char buf[16];
    char* p = buf + sizeof buf;
    do {
        *--p = hex[v & 0xF];
        v >>= 4;
    } while (v);
    const size_t n = static_cast<size_t>(buf + sizeof buf - p);
    std::string s;
    s.reserve(digits > static_cast<int>(n) ? static_cast<size_t>(digits) : n);
    // digits is a minimum width: 0x1F with 4 gives "001F", while 0x12345 with 4 keeps all five
    // digits.
    if (digits > static_cast<int>(n)) s.append(static_cast<size_t>(digits) - n, '0');
    s.append(p, n);
    return s;
}

std::string FloatToStr(double v) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    if (v == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", v);  // 15 significant digits
    std::string s(buf);
    bool neg = s[0] == '-';
    if (neg) s.erase(0, 1);
    size_t epos = s.find('e');
    int exp = std::atoi(s.c_str() + epos + 1);
    // Drops the point to leave bare digits: 1234.5 prints as "1.23450000000000e+03", giving exp 3
    // and, once trailing zeros go, "12345".
    std::string digits = s.substr(0, 1) + s.substr(2, epos - 2);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out;
    // Plain notation covers exponents -5 to 14: 0.00001 stays "0.00001", but 0.000001 becomes
    // "1E-6" and 1e15 becomes "1E15".
    if (exp >= 15 || exp < -5) {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += "E" + std::to_string(exp);
    } else if (exp < 0) {
        out = "0." + std::string(-exp - 1, '0') + digits;
    } else {
        if (static_cast<int>(digits.size()) <= exp + 1) {
            // Puts back the zeros stripped above that belong to the integer part: 1200 has digits
            // "12" and exp 3, so two are added.
            out = digits + std::string(exp + 1 - digits.size(), '0');
        } else {
            out = digits.substr(0, exp + 1) + "." + digits.substr(exp + 1);
        }
    }
    return neg ? "-" + out : out;
}

namespace {
std::string_view SkipLeadingBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}
}  // namespace

// Accepts leading blanks, one sign, then decimal digits or hex after "$" or "0x"; anything left
// over, a trailing blank included, fails the parse.
std::optional<int64_t> TryStrToInt64(std::string_view text) {
    std::string_view s = SkipLeadingBlanks(text);
    bool neg = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        neg = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty()) return std::nullopt;
    uint64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    // Only decimal text is held to the signed range. Hex may fill all 64 bits, so
    // "$FFFFFFFFFFFFFFFF" gives -1.
    if (base == 10) {
        if (neg ? v > uint64_t(std::numeric_limits<int64_t>::max()) + 1
                : v > uint64_t(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
    }
    int64_t r = static_cast<int64_t>(v);
    return neg ? -r : r;
}

std::optional<int64_t> TryStrToInt(std::string_view s) {
    auto v = TryStrToInt64(s);
    if (!v) return std::nullopt;
    // "$FFFFFFFF" parses as 4294967295 and comes back as -1, whereas the same number in decimal is
    // refused.
    if (*v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) {
        // hexadecimal text may name the bit pattern of a negative 32-bit number
        if (*v >= 0 && *v <= 0xFFFFFFFFLL && s.find_first_of("$xX") != std::string_view::npos)
            return static_cast<int32_t>(static_cast<uint32_t>(*v));
        return std::nullopt;
    }
    return v;
}

int64_t StrToInt(std::string_view s) {
    auto v = TryStrToInt(s);
    if (!v) throw InvalidValue(s, TValueKind::Integer);
    return *v;
}

int64_t StrToInt64(std::string_view s) {
    auto v = TryStrToInt64(s);
    if (!v) throw InvalidValue(s, TValueKind::Integer);
    return *v;
}

std::optional<double> TryStrToFloat(std::string_view text) {
    std::string_view s = text;
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        // from_chars takes a minus but no plus, so the plus is removed by hand; without this test
        // "+-5" would pass as -5.
        if (!s.empty() && s.front() == '-') return std::nullopt;
    }
    if (s.empty()) return std::nullopt;
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    // from_chars also reads "inf" and "nan", which are refused here so that a result is always
    // finite.
    if (std::isnan(v) || std::isinf(v)) return std::nullopt;
    return v;
}

double StrToFloat(std::string_view s) {
    auto v = TryStrToFloat(s);
    if (!v) throw InvalidValue(s, TValueKind::Float);
    return *v;
}

// Strips control characters as well as blanks; the unsigned comparison keeps UTF-8 bytes from 0x80
// up from counting as negative and being cut.
std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return std::string(s.substr(b, e - b));
}

std::string RemoveChars(std::string_view text, std::string_view chars) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (chars.find(c) == std::string_view::npos) out += c;
    return out;
}

// Changes ASCII letters only, leaving the bytes of multi-byte characters intact.
std::string UpperCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}
