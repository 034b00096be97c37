#include "PubDef/Common/Encoding.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <iconv.h>
#include <utility>

#include "PubDef/Common/Errors.h"

namespace {
// Length of the UTF-8 sequence a lead byte starts (1 for a stray byte).
size_t Utf8SeqLen(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;
}

iconv_t Handle(void* cd) { return static_cast<iconv_t>(cd); }
const iconv_t kNotOpen = reinterpret_cast<iconv_t>(-1);
}  // namespace

TTextConverter::TTextConverter(const char* From, const char* To) : FCd(iconv_open(To, From)) {}

TTextConverter::~TTextConverter() {
    if (IsOpen()) iconv_close(Handle(FCd));
}

bool TTextConverter::IsOpen() const { return Handle(FCd) != kNotOpen; }

bool TTextConverter::Convert(std::string_view Text, std::string& Out, const TOnUnconvertible& OnUnconvertible) {
    if (!IsOpen()) return false;
    const iconv_t cd = Handle(FCd);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // the state a text before left
    char* in = const_cast<char*>(Text.data());
    size_t inLeft = Text.size();
    char buf[4096];
    bool whole = true;
    while (inLeft > 0) {
        char* o = buf;
        size_t oLeft = sizeof buf;
        const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        Out.append(buf, static_cast<size_t>(o - buf));
        if (r != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) continue;
        const size_t taken = OnUnconvertible(std::string_view(in, inLeft), errno == EINVAL, Out);
        if (taken == 0) {
            whole = false;
            break;
        }
        const size_t n = std::min(taken, inLeft);
        in += n;
        inLeft -= n;
    }
    // A target with shift states ends in its initial one.
    char* o = buf;
    size_t oLeft = sizeof buf;
    iconv(cd, nullptr, nullptr, &o, &oLeft);
    Out.append(buf, static_cast<size_t>(o - buf));
    return whole;
}

std::string ConvertEncoding(std::string_view text, const char* from, const char* to) {
    TTextConverter cv(from, to);
    if (!cv.IsOpen()) return std::string(text);
    const bool fromUtf8 = std::string_view(from) == "UTF-8";
    std::string out;
    out.reserve(text.size() * 2 + 8);
    cv.Convert(text, out, [fromUtf8](std::string_view rest, bool cut, std::string& o) -> size_t {
        if (cut) return 0;  // cut-off last character: dropped
        o.push_back('?');
        return fromUtf8 ? Utf8SeqLen(static_cast<unsigned char>(rest[0])) : 1;
    });
    return out;
}

namespace {
// Both encodings keep the bytes below 80H as they are: a text of such bytes needs no converter.
bool IsAscii(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}
}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
    return IsAscii(gbk) ? std::string(gbk) : ConvertEncoding(gbk, "GBK", "UTF-8");
}
std::string Utf8ToGbk(std::string_view utf8) {
    return IsAscii(utf8) ? std::string(utf8) : ConvertEncoding(utf8, "UTF-8", "GBK");
}

namespace {
// The code point of the well-formed UTF-8 character of n bytes at the start of s.
uint32_t CodePoint(std::string_view s, size_t n) {
    const auto lead = static_cast<unsigned char>(s[0]);
    uint32_t cp = n == 1 ? lead : n == 2 ? lead & 0x1Fu : n == 3 ? lead & 0x0Fu : lead & 0x07u;
    for (size_t k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[k]) & 0x3Fu);
    return cp;
}

bool IsControl(uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }
}  // namespace

std::string NoGbkText(std::string_view Rest, std::string_view Going) {
    char buf[64];
    const size_t n = Utf8CharLength(Rest, 0);
    if (n == 0) {
        std::snprintf(buf, sizeof buf, "字节%.2XH不是UTF-8字符，不能", static_cast<unsigned char>(Rest[0]));
        return buf + std::string(Going);
    }
    std::snprintf(buf, sizeof buf, "(U+%.4X)", CodePoint(Rest, n));
    return "字符“" + std::string(Rest.substr(0, n)) + "”" + buf + "不能用GBK编码" + std::string(Going);
}

namespace {
// The first control character of a text: its place and its name.
struct TControlChar {
    size_t Place;
    std::string Name;
};
std::optional<TControlChar> FirstControlChar(std::string_view Utf8, TTextLines Lines) {
    size_t place = 0;
    for (size_t i = 0; i < Utf8.size();) {
        ++place;
        const size_t n = Utf8CharLength(Utf8, i);
        if (n == 0) {  // no UTF-8 character: one the operator cannot type, counted as one
            ++i;
            continue;
        }
        const uint32_t cp = CodePoint(Utf8.substr(i), n);
        i += n;
        if (!IsControl(cp) || (cp == '\n' && Lines == TTextLines::Several)) continue;
        switch (cp) {
            case '\n':
                return TControlChar{place, "换行符"};
            case '\r':
                return TControlChar{place, "回车符"};
            case '\t':
                return TControlChar{place, "制表符"};
            case 0:
                return TControlChar{place, "空字符"};
            default: {
                char buf[32];
                std::snprintf(buf, sizeof buf, "控制字符(U+%.4X)", cp);
                return TControlChar{place, buf};
            }
        }
    }
    return std::nullopt;
}

// The refusal of a text's character at place, named, carrying the place.
ConversionError CharRefusal(std::string_view Utf8, const TControlChar& c) {
    return ConversionError(CharPlaceText(c.Place, CharCount(Utf8)) + "是" + c.Name, c.Place);
}

std::optional<ConversionError> ControlCharError(std::string_view Utf8, TTextLines Lines) {
    if (const std::optional<TControlChar> c = FirstControlChar(Utf8, Lines)) return CharRefusal(Utf8, *c);
    return std::nullopt;
}
}  // namespace

