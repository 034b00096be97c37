/*
 * Writes the text lines for capacitor, reactive compensation, power-factor and loss records. Each
 * Display prints its own title and then the day or month tag. DayTagLine serves F41 to F43, and
 * ShowLosses serves both loss units because their layouts share one block of fields. The units
 * differ in how they treat no-data values: some test for them before formatting, F43 does not.
 */
#include "PubDef/AFN0D/PubADFrmG6.h"

#include "PubDef/Frame/ItemOut.h"

#include <string>

namespace {

// "数据时标  = 20yy.mm.dd " of a day tag.
template <class TRec>
std::string DayTagLine(const TRec& Rec) {
    // The keyword template is needed because the type of Rec depends on TRec; without it the angle
    // bracket would parse as less-than.
    const TDataFormat20Rec d = Rec.template Decode<TDataFormat20Class>("Td_d");
    return Format("数据时标  = 20%.2d.%.2d.%.2d ", d.Year, d.Month, d.Day);
}

template <class TRec>
void ShowLosses(const TDebugOuputObject& Out, const TRec& Rec) {
    OutField(Out, "铜损有功总电能示值 = ", Rec, "Copper", "kWh");
    OutField(Out, "铁损有功总电能示值 = ", Rec, "Iron", "kWh");
}

}  // namespace

void TAFND_F41_Class::Display() {
    Output("日冻结电容器累计投入的时间和次数", 0);
    Output(DayTagLine(Rec), 0);
    for (size_t k = 0; k < 9; ++k) {
        const int i = static_cast<int>(k) + 1;
        // The test has to come before the number is formatted: four EEH bytes cast to a signed
        // value would print as -286331154 seconds.
        if (Rec.IsEE("Seconds", k))
            OutputFormat(0, "第%d组电容器累计投入时间=无此项数据", i);
        else
            OutputFormat(0, "第%d组电容器累计投入时间=%d秒", i, static_cast<int32_t>(Rec.Uint("Seconds", k)));
        // Tested apart from the seconds, so a group can show a time and still have no count.
        if (Rec.IsEE("Count", k))
            OutputFormat(0, "第%d组电容器累计投入次数=无此项数据", i);
        else
            OutputFormat(0, "第%d组电容器累计投入次数=%d次", i, static_cast<int32_t>(Rec.Uint("Count", k)));
    }
}

void TAFND_F42_Class::Display() {
    Output("日冻结日、月电容器累计补偿的无功电能量", 0);
    Output(DayTagLine(Rec), 0);
    OutField(*this, "日补偿的无功电能=", Rec, "Day", "");
    OutField(*this, "月补偿的无功电能=", Rec, "Month", "");
}

namespace {

// Each entry must keep exactly one %d, for the minutes, since F43 and F44 both pass them as the
// only argument.
const char* const RangeLines[] = {"区段1(功率因数<定值1)累计时间=%d分钟", "区段2(定值1<=功率因数<定值2)累计时间=%d分钟",
                                  "区段3累计时间(功率因数>=定值2)=%d分钟"};

}  // namespace

void TAFND_F43_Class::Display() {
    Output("日冻结日功率因数区段累计时间", 0);
    Output(DayTagLine(Rec), 0);
    // No no-data test: EEEEH shows as 61166 minutes.
    for (size_t k = 0; k < 3; ++k) OutputFormat(0, RangeLines[k], Rec.Int("Minutes", k));
}

void TAFND_F44_Class::Display() {
    Output("月冻结月功率因数区段累计时间", 0);
    // A month tag has its own format without a day, so DayTagLine cannot be used here.
    const TDataFormat21Rec m = Rec.Decode<TDataFormat21Class>("Td_m");
    OutputFormat(0, "数据时标  = 20%.2d.%.2d ", m.Year, m.Month);
    // The no-data lines of ranges 2 and 3 repeat the condition of range 1.
    for (size_t k = 0; k < 3; ++k)
        Output(Rec.Uint("Minutes", k) == 0xEEEE ? Format("区段%d(功率因数<定值1)累计时间=无此项数据", static_cast<int>(k) + 1)
                                                : Format(RangeLines[k], Rec.Int("Minutes", k)),
               0);
}

void TAFND_F45_Class::Display() {
    Output("日冻结铜损、铁损有功电能示值数据", 0);
    OutField(*this, "日冻结类数据时标Td_d = ", Rec, "Td_d", "");
    ShowLosses(*this, Rec);
}

void TAFND_F46_Class::Display() {
    Output("日冻结铜损、铁损有功电能示值数据", 0);
    OutField(*this, "月冻结类数据时标Td_m = ", Rec, "Td_m", "");
    ShowLosses(*this, Rec);
}
