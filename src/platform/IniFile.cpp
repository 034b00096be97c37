#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <unordered_map>
#include <utility>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/SysUtils.h"
#include "platform/BoundedRead.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A byte of a line that decodes to no character stands as this byte in the line's text: no
// UTF-8 text holds it, so a name with such a byte answers to no name a caller gives, and reads
// show it as '?'.
constexpr char kUndecoded = '\xFF';

// Names are compared without regard to ASCII case. A name a caller gives is text: a kUndecoded
// byte in it is the '?' reads show, so no caller's name reaches a line whose own name did not
// decode.
std::string Folded(std::string_view name, bool callers = false) {
    name = TrimBlanks(name);
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (callers && out.find(kUndecoded) != std::string::npos) std::replace(out.begin(), out.end(), kUndecoded, '?');
    return out;
}
std::string CallerName(std::string_view name) { return Folded(name, true); }

bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The name of a section header line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
    std::string_view t = TrimBlanks(line);
    if (t.empty() || t.front() != '[') return std::nullopt;
    t.remove_prefix(1);
    const size_t close = t.find(']');
    if (close != std::string_view::npos) t = t.substr(0, close);
    return TrimBlanks(t);
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> ParseKey(std::string_view line) {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return KeyLine{TrimBlanks(line.substr(0, eq)), line.substr(eq + 1)};
}

// UTF-8 with every byte that starts no character as kUndecoded.
std::string MarkStrays(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const size_t n = Utf8CharLength(utf8, i);
        if (n == 0) {
            out += kUndecoded;
            ++i;
        } else {
            out.append(utf8.substr(i, n));
            i += n;
        }
    }
    return out;
}

// Text as a caller reads it: the bytes that did not decode as '?'.
std::string Shown(std::string_view text) {
    std::string out(text);
    if (out.find(kUndecoded) != std::string::npos) std::replace(out.begin(), out.end(), kUndecoded, '?');
    return out;
}

// GBK lines to UTF-8 with one converter for a whole file; bytes that do not decode become
// kUndecoded.
class GbkDecoder {
public:
    std::string Decode(std::string_view gbk) {
        if (!cv_.IsOpen()) return GbkToUtf8(gbk);
        std::string out;
        out.reserve(gbk.size() * 3 / 2 + 4);
        // A byte that starts no character, or a cut-off last one.
        cv_.Convert(gbk, out, [](std::string_view, bool, std::string& o) -> size_t {
            o.push_back(kUndecoded);
            return 1;
        });
        return out;
    }

private:
    TTextConverter cv_{"GBK", "UTF-8"};
};