size_t CharCount(std::string_view Utf8) {
    size_t count = 0;
    for (size_t i = 0; i < Utf8.size(); ++count) i += std::max<size_t>(Utf8CharLength(Utf8, i), 1);
    return count;
}

std::string CharPlaceText(size_t Place, size_t Count) {
    if (Place == Count && Count > 1) return "最后一个字符";
    return "第" + std::to_string(Place) + "个字符";
}

std::string ControlCharRefusal(std::string_view Utf8, TTextLines Lines) {
    const std::optional<ConversionError> e = ControlCharError(Utf8, Lines);
    return e ? e->what() : std::string();
}

void RefuseControlChars(std::string_view Utf8, TTextLines Lines) {
    if (std::optional<ConversionError> e = ControlCharError(Utf8, Lines)) throw *e;
}

void RefuseInnerControlChars(std::string_view Utf8) {
    // What Trim passes over: bytes up to the blank.
    size_t b = 0, e = Utf8.size();
    while (b < e && static_cast<unsigned char>(Utf8[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(Utf8[e - 1]) <= ' ') --e;
    if (std::optional<TControlChar> c = FirstControlChar(Utf8.substr(b, e - b), TTextLines::One)) {
        c->Place += CharCount(Utf8.substr(0, b));
        throw CharRefusal(Utf8, *c);
    }
}

std::optional<ConversionError> TrailingBlankRefusal(std::string_view Utf8, const std::function<bool(size_t)>& Fits) {
    size_t kept = Utf8.size();
    while (kept > 0 && Utf8[kept - 1] == ' ') --kept;
    const size_t count = CharCount(Utf8);
    const size_t before = CharCount(Utf8.substr(0, kept));
    if (before == count || !Fits(before)) return std::nullopt;
    size_t n = before + 1;
    while (n < count && Fits(n)) ++n;
    return ConversionError(CharPlaceText(n, count) + "是空格", n);
}

namespace {
// Every character of Utf8 as GBK, or a ConversionError naming the first control character
// (ControlCharRefusal) or, without one, the first character GBK cannot hold.
std::string WholeGbk(std::string_view Utf8, TTextLines Lines) {
    RefuseControlChars(Utf8, Lines);
    if (IsAscii(Utf8)) return std::string(Utf8);
    TTextConverter cv("UTF-8", "GBK");
    TB_ASSERT(cv.IsOpen(), "no GBK converter");
    std::string out;
    std::string why;
    out.reserve(Utf8.size());
    cv.Convert(Utf8, out, [&why](std::string_view rest, bool, std::string&) -> size_t {
        why = NoGbkText(rest, "发送");
        return 0;
    });
    if (!why.empty()) throw ConversionError(why);
    return out;
}

// The length of the GBK character that starts at s[i]: two bytes after a lead byte 81H-FEH,
// one otherwise (GBK as iconv writes it has no four-byte forms).
size_t GbkCharLength(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    return c >= 0x81 && c <= 0xFE && i + 1 < s.size() ? 2 : 1;
}

// The GBK bytes of a whole text within MaxBytes, or a ConversionError saying why.
std::string WithinField(std::string_view Utf8, size_t MaxBytes, TTextLines Lines) {
    std::string out = WholeGbk(Utf8, Lines);
    if (out.size() > MaxBytes) {
        // The bytes of a text's first n characters: each of its blanks at the end is one.
        const size_t kept = Utf8.find_last_not_of(' ') + 1;
        const size_t keptBytes = out.size() - (Utf8.size() - kept);
        const size_t keptChars = CharCount(Utf8.substr(0, kept));
        const auto fits = [&](size_t n) { return n >= keptChars && keptBytes + (n - keptChars) <= MaxBytes; };
        if (std::optional<ConversionError> blank = TrailingBlankRefusal(Utf8, fits)) throw *blank;
        throw ConversionError("长度为" + std::to_string(out.size()) + "字节，最多" + std::to_string(MaxBytes) + "字节");
    }
    return out;
}
}  // namespace

TGbkText TypedGbk(std::string_view Utf8, size_t MaxBytes) {
    return TGbkText(WithinField(Utf8, MaxBytes, TTextLines::One));
}

TGbkText TypedGbkLines(std::string_view Utf8, size_t MaxBytes) {
    return TGbkText(WithinField(Utf8, MaxBytes, TTextLines::Several));
}

TGbkText TypedGbkPrefix(std::string_view Utf8, size_t MaxBytes) {
    std::string out = WholeGbk(Utf8, TTextLines::One);
    size_t kept = 0;
    while (kept < out.size()) {
        const size_t n = GbkCharLength(out, kept);
        if (kept + n > MaxBytes) break;
        kept += n;
    }
    out.resize(kept);
    return TGbkText(std::move(out));
}

std::string TGbkText::Utf8() const { return GbkToUtf8(FBytes); }

TGbkText TGbkText::BlanksAsZeros() const {
    std::string bytes = FBytes;
    std::replace(bytes.begin(), bytes.end(), ' ', '\0');
    return TGbkText(std::move(bytes));
}

void TGbkText::Fill(uint8_t* Field, size_t Size) const {
    TB_ASSERT(FBytes.size() <= Size, "a text of " + std::to_string(FBytes.size()) + " bytes for a field of " +
                                         std::to_string(Size));
    std::fill_n(std::copy(FBytes.begin(), FBytes.end(), Field), Size - FBytes.size(), uint8_t{0});
}

bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t n = Utf8CharLength(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}
