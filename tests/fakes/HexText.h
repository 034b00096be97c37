#pragma once
// Bytes as the tests write frames by hand: upper-case hex pairs separated by one blank, and
// such a text back as bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "PubDef/Common/Format.h"

inline std::string Hex(const uint8_t* b, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += (i ? " " : "") + Format("%.2x", b[i]);
    return s;
}

inline std::string Hex(const std::vector<uint8_t>& b) { return Hex(b.data(), b.size()); }

inline std::vector<uint8_t> HexBytes(const std::string& hex) {
    std::vector<uint8_t> b;
    for (size_t i = 0; i + 1 < hex.size(); i += 3)
        b.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return b;
}
