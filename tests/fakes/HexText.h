#pragma once
// Bytes as the tests write frames by hand: upper-case hex pairs separated by one blank.
#include <cstdint>
#include <string>
#include <vector>

#include "PubDef/Common/Format.h"

inline std::string Hex(const std::vector<uint8_t>& b) {
    std::string s;
    for (size_t i = 0; i < b.size(); ++i) s += (i ? " " : "") + Format("%.2x", b[i]);
    return s;
}
