/*
 * Prints the reading time, the rate count, the total and the rates for F153 to F159, whose classes
 * differ only in their Fn number.
 */
#include "PubDef/AFN0C/PubACFrmG20.h"

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Frame/ItemOut.h"

void TAFNC_FG20_Class::Display() {
    TAFNC_Basic_Class::Display();
    // The time is shown as decoded, without a no-data test.
    const TDataFormat15Rec T = Rec.Decode<TDataFormat15Class>("Time");
    OutputFormat(0, "抄表时间  = %.2d.%.2d.%.2d %.2d:%.2d", T.Year, T.Month, T.Day, T.Hour, T.Minute);
    OutputParts(0, "费率数 = ", IntToStr(static_cast<int64_t>(Rec.Uint("M"))), "个");
    OutField(*this, "正向有功总电能示值   =", Rec, "Total", "kWh");
    // Item 0 is rate 1, hence r + 1 in the label.
    for (size_t r = 0; r < Rec.Loaded("Rate"); ++r)
        OutField(*this, "费率" + IntToStr(static_cast<int64_t>(r + 1)) + "正向有功总电能示值 = ", Rec, "Rate", "kWh",
                 r);
    Output("", 0);
}
