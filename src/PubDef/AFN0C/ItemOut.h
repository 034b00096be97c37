#pragma once
// One formatter of a data item behind one pointer type, whatever the constness of its buffer,
// so that a unit can list its lines as a table of field, formatter and caption.
#include <cstdint>
#include <string>

#include "PubDef/Frame/DebugOutput.h"

using TItemOut = void (*)(const TDebugOuputObject& O, const std::string& Title, uint8_t* Data, const std::string& Unit);

template <auto Method>
void CallItemOut(const TDebugOuputObject& O, const std::string& Title, uint8_t* Data, const std::string& Unit) {
    (O.*Method)(Title, Data, Unit);
}
