/*
 * Writes the daily frozen purchase figures of F225, borrowing the time decoder and the figure
 * printer of the F215 unit.
 */
#include "PubDef/AFN0D/PubADFrmG29.h"

#include "PubDef/DataFormat/PubDatFmt.h"

void TAFND_F225_Class::Display() {
    static const char* const Labels[9] = {"购电次数=", "剩余金额=",     "累计购电金额=", "剩余电量=", "透支电量=",
                                          "累计购电量=", "赊欠门限电量=", "报警电量=",     "故障电量="};
    TAFND_Basic_Class::Display();
    const TDataFormat20Rec d = Rec.Decode<TDataFormat20Class>("Td_d");
    OutputFormat(0, "起始时间  = 20%.2d.%.2d.%.2d ", d.Year, d.Month, d.Day);
    Output(DecodedA15("终端抄表时间 = 20%.2d年%.2d月%.2d日%.2d:%.2d", Rec.Ptr("Time")), 0);
    // Labels must keep the order of the purchase block: count, two money values, six energies.
    ShowPurchaseFigures(*this, Rec, Labels);
}
