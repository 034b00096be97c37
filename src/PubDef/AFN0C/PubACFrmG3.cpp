/*
 * Prints the values of the total-add group units F17 to F24 as text lines. Each Display runs the
 * basic class's Display first, then reads named fields of Rec, so the record must be loaded by
 * then. F19 to F22 hand their labels to ShowEnergy, while F23 and F24 test for EE filling
 * themselves before they decode.
 */
#include "PubDef/AFN0C/PubACFrmG3.h"

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Frame/ItemOut.h"

void TAFNC_F17_Class::Display() {
    TAFNC_Basic_Class::Display();
    OutField(*this, "当前总加有功功率 = ", Rec, "Power", "(KW)");
}

void TAFNC_F18_Class::Display() {
    TAFNC_Basic_Class::Display();
    OutField(*this, "当前总加无功功率 = ", Rec, "Power", "(KW)");
}

// The rate loop runs to the loaded rates, not to M, so fewer rate lines than the printed M can
// appear. RateLabel is used as a format string and gets the 1-based number: index 0 prints as rate
// 1.
void TAFNC_GroupEnergy_Class::ShowEnergy(const char* TotalLabel, const char* RateLabel, bool EndEmpty) {
    TAFNC_Basic_Class::Display();
    OutputFormat(0, "费率数M   = %2d", Rec.Uint("M"));
    Output("", 0);
    OutField(*this, TotalLabel, Rec, "Total", "");
    for (size_t i = 0; i < Rec.Loaded("Rate"); ++i)
        OutField(*this, Format(RateLabel, static_cast<int>(i + 1)), Rec, "Rate", "", i);
    if (EndEmpty) Output("", 0);
}

void TAFNC_F19_Class::Display() { ShowEnergy("当日总加有功总电能量    = ", "费率%d当日总加有功电能量 = ", true); }

void TAFNC_F20_Class::Display() { ShowEnergy("当日总加无功总电能量    = ", "费率%d当日总加无功电能量 = ", false); }

void TAFNC_F21_Class::Display() { ShowEnergy("当月总加有功总电能量    = ", "费率%d当月总加有功电能量 = ", false); }

void TAFNC_F22_Class::Display() { ShowEnergy("当月总加无功总电能量    = ", "费率%d当月总加无功电能量 = ", true); }

void TAFNC_F23_Class::Display() {
    TAFNC_Basic_Class::Display();
    // Returns before the decode below, so EE filling is not printed as an amount.
    if (Rec.IsEE("Remaining")) {
        Output("当前剩余电量（费）= 无此项数据", 0);
        return;
    }
    OutputFormat(0, "当前剩余电量（费）= %8d kWh（厘）", Rec.Decode<TDataFormat03Class>("Remaining").Value);
}

void TAFNC_F24_Class::Display() {
    TAFNC_Basic_Class::Display();
    const char* const Label = "当前功率下浮控控后总加有功功率冻结值= ";
    if (Rec.IsEE("Power")) {
        Output(std::string(Label) + "无此项数据", 0);
        return;
    }
    Output(Label + FloatToStr(Rec.Decode<TDataFormat02Class>("Power").Value) + "KW", 0);
}
