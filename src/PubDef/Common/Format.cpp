#include "PubDef/Common/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/SysUtils.h"

void FmtArg::BadKind(const char* what) { throw ConversionError(std::string("Format argument is not ") + what); }

namespace {

// Decimal digits of |v| rounded half away from zero from an 18-digit expansion, as the
// system's explanation lines print them: the digits (no leading zeros unless the value is
// zero) and the position of the decimal point (number of digits before it). Held in place:
// formatting a number allocates nothing.
struct Digits {
    char d[24] = {};
    int n = 0;
    int point = 0;

    std::string_view view() const { return {d, static_cast<size_t>(n)}; }
    void setZero() {
        d[0] = '0';
        n = 1;
        point = 1;
    }
};

Digits Expand(double v) {
    // The 18 significant digits of the exact value, correctly rounded: d.ddddddddddddddddde±x.
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 17);
    Digits x;
    const char* e = std::find(buf, r.ptr, 'e');
    x.d[x.n++] = buf[0];
    for (const char* q = buf + 2; q < e && x.n < 18; ++q) x.d[x.n++] = *q;
    int exp = 0;
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), r.ptr, exp);
    x.point = exp + 1;
    return x;
}

// Keeps `keep` digits of x (counted from its first digit), rounding half away from zero.
void RoundDigits(Digits& x, int keep) {
    if (keep < 0) {
        x.setZero();
        return;
    }
    if (keep >= x.n) return;
    const bool up = x.d[keep] >= '5';
    x.n = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && x.d[i] == '9') x.d[i--] = '0';
        if (i < 0) {
            std::memmove(x.d + 1, x.d, static_cast<size_t>(x.n));
            x.d[0] = '1';
            ++x.n;
            x.point++;
        } else {
            x.d[i]++;
        }
    }
    if (x.n == 0) x.setZero();
}

// Appends v in fixed notation with prec decimals (thousands separated by commas when asked).
void AppendFixed(std::string& out, double v, int prec, bool thousands) {
    if (std::isnan(v)) return out.append("NAN"), void();
    if (std::isinf(v)) return out.append(v > 0 ? "INF" : "-INF"), void();
    Digits x;
    if (v == 0)
        x.setZero();
    else
        x = Expand(v);
    RoundDigits(x, x.point + prec);
    const size_t start = out.size();
    // The integer digits without leading zeros ("0" when there are none).
    int first = 0;
    while (first < x.point && (first >= x.n || x.d[first] == '0')) ++first;
    bool nonZero = false;
    if (first >= x.point) {
        out += '0';
    } else {
        for (int i = first; i < x.point; ++i) {
            const char c = i < x.n ? x.d[i] : '0';
            nonZero = nonZero || c != '0';
            out += c;
            const int left = x.point - 1 - i;
            if (thousands && left > 0 && left % 3 == 0) out += ',';
        }
    }
    if (prec > 0) {
        out += '.';
        for (int i = 0; i < prec; ++i) {
            const int k = x.point + i;
            const char c = (k >= 0 && k < x.n) ? x.d[k] : '0';
            nonZero = nonZero || c != '0';
            out += c;
        }
    }
    if (v < 0 && nonZero) out.insert(start, 1, '-');
}

