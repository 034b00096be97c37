// Arbitrary bytes as the hex text typed or pasted into the frame parser ("报文解析") and the
// self-defined frame tool ("自定义报文"), read as each reads it. The parser gives a byte for each
// pair of digits left once blanks, "-" and line breaks are out, or the first pair that is no
// hex number; the tool gives the pairs of its text, or raises ConversionError (a pair that is no
// hex number, a last digit without its pair), and wraps user data into a frame with its
// length, checksum and end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "FuzzCommon.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "console/RawFrame.h"
#include "tools/FrameText.h"

namespace {

bool HexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

void Parser(const std::string& text) {
    size_t kept = 0;
    for (char c : text) kept += c != ' ' && c != '\n' && c != '\r' && c != '-';
    const auto parsed = FrameTextBytes(text);
    if (const auto* bad = std::get_if<TBadHexPair>(&parsed)) {
        const std::string& pair = bad->Pair;
        FuzzCheck(!pair.empty() && pair.size() <= 2 &&
                  (!HexDigit(pair[0]) || (pair.size() == 2 && !HexDigit(pair[1]))));
        for (char c : pair) FuzzCheck(text.find(c) != std::string::npos);
        return;
    }
    FuzzCheck(std::get<std::vector<uint8_t>>(parsed).size() == (kept + 1) / 2);
}

void Tool(const std::string& text, uint8_t ctl) {
    TRawFrameInput form;
    form.Radio1 = ctl & 1;
    form.Radio2 = ctl & 2;
    form.Radio3 = ctl & 4;
    size_t at = 0;
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        form.Frame.push_back(text.substr(at, end - at));
    form.Frame.push_back(text.substr(at));

    const std::string typed = RawFrameText(form.Frame);
    FuzzCheck(typed.find_first_of("*- ") == std::string::npos);
    std::vector<uint8_t> bytes;
    try {
        bytes = RawFrameBytes(form);
    } catch (const ConversionError&) {
        return;
    }
    // Every digit goes out: a text with a digit without its pair is refused.
    FuzzCheck(typed.size() % 2 == 0);
    const size_t n = typed.size() / 2;
    if (!form.Radio2 || form.Radio1 || form.Radio3) {
        FuzzCheck(bytes.size() == n);
        return;
    }
    const uint16_t l = static_cast<uint16_t>(n * 4 + 2);
    FuzzCheck(bytes.size() == n + 8 && bytes[0] == 0x68 && bytes[5] == 0x68 && bytes.back() == 0x16);
    FuzzCheck(bytes[1] == (l & 0xFF) && bytes[2] == (l >> 8) && bytes[3] == bytes[1] && bytes[4] == bytes[2]);
    FuzzCheck(bytes[n + 6] == TBasciFrameStream::CalcCS(bytes.data() + 6, n));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Byte 0: bits 0-2 the tool's radio buttons 1 to 3. The rest is the text.
    uint8_t ctl;
    if (!TakeControlByte(data, size, ctl)) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Parser(text);
    Tool(text, ctl);
    return 0;
}
