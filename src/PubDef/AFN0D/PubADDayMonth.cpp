/*
 * Prints day and month units: over-limit totals, analog statistics, purchase data and unbalance
 * values. Each Display emits the header first, then reads fields of Rec by name, so the names used
 * here must match the unit's layout.
 */
#include "PubDef/AFN0D/PubADDayMonth.h"

#include "PubDef/Frame/ItemOut.h"

// The derived class supplies both labels. The minutes label gets its " = " here, while the energy
// label already ends in one.
void TAFND_OverLimitMonth_Class::Display() {
    TAFND_Layout_Class::Display();
    const std::string label = std::string(MinutesLabel()) + " = ";
    // IsEE is asked before the word is read as a number; otherwise EEEEH would print as 61166
    // minutes.
    Output(Rec.IsEE("Minutes") ? label + "无此项数据" : label + std::to_string(Rec.Uint("Minutes")) + "(min)", 0);
    OutField(*this, EnergyLabel(), Rec, "Energy", "");
    Output("", 0);
}

void TAFND_F129_Class::Display() {
    TAFND_Basic_Class::Display();
    // Decoded here because this line wants dots: year 24, month 3, day 5 gives 2024.03.05.
    const TDataFormat20Rec d = Rec.Decode<TDataFormat20Class>("Td_d");
    OutputFormat(0, "起始时间  = 20%.2d.%.2d.%.2d ", d.Year, d.Month, d.Day);
    ShowStatistics("日");
}

void TAFND_F130_Class::Display() {
    TAFND_Basic_Class::Display();
    const TDataFormat21Rec m = Rec.Decode<TDataFormat21Class>("Td_m");
    OutputFormat(0, "数据时标  = 20%.2d.%.2d ", m.Year, m.Month);
    // The word is spliced into the shared captions: 月 gives 直流模拟量月最大值= where F129 gets 直流模拟量日最大值=.
    ShowStatistics("月");
}

void TAFND_F210_Class::Display() {
    TAFND_Basic_Class::Display();
    Output("日冻结电能表购、用电信息", 0);
    OutField(*this, "日冻结类数据时标", Rec, "Td_d", "");
    OutField(*this, "终端抄表时间", Rec, "ReadTime", "");
    OutField(*this, "购电次数", Rec, "Purchases", "次");
    OutField(*this, "剩余金额", Rec, "Remaining", "元");
    OutField(*this, "累计购电金额", Rec, "TotalPaid", "元");
    OutField(*this, "剩余电量", Rec, "RemainingEnergy", "kWh");
    OutField(*this, "透支电量", Rec, "Overdraft", "kWh");
    OutField(*this, "累计购电量", Rec, "TotalEnergy", "kWh");
    OutField(*this, "赊欠门限电量", Rec, "Credit", "kWh");
    OutField(*this, "报警电量", Rec, "Alarm", "kWh");
    OutField(*this, "故障电量", Rec, "Fault", "kWh");
    Output("", 0);
}

void TAFND_F211_Class::Display() {
    TAFND_Basic_Class::Display();
    Output("日冻结三相电压、电流不平衡度95%概率值", 0);
    OutField(*this, "日冻结类数据时标", Rec, "Td_d", "");
    OutField(*this, "电流不平衡度95%概率值", Rec, "Current", "");
    OutField(*this, "电压不平衡度95%概率值", Rec, "Voltage", "");
}

void TAFND_F212_Class::Display() {
    TAFND_Basic_Class::Display();
    Output("月冻结三相电压、电流不平衡度95%概率值", 0);
    OutField(*this, "月冻结类数据时标", Rec, "Td_m", "");
    OutField(*this, "电流不平衡度95%概率值", Rec, "Current", "");
    OutField(*this, "电压不平衡度95%概率值", Rec, "Voltage", "");
    Output("", 0);
}
