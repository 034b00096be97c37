#pragma once
// Readings by rate, point after point: a record whose "Value" holds per point the total and M
// rate readings (A.11) in one flat list, as the hour-frozen and curve units send them.
#include <cstddef>
#include <string>

#include "PubDef/Frame/DebugOutput.h"
#include "PubDef/Frame/ItemOut.h"

// Per point i = 1 .. Points: the total (TotalLabel(i)), the M rates (RateLabel(r, i)) and an
// empty line; stops at the first point the record did not load.
template <class TRec, class TTotal, class TRate>
void ShowRatePoints(const TDebugOuputObject& Out, const TRec& Rec, int Points, int M, TTotal TotalLabel,
                    TRate RateLabel, const char* TotalUnit, const char* RateUnit) {
    const size_t loaded = Rec.Loaded("Value");
    for (int i = 1; i <= Points; ++i) {
        const size_t first = static_cast<size_t>(i - 1) * static_cast<size_t>(M + 1);
        if (first >= loaded) break;
        OutField(Out, TotalLabel(i), Rec, "Value", TotalUnit, first);
        for (int r = 1; r <= M && first + r < loaded; ++r)
            OutField(Out, RateLabel(r, i), Rec, "Value", RateUnit, first + r);
        Out.Output("", 0);
    }
}
