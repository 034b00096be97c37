#include "PubDef/AFN0C/PubACFrmG19.h"

#include <string>

#include "PubDef/Common/SysUtils.h"

void TAFNC_FG19_Class::Display() {
    TAFNC_Basic_Class::Display();
    OutFormat15("抄表时间 =", Rec.MutablePtr("Time"), "");
    OutputParts(0, "费率数 =", IntToStr(static_cast<int64_t>(Rec.Uint("M"))));
    const auto [Total, Prefix] = GetItemNames();
    OutFormat23(std::string(Total) + " = ", Rec.MutablePtr("Total"), "  kw");
    OutFormat17(std::string(Total) + "发生时间 = ", Rec.MutablePtr("TotalTime"), "");
    Output("", 0);
    for (size_t r = 0; r < Rec.Loaded("Rate"); ++r) {
        const std::string Rate = Prefix + IntToStr(static_cast<int64_t>(r + 1));
        OutFormat23(Rate + "总最大需量 = ", Rec.MutablePtr("Demand", r), "  kw");
        OutFormat17(Rate + "最大需量发生时间 = ", Rec.MutablePtr("DemandTime", r), "");
        Output("", 0);
    }
}
