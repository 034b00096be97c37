#include "PubDef/Common/Encoding.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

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
