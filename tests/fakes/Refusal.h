#pragma once
// What a commit's read refuses: the ConversionError's text it raises, empty when it takes the value.
#include <functional>
#include <string>

#include "PubDef/Common/Errors.h"

inline std::string Refusal(const std::function<void()>& read) {
    try {
        read();
    } catch (const ConversionError& e) {
        return e.what();
    }
    return {};
}