// What is known of a file's state on disk, to tell whether someone else changed it.
struct Signature {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};
    bool operator==(const Signature& o) const {
        return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size &&
               mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
               ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

Signature SignatureOf(const std::string& path) {
    Signature s;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
    s.ctime = st.st_ctim;
    return s;
}

using TProblem = IniFile::TProblem;
using TEncoding = IniFile::TWriteEncoding;

// Text as the GBK bytes of every character, whole; nothing when a character has none, and then
// what stops it in *why (NoGbkText, where it would go left to follow). Never a '?'.
std::optional<std::string> ToGbk(std::string_view utf8, std::string* why = nullptr) {
    if (IsAscii(utf8)) return std::string(utf8);
    TTextConverter cv("UTF-8", "GBK");
    TB_ASSERT(cv.IsOpen(), "no GBK converter");
    std::string out;
    out.reserve(utf8.size());
    std::string stop;
    if (cv.Convert(utf8, out, [&stop](std::string_view rest, bool, std::string&) -> size_t {
            stop = NoGbkText(rest, "");  // where it would go follows
            return 0;
        }))
        return out;
    if (why) *why = stop.empty() ? "不能用GBK编码" : stop;
    return std::nullopt;
}

// Control bytes that no settings text holds: a file with one is binary (or UTF-16 without a
// byte-order mark).
bool IsBinaryByte(unsigned char c) {
    if (c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == 0x1A) return false;
    return c < 0x20 || c == 0x7F;
}

struct Verdict {
    TProblem problem = TProblem::None;
    TEncoding encoding = TEncoding::Utf8;
    bool bom = false;
    bool strays = false;  // UTF-8 with bytes that start no character
};

// A GBK character of GB2312's rows of symbols and hanzi: what GBK settings text is mostly made
// of. UTF-8 text read as GBK pairs up too, but mostly into other characters.
bool IsCommonGbk(unsigned char lead, unsigned char trail) {
    return ((lead >= 0xA1 && lead <= 0xA9) || (lead >= 0xB0 && lead <= 0xF7)) && trail >= 0xA1 && trail <= 0xFE;
}

// The trail byte of a GBK character (whose lead byte is 81-FE): ASCII 40-7E, or 80-FE.
bool IsGbkTrail(unsigned char trail) { return (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFE); }

// A GBK character of settings text (lead 81-FE): a common one, or one whose trail byte is ASCII,
// as many characters of given names and places are (玥 AB 68, 祎 B5 74, 昇 95 4E; not the
// user-defined A1-A7 40-A0). UTF-8 text pairs into one with an ASCII trail only where a word
// of it ends before a letter.
bool IsGbkText(unsigned char lead, unsigned char trail) {
    if (trail < 0x80) return trail >= 0x40 && trail <= 0x7E && (lead <= 0xA0 || lead >= 0xA8);
    return IsCommonGbk(lead, trail);
}

// A GBK character of the kinds names and addresses are written with: one of settings text, or
// a hanzi GBK adds to GB2312 (lead 81-A0; lead AA-FE with trail 40-A0), as rarer given names
// and traditional characters are (喆 86 B4, 彧 8F AA, 順 ED 98). UTF-8 text pairs into these
// about as often as into common ones, so they tell nothing by themselves.
bool IsGbkName(unsigned char lead, unsigned char trail) {
    return IsGbkText(lead, trail) || lead <= 0xA0 || (lead >= 0xAA && trail <= 0xA0);
}

// The symbols GBK codes in its rows A1-A9 (GB2312's symbols and GBK's additions, but for the
// vertical and small forms): Latin letters of pinyin, Greek, Cyrillic, punctuation, Roman
// numerals, circled and bracketed numbers, units (℃ №), arrows, mathematical signs, box drawing,
// shapes (○ ※ ★), kana, bopomofo, fullwidth forms. Chinese text is written with them (配变Ⅱ型,
// 营业厅①, 电阻Ω) as with hanzi.
constexpr std::pair<char32_t, char32_t> kGbkSymbols[] = {
    {0x00A4, 0x00A4}, {0x00A7, 0x00A8}, {0x00B0, 0x00B1}, {0x00B7, 0x00B7}, {0x00D7, 0x00D7}, {0x00E0, 0x00E1},
    {0x00E8, 0x00EA}, {0x00EC, 0x00ED}, {0x00F2, 0x00F3}, {0x00F7, 0x00F7}, {0x00F9, 0x00FA}, {0x00FC, 0x00FC},
    {0x0101, 0x0101}, {0x0113, 0x0113}, {0x011B, 0x011B}, {0x012B, 0x012B}, {0x0144, 0x0144}, {0x0148, 0x0148},
    {0x014D, 0x014D}, {0x016B, 0x016B}, {0x01CE, 0x01CE}, {0x01D0, 0x01D0}, {0x01D2, 0x01D2}, {0x01D4, 0x01D4},
    {0x01D6, 0x01D6}, {0x01D8, 0x01D8}, {0x01DA, 0x01DA}, {0x01DC, 0x01DC}, {0x0251, 0x0251}, {0x0261, 0x0261},
    {0x02C7, 0x02C7}, {0x02C9, 0x02CB}, {0x02D9, 0x02D9}, {0x0391, 0x03A1}, {0x03A3, 0x03A9}, {0x03B1, 0x03C1},
    {0x03C3, 0x03C9}, {0x0401, 0x0401}, {0x0410, 0x044F}, {0x0451, 0x0451}, {0x2010, 0x2010}, {0x2013, 0x2016},
    {0x2018, 0x2019}, {0x201C, 0x201D}, {0x2025, 0x2026}, {0x2030, 0x2030}, {0x2032, 0x2033}, {0x2035, 0x2035},
    {0x203B, 0x203B}, {0x2103, 0x2103}, {0x2105, 0x2105}, {0x2109, 0x2109}, {0x2116, 0x2116}, {0x2121, 0x2121},
    {0x2160, 0x216B}, {0x2170, 0x2179}, {0x2190, 0x2193}, {0x2196, 0x2199}, {0x2208, 0x2208}, {0x220F, 0x220F},
    {0x2211, 0x2211}, {0x2215, 0x2215}, {0x221A, 0x221A}, {0x221D, 0x2220}, {0x2223, 0x2223}, {0x2225, 0x2225},
    {0x2227, 0x222B}, {0x222E, 0x222E}, {0x2234, 0x2237}, {0x223D, 0x223D}, {0x2248, 0x2248}, {0x224C, 0x224C},
    {0x2252, 0x2252}, {0x2260, 0x2261}, {0x2264, 0x2267}, {0x226E, 0x226F}, {0x2295, 0x2295}, {0x2299, 0x2299},
    {0x22A5, 0x22A5}, {0x22BF, 0x22BF}, {0x2312, 0x2312}, {0x2460, 0x2469}, {0x2474, 0x249B}, {0x2500, 0x254B},
    {0x2550, 0x2573}, {0x2581, 0x258F}, {0x2593, 0x2595}, {0x25A0, 0x25A1}, {0x25B2, 0x25B3}, {0x25BC, 0x25BD},
    {0x25C6, 0x25C7}, {0x25CB, 0x25CB}, {0x25CE, 0x25CF}, {0x25E2, 0x25E5}, {0x2605, 0x2606}, {0x2609, 0x2609},
    {0x2640, 0x2640}, {0x2642, 0x2642}, {0x3000, 0x3003}, {0x3005, 0x3017}, {0x301D, 0x301E}, {0x3021, 0x3029},
    {0x3041, 0x3093}, {0x309B, 0x309E}, {0x30A1, 0x30F6}, {0x30FC, 0x30FE}, {0x3105, 0x3129}, {0x3220, 0x3229},
    {0x3231, 0x3231}, {0x32A3, 0x32A3}, {0x338E, 0x338F}, {0x339C, 0x339E}, {0x33A1, 0x33A1}, {0x33C4, 0x33C4},
    {0x33CE, 0x33CE}, {0x33D1, 0x33D2}, {0x33D5, 0x33D5}, {0xFF01, 0xFF5E}, {0xFFE0, 0xFFE5},
};

// A character Chinese text in UTF-8 is written with: the unified ideographs GBK holds, CJK and
// fullwidth punctuation and forms, and the punctuation Chinese text shares (— “ ” … · × °).
bool IsChineseChar(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FA5) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFFE5) ||
           (c >= 0x2010 && c <= 0x2030) || c == 0xB7 || c == 0xD7 || c == 0xB0;
}

// A character of kGbkSymbols.
bool IsGbkSymbol(char32_t c) {
    if (c < kGbkSymbols[0].first || c > std::end(kGbkSymbols)[-1].second) return false;
    const auto* after = std::upper_bound(std::begin(kGbkSymbols), std::end(kGbkSymbols), c,
                                         [](char32_t x, const auto& range) { return x < range.first; });
    return after != std::begin(kGbkSymbols) && c <= after[-1].second;
}

// The length of the character of text that starts at i in UTF-8, or 0: a character that text
// is written with, so none of the C1 controls (C2 80-9F), private use (EE, EF 80-A3) or
// characters past the BMP (F0-F4).
size_t TextCharLength(std::string_view s, size_t i) {
    const size_t n = Utf8CharLength(s, i);
    if (n < 2) return n;
    const auto lead = static_cast<unsigned char>(s[i]), second = static_cast<unsigned char>(s[i + 1]);
    if (n == 4 || lead == 0xEE || (lead == 0xC2 && second < 0xA0) || (lead == 0xEF && second < 0xA4)) return 0;
    return n;
}

bool IsTextUtf8(std::string_view s) {
    for (size_t k = 0; k < s.size();) {
        const size_t n = TextCharLength(s, k);
        if (n == 0) return false;
        k += n;
    }
    return true;
}

