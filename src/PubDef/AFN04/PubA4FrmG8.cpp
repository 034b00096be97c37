/*
 * Turns terminal parameter records into labelled text lines. A record's Display first asks
 * BeginDisplay, or ReportShortData in F63, and returns before reading Rec if told to stop. Values
 * are then fetched from Rec by the field names of the header's layouts, so a renamed field must
 * change in both places. Repeated fields are read by index, and label tables depend on that same
 * order. F57 also lets callers read and change single hour flags, while F64G displays one item of
 * a group under its own heading.
 */
#include "PubDef/AFN04/PubA4FrmG8.h"

#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Frame/ItemOut.h"

// ---- F57 ----------------------------------------------------------------------------------

bool TAFN4_F57_Class::GetHourFlag(int Hour) const { return Hour >= 0 && Hour < 24 && Rec.Bit("Hours", Hour); }

// Uses the same range test as GetHourFlag, so a rejected hour changes nothing. Hour 9, for
// example, sets or clears bit 1 of byte 1 (9 div 8 = 1, 9 mod 8 = 1). Hour 24 would fall just past
// the field's 24 bits.
void TAFN4_F57_Class::SetHourFlag(int Hour, bool Flag) {
    if (Hour >= 0 && Hour < 24) Rec.SetBit("Hours", Hour, Flag);
}

void TAFN4_F57_Class::Display(int) {
    if (!BeginDisplay()) return;
    // Each flag covers the hour that starts at h, so the last line reads 23.00-24.00.
    for (int h = 0; h < 24; ++h)
        Output(Format("%2d.00-%2d.00 ", h, h + 1) + (GetHourFlag(h) ? "允许告警" : "不允许告警"), 0);
}

// ---- F58 ----------------------------------------------------------------------------------

void TAFN4_F58_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "允许与主站连续无通信时间 = ", Rec.Text("Permitted"));
}

// ---- F59 ----------------------------------------------------------------------------------

void TAFN4_F59_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputFormat(0, "电能量超差阈值       = %1.1f", Rec.Value("EnergyExcess"));
    OutputFormat(0, "电能表飞走阈值       = %1.1f", Rec.Value("FastRun"));
    // The raw count is printed without conversion: a stored 4 shows as 4 and stands for 4 * 15 =
    // 60 minutes.
    OutputFormat(0, "电能表停走阈值       = %d (15min)", Rec.Int("Stop"));
    OutputFormat(0, "电能表校时阈值       = %d (s)", Rec.Int("ClockSeconds"));
}

// ---- F60 ----------------------------------------------------------------------------------

void TAFN4_F60_Class::Display(int) {
    // The position in this table is the index into Voltage: 0 to 2 are the total, odd and even
    // content, 3 to 11 the even harmonics 2 to 18, 12 to 20 the odd harmonics 3 to 19. Index 12 is
    // therefore the 3rd harmonic; sorting the labels by harmonic number would attach them to the
    // wrong values.
    static const char* const VoltageLabels[21] = {
        "总  畸变电压含有率上限 = ", "奇次谐波电压含有率上限 = ", "偶次谐波电压含有率上限 = ",
        "2 次谐波电压有效值上限 = ", "4 次谐波电压有效值上限 = ", "6 次谐波电压有效值上限 = ",
        "8 次谐波电压有效值上限 = ", "10次谐波电压有效值上限 = ", "12次谐波电压有效值上限 = ",
        "14次谐波电压有效值上限 = ", "16次谐波电压有效值上限 = ", "18次谐波电压有效值上限 = ",
        "3 次谐电压波有效值上限 = ", "5 次谐波电压有效值上限 = ", "7 次谐波电压有效值上限 = ",
        "9 次谐波电压有效值上限 = ", "11次谐波电压有效值上限 = ", "13次谐波电压有效值上限 = ",
        "15次谐波电压有效值上限 = ", "17次谐波电压有效值上限 = ", "19次谐波电压有效值上限 = "};
    // The current table has no odd and even totals, so its indexes differ from the voltage table:
    // the 3rd harmonic is at 10 here, not at 12.
    static const char* const CurrentLabels[19] = {
        "总  畸变电流有效值上限 = ", "2 次谐波电流有效值上限 = ", "4 次谐波电流有效值上限 = ",
        "6 次谐波电流有效值上限 = ", "8 次谐波电流有效值上限 = ", "10次谐波电流有效值上限 = ",
        "12次谐波电流有效值上限 = ", "14次谐波电流有效值上限 = ", "16次谐波电流有效值上限 = ",
        "18次谐波电流有效值上限 = ", "3 次谐电流波有效值上限 = ", "5 次谐波电流有效值上限 = ",
        "7 次谐波电流有效值上限 = ", "9 次谐波电流有效值上限 = ", "11次谐波电流有效值上限 = ",
        "13次谐波电流有效值上限 = ", "15次谐波电流有效值上限 = ", "17次谐波电流有效值上限 = ",
        "19次谐波电流有效值上限 = "};
    if (!BeginDisplay()) return;
    for (int i = 0; i < 21; ++i) OutField(*this, VoltageLabels[i], Rec, "Voltage", "", i);
    for (int i = 0; i < 19; ++i) OutField(*this, CurrentLabels[i], Rec, "Current", "", i);
}

