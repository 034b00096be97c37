/*
 * Shows one day's or month's energy unit: header, rate count, the total, then one line per rate.
 * The words for period and energy kind come from the derived class, so F41 to F48 share this one
 * Display.
 */
#include "PubDef/AFN0C/PubACFrmG6.h"

#include <algorithm>

#include "PubDef/Common/Format.h"
#include "PubDef/Frame/ItemOut.h"

void TAFNC_G6_Class::Display() {
    TAFNC_Basic_Class::Display();
    // A local M: the display must not change the length the walk already took.
    int M = static_cast<int>(Rec.Uint("M"));
    if (M == NoRateCount) {
        M = 4;
        Output("费率数M   = 无数据", 0);
    } else {
        OutputFormat(0, "费率数M   = %2d", M);
    }
    const std::string Period = GetPeriodName();
    OutField(*this, Format("%s总电能量 = ", Period.c_str()), Rec, "Total", "");
    // The smaller of M and the record's count bounds r, so M = 2 lists at most rates 1 and 2.
    const size_t Shown = std::min(static_cast<size_t>(M), Rec.Count("Rate"));
    for (size_t r = 0; r < Shown; ++r)
        OutField(*this, Format("%s费率%d%s总电能量 = ", Period.c_str(), static_cast<int>(r + 1), GetItemName().c_str()),
                 Rec, "Rate", "", r);
    Output("", 0);
}