// Whether the word is UTF-8 text damaged in one place at most: one byte taken out, put in or
// changed makes it UTF-8 of characters of text (see TextCharLength). A damaged character leaves
// its bytes and the one put in it (a cut 号 E5 8F, 25<90 B0>C, 10<97 C2 B5>s, E5 8F F0 B7); a
// word of GBK name characters that is no UTF-8 mostly needs more (李堃 C0 EE 88 D2, 張偉 8F 88
// 82 A5), or it reads as characters of no text (侯嫴 BA EE 8B B2: a stray byte and private use).
bool MendsInOnePlace(std::string_view word) {
    constexpr size_t kNone = std::string_view::npos;
    size_t first = kNone, last = 0;  // the first and last byte that starts no character of text
    for (size_t k = 0; k < word.size();) {
        const size_t n = TextCharLength(word, k);
        if (n == 0) {
            if (first == kNone) first = k;
            last = k++;
        } else {
            k += n;
        }
    }
    if (first == kNone) return true;
    // One change reaches the character it is in and the one after it: no further apart.
    if (last - first > 8) return false;
    const auto isTrail = [word](size_t k) { return (static_cast<unsigned char>(word[k]) & 0xC0) == 0x80; };
    // The change lies between the start of a character of text before the first and the start of
    // one after the byte after the last; the bytes outside are characters of text as they are.
    size_t from = first >= 3 ? first - 3 : 0;
    while (from > 0 && isTrail(from)) --from;
    size_t to = std::min(last + 2, word.size());
    while (to < word.size() && isTrail(to)) ++to;
    const std::string_view window = word.substr(from, to - from);  // at most 18 bytes
    char buf[32];
    if (window.size() >= sizeof buf) return false;
    // A byte of each kind UTF-8 text tells apart: ASCII, trail bytes 80-9F, A0-A3 and A4-BF, the
    // lead bytes C2, C3-DF, E0, E1-EC, ED and EF.
    static constexpr unsigned char kKinds[] = {0x41, 0x80, 0xA0, 0xA4, 0xC2, 0xC3, 0xE0, 0xE1, 0xED, 0xEF};
    const auto mends = [&](size_t at, int drop, int put) {  // put: a byte, or -1 for none
        size_t n = 0;
        for (size_t k = 0; k < window.size(); ++k) {
            if (k == at && put >= 0) buf[n++] = static_cast<char>(put);
            if (k == at && drop) continue;
            buf[n++] = window[k];
        }
        if (at == window.size() && put >= 0) buf[n++] = static_cast<char>(put);
        return IsTextUtf8(std::string_view(buf, n));
    };
    for (size_t at = 0; at <= window.size(); ++at) {
        const bool inside = at < window.size();
        if (inside && mends(at, 1, -1)) return true;
        for (unsigned char kind : kKinds)
            if (mends(at, 0, kind) || (inside && mends(at, 1, kind))) return true;
    }
    return false;
}

// A word of the file: a run of non-ASCII bytes read as GBK characters (a lead byte 81-FE with a
// trail byte 40-7E or 80-FE), a character's ASCII trail byte included (婧祎 E6 BA B5 74: cut at
// the "t", its first three bytes would read as a UTF-8 character), and what it tells of the
// file's encoding. A word that reads as one encoding's text and not as the other's is a word of
// that encoding: GBK text never reads as UTF-8 text only, nor UTF-8 text as GBK text only; words
// that read as both, or as neither (damaged bytes), tell nothing.
struct Word {
    size_t end = 0;        // where the next byte after it is
    size_t invalid = 0;    // bytes that start no GBK character
    size_t gbkText = 0;    // non-ASCII bytes of characters GBK text is made of
    size_t namesText = 0;  // the others of a word of GBK name characters that is GBK text
    size_t lone = 0;       // high bytes of a word that counts for neither encoding
    bool utf8Only = false, gbkOnly = false;
};

