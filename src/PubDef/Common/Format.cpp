#include "PubDef/Common/Format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/SysUtils.h"

void FmtArg::BadKind(const char* what) { throw ConversionError(std::string("Format argument is not ") + what); }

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

// Decimal digits of v, written backwards from `end`; returns where they start.
char* DecimalDigits(uint64_t v, char* end) {
    do {
        *--end = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    return end;
}

char* HexDigits(uint64_t v, char* end) {
    static const char hex[] = "0123456789ABCDEF";
    do {
        *--end = hex[v & 0xF];
        v >>= 4;
    } while (v);
    return end;
}

}  // namespace

void FormatAppend(std::string& out, std::string_view fmt, std::span<const FmtArg> args) {
    size_t argIndex = 0;
    auto next = [&]() -> const FmtArg& {
        if (argIndex >= args.size()) BadFormat(fmt);
        return args[argIndex++];
    };
    const char* p = fmt.data();
    const char* const e = p + fmt.size();
    // A number, or '*' for the next argument; false when there is neither. The position is
    // passed by value so that it stays in a register.
    auto readNum = [&](const char*& at, int& n) -> bool {
        const char* q = at;
        if (q < e && *q == '*') {
            n = static_cast<int>(next().asInt());
            at = q + 1;
            return true;
        }
        int v = 0;
        const char* start = q;
        while (q < e && static_cast<unsigned char>(*q - '0') <= 9) v = v * 10 + (*q++ - '0');
        n = v;
        at = q;
        return q != start;
    };
    std::string field;  // text and float fields; integer fields never touch it
    while (p < e) {
        if (*p != '%') {
            // The literal text up to the next field in one piece.
            const void* pct = std::memchr(p, '%', static_cast<size_t>(e - p));
            const char* q = pct ? static_cast<const char*>(pct) : e;
            out.append(p, static_cast<size_t>(q - p));
            p = q;
            continue;
        }
        ++p;
        if (p >= e) break;  // a lone trailing % prints nothing
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }
        // [index ":"] ["-"] [width] ["." prec] type
        int width = -1, prec = -1;
        bool left = false;
        int n = 0;
        if (*p >= '0' && *p <= '9') {
            const char* q = p;
            if (readNum(q, n) && q < e && *q == ':') {
                argIndex = static_cast<size_t>(n);
                p = q + 1;
            }
        }
        if (p < e && *p == '-') {
            left = true;
            ++p;
        }
        {
            const char* q = p;
            if (readNum(q, n)) width = n;
            p = q;
        }
        if (p < e && *p == '.') {
            const char* q = p + 1;
            prec = readNum(q, n) ? n : 0;
            p = q;
        }
        if (p >= e) break;
        char t = *p++;
        if (t >= 'A' && t <= 'Z') t = static_cast<char>(t - 'A' + 'a');

        // Integer fields: sign, zero padding to the precision, blank padding to the width,
        // put together on the stack and appended at once.
        if (t == 'd' || t == 'u' || t == 'x' || t == 'p') {
            const FmtArg& a = next();
            if (a.kind() == FmtArg::Float || a.kind() == FmtArg::Str) BadFormat(fmt);
            bool neg = false;
            uint64_t v = a.asUInt();
            if (t == 'd') {
                neg = a.kind() == FmtArg::Int && a.asInt() < 0;
                if (neg) v = 0 - static_cast<uint64_t>(a.asInt());
            } else if (t != 'p' && a.kind() == FmtArg::Int && a.asInt() < 0 && a.asInt() >= INT32_MIN) {
                // negative 32-bit values print as their 32-bit pattern
                v = static_cast<uint32_t>(a.asInt());
            }
            char digitBuf[24];
            char* const end = digitBuf + sizeof digitBuf;
            const char* digits = t == 'd' || t == 'u' ? DecimalDigits(v, end) : HexDigits(v, end);
            const int nDigits = static_cast<int>(end - digits);
            const int minDigits = t == 'p' ? 8 : prec;
            const int zeros = minDigits > nDigits ? minDigits - nDigits : 0;
            const int w = (neg ? 1 : 0) + zeros + nDigits;
            const int pad = width > w ? width - w : 0;
            if (pad == 0 && zeros == 0 && !neg) {
                out.append(digits, static_cast<size_t>(nDigits));
                continue;
            }
            if (pad && !left) out.append(static_cast<size_t>(pad), ' ');
            if (neg) out += '-';
            if (zeros) out.append(static_cast<size_t>(zeros), '0');
            out.append(digits, static_cast<size_t>(nDigits));
            if (pad && left) out.append(static_cast<size_t>(pad), ' ');
            continue;
        }
        field.clear();
        bool isText = false;
        switch (t) {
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
                    field.assign(a.asStr());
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
        const int w = isText ? TextWidth(field) : static_cast<int>(field.size());
        const size_t pad = width > w ? static_cast<size_t>(width - w) : 0;
        if (pad && !left) out.append(pad, ' ');
        out += field;
        if (pad && left) out.append(pad, ' ');
    }
}

std::string FormatV(std::string_view fmt, std::span<const FmtArg> args) {
    std::string out;
    FormatAppend(out, fmt, args);
    return out;
}
