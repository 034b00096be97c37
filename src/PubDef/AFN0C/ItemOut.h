#pragma once
// One formatter of a data item behind one pointer type, whatever the constness of its buffer,
// so that a unit can list its lines as a table of field, formatter and caption.
#include <cstdint>
#include <string>

#include "PubDef/Frame/DebugOutput.h"

using TItemOut = void (*)(const TDebugOuputObject& O, std::string_view Title, uint8_t* Data, std::string_view Unit);

template <auto Method>
void CallItemOut(const TDebugOuputObject& O, std::string_view Title, uint8_t* Data, std::string_view Unit) {
    (O.*Method)(Title, Data, Unit);
}

inline constexpr TItemOut Out01 = CallItemOut<&TDebugOuputObject::OutFormat01>;
inline constexpr TItemOut Out05 = CallItemOut<&TDebugOuputObject::OutFormat05>;
inline constexpr TItemOut Out07 = CallItemOut<&TDebugOuputObject::OutFormat07>;
inline constexpr TItemOut Out09 = CallItemOut<&TDebugOuputObject::OutFormat09>;
inline constexpr TItemOut Out10 = CallItemOut<&TDebugOuputObject::OutFormat10>;
inline constexpr TItemOut Out11 = CallItemOut<&TDebugOuputObject::OutFormat11>;
inline constexpr TItemOut Out15 = CallItemOut<&TDebugOuputObject::OutFormat15>;
inline constexpr TItemOut Out17 = CallItemOut<&TDebugOuputObject::OutFormat17>;
inline constexpr TItemOut Out25 = CallItemOut<&TDebugOuputObject::OutFormat25>;
inline constexpr TItemOut Out26 = CallItemOut<&TDebugOuputObject::OutFormat26>;
inline constexpr TItemOut Out50 = CallItemOut<&TDebugOuputObject::OutFormat50>;
inline constexpr TItemOut Out51 = CallItemOut<&TDebugOuputObject::OutFormat51>;
inline constexpr TItemOut OutHex = CallItemOut<&TDebugOuputObject::OutHex4>;