// GbkSeen: a word of GBK only was met already, so a word of GBK text tells nothing new.
Word ReadWord(std::string_view bytes, size_t start, bool gbkSeen) {
    const auto at = [bytes](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    Word w;
    size_t i = start;
    bool text = true, names = true;  // every character one of settings text; of names and addresses
    size_t asciiTrails = 0;
    while (i < bytes.size() && at(i) >= 0x80) {
        const auto lead = at(i);
        if (lead >= 0x81 && lead <= 0xFE && i + 1 < bytes.size() && IsGbkTrail(at(i + 1))) {
            const auto trail = at(i + 1);
            const bool isText = IsGbkText(lead, trail);
            w.gbkText += isText ? (trail < 0x80 ? 1 : 2) : 0;
            asciiTrails += trail < 0x80;
            text = text && isText;
            names = names && IsGbkName(lead, trail);
            i += 2;
        } else {
            ++w.invalid;
            text = names = false;
            ++i;
        }
    }
    w.end = i;
    // A lone high byte (before an ASCII letter, it reads as a GBK character) is as likely a
    // damaged byte of UTF-8 text (Al<8D>ph=1) as GBK; so are two that read as neither GBK text
    // nor a UTF-8 character (25<90 B0>C, a damaged 25°C): they count for neither reading.
    const size_t high = i - start - asciiTrails;
    const bool utf8Char = i - start == 2 && Utf8CharLength(bytes.substr(start, 2), 0) == 2;
    if (high == 1 || (high == 2 && !text && !utf8Char)) {
        w.lone = high;
        w.gbkText = 0;
        return w;
    }
    if (text && gbkSeen) return w;
    // The word read as UTF-8: whether it is, with a character of three or four bytes, and its
    // characters of Chinese text and others. Of a word of GBK text only the first holds.
    bool utf8 = true, threeBytes = false, chinese = false, other = false;
    size_t wide = 0;       // Chinese characters of three bytes, GBK's symbols included
    bool symbols = false;  // a symbol of GBK's that is not one of IsChineseChar's
    const std::string_view word = bytes.substr(start, i - start);
    for (size_t k = 0; k < word.size();) {
        const size_t n = Utf8CharLength(word, k);
        if (n == 0) {
            utf8 = false;
            if (text) break;
            ++k;
            continue;
        }
        if (n > 1) {
            static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
            char32_t c = at(start + k) & kLeadBits[n];
            for (size_t m = 1; m < n; ++m) c = (c << 6) | (at(start + k + m) & 0x3F);
            if (IsChineseChar(c)) {
                chinese = true;
                wide += n > 2;
            } else if (IsGbkSymbol(c)) {
                symbols = true;
                wide += n > 2;
            } else {
                other = true;
            }
        }
        threeBytes = threeBytes || n >= 3;
        k += n;
    }
    // GBK's symbols are Chinese text in a word of two Chinese characters of three bytes or more,
    // the symbols among them (配变Ⅱ型, 电阻Ω, ⑧㈡). Else they are what GBK name characters read as
    // about as often (韦 CE A4 is Greek Τ, 鈮疻 E2 89 AF 57 is ≯W), and count as characters of no
    // Chinese text.
    if (symbols && wide >= 2)
        chinese = true;
    else if (symbols)
        other = true;
    // A word of GBK name characters is told by its UTF-8 reading: with no Chinese character in
    // it, its bytes are GBK text (郑皓喆 D6 A3 F0 A9 86 B4 reads in UTF-8 as a Hebrew accent and
    // an ideograph no GBK text has, 順德區 ED 98 B5 C2 85 5E as a Hangul syllable and a control
    // character); with a character of no Chinese text, it is no word of UTF-8. It is a word of
    // GBK only when it is no UTF-8 and no UTF-8 text damaged in one place either (李堃, 張偉,
    // 梁暐力): a damaged UTF-8 character among ASCII reads as such a word too (10<97 C2 B5>s), and
    // beside the file's Chinese it would make a UTF-8 file mixed.
    if (!text && names && !chinese) {
        w.namesText = high - w.gbkText;
        w.gbkOnly = !utf8 && !gbkSeen && !MendsInOnePlace(word);
        return w;
    }
    w.utf8Only = utf8 && threeBytes && !text && !(names && other);
    w.gbkOnly = text && !utf8;
    return w;
}

Verdict Classify(std::string_view bytes, TEncoding fallback) {
    Verdict v;
    v.encoding = fallback;
    const auto startsWith = [&](std::string_view magic) { return bytes.substr(0, magic.size()) == magic; };
    using namespace std::string_view_literals;
    if (startsWith("\x00\x00\xFE\xFF"sv) || startsWith("\xFF\xFE"sv) || startsWith("\xFE\xFF"sv)) {
        v.problem = TProblem::Utf16Or32;
        return v;
    }
    if (startsWith("\xEF\xBB\xBF"sv)) {
        v.bom = true;
        bytes.remove_prefix(3);
    }
    // One pass: binary bytes, and the bytes that are part of no UTF-8 character.
    size_t nonAscii = 0, utf8Stray = 0;
    size_t next = 0;  // where the next UTF-8 character starts
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (IsBinaryByte(c)) {
            v.problem = TProblem::NotText;
            return v;
        }
        if (c < 0x80) continue;  // never inside a character: those bytes are 80-BF
        ++nonAscii;
        if (i < next) continue;
        const size_t n = Utf8CharLength(bytes, i);
        utf8Stray += n == 0;
        next = i + (n == 0 ? 1 : n);
    }
    if (utf8Stray == 0) {
        if (nonAscii > 0 || v.bom) v.encoding = TEncoding::Utf8;
        return v;
    }
    // Read as GBK, a word at a time. Counted: the bytes that start no character, and the
    // non-ASCII bytes of characters of GBK text.
    size_t gbkInvalid = 0, gbkText = 0, namesText = 0, lone = 0;
    bool utf8Word = false, gbkWord = false;
    for (size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const Word w = ReadWord(bytes, i, gbkWord);
        i = w.end;
        gbkInvalid += w.invalid;
        gbkText += w.gbkText;
        namesText += w.namesText;
        lone += w.lone;
        utf8Word = utf8Word || w.utf8Only;
        gbkWord = gbkWord || w.gbkOnly;
    }
    // A few stray bytes are kept as they are; text of which most is no GBK (and so no UTF-8
    // either, which pairs up as GBK) is no text.
    if (gbkInvalid > 16 && gbkInvalid * 4 > nonAscii) {
        v.problem = TProblem::NotText;
        return v;
    }
    // Words in both encodings, as a file edited with two editors holds: whichever way the file
    // is read, the words of the other would be lost to reads, and written again beside
    // themselves.
    if (utf8Word && gbkWord) {
        v.problem = TProblem::Undecided;
        return v;
    }
    // Words of GBK name characters are GBK text only in a file with no word of UTF-8 only: in
    // UTF-8 text they are damaged characters (na<8B C3 AF>ve beside 楼).
    if (!utf8Word) gbkText += namesText;
    // The bytes each reading leaves unexplained, lone bytes left out (each is a UTF-8 stray
    // too): GBK text is almost all characters of GBK text and breaks up as UTF-8; UTF-8 text
    // reads as UTF-8 but for its stray bytes, and mostly into other characters as GBK. With no
    // UTF-8 character at all the file is GBK, as any file that is not valid UTF-8 was; valid
    // UTF-8 but for lone bytes, it is UTF-8, as a valid one is; else the reading that leaves at
    // most half as many wins.
    const size_t utf8Unexplained = utf8Stray - lone, gbkUnexplained = nonAscii - lone - gbkText;
    if (utf8Stray == nonAscii || (utf8Unexplained > 0 && gbkUnexplained * 2 <= utf8Unexplained)) {
        v.encoding = TEncoding::Gbk;
    } else if (utf8Unexplained * 2 <= gbkUnexplained) {
        v.encoding = TEncoding::Utf8;
        v.strays = true;
    } else {
        v.problem = TProblem::Undecided;
    }
    return v;
}

// What reads of files left alone gave for keys they did not hold (the callers' defaults), by
// file: writing a key the value its reads gave changes nothing a read sees (the program writing
// back a setting the operator left as it was), so it is no change to tell. Kept across handles,
// until the file is taken. Its lock is taken after any other, and never with another after it.
class DefaultsRead {
public:
    static DefaultsRead& Of() {
        static auto* d = new DefaultsRead;  // used until the very end of the process
        return *d;
    }
    static std::string Name(std::string_view section, std::string_view key) {
        return CallerName(section) + '\n' + CallerName(key);
    }
    void Note(const std::string& file, std::string name, std::string value) {
        std::lock_guard lock(mutex_);
        auto& reads = files_[file];
        if (reads.size() < kMaxKeys || reads.count(name)) reads.insert_or_assign(std::move(name), std::move(value));
    }
    bool Gave(const std::string& file, const std::string& name, std::string_view value) {
        std::lock_guard lock(mutex_);
        const auto f = files_.find(file);
        if (f == files_.end()) return false;
        const auto k = f->second.find(name);
        return k != f->second.end() && k->second == value;
    }
    void Forget(const std::string& file) {
        std::lock_guard lock(mutex_);
        files_.erase(file);
    }

private:
    static constexpr size_t kMaxKeys = 4096;  // beyond: every write is told, as before any read
    std::mutex mutex_;
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> files_;
};

}  // namespace

// ------------------------------------------------------------------------------------ Doc

