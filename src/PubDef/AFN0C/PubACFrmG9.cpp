/*
 * Explains the capacitor units as plain text lines. F65 turns bits into state lines, F66 pairs two
 * arrays of sixteen numbers by group, and F67 prints two energies through their layout format.
 */
#include "PubDef/AFN0C/PubACFrmG9.h"

#include "PubDef/Common/Format.h"
#include "PubDef/Frame/ItemOut.h"

void TAFNC_F65_Class::Display() {
    static const char* const Modes[] = {"当地控制", "远方控制",     "硬件闭锁",         "软件闭锁",
                                        "过压闭锁", "设备故障闭锁", "执行回路故障闭锁", "错误，未定义的运行方式"};
    Output("电容器当前运行状态为:", 0);
    // Several modes can be set at once and each gets a line; a zero byte prints none. Modes needs
    // eight entries, one for each bit.
    for (unsigned bit = 0; bit < 8; ++bit)
        if (Rec.Bit("Mode", bit)) Output(Modes[bit], 0);
    Output("电容器投退状态为:", 0);
    for (int g = 1; g <= 16; ++g)
        OutputFormat(0, Rec.Bit("Groups", static_cast<unsigned>(g - 1)) ? "第%d组电容器处于投入状态"
                                                                      : "第%d组电容器处于切除状态",
                      g);
}

void TAFNC_F66_Class::Display() {
    // Counts are unsigned 32-bit numbers.
    for (int g = 1; g <= 16; ++g) {
        // The record holds all times before all counts, so one index joins them: group 16 reads
        // element 15 of both.
        const size_t i = static_cast<size_t>(g - 1);
        OutputFormat(0, "当前第%d组电容器累计投入%d秒", g, Rec.Uint("Time", i));
        OutputFormat(0, "当前第%d组电容器累计投入%d次", g, Rec.Uint("Count", i));
    }
}

void TAFNC_F67_Class::Display() {
    OutField(*this, "当前日补偿的无功电能量=", Rec, "Day", "");
    OutField(*this, "当前月补偿的无功电能量=", Rec, "Month", "");
}
