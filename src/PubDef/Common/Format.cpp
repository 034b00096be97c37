#include "PubDef/Common/Format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/SysUtils.h"

int64_t FmtArg::asInt() const {
    switch (kind_) {
        case Int:
            return i_;
        case UInt:
            return static_cast<int64_t>(u_);
        default:
            throw ConversionError("Format argument is not an integer");
    }
}

uint64_t FmtArg::asUInt() const {
    switch (kind_) {
        case Int:
            return static_cast<uint64_t>(i_);
        case UInt:
            return u_;
        default:
            throw ConversionError("Format argument is not an integer");
    }
}

double FmtArg::asFloat() const {
    switch (kind_) {
        case Float:
            return f_;
        case Int:
            return static_cast<double>(i_);
        case UInt:
            return static_cast<double>(u_);
        default:
            throw ConversionError("Format argument is not a number");
    }
}

namespace {

// Decimal digits of |v| rounded half away from zero from an 18-digit expansion, as the
// system's explanation lines print them. Returns the digit string and
// the position of the decimal point (number of digits before it).
struct Digits {
    std::string d;  // no leading zeros unless the value is zero
    int point = 0;
};

Digits Expand(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(v));
    std::string s(buf);
    size_t e = s.find('e');
    Digits r;
    r.d = s.substr(0, 1) + s.substr(2, e - 2);
    r.point = std::atoi(s.c_str() + e + 1) + 1;
    return r;
}

// Keeps `keep` digits of x (counted from its first digit), rounding half away from zero.
void RoundDigits(Digits& x, int keep) {
    if (keep < 0) {
        x.d = "0";
        x.point = 1;
        return;
    }
    if (keep >= static_cast<int>(x.d.size())) return;
    bool up = x.d[keep] >= '5';
    x.d.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && x.d[i] == '9') x.d[i--] = '0';
        if (i < 0) {
            x.d.insert(x.d.begin(), '1');
            x.point++;
        } else {
            x.d[i]++;
        }
    }
    if (x.d.empty()) {
        x.d = "0";
        x.point = 1;
    }
}

bool AllZero(const std::string& s) { return s.find_first_not_of("0.,") == std::string::npos; }

std::string Fixed(double v, int prec, bool thousands) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    Digits x = Expand(v);
    if (v == 0) x = Digits{"0", 1};
    RoundDigits(x, x.point + prec);
    std::string intPart, frac;
    for (int i = 0; i < x.point; ++i) intPart += i < static_cast<int>(x.d.size()) ? x.d[i] : '0';
    if (intPart.empty()) intPart = "0";
    for (int i = 0; i < prec; ++i) {
        int k = x.point + i;
        frac += (k >= 0 && k < static_cast<int>(x.d.size())) ? x.d[k] : '0';
    }
    size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
    if (thousands) {
        for (int i = static_cast<int>(intPart.size()) - 3; i > 0; i -= 3) intPart.insert(i, ",");
    }
    std::string out = intPart;
    if (prec > 0) out += "." + frac;
    if (v < 0 && !AllZero(out)) out = "-" + out;
    return out;
}

std::string Scientific(double v, int prec) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    if (prec < 1) prec = 1;
    if (prec > 18) prec = 18;
    Digits x = v == 0 ? Digits{"0", 1} : Expand(v);
    RoundDigits(x, prec);
    int exp = v == 0 ? 0 : x.point - 1;
    std::string m = x.d.substr(0, 1);
    std::string rest = x.d.substr(1);
    rest.resize(prec - 1, '0');
    if (!rest.empty()) m += "." + rest;
    char eb[16];
    std::snprintf(eb, sizeof eb, "E%c%03d", exp < 0 ? '-' : '+', std::abs(exp));
    return (v < 0 ? "-" : "") + m + eb;
}

std::string General(double v, int prec) {
    if (prec <= 0 || prec > 15) prec = 15;
    if (prec == 15) return FloatToStr(v);
    if (std::isnan(v) || std::isinf(v) || v == 0) return FloatToStr(v);
    Digits x = Expand(v);
    RoundDigits(x, prec);
    while (x.d.size() > 1 && x.d.back() == '0') x.d.pop_back();
    int exp = x.point - 1;
    std::string out;
    if (exp >= prec || exp < -5) {
        out = x.d.substr(0, 1);
        if (x.d.size() > 1) out += "." + x.d.substr(1);
        out += "E" + std::to_string(exp);
    } else if (exp < 0) {
        out = "0." + std::string(-exp - 1, '0') + x.d;
    } else if (static_cast<int>(x.d.size()) <= exp + 1) {
        out = x.d + std::string(exp + 1 - x.d.size(), '0');
    } else {
        out = x.d.substr(0, exp + 1) + "." + x.d.substr(exp + 1);
    }
    return (v < 0 ? "-" : "") + out;
}

// Width of a text in display columns: one per ASCII byte, two per other character (its
// size in the GBK code page), so padded columns line up.
int TextWidth(std::string_view s) {
    int w = 0;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        w += n == 1 ? 1 : 2;
        i += n;
    }
    return w;
}