struct IniFile::Doc {
    enum Eol : uint8_t { None, Lf, CrLf };
    struct Line {
        std::string raw;   // the bytes of the file, without the line end
        std::string text;  // raw as UTF-8 when the two differ
        bool decoded = false;
        Eol eol = Lf;
        bool deleted = false;
        const std::string& Text() const { return decoded ? text : raw; }
    };
    struct Section {
        bool hasHeader = false;
        Line header;
        std::string name;                // folded
        std::vector<Line> body;          // up to its last line that is not blank
        std::vector<Line> tail;          // the blank lines that end it
        std::unordered_map<std::string, uint32_t> keys;  // folded key -> first line in body
        bool duplicateKeys = false;
        size_t deletedLines = 0;
        bool deleted = false;
    };

    Doc(std::string path, TEncoding fallback) : path(std::move(path)), fallback(fallback) {}

    const std::string path;
    const TEncoding fallback;
    std::mutex mutex;

    TProblem problem = TProblem::None;
    TEncoding encoding = TEncoding::Utf8;
    bool bom = false;
    bool strays = false;  // UTF-8 with stray bytes: lines that hold one have them marked in their text
    Eol defaultEol = Lf;
    std::vector<Section> sections;  // [0]: the lines before the first header
    std::unordered_map<std::string, uint32_t> names;  // folded name -> first section
    bool duplicateSections = false;
    bool dirty = false;
    bool changed = false;  // since the last save
    bool unsaved = false;  // a save of a file left alone found changes: to be told
    int batches = 0;
    Signature signature;

    // ---- reading

    void Load() {
        sections.clear();
        names.clear();
        duplicateSections = false;
        dirty = false;
        changed = false;
        bom = false;
        strays = false;
        defaultEol = Lf;
        problem = TProblem::None;
        encoding = fallback;
        sections.emplace_back();
        signature = SignatureOf(path);
        if (!signature.exists) return;
        if (signature.size > kMaxFileSize) {
            problem = TProblem::TooLarge;
            return;
        }
        QFile f(QString::fromStdString(path));
        if (!f.open(QIODevice::ReadOnly)) {
            problem = TProblem::CannotRead;
            return;
        }
        const QByteArray raw = ReadUpTo(f, kMaxFileSize);
        if (raw.size() > kMaxFileSize) {
            problem = TProblem::TooLarge;
            return;
        }
        if (f.error() != QFileDevice::NoError) {
            problem = TProblem::CannotRead;
            return;
        }
        std::string_view bytes(raw.constData(), static_cast<size_t>(raw.size()));
        const Verdict v = Classify(bytes, fallback);
        problem = v.problem;
        if (problem != TProblem::None) return;
        encoding = v.encoding;
        bom = v.bom;
        strays = v.strays;
        if (bom) bytes.remove_prefix(3);
        Parse(bytes);
    }

    void Parse(std::string_view bytes) {
        std::optional<GbkDecoder> gbk;
        if (encoding == TEncoding::Gbk) gbk.emplace();
        bool eolSeen = false;
        size_t start = 0;
        while (start < bytes.size()) {
            size_t nl = bytes.find('\n', start);
            Line line;
            if (nl == std::string_view::npos) {
                nl = bytes.size();
                line.eol = None;
            } else {
                line.eol = nl > start && bytes[nl - 1] == '\r' ? CrLf : Lf;
            }
            const size_t end = line.eol == CrLf ? nl - 1 : nl;
            line.raw.assign(bytes.substr(start, end - start));
            if (gbk && !IsAscii(line.raw)) {
                line.text = gbk->Decode(line.raw);
                line.decoded = true;
            } else if (strays && !IsValidUtf8(line.raw)) {
                line.text = MarkStrays(line.raw);
                line.decoded = true;
            }
            if (!eolSeen && line.eol != None) {
                defaultEol = line.eol;
                eolSeen = true;
            }
            Add(std::move(line));
            start = nl + 1;
        }
        for (Section& s : sections) SplitTail(s);
        for (uint32_t i = 0; i < sections.size(); ++i) Index(i);
    }

    void Add(Line line) {
        if (auto name = SectionName(line.Text())) {
            Section s;
            s.hasHeader = true;
            s.name = Folded(*name);
            s.header = std::move(line);
            sections.push_back(std::move(s));
            return;
        }
        sections.back().body.push_back(std::move(line));
    }

    static void SplitTail(Section& s) {
        size_t keep = s.body.size();
        while (keep > 0 && TrimBlanks(s.body[keep - 1].Text()).empty()) --keep;
        s.tail.assign(std::make_move_iterator(s.body.begin() + static_cast<std::ptrdiff_t>(keep)),
                      std::make_move_iterator(s.body.end()));
        s.body.resize(keep);
    }

    void Index(uint32_t i) {
        Section& s = sections[i];
        if (s.hasHeader && !s.deleted) {
            if (!names.emplace(s.name, i).second) duplicateSections = true;
        }
        IndexKeys(s);
    }

    static void IndexKeys(Section& s) {
        s.keys.clear();
        s.duplicateKeys = false;
        for (uint32_t k = 0; k < s.body.size(); ++k) {
            if (s.body[k].deleted) continue;
            if (auto kv = ParseKey(s.body[k].Text()))
                if (!s.keys.emplace(Folded(kv->key), k).second) s.duplicateKeys = true;
        }
    }

    Section* FindSection(std::string_view name) {
        auto it = names.find(CallerName(name));
        return it == names.end() ? nullptr : &sections[it->second];
    }

    // Read as defaults, and never written.
    bool LeftAlone() const { return problem != TProblem::None && problem != TProblem::CannotRead; }

    // A read of a key the file does not hold gave the caller's default.
    void GaveDefault(std::string_view section, std::string_view key, std::string value) const {
        if (LeftAlone()) DefaultsRead::Of().Note(path, DefaultsRead::Name(section, key), std::move(value));
    }

    // A key line's value as reads give it.
    static std::string ValueOf(const Line& line) {
        const std::string_view value = ParseKey(line.Text())->value;
        return line.decoded ? Shown(value) : std::string(value);
    }

    const Line* FindKey(std::string_view section, std::string_view key) {
        Section* s = FindSection(section);
        if (!s) return nullptr;
        auto it = s->keys.find(CallerName(key));
        return it == s->keys.end() ? nullptr : &s->body[it->second];
    }

