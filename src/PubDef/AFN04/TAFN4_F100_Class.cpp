/*
 * Displays a mixed set of parameter records, from step limits and curve densities to point lists,
 * names and clock settings. Most displays start with BeginDisplay, while F241 to F244 start with
 * ReportShortData; either can end the display before a field is read. Fixed-length text fields go
 * through NonZeroBytesToStr, so their padding may stand at either end. F197 alone changes its data
 * on loading, and its Display depends on that having happened.
 */
#include "PubDef/AFN04/TAFN4_F100_Class.h"

#include <algorithm>

#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"

namespace {

// The cast makes the signed conversion explicit; the values must stay below 2^63 or they would
// print as negative.
std::string Dec(uint64_t v) { return IntToStr(static_cast<int64_t>(v)); }

}  // namespace

// ---- F100, F104, F105, F106, F107 ---------------------------------------------------------

void TAFN4_F100_Class::Display(int) {
    if (!BeginDisplay()) return;
    for (size_t i = 0; i < Rec.Loaded("Step"); ++i) OutputFormat(0, "第%d阶梯 = %f kWh", i + 1, Rec.Value("Step", i));
}

void TAFN4_F104_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "该测量点冻结密度非默认值的曲线个数 =", Dec(Rec.Uint("Count")));
    // The bound is what Loaded reports, not the count printed above, so the two may differ.
    for (size_t i = 0; i < Rec.Loaded("Curve"); ++i) {
        const std::string curve = "曲线" + Dec(i + 1);
        OutByte(curve + "的Fn代号 = ", static_cast<uint8_t>(Rec.Uint("Fn", i)), "");
        OutByte(curve + "的冻结密度 = ", static_cast<uint8_t>(Rec.Uint("Density", i)), "");
    }
}

void TAFN4_F104_Class::WriteToStream(TMemoryStream& Stream, int) {
    Stream.WriteByte(static_cast<uint8_t>(Rec.Uint("Count")));
}

void TAFN4_F105_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "数据分级类号：", Rec.Text("ClassNo"));
}

void TAFN4_F106_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "已设置的电能表数据个数: ", Rec.Text("Count"));
    for (size_t i = 0; i < Rec.Loaded("Item"); ++i) {
        // Identifiers are padded to eight hex digits: 1234H prints as 00001234.
        OutputFormat(0, "第%d个电能表数据标识= %.8x", i + 1, Rec.Uint("Identifier", i));
        OutputFormat(0, "第%d个电能表数据等级= %d", i + 1, Rec.Uint("Level", i));
    }
}

void TAFN4_F107_Class::Display(int) {
    if (!BeginDisplay()) return;
    static const char* const Units[] = {"无效值", "周期单位：分钟", "周期单位：小时", "周期单位：天", "周期单位：月"};
    OutputParts(0, "周期数值：", Rec.Text("Value"));
    // Unit 0 and units above 4 both show as invalid, the first from the table and the others from
    // the fallback.
    Output(PickText(Rec.Uint("Unit"), Units, "无效值"), 0);
}

// ---- F150, F151, F152, F162 ---------------------------------------------------------------

void TAFN4_F150_Class::DisplayPoints(TFieldName<Afn4F150Layout> Field, const char* Label, const char* CountHead,
                                     const char* CountTail) {
    std::string line;
    int inLine = 0, count = 0;
    // Walks all 2048 bits of a 256-byte map; the bit index itself is the point number, starting at
    // P0. Twenty set bits, for example, give a line of 16, a line of 4 and then the count 20.
    for (unsigned point = 0; point < 256 * 8; ++point) {
        if (!Rec.Bit(Field, point)) continue;
        // Numbers have at most four digits, so a width of five leaves a blank between points.
        line += Format("P%-05s", Dec(point));
        ++count;
        // Every full line repeats the label and starts the next one empty; count goes on across
        // lines.
        if (++inLine == 16) {
            Output(Label + line, 0);
            line.clear();
            inLine = 0;
        }
    }
    // Prints the remainder. It also runs when no bit is set, so an empty map still shows its label
    // and a count of 0.
    Output(Label + line, 0);
    Output(CountHead + Dec(static_cast<uint64_t>(count)) + CountTail, 0);
}

void TAFN4_F150_Class::Display(int) {
    if (!BeginDisplay()) return;
    DisplayPoints("Valid", "有效测量点: ", "---------有效测量点数量为 ", "--------");
    DisplayPoints("Changed", "参数变更测量点: ", "---------参数变更测量点数量为 ", "-----");
}