std::string Scientific(double v, int prec) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    if (prec < 1) prec = 1;
    if (prec > 18) prec = 18;
    Digits x;
    if (v == 0)
        x.setZero();
    else
        x = Expand(v);
    RoundDigits(x, prec);
    int exp = v == 0 ? 0 : x.point - 1;
    const std::string d(x.view());
    std::string m = d.substr(0, 1);
    std::string rest = d.substr(1);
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
    while (x.n > 1 && x.d[x.n - 1] == '0') --x.n;
    const std::string d(x.view());
    int exp = x.point - 1;
    std::string out;
    if (exp >= prec || exp < -5) {
        out = d.substr(0, 1);
        if (d.size() > 1) out += "." + d.substr(1);
        out += "E" + std::to_string(exp);
    } else if (exp < 0) {
        out = "0." + std::string(-exp - 1, '0') + d;
    } else if (static_cast<int>(d.size()) <= exp + 1) {
        out = d + std::string(exp + 1 - d.size(), '0');
    } else {
        out = d.substr(0, exp + 1) + "." + d.substr(exp + 1);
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

std::string_view CutText(std::string_view s, int maxWidth) {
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
    return s.substr(0, i);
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

namespace {

// One field of a format and the literal text in front of it, as the parser found them once.
struct TFieldSpec {
    uint32_t LitFrom = 0;  // the literal text before the field (a "%%" ends one with its '%')
    uint32_t LitLen = 0;
    char Type = 0;       // d u x p f n m e g s (lower case); 0: no field, only the literal
    bool Left = false;   // "-"
    int32_t Index = -1;  // "n:" picks the argument; -1 none
    int32_t Width = -1;  // -1 none, -2 from the next argument
    int32_t Prec = -1;   // -1 none, -2 from the next argument
};

// Parses fmt into specs: [index ":"] ["-"] [width] ["." prec] type. A lone trailing "%" and a
// field cut off at the end print nothing. Returns false when fmt has more than Room pieces.
bool ParseFormat(std::string_view fmt, TFieldSpec* specs, size_t Room, size_t& Count) {
    const char* const b = fmt.data();
    const char* p = b;
    const char* const e = p + fmt.size();
    Count = 0;
    auto readNum = [e](const char*& at, int32_t& n) -> bool {
        const char* q = at;
        if (q < e && *q == '*') {
            n = -2;
            at = q + 1;
            return true;
        }
        int32_t v = 0;
        const char* start = q;
        while (q < e && static_cast<unsigned char>(*q - '0') <= 9) v = v * 10 + (*q++ - '0');
        n = v;
        at = q;
        return q != start;
    };
    const char* lit = p;
    while (p < e) {
        const void* pct = std::memchr(p, '%', static_cast<size_t>(e - p));
        if (!pct) break;
        p = static_cast<const char*>(pct);
        if (Count == Room) return false;
        TFieldSpec& f = specs[Count];
        f = TFieldSpec{};
        f.LitFrom = static_cast<uint32_t>(lit - b);
        f.LitLen = static_cast<uint32_t>(p - lit);
        ++p;
        if (p >= e) {
            // A lone trailing % prints nothing.
            ++Count;
            return true;
        }
        if (*p == '%') {
            ++f.LitLen;  // the '%' itself
            lit = ++p;
            ++Count;
            continue;
        }
        int32_t n = 0;
        if (*p >= '0' && *p <= '9') {
            const char* q = p;
            if (readNum(q, n) && q < e && *q == ':') {
                f.Index = n;
                p = q + 1;
            }
        }
        if (p < e && *p == '-') {
            f.Left = true;
            ++p;
        }
        {
            const char* q = p;
            if (readNum(q, n)) f.Width = n;
            p = q;
        }
        if (p < e && *p == '.') {
            const char* q = p + 1;
            f.Prec = readNum(q, n) ? n : 0;
            p = q;
        }
        ++Count;
        if (p >= e) return true;  // cut off: the literal before it is all
        char t = *p++;
        if (t >= 'A' && t <= 'Z') t = static_cast<char>(t - 'A' + 'a');
        // A type of no meaning raises when the field is reached.
        f.Type = t ? t : '?';
        lit = p;
    }
    if (lit < e) {
        if (Count == Room) return false;
        TFieldSpec& f = specs[Count++];
        f = TFieldSpec{};
        f.LitFrom = static_cast<uint32_t>(lit - b);
        f.LitLen = static_cast<uint32_t>(e - lit);
    }
    return true;
}

// Formats are parsed once: the explanation lines use a few hundred literal formats again and
// again. A small cache per thread keeps each one's fields by its address, checked against a copy
// of its text (a format built at run time may reuse an address with other text).
constexpr size_t CachedText = 120;
constexpr size_t CachedFields = 12;
struct TCachedFormat {
    const char* Key = nullptr;
    uint32_t Len = 0;
    uint32_t Count = 0;
    char Text[CachedText];
    TFieldSpec Specs[CachedFields];
};
constexpr size_t CacheSlots = 128;

const TCachedFormat* CachedParse(std::string_view fmt) {
    if (fmt.size() > CachedText) return nullptr;
    thread_local std::unique_ptr<TCachedFormat[]> cache;
    if (!cache) cache = std::make_unique<TCachedFormat[]>(CacheSlots);
    const auto key = reinterpret_cast<uintptr_t>(fmt.data());
    TCachedFormat& slot = cache[((key >> 3) ^ (key >> 11) ^ fmt.size()) % CacheSlots];
    if (slot.Key == fmt.data() && slot.Len == fmt.size() && std::memcmp(slot.Text, fmt.data(), fmt.size()) == 0)
        return &slot;
    size_t count = 0;
    if (!ParseFormat(fmt, slot.Specs, CachedFields, count)) {
        slot.Key = nullptr;
        return nullptr;
    }
    slot.Key = fmt.data();
    slot.Len = static_cast<uint32_t>(fmt.size());
    slot.Count = static_cast<uint32_t>(count);
    std::memcpy(slot.Text, fmt.data(), fmt.size());
    return &slot;
}

void Execute(std::string& out, std::string_view fmt, std::span<const FmtArg> args, const TFieldSpec* specs,
             size_t count) {
    size_t argIndex = 0;
    auto next = [&]() -> const FmtArg& {
        if (argIndex >= args.size()) BadFormat(fmt);
        return args[argIndex++];
    };
    const char* const b = fmt.data();
    for (size_t i = 0; i < count; ++i) {
        const TFieldSpec& f = specs[i];
        if (f.LitLen) out.append(b + f.LitFrom, f.LitLen);
        if (!f.Type) continue;
        if (f.Index >= 0) argIndex = static_cast<size_t>(f.Index);
        const bool left = f.Left;
        const int width = f.Width == -2 ? static_cast<int>(next().asInt()) : f.Width;
        const int prec = f.Prec == -2 ? static_cast<int>(next().asInt()) : f.Prec;
        const char t = f.Type;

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
        // Text and float fields are written in place; a right-aligned one is then moved right
        // by its padding.
        const size_t at = out.size();
        bool isText = false;
        switch (t) {
            case 'f':
                AppendFixed(out, next().asFloat(), prec < 0 ? 2 : prec, false);
                break;
            case 'n':
            case 'm':
                AppendFixed(out, next().asFloat(), prec < 0 ? 2 : prec, true);
                break;
            case 'e':
                out += Scientific(next().asFloat(), prec < 0 ? 15 : prec);
                break;
            case 'g':
                out += General(next().asFloat(), prec < 0 ? 15 : prec);
                break;
            case 's': {
                const FmtArg& a = next();
                isText = true;
                if (a.kind() == FmtArg::Str) {
                    const std::string_view text = a.asStr();
                    out += prec >= 0 ? CutText(text, prec) : text;
                } else {
                    std::string field;
                    if (a.kind() == FmtArg::Float)
                        field = FloatToStr(a.asFloat());
                    else if (a.kind() == FmtArg::Int)
                        field = std::to_string(a.asInt());
                    else
                        field = std::to_string(a.asUInt());
                    out += prec >= 0 ? CutText(field, prec) : std::string_view(field);
                }
                break;
            }
            default:
                BadFormat(fmt);
        }
        if (width <= 0) continue;
        const std::string_view written(out.data() + at, out.size() - at);
        const int w = isText ? TextWidth(written) : static_cast<int>(written.size());
        if (width <= w) continue;
        const size_t pad = static_cast<size_t>(width - w);
        if (left)
            out.append(pad, ' ');
        else
            out.insert(at, pad, ' ');
    }
}

}  // namespace

void FormatAppend(std::string& out, std::string_view fmt, std::span<const FmtArg> args) {
    if (const TCachedFormat* cached = CachedParse(fmt)) return Execute(out, fmt, args, cached->Specs, cached->Count);
    // A long format: parsed for this call alone.
    std::vector<TFieldSpec> specs(fmt.size() / 2 + 2);
    size_t count = 0;
    ParseFormat(fmt, specs.data(), specs.size(), count);
    Execute(out, fmt, args, specs.data(), count);
}

std::string FormatV(std::string_view fmt, std::span<const FmtArg> args) {
    std::string out;
    // Room for the text and a few fields at once: one allocation for a long line.
    out.reserve(fmt.size() + 8 * args.size());
    FormatAppend(out, fmt, args);
    return out;
}
