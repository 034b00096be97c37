/*
 * Prints energy readings as time, rate count, total and one line per rate. Both classes follow the
 * same steps, but FG18 also copies each value into a statistics row.
 */
#include "PubDef/AFN0C/PubACFrmG18.h"

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Frame/ItemOut.h"

void TAFNC_FG18_class::Display() {
    TAFNC_Basic_Class::Display();
    TDataStatisticsRow Stats(Statistics);
    OutField(*this, "抄表时间 =", Rec, "Time", "");
    // The row is added under the frame's Pn before its time, total and rates are set.
    Stats.Add(FramePn());
    Stats.SetTime(Rec.Ptr("Time"));
    OutputParts(0, "费率数 = ", IntToStr(static_cast<int64_t>(Rec.Uint("M"))), "个");
    const std::string Caption = GetItemName();
    std::string Value;
    // This form of OutField also hands back the value's text in Value, which the statistics row
    // then takes.
    OutField(*this, Caption + " = ", Rec, "Total", "kWh", Value);
    Stats.SetTotal(Value);
    // Runs over the rates actually loaded, which may be fewer than the M printed above.
    for (size_t r = 0; r < Rec.Loaded("Rate"); ++r) {
        // r counts from 0 in the record and the row, from 1 in the caption. Value is overwritten
        // on each pass, so SetRate must follow directly.
        OutField(*this, "费率" + IntToStr(static_cast<int64_t>(r + 1)) + Caption + " = ", Rec, "Rate", "kWh", Value, r);
        Stats.SetRate(r, Value);
    }
    Output("", 0);
}

void TAFNC_FG181_class::Display() {
    TAFNC_Basic_Class::Display();
    OutField(*this, "抄表时间 =", Rec, "Time", "");
    OutputParts(0, "费率数 = ", IntToStr(static_cast<int64_t>(Rec.Uint("M"))), "个");
    const std::string Caption = GetItemName();
    OutField(*this, Caption + " = ", Rec, "Total", "kWh");
    for (size_t r = 0; r < Rec.Loaded("Rate"); ++r)
        OutField(*this, "费率" + IntToStr(static_cast<int64_t>(r + 1)) + Caption + " = ", Rec, "Rate", "kWh", r);
    Output("", 0);
}