    // Reads the file again when someone else changed it since, and nothing here waits to be
    // written: a write never undoes a change made outside.
    void RefreshIfChanged() {
        if (!dirty && batches == 0 && !(SignatureOf(path) == signature)) Load();
    }

    // ---- changing

    // Refuses, before anything changes, a write of text the file cannot hold: a control
    // character (a line end would split its line, a tab or any other is saved as what no field
    // shows), or a character the file's encoding lacks. Within a batch what the batch wrote
    // before is dropped with it (as what was not written yet), so the file stays as it was:
    // kept, it would go with the next write, half a save. What the file holds already is no
    // change: a name that finds its section or key, a value equal to the key's (read from a
    // hand-edited file and written back as it was).
    void RefuseUnwritable(std::string_view section, std::string_view key, std::string_view value,
                          std::string_view field, bool writing = true) {
        const auto refuse = [&](const std::string& why, size_t place = 0) {
            if (writing && batches > 0) Load();
            throw IniFile::Unsavable(std::string(TrimBlanks(field)), why, place);
        };
        const Section* s = FindSection(section);
        const Line* line = s ? FindKey(section, key) : nullptr;
        for (const auto& [text, held] : {std::pair{section, s != nullptr}, std::pair{key, line != nullptr},
                                         std::pair{value, line && ValueOf(*line) == value}})
            if (!held) try {
                    RefuseControlChars(text);
                } catch (const ConversionError& e) {
                    refuse(e.what(), e.Place());
                }
        if (encoding != TEncoding::Gbk) return;
        // The texts as Write writes them.
        for (const std::string& text : {Shown(section), Shown(key), std::string(value)}) {
            std::string why;
            if (ToGbk(text, &why)) continue;
            const size_t slash = path.find_last_of('/');
            refuse(why + "保存到" + (slash == std::string::npos ? path : path.substr(slash + 1)));
        }
    }

    std::string Encoded(std::string_view utf8) const {
        if (encoding == TEncoding::Utf8) return std::string(utf8);
        std::optional<std::string> gbk = ToGbk(utf8);
        // Refused before (RefuseUnwritable): no text is written as another.
        TB_ASSERT(gbk, "text without GBK written to a GBK file");
        return std::move(*gbk);
    }

    Line NewLine(std::string text) const {
        Line line;
        line.raw = Encoded(text);
        if (line.raw != text) {
            line.text = std::move(text);
            line.decoded = true;
        }
        line.eol = defaultEol;
        return line;
    }

    // Writes what RefuseUnwritable let through: no control character but what the file holds.
    void Write(std::string_view rawSection, std::string_view rawKey, std::string_view value) {
        // A name is written as the '?' its lookups take a byte no text holds for.
        const std::string sectionText = Shown(rawSection), keyText = Shown(rawKey);
        const std::string_view section = sectionText, key = keyText;
        Section* s = FindSection(section);
        if (!s) {
            Section added;
            added.hasHeader = true;
            added.name = CallerName(section);
            added.header = NewLine("[" + std::string(TrimBlanks(section)) + "]");
            sections.push_back(std::move(added));
            s = &sections.back();
            names.emplace(s->name, static_cast<uint32_t>(sections.size() - 1));
        }
        const std::string folded = CallerName(key);
        if (auto it = s->keys.find(folded); it != s->keys.end()) {
            Line& line = s->body[it->second];
            const std::string& text = line.Text();
            const size_t eq = text.find('=');
            if (std::string_view(text).substr(eq + 1) == value) return;
            // Keep the key as spelled (and as the bytes it was); only the value changes.
            std::string newText = text.substr(0, eq + 1) + std::string(value);
            line.raw = line.raw.substr(0, line.raw.find('=') + 1) + Encoded(value);
            line.decoded = line.raw != newText;
            line.text = line.decoded ? std::move(newText) : std::string();
        } else {
            s->body.push_back(NewLine(std::string(TrimBlanks(key)) + "=" + std::string(value)));
            s->keys.emplace(folded, static_cast<uint32_t>(s->body.size() - 1));
            // What reads of it gave already: no change anyone sees.
            if (LeftAlone() && DefaultsRead::Of().Gave(path, DefaultsRead::Name(section, key), value)) {
                dirty = true;
                return;
            }
        }
        dirty = changed = true;
    }

    void DeleteKey(std::string_view section, std::string_view key) {
        Section* s = FindSection(section);
        if (!s) return;
        const std::string folded = CallerName(key);
        auto it = s->keys.find(folded);
        if (it == s->keys.end()) return;
        const uint32_t at = it->second;
        s->body[at].deleted = true;
        ++s->deletedLines;
        s->keys.erase(it);
        if (s->duplicateKeys) {
            // The next line of that key answers from now on.
            for (uint32_t k = at + 1; k < s->body.size(); ++k) {
                if (s->body[k].deleted) continue;
                auto kv = ParseKey(s->body[k].Text());
                if (kv && Folded(kv->key) == folded) {
                    s->keys.emplace(folded, k);
                    break;
                }
            }
        }
        if (s->deletedLines > 64 && s->deletedLines * 2 > s->body.size()) {
            std::erase_if(s->body, [](const Line& l) { return l.deleted; });
            s->deletedLines = 0;
            IndexKeys(*s);
        }
        dirty = changed = true;
    }

    void EraseSection(std::string_view section) {
        auto it = names.find(CallerName(section));
        if (it == names.end()) return;
        const uint32_t at = it->second;
        Section& s = sections[at];
        s.deleted = true;
        s.body.clear();
        s.tail.clear();
        s.keys.clear();
        names.erase(it);
        if (duplicateSections) {
            for (uint32_t i = at + 1; i < sections.size(); ++i)
                if (!sections[i].deleted && sections[i].name == s.name) {
                    names.emplace(s.name, i);
                    break;
                }
        }
        dirty = changed = true;
    }

    // ---- writing

    std::string Serialize() const {
        std::string out;
        size_t size = 16;
        for (const Section& s : sections)
            size += s.header.raw.size() + 2 + (s.body.size() + s.tail.size()) * 24;
        out.reserve(size);
        if (bom) out += "\xEF\xBB\xBF";
        const Line* previous = nullptr;
        const auto endOf = [&](const Line& l) {
            // A line that had no end (the last of the file) gets one when lines follow; one whose
            // bytes end in CR gets CR LF, so that its CR stays its own and is not read as part of
            // the new end (a header "[x\r" would become "[x").
            Eol eol = l.eol;
            if (eol == None) eol = !l.raw.empty() && l.raw.back() == '\r' ? CrLf : defaultEol;
            switch (eol) {
            case CrLf: out += "\r\n"; break;
            default: out += '\n'; break;
            }
        };
        const auto put = [&](const Line& l) {
            if (previous) endOf(*previous);
            out += l.raw;
            previous = &l;
        };
        for (const Section& s : sections) {
            if (s.deleted) continue;
            if (s.hasHeader) put(s.header);
            for (const Line& l : s.body)
                if (!l.deleted) put(l);
            for (const Line& l : s.tail) put(l);
        }
        if (previous && previous->eol != None) endOf(*previous);
        return out;
    }

