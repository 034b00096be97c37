/*
 * Prints maximum demands with their times of occurrence, first the total and then a pair of lines
 * per loaded rate, with an empty line after each pair. The derived classes supply only the two
 * name texts.
 */
#include "PubDef/AFN0C/PubACFrmG19.h"

#include <string>

#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/ItemOut.h"

void TAFNC_FG19_Class::Display() {
    TAFNC_Basic_Class::Display();
    OutField(*this, "抄表时间 =", Rec, "Time", "");
    OutputParts(0, "费率数 =", IntToStr(static_cast<int64_t>(Rec.Uint("M"))));
    const auto [Total, Prefix] = GetItemNames();
    OutField(*this, std::string(Total) + " = ", Rec, "Total", "  kw");
    OutField(*this, std::string(Total) + "发生时间 = ", Rec, "TotalTime", "");
    Output("", 0);
    for (size_t r = 0; r < Rec.Loaded("Rate"); ++r) {
        // For F145, r = 0 gives the prefix 正向有功费率1, shared by the demand line and its time line.
        const std::string Rate = Prefix + IntToStr(static_cast<int64_t>(r + 1));
        OutField(*this, Rate + "总最大需量 = ", Rec, "Demand", "  kw", r);
        OutField(*this, Rate + "最大需量发生时间 = ", Rec, "DemandTime", "", r);
        Output("", 0);
    }
}