void TAFN4_F151_Class::Display(int) {
    if (!BeginDisplay()) return;
    Output(Rec.Bit("Roles", 0) ? "485I：交采被抄口" : "485I:抄表口", 0);
    Output(Rec.Bit("Roles", 1) ? "485II：上传口" : "485II：抄表口", 0);
}

void TAFN4_F152_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "sim卡号码：", Rec.Text("Number"));
}

void TAFN4_F162_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "使能标志 = ", Rec.Text("Enable"));
    OutputParts(0, "行政区划码A1 = ", IntToHex(Rec.Uint("Division"), 2));
    OutputParts(0, "终端地址A2 = ", IntToHex(Rec.Uint("Address"), 2));
    OutputParts(0, "设备编号 = ", NonZeroBytesToStr(Rec.Ptr("DeviceNo"), 8));
    OutputParts(0, "通讯类型 = ", Rec.Text("CommType"));
    OutputParts(0, "232口通讯控制字 = ", Rec.Text("Rs232Control"));
    OutputParts(0, "RS通信类型 = ", Rec.Text("RsCommType"));
    OutputParts(0, "地区标识 = ", Rec.Text("Region"));
    OutputParts(0, "厂商标识 = ", Rec.Text("Manufacturer"));
    // The cast to 32 bits makes the value signed, so FFFFFFFFH prints as -1.
    OutputParts(0, "预留 = ", IntToStr(static_cast<int32_t>(Rec.Uint("Reserved"))));
    OutputParts(0, "校验和 = ", Rec.Text("Checksum"));
}

// ---- F197, F198, F199 ---------------------------------------------------------------------

void TAFN4_F197_Class::LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) {
    // The base class must load first, because the reversal works in place on the bytes it has
    // stored.
    TAFN4_KeptLayout_Class::LoadFromFrame(Stream, DataLen);
    uint8_t* name = Rec.MutablePtr("Name");
    // The name arrives last byte first. Reversing all 30 bytes moves trailing padding to the
    // front: "CBA" and 27 zeros become 27 zeros and "ABC". A second reversal would undo this, so
    // it belongs to loading and not to Display.
    std::reverse(name, name + 30);
}

void TAFN4_F197_Class::Display(int) {
    if (!BeginDisplay()) return;
    // Skipping every zero matters here: a read that stopped at the first zero would return nothing
    // for a name with padding in front.
    OutputParts(0, "终端名称 = ", NonZeroBytesToStr(Rec.Ptr("Name"), 30));
}

void TAFN4_F198_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "系统运行标识码 = ", NonZeroBytesToStr(Rec.Ptr("RunId"), 20));
}

void TAFN4_F199_Class::Display(int) {
    if (!BeginDisplay()) return;
    // Each of the four names has its own 16-byte slot and is stripped separately, so an empty slot
    // still prints its numbered label.
    for (size_t i = 0; i < 4; ++i) OutputParts(0, "apn", Dec(i + 1), " = ", NonZeroBytesToStr(Rec.Ptr("Apn", i), 16));
}

// ---- F241, F242, F243, F244 ---------------------------------------------------------------

void TAFN4_F241_Class::Display(int) {
    if (ReportShortData()) return;
    static const char* const Frequencies[] = {"0-每日对时一次", "1-每周对时一次", "2-每月对时一次"};
    // A frequency above 2 leaves the label alone.
    Output(std::string("对时频率= ") + PickText(Rec.Uint("Frequency"), Frequencies), 0);
    OutputFormat(0, "对时开始日期= %d", Rec.Uint("Day"));
    OutputFormat(0, "对时开始小时= %d", Rec.Uint("Hour"));
    OutputFormat(0, "对时开始分钟= %d", Rec.Uint("Minute"));
    OutputFormat(0, "报警误差间隔分钟= %d", Rec.Uint("AlarmMinutes"));
}

void TAFN4_F242_Class::Display(int) {
    if (ReportShortData()) return;
    OutputFormat(0, "抄表延时分钟数= %d", Rec.Uint("DelayMinutes"));
}

void TAFN4_F243_Class::Display(int) {
    if (ReportShortData()) return;
    // Leading zeros go; a number of zeros keeps all sixteen digits.
    const std::string digits = Rec.Text("Number");
    const size_t first = digits.find_first_not_of('0');
    // The npos test is required, since substr(npos) would throw. "0000000000012345" prints as
    // 12345.
    OutputParts(0, "SIM卡号码=", (first == std::string::npos ? digits : digits.substr(first)));
}

void TAFN4_F244_Class::Display(int) {
    if (ReportShortData()) return;
    OutputParts(0, "终端参数密码= ", Rec.Text("Password"));
}