    // Writes the changes; true when the file was written. A file that was not read is never
    // written; one that could not be opened at all (a folder, no permission) fails as a write
    // would.
    bool Save() {
        if (!dirty) return false;
        const bool fresh = std::exchange(changed, false);
        if (problem == TProblem::CannotRead) throw IniFile::WriteError(path, TProblem::CannotRead);
        if (problem != TProblem::None) {
            // Left alone: the changes stay in memory, and the operator hears that they do.
            unsaved = unsaved || fresh;
            return false;
        }
        const std::string text = Serialize();
        // Stray bytes are kept; a write that removes the text around them could leave a file
        // that is refused the next time it is read, or read in the other encoding (and what
        // was written with it): such a write fails, and the file and what is read from it
        // stay as they were. What was not written is dropped: kept, it would refuse every
        // later write of the file.
        const Verdict v = Classify(text, encoding);
        if (v.problem != TProblem::None || v.encoding != encoding) {
            Load();
            throw IniFile::WriteError(path, TProblem::WriteRefused);
        }
        // Unbuffered: a write the disk takes only in part (no room left) fails here; through
        // a buffer it would go unnoticed and the file would be replaced by its first part.
        QSaveFile f(QString::fromStdString(path));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
            f.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
            f.size() != static_cast<qint64>(text.size()) || !f.commit())
            throw IniFile::WriteError(path, TProblem::CannotWrite);
        dirty = false;
        signature = SignatureOf(path);
        return true;
    }
};

// ------------------------------------------------------------------------------- registry

namespace {

using TReport = IniFile::TReport;

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, std::weak_ptr<IniFile::Doc>> docs;
    std::set<std::string> reported;  // files told left alone, and not taken since
    std::vector<std::pair<std::string, TProblem>> untold;
    std::unordered_map<std::string, TProblem> failing;  // files whose writes fail, as told
    IniFile::TReporter reporter;
};

Registry& TheRegistry() {
    static Registry* r = new Registry;  // used until the very end of the process
    return *r;
}

std::string PathKey(const std::string& fileName) {
    return QDir::cleanPath(QFileInfo(QString::fromStdString(fileName)).absoluteFilePath()).toStdString();
}

std::shared_ptr<IniFile::Doc> OpenDoc(const std::string& fileName, TEncoding encoding) {
    Registry& r = TheRegistry();
    const std::string key = PathKey(fileName);
    std::shared_ptr<IniFile::Doc> doc;
    {
        std::lock_guard lock(r.mutex);
        auto& slot = r.docs[key];
        doc = slot.lock();
        if (!doc) {
            doc = std::make_shared<IniFile::Doc>(key, encoding);
            slot = doc;
            std::lock_guard docLock(doc->mutex);
            doc->Load();
            if (r.docs.size() > 64) std::erase_if(r.docs, [](const auto& kv) { return kv.second.expired(); });
        } else {
            // Shared with a handle still open: read again only when someone else changed it.
            std::lock_guard docLock(doc->mutex);
            doc->RefreshIfChanged();
        }
    }
    TProblem problem;
    {
        std::lock_guard docLock(doc->mutex);
        problem = doc->problem;
    }
    // A file that cannot be opened is told by the writes that fail (as a missing folder is).
    const bool leftAlone = problem != TProblem::None && problem != TProblem::CannotRead;
    IniFile::TReporter reporter;
    {
        std::lock_guard lock(r.mutex);
        if (leftAlone && r.reported.insert(key).second) {
            if (r.reporter)
                reporter = r.reporter;
            else
                r.untold.emplace_back(key, problem);
        } else if (problem == TProblem::None && r.reported.erase(key)) {
            DefaultsRead::Of().Forget(key);
            // Mended meanwhile: whoever shows it left alone hears that it is taken.
            std::erase_if(r.untold, [&key](const auto& u) { return u.first == key; });
            reporter = r.reporter;
        }
    }
    if (reporter) reporter(key, problem, problem == TProblem::None ? TReport::Taken : TReport::Problem);
    return doc;
}

// A write of the file failed: the reporter hears of it unless it heard of this episode (a
// refused write after a failed one is told: it drops what the first kept).
void TellWriteFailure(const std::string& key, TProblem problem) {
    Registry& r = TheRegistry();
    IniFile::TReporter reporter;
    {
        std::lock_guard lock(r.mutex);
        if (r.reporter) {
            const auto [it, first] = r.failing.emplace(key, problem);
            if (first || it->second != problem) {
                it->second = problem;
                reporter = r.reporter;
            }
        }
    }
    if (reporter) reporter(key, problem, TReport::Problem);
}

// A write of the file succeeded: its next failure is told again.
void EndWriteFailure(const std::string& key) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.failing.erase(key);
}

// Changes to a file left alone stayed in memory.
void TellUnsaved(const std::string& key, TProblem problem) {
    Registry& r = TheRegistry();
    IniFile::TReporter reporter;
    {
        std::lock_guard lock(r.mutex);
        reporter = r.reporter;
    }
    if (reporter) reporter(key, problem, TReport::Unsaved);
}

// Runs a change of the document under its lock; Change answers whether it wrote the file. A
// failed write is told outside the lock and raised on; so are changes kept in memory only.
template <class Change>
void Changing(IniFile::Doc& doc, Change&& change) {
    bool wrote = false, unsaved = false;
    TProblem problem = TProblem::None;
    try {
        std::lock_guard lock(doc.mutex);
        wrote = change();
        unsaved = std::exchange(doc.unsaved, false);
        problem = doc.problem;
    } catch (const IniFile::WriteError& e) {
        TellWriteFailure(doc.path, e.Problem());
        throw;
    }
    if (wrote) EndWriteFailure(doc.path);
    if (unsaved) TellUnsaved(doc.path, problem);
}

}  // namespace