// ---- F61 ----------------------------------------------------------------------------------

void TAFN4_F61_Class::Display(int) {
    if (!BeginDisplay()) return;
    // Inputs are numbered from 1 but bits from 0, so input 8 reads bit 7.
    for (int n = 1; n <= 8; ++n)
        OutputParts(0, "直流模拟量", IntToStr(n), (Rec.Bit("Inputs", n - 1) ? "接入" : "没有接入"));
}

// ---- F62YK --------------------------------------------------------------------------------

void TAFN4_F62YK_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutField(*this, "台区线损率上限 = ", Rec, "LossRateLimit", "");
}

// ---- F63 ----------------------------------------------------------------------------------

namespace {

// Type 0 and types above 10 give an empty text; the meter's line is still printed, just without a
// type.
std::string MeterTypeText(uint64_t Type) {
    static const char* const Texts[] = {"",
                                        "   单费率485分表",
                                        "   单费率载波表 ",
                                        "   单费率485台区总表",
                                        "   多费率485分表",
                                        "   多费率载波表",
                                        "   多费率485台区总表",
                                        "   单费率脉冲分表",
                                        "   单费率脉冲总表    ",
                                        "   多费率脉冲分表",
                                        "   多费率脉冲总表    "};
    return PickText(Type, Texts);
}

}  // namespace

void TAFN4_F63_Class::Display(int) {
    // True ends the display here, before the count or any meter is read.
    if (ReportShortData()) return;
    OutputParts(0, "电表总数量 =", Format("%d", Rec.Int("Count")));
    static const char* const Switching[4] = {"无拉合闸功能  ", "外置拉合闸功能  ", "内置合闸功能  ",
                                             "错误,未合闸功能  "};
    // With no meters the total above is the only output.
    for (size_t i = 0; i < Rec.Count("Meter"); ++i) {
        // One byte carries four settings. 0xA8, for example, gives bit 7 = 1 (key user), bits 6-5
        // = 1 (external switching), bits 4-3 = 1 (in use) and bits 2-0 = 0 (the 645 protocol).
        const uint64_t flags = Rec.Uint("Flags", i);
        const uint64_t state = (flags >> 3) & 3;
        std::string line = Format("%4d ", Rec.Int("No", i)) + MeterTypeText(Rec.Uint("Type", i));
        line += "  " + Format("%x", TDataFormat12Class::DecodeHex(Rec.Ptr("Address", i)));
        line += Format("  %4d   %4d   %d   ", Rec.Int("Number1", i), Rec.Int("Number2", i), Rec.Int("Number3", i));
        // The & needs no parentheses before ?:, but the protocol test below does, because == binds
        // tighter than &.
        line += flags & 0x80 ? "重点户 " : "普通户 ";
        // The mask limits the index to 0-3, exactly the size of the table.
        line += Switching[(flags >> 5) & 3];
        // States 2 and 3 both show as undefined.
        line += state == 0 ? "该表停用  " : state == 1 ? "该表使用中 " : "错误,未定义的类型 ";
        line += (flags & 7) == 0 ? "  645规约 " : "  未知规约 ";
        line += Rec.Text("Number4", i) + "  " + Rec.Text("Number5", i) + " " + Rec.Text("Number6", i);
        Output(line, 0);
    }
}

// ---- F63G, F63FK --------------------------------------------------------------------------

void TAFN4_F63G_Class::Display(int) {
    if (!BeginDisplay()) return;
    const uint8_t* division = Rec.Ptr("Division");
    // The high byte is stored second, so the bytes 34 12 print as 1234.
    OutputParts(0, "行政区域码  = ", Format("%.2x%.2x", division[1], division[0]));
    OutputParts(0, "终端地址    = ", Rec.Text("Address"));
}

void TAFN4_F63FK_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "日通信流量门限    = ", Rec.Text("Threshold"), " 字节");
}

// ---- F64, F64G ----------------------------------------------------------------------------

void TAFN4_F64_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputFormat(0, "集中器每天抄表开始时间=%2d时%2d分", Rec.Int("StartHour"), Rec.Int("StartMinute"));
    OutputFormat(0, "集中器每天抄表结束时间=%2d时%2d分", Rec.Int("StopHour"), Rec.Int("StopMinute"));
}

void TAFN4_F64GItem_Class::DisplayItem() {
    OutputItemHeading("测量点号 ");
    static const char* const Modes[] = {"TCP方式", "UDP方式"};
    // A mode above 1 leaves the text after the label empty.
    OutputFormat(0, "TCP/UDP通信方式模式   = %s", PickText(Rec.Uint("Mode"), Modes));
}