std::string CutText(std::string_view s, int maxWidth) {
    int w = 0;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = s[i];
        size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        int cw = n == 1 ? 1 : 2;
        if (w + cw > maxWidth) break;
        w += cw;
        i += n;
    }
    return std::string(s.substr(0, i));
}

[[noreturn]] void BadFormat(std::string_view fmt) {
    throw ConversionError("Format '" + std::string(fmt) + "' invalid or incompatible with argument");
}

}  // namespace

std::string FormatV(std::string_view fmt, std::span<const FmtArg> args) {
    std::string out;
    size_t argIndex = 0;
    auto next = [&]() -> const FmtArg& {
        if (argIndex >= args.size()) BadFormat(fmt);
        return args[argIndex++];
    };
    size_t i = 0;
    while (i < fmt.size()) {
        char c = fmt[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        ++i;
        if (i >= fmt.size()) break;  // a lone trailing % prints nothing
        if (fmt[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // [index ":"] ["-"] [width] ["." prec] type
        auto readNum = [&](int& n) -> bool {
            if (i < fmt.size() && fmt[i] == '*') {
                n = static_cast<int>(next().asInt());
                ++i;
                return true;
            }
            bool any = false;
            n = 0;
            while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') {
                n = n * 10 + (fmt[i] - '0');
                ++i;
                any = true;
            }
            return any;
        };
        int width = -1, prec = -1;
        bool left = false;
        size_t save = i;
        int n = 0;
        if (i < fmt.size() && fmt[i] != '*' && readNum(n) && i < fmt.size() && fmt[i] == ':') {
            argIndex = n;
            ++i;
        } else {
            i = save;
        }
        if (i < fmt.size() && fmt[i] == '-') {
            left = true;
            ++i;
        }
        if (readNum(n)) width = n;
        if (i < fmt.size() && fmt[i] == '.') {
            ++i;
            prec = readNum(n) ? n : 0;
        }
        if (i >= fmt.size()) break;
        char t = fmt[i++];
        if (t >= 'A' && t <= 'Z') t = static_cast<char>(t - 'A' + 'a');
        std::string field;
        bool isText = false;
        switch (t) {
            case 'd': {
                const FmtArg& a = next();
                if (a.kind() == FmtArg::Float || a.kind() == FmtArg::Str) BadFormat(fmt);
                bool neg = a.kind() == FmtArg::Int && a.asInt() < 0;
                uint64_t mag =
                    a.kind() == FmtArg::Int ? (neg ? 0 - static_cast<uint64_t>(a.asInt()) : a.asUInt()) : a.asUInt();
                std::string digits = std::to_string(mag);
                if (prec > static_cast<int>(digits.size())) digits.insert(0, prec - digits.size(), '0');
                field = (neg ? "-" : "") + digits;
                break;
            }
            case 'u': {
                const FmtArg& a = next();
                if (a.kind() == FmtArg::Float || a.kind() == FmtArg::Str) BadFormat(fmt);
                uint64_t v = a.kind() == FmtArg::Int && a.asInt() < 0 && a.asInt() >= INT32_MIN
                                 ? static_cast<uint32_t>(a.asInt())
                                 : a.asUInt();
                field = std::to_string(v);
                if (prec > static_cast<int>(field.size())) field.insert(0, prec - field.size(), '0');
                break;
            }
            case 'x': {
                const FmtArg& a = next();
                if (a.kind() == FmtArg::Float || a.kind() == FmtArg::Str) BadFormat(fmt);
                uint64_t v = a.asUInt();
                // negative 32-bit values print as their 32-bit pattern
                if (a.kind() == FmtArg::Int && a.asInt() < 0 && a.asInt() >= INT32_MIN)
                    v = static_cast<uint32_t>(a.asInt());
                field = IntToHex(v, prec < 0 ? 0 : prec);
                break;
            }
            case 'p': {
                field = IntToHex(next().asUInt(), 8);
                break;
            }
            case 'f':
                field = Fixed(next().asFloat(), prec < 0 ? 2 : prec, false);
                break;
            case 'n':
                field = Fixed(next().asFloat(), prec < 0 ? 2 : prec, true);
                break;
            case 'm':
                field = Fixed(next().asFloat(), prec < 0 ? 2 : prec, true);
                break;
            case 'e':
                field = Scientific(next().asFloat(), prec < 0 ? 15 : prec);
                break;
            case 'g':
                field = General(next().asFloat(), prec < 0 ? 15 : prec);
                break;
            case 's': {
                const FmtArg& a = next();
                isText = true;
                if (a.kind() == FmtArg::Str)
                    field = std::string(a.asStr());
                else if (a.kind() == FmtArg::Float)
                    field = FloatToStr(a.asFloat());
                else if (a.kind() == FmtArg::Int)
                    field = std::to_string(a.asInt());
                else
                    field = std::to_string(a.asUInt());
                if (prec >= 0) field = CutText(field, prec);
                break;
            }
            default:
                BadFormat(fmt);
        }
        int w = isText ? TextWidth(field) : static_cast<int>(field.size());
        if (width > w) {
            if (left)
                field.append(width - w, ' ');
            else
                field.insert(0, width - w, ' ');
        }
        out += field;
    }
    return out;
}
