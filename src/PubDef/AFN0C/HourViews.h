#pragma once
// The formatters of the hour-frozen and curve families, in the one shape THourView and
// TCurveView take.
#include <cstdint>
#include <string>

#include "PubDef/Frame/DebugOutput.h"

#define TB_HOUR_SHOW(Name, Call)                                                                                       \
    inline void Name(const TDebugOuputObject& Out, std::string_view Title, uint8_t* Data, std::string_view Unit) { \
        Out.Call(Title, Data, Unit);                                                                                   \
    }
TB_HOUR_SHOW(HourShow02, OutFormat02)
TB_HOUR_SHOW(HourShow03, OutFormat03)
TB_HOUR_SHOW(HourShow05, OutFormat05)
TB_HOUR_SHOW(HourShow07, OutFormat07)
TB_HOUR_SHOW(HourShow09, OutFormat09)
TB_HOUR_SHOW(HourShow11, OutFormat11)
TB_HOUR_SHOW(HourShow13, OutFormat13)
TB_HOUR_SHOW(HourShow25, OutFormat25)
#undef TB_HOUR_SHOW
