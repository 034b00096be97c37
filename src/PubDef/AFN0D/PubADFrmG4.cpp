/*
 * Writes the load-rate statistics and the daily phase breaks. Neither Display calls a base class,
 * so each prints its own first lines. One template body serves the daily and the monthly load
 * rate, with Kind choosing title and tag.
 */
#include "PubDef/AFN0D/PubADFrmG4.h"

#include "PubDef/Frame/ItemOut.h"

#include <string>

template <const auto& L, uint8_t Kind>
void TAFND_LoadRate_Class<L, Kind>::Display() {
    auto& rec = this->Rec;
    // The branch not taken is discarded at compile time, so a daily record is never asked for
    // Td_m, nor a monthly one for Td_d.
    if constexpr (Kind == 3) {
        this->Output("月负载率统计数据", 0);
        OutField(*this, "月冻结类数据时标Td_m", rec, "Td_m", "");
    } else {
        this->Output("日负载率统计数据", 0);
        OutField(*this, "日冻结类数据时标Td_d", rec, "Td_d", "");
    }
    OutField(*this, "负载率最大值", rec, "MaxRate", "%");
    OutField(*this, "负载率最大值发生时间", rec, "MaxTime", "");
    OutField(*this, "负载率最小值", rec, "MinRate", "%");
    OutField(*this, "负载率最小值发生时间", rec, "MinTime", "");
}

// The template body lives in this source file, so each layout and kind in use must be instantiated
// here; a further pair without its own line would fail to link.
template class TAFND_LoadRate_Class<AfndF31Layout, 1>;
template class TAFND_LoadRate_Class<AfndF39Layout, 3>;

void TAFND_F32_Class::Display() {
    const TDataFormat20Rec d = Rec.Decode<TDataFormat20Class>("Td_d");
    OutputFormat(0, "数据时标  = 20%.2d.%.2d.%.2d ", d.Year, d.Month, d.Day);
    OutField(*this, "抄表日期  = ", Rec, "Date", "");
    static const char* const Counts[] = {"总断相次数  = ", "A断相次数  = ", "B断相次数  = ", "C断相次数  = "};
    static const char* const Minutes[] = {"断相累计时间  = ", "A断相累计时间  = ", "B断相累计时间  = ",
                                          "C断相累计时间  = "};
    static const char* const Starts[] = {"最近一次断相起始时刻  = ", "最近一次A断相起始时刻  = ",
                                         "最近一次B断相起始时刻  = ", "最近一次C断相起始时刻  = "};
    static const char* const Ends[] = {"最近一次断相结束时刻  = ", "最近一次A断相结束时刻  = ",
                                       "最近一次B断相结束时刻  = ", "最近一次C断相结束时刻  = "};
    // In all four loops index 0 is the total and 1 to 3 are phases A to C, as in the label tables.
    for (size_t i = 0; i < 4; ++i) OutField(*this, Counts[i], Rec, "Count", "", i);
    for (size_t i = 0; i < 4; ++i) OutField(*this, Minutes[i], Rec, "Minutes", "", i);
    for (size_t i = 0; i < 4; ++i) OutField(*this, Starts[i], Rec, "Start", "", i);
    for (size_t i = 0; i < 4; ++i) OutField(*this, Ends[i], Rec, "End", "", i);
}
