/*
 * Prints records read from a meter, one Display per class, each starting with the common header
 * and then following the field order of its layout. OutField gets the field by name, so the layout
 * and not this code settles how its bytes are read. F168 is the one that can stop early, when its
 * rate count is marked as absent.
 */
#include "PubDef/AFN0C/PubACFrmG21.h"

#include <string>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Frame/ItemOut.h"

void TAFNC_F161_Class::Display() {
    TAFNC_Basic_Class::Display();
    OutField(*this, "终端抄表时间  =", Rec, "Time", "");
    const uint64_t State = Rec.Uint("State");
    // A state other than 00H or 11H leaves the text after the label empty. The std::string is
    // needed because two plain character pointers cannot be added.
    Output(std::string("电能表通断电状态 : ") + (State == 0x00 ? "断电" : State == 0x11 ? "通电" : ""), 0);
    OutField(*this, "最近一次电能表远程控制通电时间  =", Rec, "OnTime", "");
    OutField(*this, "最近一次电能表远程控制断电时间  =", Rec, "OffTime", "");
    Output("", 0);
}

void TAFNC_F162_Class::Display() {
    TAFNC_Basic_Class::Display();
    OutField(*this, "终端抄表时间  =", Rec, "Time", "");
    OutField(*this, "电能表日历时钟  =", Rec, "Clock", "");
}

void TAFNC_F165COR_Class::Display() {
    TAFNC_Basic_Class::Display();
    OutField(*this, "终端抄表时间              =", Rec, "Time", "");
    OutField(*this, "编程开关操作次数          =", Rec, "Programs", "");
    OutField(*this, "最近一次编程时间          =", Rec, "LastProgram", "");
    OutField(*this, "电能表尾盖打开次数        =", Rec, "CoverOpens", "");
    OutField(*this, "最近一次尾盖打开时间      =", Rec, "LastCoverOpen", "");
    Output("", 0);
}

// Uses the same field names as TAFNC_F165COR_Class over a layout with other formats, so the two
// bodies look alike but are not interchangeable.
void TAFNC_F165_Class::Display() {
    TAFNC_Basic_Class::Display();
    OutField(*this, "终端抄表时间              =", Rec, "Time", "");
    OutField(*this, "编程开关操作次数          =", Rec, "Programs", "");
    OutField(*this, "最近一次编程开关操作时间  =", Rec, "LastProgram", "");
    OutField(*this, "电能表尾盖打开次数        =", Rec, "CoverOpens", "");
    OutField(*this, "最近一次尾盖打开时间      =", Rec, "LastCoverOpen", "");
    Output("", 0);
}

void TAFNC_F166COR_Class::Display() {
    TAFNC_Basic_Class::Display();
    OutField(*this, "终端抄表时间                    =", Rec, "Time", "");
    OutField(*this, "校时总次数                      =", Rec, "ClockSets", "");
    OutField(*this, "校时前时间                      =", Rec, "BeforeSet", "");
    OutField(*this, "校时后时间                      =", Rec, "AfterSet", "");
    OutField(*this, "时段表编程总次数                =", Rec, "TablePrograms", "");
    OutField(*this, "最近一次时段表编程时间          =", Rec, "LastTableProgram", "");
    Output("", 0);
}

// Unlike the COR record, this one holds a single time for the clock change, not the times before
// and after it.
void TAFNC_F166_Class::Display() {
    TAFNC_Basic_Class::Display();
    OutField(*this, "终端抄表时间                    =", Rec, "Time", "");
    OutField(*this, "电能表时钟修改次数              =", Rec, "ClockChanges", "");
    OutField(*this, "电能表最近一次时钟修改时间      =", Rec, "LastClockChange", "");
    OutField(*this, "电能表时段参数修改次数          =", Rec, "TariffChanges", "");
    OutField(*this, "最近一次电能表时段参数修改时间  =", Rec, "LastTariffChange", "");
    Output("", 0);
}

void TAFNC_F167_Class::Display() {
    TAFNC_Basic_Class::Display();
    OutField(*this, "终端抄表时间   =", Rec, "Time", "");
    OutField(*this, "购电次数       =", Rec, "Purchases", " 次");
    OutField(*this, "剩余金额       =", Rec, "Money", " 元");
    OutField(*this, "累计购电金额   =", Rec, "PurchasedMoney", " 元");
    // The order must match the six repeats of Energy in the layout, since only the position ties a
    // label to its value: index 3 is the credit threshold.
    static constexpr const char* Energies[6] = {"剩余电量       =", "透支电量       =", "累计购电量     =",
                                                "赊欠门限电量   =", "报警电量       =", "故障电量       ="};
    for (size_t i = 0; i < 6; ++i) OutField(*this, Energies[i], Rec, "Energy", " Kwh", i);
    Output("", 0);
}

void TAFNC_F168_Class::Display() {
    TAFNC_Basic_Class::Display();
    // The time is shown as decoded, without a no-data test.
    const TDataFormat15Rec T = Rec.Decode<TDataFormat15Class>("Time");
    OutputFormat(0, "抄表时间  = %.2d.%.2d.%.2d %.2d:%.2d", T.Year, T.Month, T.Day, T.Hour, T.Minute);
    OutField(*this, "费率数 = ", Rec, "M", "个");
    // Tests the raw bytes, as one EEH byte is enough to mark the count absent. It has to precede
    // the energies, whose number and position depend on M: a value of 00EEH would count as 14 * 10
    // + 14 = 154 rates.
    if (const uint8_t* M = Rec.Ptr("M"); M[0] == 0xEE || M[1] == 0xEE) {
        Output("无费率数，以下内容不解析", 0);
        return;
    }
    OutField(*this, "已结正向有功总电能 =", Rec, "SettledTotal", "kWh");
    for (size_t r = 0; r < Rec.Loaded("Settled"); ++r)
        OutField(*this, "已结费率" + IntToStr(static_cast<int64_t>(r + 1)) + "正向有功总电能示值 = ", Rec, "Settled",
                 "kWh", r);
    // Both rate lists take their length from the same M, so this total moves with it. With M = 4
    // it starts at byte 5 + 2 + 5 + 20 = 32 of a 57-byte record.
    OutField(*this, "未结正向有功总电能 =", Rec, "UnsettledTotal", "kWh");
    for (size_t r = 0; r < Rec.Loaded("Unsettled"); ++r)
        OutField(*this, "未结费率" + IntToStr(static_cast<int64_t>(r + 1)) + "正向有功总电能示值 = ", Rec, "Unsettled",
                 "kWh", r);
    Output("", 0);
}
