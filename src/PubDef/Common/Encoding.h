#pragma once
// Text encodings: everything inside the program is UTF-8; text on the wire is GBK.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "PubDef/Common/Errors.h"

// A converter between two encodings named as iconv knows them ("GBK", "UTF-8", "CP936" ...),
// opened once and used for any number of texts. What becomes of a sequence it cannot convert
// (a byte that starts no character, a character the target cannot hold, a character cut off
// by the end of the text) is the caller's choice: fail, replace it, or write a reference.
class TTextConverter {
public:
    TTextConverter(const char* From, const char* To);
    ~TTextConverter();
    TTextConverter(const TTextConverter&) = delete;
    TTextConverter& operator=(const TTextConverter&) = delete;

    // False when iconv knows no such conversion; Convert then converts nothing.
    bool IsOpen() const;

    // Called at a sequence that could not be converted: Rest runs from it to the end of the
    // text, Cut tells a character cut off by that end. Appends what stands for the sequence to
    // Out and answers how many bytes of Rest it takes (at least 1), or 0 to stop converting.
    using TOnUnconvertible = std::function<size_t(std::string_view Rest, bool Cut, std::string& Out)>;

    // Appends Text converted to Out; false when OnUnconvertible stopped the conversion (Out then
    // holds what was converted before the sequence) or the converter is not open.
    bool Convert(std::string_view Text, std::string& Out, const TOnUnconvertible& OnUnconvertible);

private:
    void* FCd;
};

// Converts between encodings named as iconv knows them ("GBK", "UTF-8", "CP936" ...).
// Characters the target cannot hold become '?'; a cut-off last character is dropped.
std::string ConvertEncoding(std::string_view text, const char* from, const char* to);

std::string GbkToUtf8(std::string_view gbk);
// Text as GBK where a '?' for a character GBK lacks does no harm (decoded data exported, a reply
// shown again); typed text takes TypedGbk, and a GBK settings file refuses what GBK cannot hold.
std::string Utf8ToGbk(std::string_view utf8);

class TGbkText;

// Why the character at the start of Rest cannot go as GBK, followed by where it would go
// (Going: "发送", "保存到Config.INI"): "字符“😀”(U+1F600)不能用GBK编码发送"; a byte that starts
// no UTF-8 character gives "字节FFH不是UTF-8字符，不能发送".
std::string NoGbkText(std::string_view Rest, std::string_view Going);

// Whether a text may hold line feeds: a memo's lines (where a line end shows as a new line) do,
// a field of one line does not.
enum class TTextLines { One, Several };

// The first control character of a (UTF-8) text as a refusal names it, with its place counted in
// characters as the operator counts them (a character outside the BMP is one, a byte that is no
// UTF-8 one too): "第6个字符是换行符", the last one of several "最后一个字符是换行符" (a place near
// the end of a long text is no place anyone counts); empty when the text holds none. Control
// characters are U+0000-U+001F (line ends and tab among them), DEL (U+007F) and U+0080-U+009F: a
// field shows none of them, so a text holding one would be sent or saved as something the operator
// cannot see. Named: 换行符, 回车符, 制表符, 空字符, any other "控制字符(U+001B)". Several: a line
// feed passes (a memo's own line ends).
std::string ControlCharRefusal(std::string_view Utf8, TTextLines Lines = TTextLines::One);
// A ConversionError of ControlCharRefusal's text, carrying the character's place, when there is
// one: a text cut or trimmed before it is converted (TypedGbk(Trim(text), ...)) is checked so as
// its field holds it, and so is a number's text that is none (a line end between two cells).
void RefuseControlChars(std::string_view Utf8, TTextLines Lines = TTextLines::One);
// The same for a control character inside a text, where a reader that passes over the blanks and
// control characters around it (Trim) would read it; its place counted in the text as given.
void RefuseInnerControlChars(std::string_view Utf8);
// The place of a character in a text as a refusal names it: "第5个字符", or "最后一个字符" for the
// last of several. Count: the characters of the text.
std::string CharPlaceText(size_t Place, size_t Count);
// The characters of a (UTF-8) text as the operator counts them (as ControlCharRefusal counts).
size_t CharCount(std::string_view Utf8);
// A text too long for its field only by blanks at its end (a blank a spreadsheet cell carried,
// which the edit shows as nothing): the refusal names the first blank past the field by its place
// ("第5个字符是空格"), carrying it; none when the text is too long without those blanks as well.
// Fits: whether the text's first n characters fit the field.
std::optional<ConversionError> TrailingBlankRefusal(std::string_view Utf8, const std::function<bool(size_t)>& Fits);

