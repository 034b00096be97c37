/*
 * Turns typed hex text into bytes: separators are dropped first, then the remaining characters are
 * read in pairs.
 */
#include "tools/FrameText.h"

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::variant<std::vector<uint8_t>, TBadHexPair> FrameTextBytes(const std::string& text) {
    std::string clean;
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '-') clean += c;
    std::vector<uint8_t> bytes;
    // Pairs are cut after the separators are gone, so "6 8-1" reads as 68 and 01. substr gives a
    // single character at an odd end.
    for (size_t i = 0; i < clean.size(); i += 2) {
        const std::string pair = clean.substr(i, 2);
        int value = 0;
        for (char c : pair) {
            const int d = HexDigit(c);
            // One bad pair ends the conversion, and the bytes read so far are dropped.
            if (d < 0) return TBadHexPair{pair};
            value = value * 16 + d;
        }
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return bytes;
}
