/*
 * Converts between raw bytes and hex or base-2 text, pads and reverses such text, reads and writes
 * single bits, re-encodes UTF-8 for a code page and loads the debug-log switches. Nothing here
 * keeps state between calls, so the helpers need no set order. Typed hex passes through the
 * stricter TypedHex checks before reaching HexToBytes, which does the parsing. Code page
 * conversion runs in two stages: the text becomes UTF-16 units, then iconv takes them one at a
 * time. Malformed hex or address text is reported by exception, while bit numbers out of range are
 * ignored.
 */
#include "PubDef/Share/PubShare.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/SettingsStore.h"
#include "PubDef/Common/SysUtils.h"

namespace {
constexpr char HexDigits[] = "0123456789ABCDEF";

[[noreturn]] void ThrowNotInteger(std::string_view text) {
    throw InvalidValue(text, TValueKind::Integer);
}

// Returns -1 as the "no hex digit" mark, so callers must test the result before shifting or
// combining it. Both letter cases are accepted, though output is upper case.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void AppendHex(std::string& out, uint8_t b) {
    out.push_back(HexDigits[b >> 4]);
    out.push_back(HexDigits[b & 0x0F]);
}

// iconv selects encodings by name, so the number has to be turned into one; 1252, for instance,
// becomes "CP1252".
std::string CodePageName(unsigned codePage) {
    switch (codePage) {
        case 936:
            return "GBK";
        case 65001:
            return "UTF-8";
        default:
            return "CP" + std::to_string(codePage);
    }
}

// Combining diacritical marks: a code page without them loses the mark, not the letter.
bool IsNonSpacingMark(uint16_t ch) { return ch >= 0x0300 && ch <= 0x036F; }
bool IsSurrogate(uint16_t ch) { return ch >= 0xD800 && ch <= 0xDFFF; }

// UTF-16 code units from the lead-byte rules; continuation bytes are taken as they come.
std::vector<uint16_t> DecodeUtf8Loose(std::string_view s) {
    std::vector<uint16_t> units;
    // Each unit consumes at least one input byte, so the byte count is an upper bound.
    units.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const uint8_t lead = static_cast<uint8_t>(s[i]);
        if (lead < 0x80) {
            units.push_back(lead);
            i += 1;
        } else if ((lead & 0xE0) == 0xC0) {
            if (i + 2 > s.size()) break;  // cut off at the end: dropped
            // Five bits come from the lead byte and six from the next: C3 A9 gives (0x03 << 6) |
            // 0x29 = 0xE9.
            units.push_back(static_cast<uint16_t>(((lead & 0x1F) << 6) | (static_cast<uint8_t>(s[i + 1]) & 0x3F)));
            i += 2;
        } else {
            if (i + 3 > s.size()) break;
            // Four bits, then six and six: E4 B8 AD gives 0x4000 | 0x0E00 | 0x2D = 0x4E2D.
            units.push_back(static_cast<uint16_t>(((lead & 0x0F) << 12) |
                                                  ((static_cast<uint8_t>(s[i + 1]) & 0x3F) << 6) |
                                                  (static_cast<uint8_t>(s[i + 2]) & 0x3F)));
            i += 3;
        }
    }
    return units;
}

// Converts one UTF-16 code unit; false when the code page cannot hold it.
bool ConvertUnit(iconv_t cd, uint16_t ch, std::string& out) {
    if (IsSurrogate(ch)) return false;  // decoded units are single characters; a lone half has no mapping
    // Low byte first, matching the "UTF-16LE" descriptor whatever the byte order of the host.
    char in[2] = {static_cast<char>(ch & 0xFF), static_cast<char>(ch >> 8)};
    char* inPtr = in;
    size_t inLeft = sizeof in;
    char buf[16];
    char* o = buf;
    size_t oLeft = sizeof buf;
    if (iconv(cd, &inPtr, &inLeft, &o, &oLeft) == static_cast<size_t>(-1)) {
        // Puts the descriptor back into its initial state, so the failed unit cannot affect the
        // next one. Nothing has been appended to out at this point.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        return false;
    }
    out.append(buf, static_cast<size_t>(o - buf));
    return true;
}
}  // namespace

std::string BytesToHex(const uint8_t* buf, size_t len) {
    std::string out;
    out.reserve(len * 2);
    for (size_t i = 0; i < len; ++i) AppendHex(out, buf[i]);
    return out;
}

std::string BytesToHex(const std::vector<uint8_t>& buf) { return BytesToHex(buf.data(), buf.size()); }