// Typed (UTF-8) text as the GBK bytes it goes out as in a field of at most MaxBytes bytes: the
// bytes of every character, whole, or a ConversionError saying why, for the caller to name the
// field (NamedField): a control character ("第6个字符是换行符", ControlCharRefusal), a character GBK
// cannot hold ("字符“😀”(U+1F600)不能用GBK编码发送") or a text whose bytes pass the field
// ("长度为243字节，最多200字节"), in that order. Never a '?', never a cut, never a byte the
// field does not show.
TGbkText TypedGbk(std::string_view Utf8, size_t MaxBytes);
// The same for a memo whose lines the operator types: its line feeds go out as they stand (each
// a line the memo shows); every other control character is refused as TypedGbk refuses it.
TGbkText TypedGbkLines(std::string_view Utf8, size_t MaxBytes);
// The same for a text the field holds as far as it goes (a file's name in the upgrade's start
// record): the characters that fit MaxBytes whole, the rest dropped at a character's edge, never
// inside one; a control character or a character GBK cannot hold anywhere in the text is refused
// as TypedGbk refuses it.
TGbkText TypedGbkPrefix(std::string_view Utf8, size_t MaxBytes);

// The GBK bytes of a typed text, as TypedGbk gave them: the only thing a text field of a frame
// takes (TRecord::SetGbk, the records' text members), so that a builder that would write raw
// text into a frame does not compile. Empty: no text (a field of zero bytes).
class TGbkText {
public:
    TGbkText() = default;
    std::string_view Bytes() const { return FBytes; }
    size_t size() const { return FBytes.size(); }
    bool empty() const { return FBytes.empty(); }
    // The text again, as the program shows it.
    std::string Utf8() const;
    // The text with every blank a zero byte, as a field that sends its blanks so takes it (F218's
    // names): no GBK trail byte is 20H, so only blanks change.
    TGbkText BlanksAsZeros() const;
    // The bytes into a field of Size bytes from its first byte, the rest zero; a text longer
    // than the field raises EAssertionFailed and writes nothing (the conversion was given a
    // smaller room).
    void Fill(uint8_t* Field, size_t Size) const;
    bool operator==(const TGbkText&) const = default;

private:
    friend TGbkText TypedGbk(std::string_view, size_t);
    friend TGbkText TypedGbkLines(std::string_view, size_t);
    friend TGbkText TypedGbkPrefix(std::string_view, size_t);
    explicit TGbkText(std::string Gbk) : FBytes(std::move(Gbk)) {}
    std::string FBytes;
};

bool IsValidUtf8(std::string_view s);
// The length of the UTF-8 character that starts at s[i] (1 for ASCII), or 0 when no
// well-formed one does: a stray byte, a character cut off by the end of s, an overlong form, a
// surrogate, or a code point past U+10FFFF.
inline size_t Utf8CharLength(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    // The range of the second byte narrows at the edges of each length.
    size_t n = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) low = 0xA0;   // below: overlong
        if (c == 0xED) high = 0x9F;  // above: surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) low = 0x90;   // below: overlong
        if (c == 0xF4) high = 0x8F;  // above: past U+10FFFF
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    const auto second = static_cast<unsigned char>(s[i + 1]);
    if (second < low || second > high) return 0;
    for (size_t k = 2; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}
