#include "PubDef/AFN04/TAFN4_F100_Class.h"

#include <algorithm>

#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"

namespace {

std::string Dec(uint64_t v) { return IntToStr(static_cast<int64_t>(v)); }

}  // namespace

// ---- F100, F104, F105, F106, F107 ---------------------------------------------------------

void TAFN4_F100_Class::Display(int) {
    if (!BeginDisplay()) return;
    for (size_t i = 0; i < Rec.Loaded("Step"); ++i)
        Output(Format("第%d阶梯 = %f kWh", i + 1, Rec.Decode<TDataFormat13Class>("Step", i)), 0);
}

void TAFN4_F104_Class::Display(int) {
    if (!BeginDisplay()) return;
    Output("该测量点冻结密度非默认值的曲线个数 =" + Dec(Rec.Uint("Count")), 0);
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
    Output("数据分级类号：" + Rec.Text("ClassNo"), 0);
}

void TAFN4_F106_Class::Display(int) {
    if (!BeginDisplay()) return;
    Output("已设置的电能表数据个数: " + Rec.Text("Count"), 0);
    for (size_t i = 0; i < Rec.Loaded("Item"); ++i) {
        Output(Format("第%d个电能表数据标识= %.8x", i + 1, Rec.Uint("Identifier", i)), 0);
        Output(Format("第%d个电能表数据等级= %d", i + 1, Rec.Uint("Level", i)), 0);
    }
}

void TAFN4_F107_Class::Display(int) {
    if (!BeginDisplay()) return;
    static const char* const Units[] = {"无效值", "周期单位：分钟", "周期单位：小时", "周期单位：天", "周期单位：月"};
    Output("周期数值：" + Rec.Text("Value"), 0);
    Output(PickText(Rec.Uint("Unit"), Units, "无效值"), 0);
}

// ---- F150, F151, F152, F162 ---------------------------------------------------------------

void TAFN4_F150_Class::DisplayPoints(const char* Field, const char* Label, const char* CountHead,
                                     const char* CountTail) {
    std::string line;
    int inLine = 0, count = 0;
    for (unsigned point = 0; point < 256 * 8; ++point) {
        if (!Rec.Bit(Field, point)) continue;
        line += Format("P%-05s", Dec(point));
        ++count;
        if (++inLine == 16) {
            Output(Label + line, 0);
            line.clear();
            inLine = 0;
        }
    }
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
    Output("sim卡号码：" + Rec.Text("Number"), 0);
}

void TAFN4_F162_Class::Display(int) {
    if (!BeginDisplay()) return;
    Output("使能标志 = " + Rec.Text("Enable"), 0);
    Output("行政区划码A1 = " + IntToHex(Rec.Uint("Division"), 2), 0);
    Output("终端地址A2 = " + IntToHex(Rec.Uint("Address"), 2), 0);
    Output("设备编号 = " + NonZeroBytesToStr(Rec.Ptr("DeviceNo"), 8), 0);
    Output("通讯类型 = " + Rec.Text("CommType"), 0);
    Output("232口通讯控制字 = " + Rec.Text("Rs232Control"), 0);
    Output("RS通信类型 = " + Rec.Text("RsCommType"), 0);
    Output("地区标识 = " + Rec.Text("Region"), 0);
    Output("厂商标识 = " + Rec.Text("Manufacturer"), 0);
    Output("预留 = " + IntToStr(static_cast<int32_t>(Rec.Uint("Reserved"))), 0);
    Output("校验和 = " + Rec.Text("Checksum"), 0);
}

// ---- F197, F198, F199 ---------------------------------------------------------------------

void TAFN4_F197_Class::LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) {
    TAFN4_KeptLayout_Class::LoadFromFrame(Stream, DataLen);
    uint8_t* name = Rec.MutablePtr("Name");
    std::reverse(name, name + 30);
}

void TAFN4_F197_Class::Display(int) {
    if (!BeginDisplay()) return;
    Output("终端名称 = " + NonZeroBytesToStr(Rec.Ptr("Name"), 30), 0);
}

void TAFN4_F198_Class::Display(int) {
    if (!BeginDisplay()) return;
    Output("系统运行标识码 = " + NonZeroBytesToStr(Rec.Ptr("RunId"), 20), 0);
}

void TAFN4_F199_Class::Display(int) {
    if (!BeginDisplay()) return;
    for (size_t i = 0; i < 4; ++i) Output("apn" + Dec(i + 1) + " = " + NonZeroBytesToStr(Rec.Ptr("Apn", i), 16), 0);
}

// ---- F241, F242, F243, F244 ---------------------------------------------------------------

void TAFN4_F241_Class::Display(int) {
    if (ReportShortData()) return;
    static const char* const Frequencies[] = {"0-每日对时一次", "1-每周对时一次", "2-每月对时一次"};
    Output(std::string("对时频率= ") + PickText(Rec.Uint("Frequency"), Frequencies), 0);
    Output(Format("对时开始日期= %d", Rec.Uint("Day")), 0);
    Output(Format("对时开始小时= %d", Rec.Uint("Hour")), 0);
    Output(Format("对时开始分钟= %d", Rec.Uint("Minute")), 0);
    Output(Format("报警误差间隔分钟= %d", Rec.Uint("AlarmMinutes")), 0);
}

void TAFN4_F242_Class::Display(int) {
    if (ReportShortData()) return;
    Output(Format("抄表延时分钟数= %d", Rec.Uint("DelayMinutes")), 0);
}

void TAFN4_F243_Class::Display(int) {
    if (ReportShortData()) return;
    // Leading zeros go; a number of zeros keeps all sixteen digits.
    const std::string digits = Rec.Text("Number");
    const size_t first = digits.find_first_not_of('0');
    Output("SIM卡号码=" + (first == std::string::npos ? digits : digits.substr(first)), 0);
}

void TAFN4_F244_Class::Display(int) {
    if (ReportShortData()) return;
    Output("终端参数密码= " + Rec.Text("Password"), 0);
}