std::string BytesToHexDump(const uint8_t* buf, size_t len) {
    std::string out;
    out.reserve(len * 3);
    for (size_t i = 0; i < len; ++i) {
        AppendHex(out, buf[i]);
        out.push_back((i + 1) % 16 == 0 ? '\n' : ' ');
    }
    return out;
}

std::string BytesToHexDump(const std::vector<uint8_t>& buf) { return BytesToHexDump(buf.data(), buf.size()); }

void ReverseBytes(uint8_t* buf, size_t len) { std::reverse(buf, buf + len); }

void ReverseBytes(std::vector<uint8_t>& buf) { std::reverse(buf.begin(), buf.end()); }

std::string ReverseHexPairs(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    // Rounding up gives an odd last character its own turn: "12345" has three starts and yields
    // "5", "34", "12". Testing i before decrementing it lets the unsigned counter stop after 0.
    for (size_t i = (s.size() + 1) / 2; i-- > 0;) out.append(s.substr(2 * i, 2));
    return out;
}

std::string PadLeftZero(std::string_view s, int n) {
    if (n <= 0) return {};
    const size_t width = static_cast<size_t>(n);
    // Keeps the low-order end: "12345" with n = 3 gives "345".
    if (s.size() >= width) return std::string(s.substr(s.size() - width));
    return std::string(width - s.size(), '0') + std::string(s);
}

void HexToBytes(std::string_view text, uint8_t* buf, size_t count) {
    // Parsing into a temporary first is what leaves buf untouched when a pair is refused. buf must
    // have room for count bytes.
    std::vector<uint8_t> bytes = HexToBytes(text, count);
    std::copy(bytes.begin(), bytes.end(), buf);
}

std::vector<uint8_t> HexToBytes(std::string_view text, size_t count) {
    std::vector<uint8_t> bytes;
    bytes.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // a pair beyond the text is as bad as a non-hex pair: never read past the end
        const std::string_view pair = 2 * i < text.size() ? text.substr(2 * i, 2) : std::string_view();
        // A half pair at the end of the text gets -1 here and so fails in the same way as a
        // non-hex pair.
        const int hi = pair.size() == 2 ? HexValue(pair[0]) : -1;
        const int lo = pair.size() == 2 ? HexValue(pair[1]) : -1;
        if (hi < 0 || lo < 0) ThrowNotInteger(pair);
        bytes.push_back(static_cast<uint8_t>((hi << 4) | lo));
    }
    return bytes;
}

std::vector<uint8_t> TypedHex(std::string_view text) {
    // Runs before the length and digit checks, so that a control character is reported as such and
    // not as an odd length or a bad pair.
    RefuseControlChars(text);
    if (text.size() % 2 != 0) throw ConversionError("'" + std::string(text) + "' 不是成对的十六进制数字");
    return HexToBytes(text, text.size() / 2);
}

std::vector<uint8_t> TypedHex(std::string_view text, size_t count) {
    // The one-argument form checks the content first, so the length complaint arises only for text
    // that is valid hex. count is in bytes, not digits.
    std::vector<uint8_t> bytes = TypedHex(text);
    if (bytes.size() != count)
        throw ConversionError("长度为" + std::to_string(bytes.size()) + "字节，应为" + std::to_string(count) + "字节");
    return bytes;
}

std::string HexToBinStr(std::string_view s) {
    std::string out;
    out.reserve(s.size() * 4);
    for (char c : s) {
        const int v = HexValue(c);
        if (v < 0) ThrowNotInteger(std::string_view(&c, 1));
        for (int bit = 3; bit >= 0; --bit) out.push_back((v >> bit) & 1 ? '1' : '0');
    }
    return out;
}

int64_t BinStrToInt(std::string_view s) {
    uint64_t v = 0;  // unsigned: more than 63 digits wrap instead of overflowing
    // Each step doubles the value so far and adds the new digit: "101" goes 1, 2, 5.
    for (char c : s) v = (v << 1) | (c == '1' ? 1u : 0u);
    return static_cast<int64_t>(v);
}

int MinInt(int a, int b) { return a < b ? a : b; }

std::string PadStr(std::string_view s, int len, char ch, std::string_view side) {
    std::string out(s);
    // The test for len <= 0 must come before the cast, since a negative len would become a huge
    // size_t.
    if (len <= 0 || s.size() >= static_cast<size_t>(len)) return out;
    const size_t fill = static_cast<size_t>(len) - s.size();
    if (side == "Head")
        out.insert(0, fill, ch);
    else if (side == "Last")
        out.append(fill, ch);
    return out;
}

