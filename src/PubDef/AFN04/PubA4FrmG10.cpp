/*
 * Edits the capacitor groups of F73 and prints the parameters F73 to F79. In F73 a group index
 * selects one mode byte, shared by the phase bits and the compensation mode, and one capacity,
 * which is encoded when set and decoded to an optional when read. The other classes only print:
 * formatted fields go through OutField and codes are turned into words by PickText. Each printer
 * stops at once when BeginDisplay returns false.
 */
#include "PubDef/AFN04/PubA4FrmG10.h"

#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Frame/ItemOut.h"

// ---- F73 ----------------------------------------------------------------------------------

void TAFN4_F73_Class::Clear() {
    TAFN4_Layout_Class::Clear();
    // A capacity of 0 is encoded as 00 80, not as two zero bytes, so it is set group by group,
    // after the base call that would overwrite it.
    for (int g = 0; g < Groups; ++g) SetCapacity(g, 0);
}

void TAFN4_F73_Class::SetCompensationMode(int Group, int Mode) {
    // The range check comes before the shift, since 4 << 6 is 0x100 and lies outside the byte.
    // Mode 2 on a byte of 0x05 gives 0x85, with the phase bits unchanged.
    const uint64_t mode = Mode >= 1 && Mode <= 3 ? static_cast<uint64_t>(Mode) : 0;
    Rec.SetUint("Mode", (Rec.Uint("Mode", Group) & 0x3F) | (mode << 6), Group);
}

// A null field pointer also gives an empty result, so callers must test it before use.
std::optional<double> TAFN4_F73_Class::GetCapacity(int Group) const {
    const uint8_t* p = Rec.Ptr("Capacity", Group);
    return p ? TDataFormat02Class::ToVariant(p) : std::nullopt;
}

void TAFN4_F73_Class::SetCapacity(int Group, double Value) {
    uint8_t a2[2];
    TDataFormat02Class::Encode(a2, Value);
    Rec.SetBytes("Capacity", a2, 2, Group);
}

void TAFN4_F73_Class::Display(int) {
    if (!BeginDisplay()) return;
    Output("组号         W相     V相     U相     补偿方式        电容装见容量", 0);
    static const char* const Modes[4] = {"无效", "共补", "分补", "无效"};
    for (int g = 0; g < Groups; ++g) {
        const std::optional<double> capacity = GetCapacity(g);
        auto phase = [](bool On) { return On ? "补偿" : "不补偿"; };
        // Phases print as W, V, U, which is bit 2 down to bit 0: mode byte 0x85 shows W and U
        // compensated, V not, and split compensation. A stored capacity of 0 still prints as a
        // value; only an empty optional prints as null.
        Output(IntToStr(g + 1) + (capacity ? "       " : "   ") + phase(GetPhaseW(g)) + "       " +
                   phase(GetPhaseV(g)) + "        " + phase(GetPhaseU(g)) + "       " +
                   Modes[GetCompensationMode(g) & 3] + "     " +
                   (capacity ? FloatToStr(*capacity) + "kVA" : std::string("null kVA")),
               0);
    }
}

// ---- F74, F75 -----------------------------------------------------------------------------

void TAFN4_F74_Class::Display(int) {
    if (!BeginDisplay()) return;
    Output("目标功率因数 投入无功功率门限 切除无功功率门限 延时时间 动作时间间隔", 0);
    OutField(*this, "目标功率因数", Rec, "PowerFactor", "");
    OutField(*this, "投入无功功率门限", Rec, "SwitchIn", "");
    OutField(*this, "切除无功功率门限", Rec, "SwitchOut", "");
    // Delay and Interval are plain binary bytes, not formatted fields, so the units, seconds and
    // minutes, are added here.
    Output(Rec.Text("Delay") + "秒", 0);
    Output(Rec.Text("Interval") + "分钟", 0);
}

void TAFN4_F75_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutField(*this, "过电压", Rec, "OverVoltage", "");
    OutField(*this, "过电压回值", Rec, "OverVoltageReturn", "");
    OutField(*this, "欠电压", Rec, "UnderVoltage", "");
    OutField(*this, "欠电压回值", Rec, "UnderVoltageReturn", "");
    OutField(*this, "总畸变电流含有率上限", Rec, "CurrentDistortion", "");
    OutField(*this, "总畸变电流含有率越限回差值", Rec, "CurrentDistortionReturn", "");
    OutField(*this, "总畸变电压含有率上限", Rec, "VoltageDistortion", "");
    OutField(*this, "总畸变电压含有率越限回差值", Rec, "VoltageDistortionReturn", "");
}

// ---- F76-F79 ------------------------------------------------------------------------------

void TAFN4_F76_Class::Display(int) {
    if (!BeginDisplay()) return;
    static const char* const Modes[] = {"错误,未定义的控制方式", "当地控制", "远方控制", "闭锁", "解锁"};
    // Entry 0 doubles as the fallback, so 0 and codes above 4 print the same error text.
    OutputParts(0, "控制方式:", PickText(Rec.Uint("Mode"), Modes, Modes[0]));
}

void TAFN4_F77_Class::Display(int) {
    if (!BeginDisplay()) return;
    // No fallback is passed, unlike in F76, so PickText decides what a value beyond the table
    // prints.
    OutputFormat(0, "是否需要Dorvan密码校验  = %s", PickText(Rec.Uint("Switch"), NeededTexts));
}

void TAFN4_F78_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputFormat(0, "是否需要Flash文件  = %s", PickText(Rec.Uint("Switch"), NeededTexts));
}

void TAFN4_F79_Class::Display(int) {
    if (!BeginDisplay()) return;
    static const char* const Modes[] = {"非调试模式", "调试模式"};
    OutputFormat(0, "调试模式/非调试模式设置  = %s", PickText(Rec.Uint("Switch"), Modes));
}
