/*
 * Writes the text lines for five records that a terminal has read from a meter: remote switching,
 * switch and cover operations, time setting, prepaid purchase and settlement. Each Display first
 * lets a base class write the header, then goes through the fields of Rec in layout order and
 * closes with an empty line. Time stamps pass through the two decoding helpers, which return a
 * finished string, while counts, money and energies go through OutField. The F225 unit uses
 * DecodedA15 as well.
 */
#include "PubDef/AFN0D/PubADFrmG26.h"

#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Frame/ItemOut.h"

// Fmt must hold exactly five int conversions, ordered from year to minute. The century is part of
// the caller's text, so a decoded year of 24 after "20%.2d" prints 2024.
std::string DecodedA15(const char* Fmt, const uint8_t* Data) {
    const TDataFormat15Rec t = TDataFormat15Class::Decode(Data);
    return Format(Fmt, t.Year, t.Month, t.Day, t.Hour, t.Minute);
}

std::string DecodedA1(const char* Fmt, const uint8_t* Data) {
    const TDataFormat01Rec t = TDataFormat01Class::Decode(Data);
    return Format(Fmt, t.Year, t.Month, t.Day, t.Hour, t.Minute);
}

namespace {

constexpr const char* ReadingTime = "终端抄表时间  = 20%.2d年%.2d月%.2d日%.2d时:%.2d分";

}  // namespace

void TAFND_F209_Class::Display() {
    TAFND_Basic_Class::Display();
    Output(DecodedA15(ReadingTime, Rec.Ptr("Time")), 0);
    const uint64_t state = Rec.Uint("State");
    // Any state other than 00H and 11H gives an empty line, so the number of lines stays the same.
    Output(state == 0x00 ? "断开" : state == 0x11 ? "通电" : "", 0);
    Output(DecodedA15("最近一次电能表远程控制通电时间  = 20%.2d年%.2d月%.2d日%.2d时:%.2d分", Rec.Ptr("SwitchOn")), 0);
    Output(DecodedA15("最近一次电能表远程控制断电时间  = 20%.2d年%.2d月%.2d日%.2d时:%.2d分", Rec.Ptr("SwitchOff")), 0);
    Output("", 0);
}

void TAFND_F213_Class::Display() {
    TAFND_Basic_Class::Display();
    Output(DecodedA15(ReadingTime, Rec.Ptr("Time")), 0);
    OutField(*this, "编程开关操作次数", Rec, "SwitchCount", "");
    Output(DecodedA1("最近一次编程开关操作时间  = 20%.2d年%.2d月%.2d日%.2d时:%.2d分", Rec.Ptr("SwitchAt")), 0);
    OutField(*this, "电能表尾盖打开次数", Rec, "CoverCount", "");
    Output(DecodedA1("最近一次尾盖打开时间  = 20%.2d年%.2d月%.2d日%.2d时:%.2d分", Rec.Ptr("CoverAt")), 0);
    Output("", 0);
}

void TAFND_F214_Class::Display() {
    TAFND_Layout_Class::Display();  // the header and "数据时标  = 20yy.mm "
    Output(DecodedA15("终端抄表时间  = 20%.2d年%.2d月%.2d日%.2d时%.2d分", Rec.Ptr("Time")), 0);
    OutField(*this, "校时总次数", Rec, "SetCount", "");
    Output(DecodedA1("校时前时间  = 20%.2d年%.2d月%.2d日%.2d时:%.2d分", Rec.Ptr("Before")), 0);
    Output(DecodedA1("校时后时间  = 20%.2d年%.2d月%.2d日%.2d时:%.2d分", Rec.Ptr("After")), 0);
    OutField(*this, "时段表编程总次数", Rec, "TableCount", "");
    Output(DecodedA1("最近一次时段表编程时间  = 20%.2d年%.2d月%.2d日%.2d时:%.2d分", Rec.Ptr("TableAt")), 0);
    Output("", 0);
}

void TAFND_F215_Class::Display() {
    // The order is fixed by ShowPurchaseFigures: entries 0 to 2 name the count and the two money
    // values, and entry 3 + i names Energy i, so entry 5 goes with Energy 2.
    static const char* const Labels[9] = {"购电次数     = ", "剩余金额     = ", "累计购电金额 = ",
                                          "剩余电量     = ", "透支电量     = ", "累计购电量   = ",
                                          "赊欠门限电量 = ", "报警电量     = ", "故障电量     = "};
    TAFND_Basic_Class::Display();
    Output(DecodedA15(ReadingTime, Rec.Ptr("Time")), 0);
    ShowPurchaseFigures(*this, Rec, Labels);
    Output("", 0);
}

void TAFND_F216_Class::Display() {
    TAFND_Basic_Class::Display();
    Output(DecodedA15("抄表时间  = %.2d.%.2d.%.2d %.2d:%.2d", Rec.Ptr("Time")), 0);
    OutputFormat(0, "费率数 = %d个", Rec.Int("M"));
    OutField(*this, "已结正向有功总电能 =", Rec, "Settled", "kWh");
    // The bound is the number of loaded entries, not the M printed above. The index starts at 0
    // and the rate number in the label at 1.
    for (size_t i = 0; i < Rec.Loaded("SettledRate"); ++i)
        OutField(*this, Format("已结费率%d正向有功总电能示值 = ", static_cast<int>(i + 1)), Rec, "SettledRate", "kWh",
                 i);
    OutField(*this, "未结正向有功总电能 =", Rec, "Unsettled", "kWh");
    for (size_t i = 0; i < Rec.Loaded("UnsettledRate"); ++i)
        OutField(*this, Format("未结费率%d正向有功总电能示值 = ", static_cast<int>(i + 1)), Rec, "UnsettledRate", "kWh",
                 i);
    Output("", 0);
}