std::string IntToBinStr(int64_t value, int digits) {
    std::string out;
    // Digits come out least significant first, hence the reversal below: 6 yields "011", then
    // "110". Zero and negative values yield none, so with digits = 4 they end up as "0000".
    for (uint64_t v = value > 0 ? static_cast<uint64_t>(value) : 0; v != 0; v >>= 1) out.push_back(v & 1 ? '1' : '0');
    std::reverse(out.begin(), out.end());
    if (digits > 0 && out.size() < static_cast<size_t>(digits))
        out.insert(0, static_cast<size_t>(digits) - out.size(), '0');
    return out;
}

std::string Utf8ToCodePage(std::string_view s, unsigned codePage) {
    const std::vector<uint16_t> units = DecodeUtf8Loose(s);
    if (units.empty()) return {};
    iconv_t cd = iconv_open(CodePageName(codePage).c_str(), "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::string out;
    out.reserve(units.size() * 2);
    for (uint16_t ch : units) {
        // Converting unit by unit limits a failure to one character; the rest of the text still
        // goes through.
        if (ConvertUnit(cd, ch, out)) continue;
        // A combining mark that cannot be converted vanishes without a '?', leaving its base
        // letter standing alone.
        if (!IsNonSpacingMark(ch)) out.push_back('?');
    }
    char buf[16];
    char* o = buf;
    size_t oLeft = sizeof buf;
    // A null input with an output buffer makes iconv emit any closing shift sequence, so this must
    // follow the last unit and precede iconv_close.
    iconv(cd, nullptr, nullptr, &o, &oLeft);  // shift state of stateful code pages
    out.append(buf, static_cast<size_t>(o - buf));
    iconv_close(cd);
    return out;
}

void IpStrToBytes(std::string_view s, uint8_t* buf) {
    uint8_t bytes[4];
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t dot = s.find('.', start);
        if (dot == std::string_view::npos) ThrowNotInteger(s);  // fewer than three dots
        // Only the low 8 bits stay, so a part of "300" becomes 44. Parts collect in a local array,
        // so an exception midway leaves buf as it was.
        bytes[i] = static_cast<uint8_t>(StrToInt(s.substr(start, dot - start)) & 0xFF);
        start = dot + 1;
    }
    // The last part is everything after the third dot, including any further dots.
    bytes[3] = static_cast<uint8_t>(StrToInt(s.substr(start)) & 0xFF);
    std::copy(bytes, bytes + 4, buf);
}

void SetByteBit(uint8_t& b, int bit, int value) {
    if (bit < 0 || bit >= 8) return;
    const uint8_t mask = static_cast<uint8_t>(1u << bit);
    b = value == 1 ? static_cast<uint8_t>(b | mask) : static_cast<uint8_t>(b & ~mask);
}

int GetByteBit(uint8_t b, int bit) { return bit < 0 || bit >= 8 ? 0 : (b >> bit) & 1; }

void SetWordBit(uint16_t& w, int bit, int value) {
    if (bit < 0 || bit >= 16) return;
    const uint16_t mask = static_cast<uint16_t>(1u << bit);
    w = value == 1 ? static_cast<uint16_t>(w | mask) : static_cast<uint16_t>(w & ~mask);
}

bool GetWordBit(uint16_t w, int bit) { return bit >= 0 && bit < 16 && ((w >> bit) & 1) != 0; }

// Bit 13 is bit 5 of buf[1]. The buffer's length is not known here, so the caller must make sure
// byte bit / 8 exists.
void SetBufBit(uint8_t* buf, uint8_t bit, int value) { SetByteBit(buf[bit / 8], bit % 8, value); }

bool GetBufBit(const uint8_t* buf, uint8_t bit) { return GetByteBit(buf[bit / 8], bit % 8) != 0; }

TDebugLogSwitches LoadDebugLogSwitches() {
    ISettingsStore& store = SettingsStore();
    TDebugLogSwitches sw;
    // The reads stand outside the try block, so an exception from one of them reaches the caller.
    sw.Message = store.ReadBool(DebugLogKey, "MESSAGE", false);
    sw.MsBuffer = store.ReadBool(DebugLogKey, "MSBUFFER", false);
    sw.Exception = store.ReadBool(DebugLogKey, "EXCEPTION", false);
    sw.Error = store.ReadBool(DebugLogKey, "ERROR", false);
    // The write-back only makes the four values visible for editing; a store that refuses
    // it must not stop the program from starting.
    try {
        // The first write that throws skips the remaining ones; sw is already filled by then and
        // is returned regardless.
        store.WriteBool(DebugLogKey, "MESSAGE", sw.Message);
        store.WriteBool(DebugLogKey, "MSBUFFER", sw.MsBuffer);
        store.WriteBool(DebugLogKey, "EXCEPTION", sw.Exception);
        store.WriteBool(DebugLogKey, "ERROR", sw.Error);
    } catch (const std::exception&) {}
    return sw;
}
