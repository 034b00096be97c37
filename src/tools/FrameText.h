#pragma once
// The hex text of a frame typed or pasted into the frame parser ("报文解析"), as bytes. Without
// a window, so that its fuzz target reads it as the form does.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// The typed text as bytes: blanks, "-" and line breaks removed, one byte a pair of digits and
// an odd last digit a byte of its own. A pair that is no hex number is given back instead.
struct TBadHexPair {
    std::string Pair;
};
std::variant<std::vector<uint8_t>, TBadHexPair> FrameTextBytes(const std::string& text);
