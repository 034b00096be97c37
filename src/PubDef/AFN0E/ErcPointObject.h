#pragma once
// What the records of one measuring point share: the occurrence time is followed by the Pn word,
// and the display starts with the time, the point and whether the event starts or ends.
#include <array>
#include <cstdint>

#include "PubDef/AFN0E/TERCBasicObject.h"
#include "PubDef/Common/Format.h"
#include "PubDef/DataFormat/PubDatFmt.h"

// L has "Time" (A.15) and "PnWord" (2 bytes).
template <const auto& L>
class TERCPointObject : public TERCLayoutObject<L> {
protected:
    uint16_t PnWord() const { return static_cast<uint16_t>(this->Rec.Uint("PnWord")); }

    // The time, the Pn line and the start line.
    void OutPointHead() {
        this->OutTime();
        this->OutPnLine(PnWord());
        this->OutStartLine(PnWord());
    }

    // One line for each of bits 0 to 2 of Flags that is set.
    void OutPhaseLines(uint8_t Flags, const std::array<const char*, 3>& Texts) const {
        for (int bit = 0; bit < 3; ++bit)
            if (Flags & (1 << bit)) this->Output(Texts[bit], 0);
    }

    // The three A.7 voltages of field "U" and the three A.25 currents of field "I" at the event,
    // decoded without the no-data test.
    void OutVoltages() const {
        static const char* const Labels[3] = {"发生时的Ua/Uab         = %3.1f", "发生时的Ub             = %3.1f",
                                              "发生时的UcUcb          = %3.1f"};
        for (size_t i = 0; i < 3; ++i)
            this->OutputFormat(0, Labels[i], this->Rec.template Decode<TDataFormat07Class>("U", i));
    }
    void OutCurrents() const {
        static const char* const Labels[3] = {"发生时的Ia = %2.2f", "发生时的Ib = %2.2f", "发生时的Ic = %2.2f"};
        for (size_t i = 0; i < 3; ++i)
            this->OutputFormat(0, Labels[i], this->Rec.template Decode<TDataFormat25Class>("I", i));
    }
};