void IniFile::SetReporter(TReporter reporter) {
    Registry& r = TheRegistry();
    std::vector<std::pair<std::string, TProblem>> untold;
    {
        std::lock_guard lock(r.mutex);
        r.reporter = reporter;
        if (reporter) untold.swap(r.untold);
    }
    for (const auto& [file, problem] : untold) reporter(file, problem, TReport::Problem);
}

std::string IniFile::ProblemText(TProblem problem) {
    switch (problem) {
    case TProblem::None: return {};
    case TProblem::NotText: return "文件不是 UTF-8 或 GBK 编码的文本";
    case TProblem::Utf16Or32: return "不支持 UTF-16 或 UTF-32 编码的文件";
    case TProblem::TooLarge: return "文件过大";
    case TProblem::CannotRead: return "无法读取文件";
    case TProblem::Undecided: return "文件中 UTF-8 与 GBK 编码的文字混杂，无法确定其编码";
    case TProblem::CannotWrite: return "磁盘已满，或文件夹只读、不存在";
    case TProblem::WriteRefused: return "写入后该文件将无法按原编码读取，因此未写入";
    }
    return {};
}

bool IniFile::IsWriteProblem(TProblem problem) {
    return problem == TProblem::CannotRead || problem == TProblem::CannotWrite || problem == TProblem::WriteRefused;
}

std::string IniFile::ReportText(const std::string& fileName, TProblem problem, bool ending) {
    const std::string head = "无法写入文件 " + fileName + "：" + ProblemText(problem);
    if (ending && IsWriteProblem(problem)) return head + "。程序正在退出，此次修改未保存。";
    // A refused write keeps nothing: kept, what it would have written would refuse the next.
    if (problem == TProblem::WriteRefused) return head + "。文件保持原样，尚未写入的修改已放弃。";
    if (IsWriteProblem(problem)) return head + "。内容仍保留在程序中，问题解决后随下一次写入一并写入。";
    return "无法使用文件 " + fileName + "：" + ProblemText(problem) + "。程序按默认设置运行，该文件保持原样，不会被改写。";
}

std::string IniFile::UnsavedText(const std::string& fileName, TProblem problem) {
    return "此次修改未保存：文件 " + fileName + " 未被使用（" + ProblemText(problem) + "），程序不改写该文件。";
}

IniFile::Unsavable::Unsavable(std::string field, std::string why, size_t place)
    : ConversionError(field.empty() ? why : field + "：" + why, place),
      field_(std::move(field)),
      why_(std::move(why)) {}

IniFile::WriteError::WriteError(std::string fileName, TProblem problem)
    : fileName_(std::move(fileName)), problem_(problem), text_(ReportText(fileName_, problem)) {}

// ------------------------------------------------------------------------------- IniFile

IniFile::IniFile(std::string fileName, TWriteEncoding encoding)
    : fileName_(std::move(fileName)), doc_(OpenDoc(fileName_, encoding)) {}

IniFile::TProblem IniFile::Problem() const {
    std::lock_guard lock(doc_->mutex);
    return doc_->problem;
}

IniFile::TWriteEncoding IniFile::Encoding() const {
    std::lock_guard lock(doc_->mutex);
    return doc_->encoding;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    std::lock_guard lock(doc_->mutex);
    if (const Doc::Line* line = doc_->FindKey(section, key)) return Doc::ValueOf(*line);
    doc_->GaveDefault(section, key, std::string(def));
    return std::string(def);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
    std::string s;
    {
        std::lock_guard lock(doc_->mutex);
        const Doc::Line* line = doc_->FindKey(section, key);
        if (!line) {
            doc_->GaveDefault(section, key, IntToStr(def));
            return def;
        }
        s = Trim(Doc::ValueOf(*line));
    }
    const auto v = TryStrToInt64(s);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return def;
    return static_cast<int>(*v);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
    std::lock_guard lock(doc_->mutex);
    std::vector<std::string> keys;
    const Doc::Section* s = doc_->FindSection(section);
    if (!s) return keys;
    keys.reserve(s->keys.size());
    for (const Doc::Line& l : s->body)
        if (auto kv = ParseKey(l.Text()); !l.deleted && kv && !kv->key.empty())
            keys.push_back(l.decoded ? Shown(kv->key) : std::string(kv->key));
    return keys;
}

bool IniFile::SectionExists(std::string_view section) const {
    std::lock_guard lock(doc_->mutex);
    return doc_->FindSection(section) != nullptr;
}

bool IniFile::KeyExists(std::string_view section, std::string_view key) const {
    std::lock_guard lock(doc_->mutex);
    return doc_->FindKey(section, key) != nullptr;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value,
                          std::string_view label) {
    Doc& d = *doc_;
    Changing(d, [&] {
        d.RefreshIfChanged();
        d.RefuseUnwritable(section, key, value, label.empty() ? key : label);
        d.Write(section, key, value);
        return d.batches == 0 && d.Save();
    });
}

void IniFile::CheckString(std::string_view section, std::string_view key, std::string_view value,
                          std::string_view label) const {
    std::lock_guard lock(doc_->mutex);
    doc_->RefreshIfChanged();
    doc_->RefuseUnwritable(section, key, value, label.empty() ? key : label, false);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, IntToStr(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
    Doc& d = *doc_;
    Changing(d, [&] {
        d.RefreshIfChanged();
        d.DeleteKey(section, key);
        return d.batches == 0 && d.Save();
    });
}

void IniFile::EraseSection(std::string_view section) {
    Doc& d = *doc_;
    Changing(d, [&] {
        d.RefreshIfChanged();
        d.EraseSection(section);
        return d.batches == 0 && d.Save();
    });
}

void IniFile::Flush() {
    Doc& d = *doc_;
    Changing(d, [&] { return d.Save(); });
}

IniFile::Batch::Batch(IniFile& file) : file_(file) {
    std::lock_guard lock(file_.doc_->mutex);
    file_.doc_->RefreshIfChanged();
    ++file_.doc_->batches;
}

IniFile::Batch::~Batch() {
    if (!open_) return;
    Doc& d = *file_.doc_;
    try {
        Changing(d, [&] { return --d.batches == 0 && d.Save(); });
    } catch (const std::exception&) {
        // Unwinding already: the failure is told, and the caller hears of the first one.
    }
}

void IniFile::Batch::Commit() {
    if (!open_) return;
    open_ = false;
    Doc& d = *file_.doc_;
    Changing(d, [&] { return --d.batches == 0 && d.Save(); });
}
