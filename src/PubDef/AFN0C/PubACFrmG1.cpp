#include "PubDef/AFN0C/PubACFrmG1.h"

#include <bit>

#include "PubDef/AFN0E/PubErcConst.h"
#include "PubDef/Catalog/PubArgConst.h"
#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Share/PubShare.h"

namespace {

// Several lines handed to the sink in one call, as the pane takes them.
const char* const LineBreak = "\r\n";

bool Bit(uint8_t b, int i) { return (b >> i) & 1; }

void AddLine(std::string& Text, const std::string& Line) {
    if (!Text.empty()) Text += LineBreak;
    Text += Line;
}

const char* const PowerCtrl[] = {"时段控", "厂休控", "营业报停控", "当前功率下浮控"};

// Show(j, block) for each total-add group j (1 to 8) whose flag is set, in ascending order, as
// far as their blocks were loaded.
template <class TBlock, class TShow>
void ForEachGroup(uint8_t GroupFlags, const std::vector<TBlock>& Groups, TShow Show) {
    size_t k = 0;
    for (int j = 1; j <= 8 && k < Groups.size(); ++j)
        if (Bit(GroupFlags, j - 1)) Show(j, Groups[k++]);
}

}  // namespace

// ---- F1 ----------------------------------------------------------------------------------

void TAFNC_F1_Class::Display() {
    TAFNC_Basic_Class::Display();
    const TDataFormat20Rec date = Rec.Decode<TDataFormat20Class>("ReleaseDate");
    Output("厂商代号            = " + Rec.BlankText("Vendor"), 0);
    Output("设备编号            = " + Rec.BlankText("DeviceNo"), 0);
    Output(Format("终端软件发布日期    = 20%.2d.%.2d.%.2d", date.Year, date.Month, date.Day), 0);
    Output("终端软件版本号      = " + Rec.BlankText("SoftVersion"), 0);
    Output("终端配置容量信息码  = " + Rec.BlankText("Capacity"), 0);
}

// ---- F2 ----------------------------------------------------------------------------------

void TAFNC_F2_Class::Display() {
    TAFNC_Basic_Class::Display();
    const TDataFormat01Rec t = TDataFormat01Class::Decode(Data.data());
    Output(Format("日期    = 20%.2d.%.2d.%.2d", t.Year, t.Month, t.Day), 0);
    Output(Format("时间    = %.2d.%.2d.%.2d", t.Hour, t.Minute, t.Second), 0);
    Output(Format("星期    = %d", t.Week), 0);
}

// ---- F3 ----------------------------------------------------------------------------------

void TAFNC_F3_Class::Display() {
    TAFNC_Basic_Class::Display();
    int count = 0;
    for (int fn = 1; fn <= 248; ++fn) {
        if (!GetBufBit(Data.data(), static_cast<uint8_t>(fn - 1))) continue;
        // A set parameter the catalogue does not know is listed without a name.
        std::string name;
        if (ArgConstList && ArgConstList->IndexOfFn(fn) >= 0) name = ArgConstList->GetName(fn);
        Output(Format("F%.2d %s", fn, name), 0);
        ++count;
    }
    Output(Format("共设置%d项参数.", count), 0);
}

// ---- F4 ----------------------------------------------------------------------------------

void TAFNC_F4_Class::Display() {
    static const char* const Calls[] = {"0 无效", "1 允许通话", "2 禁止通话", "3 无效"};
    static const char* const Reports[] = {"0 无效", "1 允许主动上报", "2 禁止主动上报", "3 无效"};
    TAFNC_Basic_Class::Display();
    Output(Calls[(Data[0] >> 2) & 3], 0);
    Output(Reports[Data[0] & 3], 0);
}

// ---- F5 ----------------------------------------------------------------------------------

void TAFNC_F5_Class::Display() {
    auto onOff = [](bool On) { return On ? "投入" : "解除"; };
    TAFNC_Basic_Class::Display();
    Output("保电、剔除和催费告警投入状态: ", 0);
    std::string text;
    AddLine(text, std::string("保电状态: ") + onOff(Rec.Bit("Protect", 0)));
    AddLine(text, std::string("剔除状态: ") + onOff(Rec.Bit("Protect", 1)));
    AddLine(text, std::string("催费告警状态: ") + onOff(Rec.Bit("Protect", 2)));
    Output(text, 0);

    // The blocks belong to the groups whose flags are set, in ascending order.
    size_t k = 0;
    for (int j = 1; j <= 8 && k < Rec.Loaded("Group"); ++j) {
        if (!Rec.Bit("GroupFlags", j - 1)) continue;
        Output(Format("总加组%d控制设置状态:", j), 0);
        text.clear();
        const int scheme = Rec.Int("Scheme", k);
        AddLine(text, std::string("功控定值方案号: ") +
                          (scheme > 2 ? std::string("无效方案") : Format("第%d号方案", scheme + 1)));
        AddLine(text, "功控时段有效标志位: ");
        for (int i = 1; i <= 8; ++i)
            AddLine(text, Format("时段%d %s", i, Rec.Bit("Periods", i - 1, k) ? "有效" : "无效"));
        AddLine(text, "功控状态: ");
        for (int i = 0; i < 4; ++i) AddLine(text, std::string(PowerCtrl[i]) + onOff(Rec.Bit("PowerCtrl", i, k)));
        AddLine(text, "电控状态: ");
        AddLine(text, std::string("月电控") + onOff(Rec.Bit("EnergyCtrl", 0, k)));
        AddLine(text, std::string("购电控") + onOff(Rec.Bit("EnergyCtrl", 1, k)));
        AddLine(text, "功控轮次状态: ");
        for (int i = 1; i <= 8; ++i)
            AddLine(text,
                    Format("%d轮次开关的功控受控状态:%s", i, Rec.Bit("PowerTurns", i - 1, k) ? "受控" : "不受控"));
        AddLine(text, "电控轮次状态: ");
        for (int i = 1; i <= 8; ++i)
            AddLine(text,
                    Format("%d轮次开关的电控受控状态:%s", i, Rec.Bit("EnergyTurns", i - 1, k) ? "受控" : "不受控"));
        Output(text, 0);
        ++k;
    }
}

