#pragma once
// Small byte, hex, base-2 and bit helpers every layer uses, the conversion of outside UTF-8
// text to a local code page, and the debug-log switches read at program start.
// Plain functions without state.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Two upper-case hex digits per byte, no separator ("0A1B").
std::string BytesToHex(const uint8_t* buf, size_t len);
std::string BytesToHex(const std::vector<uint8_t>& buf);

// Two upper-case hex digits per byte, each followed by a blank, except every 16th byte,
// which is followed by a line feed alone.
std::string BytesToHexDump(const uint8_t* buf, size_t len);
std::string BytesToHexDump(const std::vector<uint8_t>& buf);

// Reverses the order of len bytes in place.
void ReverseBytes(uint8_t* buf, size_t len);
void ReverseBytes(std::vector<uint8_t>& buf);

// The two-character pairs of s in reverse order ("123456" gives "563412"). s has an even
// length; an odd last character becomes a pair of its own.
std::string ReverseHexPairs(std::string_view s);

// s left-padded with '0' to n characters, cut to its last n characters when longer
// (n <= 0 gives "").
std::string PadLeftZero(std::string_view s, int n);

// Byte i := characters 2i and 2i+1 of text read as one hex number, for i < count.
// A pair that is no hex number, or lies (partly) beyond the text, raises ConversionError;
// buf is then left untouched.
void HexToBytes(std::string_view text, uint8_t* buf, size_t count);
std::vector<uint8_t> HexToBytes(std::string_view text, size_t count);

// Typed hexadecimal text as the bytes it goes out as, two digits a byte, the first pair first
// ("ABCD" is ABH CDH, "" no byte): every digit goes out, or the text is refused with a
// ConversionError saying why, for the caller to name the field (NamedField): a last digit
// without its pair ("'ABC' 不是成对的十六进制数字"), a pair that is no hex number ("'1G' 不是有效的整数值"),
// a control character by its place, which a quote would not show ("第17个字符是换行符").
// Every reader of typed hex pairs that go into a frame reads them so.
std::vector<uint8_t> TypedHex(std::string_view text);
// The same for a field of exactly count bytes: another number of pairs is refused too
// ("长度为3字节，应为4字节").
std::vector<uint8_t> TypedHex(std::string_view text, size_t count);

// Every hex character becomes four base-2 digits ("A5" gives "10100101").
// A non-hex character raises ConversionError.
std::string HexToBinStr(std::string_view s);

// The number whose base-2 digits s holds, last character least significant; any character
// other than '1' counts as 0; "" gives 0.
int64_t BinStrToInt(std::string_view s);

int MinInt(int a, int b);

// s padded with ch to len characters: in front when side is "Head", behind when "Last";
// unchanged for any other side or when s is already len characters or longer.
std::string PadStr(std::string_view s, int len, char ch, std::string_view side);

// Base-2 digits of value, most significant first (none for value <= 0), zero-padded in
// front to digits characters; never cut.
std::string IntToBinStr(int64_t value, int digits);

// s decoded as UTF-8 (lead-byte rules, continuation bytes not checked, a cut-off last
// character dropped) and converted to the code page (936 = GBK, 65001 = UTF-8,
// 1252 = CP1252, other N = "CP"+N). Characters the code page cannot hold become '?'.
// An unknown code page gives "".
std::string Utf8ToCodePage(std::string_view s, unsigned codePage);

// "a.b.c.d" to four bytes (each part in decimal, low 8 bits kept). A part that is no number,
// or a text with fewer than three dots, raises ConversionError; buf is then left untouched.
void IpStrToBytes(std::string_view s, uint8_t* buf);

// Bit numbers count from 0 for the least significant bit. The setters set the bit when
// value is 1 and clear it for any other value; a bit number out of range changes nothing
// (getters give 0 / false).
void SetByteBit(uint8_t& b, int bit, int value);
int GetByteBit(uint8_t b, int bit);
void SetWordBit(uint16_t& w, int bit, int value);
bool GetWordBit(uint16_t w, int bit);
// Bit (bit mod 8) of byte (bit div 8): bit is a byte, so at most 32 bytes are reachable.
void SetBufBit(uint8_t* buf, uint8_t bit, int value);
bool GetBufBit(const uint8_t* buf, uint8_t bit);

// The debug-log switches kept in the settings store.
struct TDebugLogSwitches {
    bool Message = false;
    bool MsBuffer = false;
    bool Exception = false;
    bool Error = false;
};

inline constexpr const char* DebugLogKey = "SOFTWARE\\Quillon\\QuillonServer\\DebugLog\\";

// Called once at program start: reads "MESSAGE", "MSBUFFER", "EXCEPTION" and "ERROR" from
// DebugLogKey through SettingsStore() (missing reads as false) and writes them back with the
// values read, so all four exist afterwards. A refused write-back is ignored.
TDebugLogSwitches LoadDebugLogSwitches();
