#pragma once
// The line of one appendix-A value by its format number: the one table of formatters. Display
// rows (field tables, hour-frozen and curve families) take the formatter of the format their
// layout declares (OutField), so no row names a format again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "PubDef/Common/Errors.h"
#include "PubDef/Frame/DebugOutput.h"

// One formatter behind one pointer type, whatever the constness of its buffer.
using TItemOut = void (*)(const TDebugOuputObject& O, std::string_view Title, uint8_t* Data, std::string_view Unit);

template <auto Method>
void CallItemOut(const TDebugOuputObject& O, std::string_view Title, uint8_t* Data, std::string_view Unit) {
    (O.*Method)(Title, Data, Unit);
}
inline void CallFormat14(const TDebugOuputObject& O, std::string_view Title, uint8_t* Data, std::string_view Unit) {
    std::string value;
    O.OutFormat14(Title, Data, Unit, value);
}

// Four bytes in hexadecimal: for a raw field shown as a number.
inline constexpr TItemOut OutHex = CallItemOut<&TDebugOuputObject::OutHex4>;

// The formatter of format No (OutFormatNN); nullptr for a format without one.
constexpr TItemOut FormatOut(int No) {
    using O = TDebugOuputObject;
    switch (No) {
        case 1:
            return CallItemOut<&O::OutFormat01>;
        case 2:
            return CallItemOut<&O::OutFormat02>;
        case 3:
            return CallItemOut<&O::OutFormat03>;
        case 5:
            return CallItemOut<&O::OutFormat05>;
        case 6:
            return CallItemOut<&O::OutFormat06>;
        case 7:
            return CallItemOut<&O::OutFormat07>;
        case 8:
            return CallItemOut<&O::OutFormat08>;
        case 9:
            return CallItemOut<&O::OutFormat09>;
        case 10:
            return CallItemOut<&O::OutFormat10>;
        case 11:
            return CallItemOut<&O::OutFormat11>;
        case 12:
            return CallItemOut<&O::OutFormat12>;
        case 13:
            return CallItemOut<&O::OutFormat13>;
        case 14:
            return CallFormat14;
        case 15:
            return CallItemOut<&O::OutFormat15>;
        case 17:
            return CallItemOut<&O::OutFormat17>;
        case 18:
            return CallItemOut<&O::OutFormat18>;
        case 19:
            return CallItemOut<&O::OutFormat19>;
        case 20:
            return CallItemOut<&O::OutFormat20>;
        case 21:
            return CallItemOut<&O::OutFormat21>;
        case 22:
            return CallItemOut<&O::OutFormat22>;
        case 23:
            return CallItemOut<&O::OutFormat23>;
        case 24:
            return CallItemOut<&O::OutFormat24>;
        case 25:
            return CallItemOut<&O::OutFormat25>;
        case 26:
            return CallItemOut<&O::OutFormat26>;
        case 28:
            return CallItemOut<&O::OutFormat28>;
        case 50:
            return CallItemOut<&O::OutFormat50>;
        case 51:
            return CallItemOut<&O::OutFormat51>;
        case 52:
            return CallItemOut<&O::OutFormat52>;
        default:
            return nullptr;
    }
}

// The line of element I (Sub) of field F of Rec, through the formatter of the format the layout
// declares (the formatter may turn FFH bytes of the element into EEH in place).
template <class TRec>
void OutField(const TDebugOuputObject& O, std::string_view Title, TRec& Rec, typename TRec::TName F,
              std::string_view Unit, size_t I = 0, size_t Sub = 0) {
    const TItemOut out = FormatOut(Rec.FormatOf(F));
    TB_ASSERT(out != nullptr, std::string("no formatter for field ") + F.Name());
    out(O, Title, Rec.MutablePtr(F, I, Sub), Unit);
}

// Formats whose formatter only reads its bytes (the others turn FFH into EEH in place).
constexpr bool FormatOnlyReads(int No) {
    switch (No) {
        case 2:
        case 3:
        case 6:
        case 7:
        case 8:
        case 11:
        case 12:
        case 13:
        case 14:
        case 18:
        case 20:
        case 22:
        case 24:
        case 28:
        case 52:
            return true;
        default:
            return false;
    }
}

// The same line from a record held const: only for a format whose formatter leaves the bytes.
template <class TRec>
void OutField(const TDebugOuputObject& O, std::string_view Title, const TRec& Rec, typename TRec::TName F,
              std::string_view Unit, size_t I = 0, size_t Sub = 0) {
    const int No = Rec.FormatOf(F);
    const TItemOut out = FormatOut(No);
    TB_ASSERT(out != nullptr && FormatOnlyReads(No), std::string("no formatter that only reads for field ") + F.Name());
    out(O, Title, const_cast<uint8_t*>(Rec.Ptr(F, I, Sub)), Unit);
}

// The line of an A.14 field, answering its value's text as well (a statistics row takes it).
template <class TRec>
void OutField(const TDebugOuputObject& O, std::string_view Title, TRec& Rec, typename TRec::TName F,
              std::string_view Unit, std::string& Value, size_t I = 0, size_t Sub = 0) {
    TB_ASSERT(Rec.FormatOf(F) == 14, std::string("no value text for field ") + F.Name());
    O.OutFormat14(Title, Rec.MutablePtr(F, I, Sub), Unit, Value);
}