// ---- F6 ----------------------------------------------------------------------------------

int TAFNC_F6_Class::GetDataLength() const { return 3 + 8 * std::popcount(GroupFlags); }

void TAFNC_F6_Class::LoadFromBuffer(const uint8_t* Data, size_t DataLen) {
    TBoundedReader reader(Data, DataLen);
    TripState = reader.Byte();
    AlarmState = reader.Byte();
    GroupFlags = reader.Byte();
    ReadRecords(reader, Groups, std::popcount(GroupFlags));
}

void TAFNC_F6_Class::WriteToStream(TMemoryStream& Stream) const {
    Stream.WriteByte(TripState);
    Stream.WriteByte(AlarmState);
    Stream.WriteByte(GroupFlags);
    WriteRecords(Stream, Groups);
}

void TAFNC_F6_Class::Display() {
    auto state = [](uint8_t b, int i) { return Bit(b, i) ? "处于" : "未处于"; };
    TAFNC_Basic_Class::Display();
    std::string text = "遥控跳闸输出状态: ";
    for (int i = 1; i <= 8; ++i)
        AddLine(text, Format("终端%d轮次遥控跳闸输出状态: %s", i, Bit(TripState, i - 1) ? "跳闸" : "合闸"));
    text += LineBreak;  // an empty line
    AddLine(text, AlarmState == 1 ? "终端处于催费告警状态" : "终端未处于催费告警状态");
    Output(text, 0);

    ForEachGroup(GroupFlags, Groups, [&](int j, const TGroupBlock& g) {
        Output(Format("总加组%d当前控制状态:", j), 0);
        const TDataFormat04Rec ratio = TDataFormat04Class::Decode(&g[2]);
        text = "当前功控定值: " + FloatToStr(TDataFormat02Class::Decode(&g[0]).Value);
        AddLine(text, Format("当前功率下浮控浮动系数: %s %2d", ratio.Direction ? "下浮" : "上浮", ratio.Value));
        AddLine(text, "功控跳闸输出状态");
        for (int i = 1; i <= 8; ++i) AddLine(text, Format("%d轮次%s功控跳闸状态", i, state(g[3], i - 1)));
        AddLine(text, "月电控跳闸输出状态");
        for (int i = 1; i <= 8; ++i) AddLine(text, Format("%d轮次%s月电控跳闸状态", i, state(g[4], i - 1)));
        AddLine(text, "购电控跳闸输出状态");
        for (int i = 1; i <= 8; ++i) AddLine(text, Format("%d轮次%s购电控跳闸状态", i, state(g[5], i - 1)));
        AddLine(text, "功控越限告警状态");
        for (int i = 0; i < 4; ++i) AddLine(text, Format("%s%s功控越限告警状态", PowerCtrl[i], state(g[6], i)));
        AddLine(text, "电控越限告警状态");
        AddLine(text, Format("月电控%s电控越限告警状态", state(g[7], 0)));
        AddLine(text, Format("购电控%s电控越限告警状态", state(g[7], 1)));
        Output(text, 0);
    });
}

// ---- F7, F407 ----------------------------------------------------------------------------

void TAFNC_F7_Class::Display() {
    TAFNC_Basic_Class::Display();
    Output(Format("重要事件计数器EC1值=%d", Rec.Int("EC1")), 0);
    Output(Format("一般事件计数器EC2值=%d", Rec.Int("EC2")), 0);
}

void TAFNC_F407_Class::Display() {
    TAFNC_Basic_Class::Display();
    Output(Format("重要事件计数器EC1值=%d", Rec.Int("EC1")), 0);
    Output(Format("一般事件计数器EC2值=%d", Rec.Int("EC2")), 0);
    Output(Format("内部事件计数器EC3值=%d", Rec.Int("EC3")), 0);
}

// ---- F8 ----------------------------------------------------------------------------------

void TAFNC_F8_Class::Display() {
    TAFNC_Basic_Class::Display();
    for (int code = 1; code <= 64; ++code)
        if (ErcConstList.IsKnown(code) && GetBufBit(Data.data(), static_cast<uint8_t>(code - 1)))
            Output(Format("%.2d %s ", code, ErcConstList.GetName(code)), 0);
}
