/*
 * Prints the terminal's own class-1 records as text. Each Display calls the base Display first,
 * then reads fields from Rec by the names its layout in the header gives them, so a field renamed
 * there must be renamed here. Short records go out line by line. F5 and F6 gather their lines in
 * one buffer through AddLine and AddLineFormat and send it in a single Output call, once for the
 * terminal part and once for each total-add group that ForEachGroup finds.
 */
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

// The break goes in front of a line and only when text is already there, so the buffer neither
// starts nor ends with an empty line.
void AddLine(std::string& Text, std::string_view Line) {
    if (!Text.empty()) Text += LineBreak;
    Text += Line;
}

// Same break rule as AddLine, but the line is formatted straight onto the end of the buffer.
template <class... A>
void AddLineFormat(std::string& Text, std::string_view Fmt, A... Args) {
    if (!Text.empty()) Text += LineBreak;
    FormatTo(Text, Fmt, Args...);
}

// Indexed by bit number, for both the PowerCtrl flags of F5 and the PowerAlarm flags of F6. The
// order must match the bits, and both loops run over exactly these four entries.
const char* const PowerCtrl[] = {"时段控", "厂休控", "营业报停控", "当前功率下浮控"};

// Show(j, k) for each total-add group j (1 to 8) whose flag is set, k counting its block, in
// ascending order, as far as the blocks were loaded.
template <class TRec, class TShow>
void ForEachGroup(const TRec& Rec, TShow Show) {
    // Blocks exist only for flagged groups, so k advances only on a set flag. Flags 05H mean
    // groups 1 and 3, held in blocks 0 and 1.
    size_t k = 0;
    // Testing k against the loaded count ends the walk when a record has fewer blocks than flags:
    // with flags 05H and one block loaded, group 1 is shown and group 3 is not.
    for (int j = 1; j <= 8 && k < Rec.Loaded("Group"); ++j)
        if (Rec.Bit("GroupFlags", j - 1)) Show(j, k++);
}

}  // namespace

// ---- F1 ----------------------------------------------------------------------------------

void TAFNC_F1_Class::Display() {
    TAFNC_Basic_Class::Display();
    const TDataFormat20Rec date = Rec.Decode<TDataFormat20Class>("ReleaseDate");
    OutputFormat(0, "厂商代号            = %s", Rec.BlankText("Vendor"));
    OutputFormat(0, "设备编号            = %s", Rec.BlankText("DeviceNo"));
    // The year holds two digits and the century is fixed text: year 24, month 3, day 5 gives
    // 2024.03.05.
    OutputFormat(0, "终端软件发布日期    = 20%.2d.%.2d.%.2d", date.Year, date.Month, date.Day);
    OutputFormat(0, "终端软件版本号      = %s", Rec.BlankText("SoftVersion"));
    OutputFormat(0, "终端配置容量信息码  = %s", Rec.BlankText("Capacity"));
}

// ---- F2 ----------------------------------------------------------------------------------

void TAFNC_F2_Class::Display() {
    TAFNC_Basic_Class::Display();
    const TDataFormat01Rec t = Rec.Decode<TDataFormat01Class>("Clock");
    OutputFormat(0, "日期    = 20%.2d.%.2d.%.2d", t.Year, t.Month, t.Day);
    // Dots separate the time as well, so 9:05:07 appears as 09.05.07.
    OutputFormat(0, "时间    = %.2d.%.2d.%.2d", t.Hour, t.Minute, t.Second);
    OutputFormat(0, "星期    = %d", t.Week);
}

// ---- F3 ----------------------------------------------------------------------------------

void TAFNC_F3_Class::Display() {
    TAFNC_Basic_Class::Display();
    int count = 0;
    // 248 is the 31 bytes of Params times 8 bits; parameter fn sits at bit fn - 1.
    for (int fn = 1; fn <= 248; ++fn) {
        if (!Rec.Bit("Params", fn - 1)) continue;
        // A set parameter the catalogue does not know is listed without a name.
        std::string name;
        // The catalogue pointer may be null, so it is tested before the lookup; a negative index
        // means the number is not listed.
        if (ArgConstList && ArgConstList->IndexOfFn(fn) >= 0) name = ArgConstList->GetName(fn);
        OutputFormat(0, "F%.2d %s", fn, name);
        // Counts every set parameter, named or not.
        ++count;
    }
    OutputFormat(0, "共设置%d项参数.", count);
}

// ---- F4 ----------------------------------------------------------------------------------

void TAFNC_F4_Class::Display() {
    static const char* const Calls[] = {"0 无效", "1 允许通话", "2 禁止通话", "3 无效"};
    static const char* const Reports[] = {"0 无效", "1 允许主动上报", "2 禁止主动上报", "3 无效"};
    TAFNC_Basic_Class::Display();
    const uint64_t state = Rec.Uint("State");
    // Two bits pick one of four texts, and the mask keeps the index inside the table. State 09H
    // has 2 in bits 2-3 (calls forbidden) and 1 in bits 0-1 (active reporting allowed).
    Output(Calls[(state >> 2) & 3], 0);
    Output(Reports[state & 3], 0);
}

// ---- F5 ----------------------------------------------------------------------------------

void TAFNC_F5_Class::Display() {
    auto onOff = [](bool On) { return On ? "投入" : "解除"; };
    TAFNC_Basic_Class::Display();
    Output("保电、剔除和催费告警投入状态: ", 0);
    // The heading is already out at this point; the return only saves building the long text.
    if (!Shows(0)) return;
    TLineBuffer line;
    // One string serves the terminal part and, captured by reference, each group after it.
    std::string& text = line.Text();
    AddLineFormat(text, "保电状态: %s", onOff(Rec.Bit("Protect", 0)));
    AddLineFormat(text, "剔除状态: %s", onOff(Rec.Bit("Protect", 1)));
    AddLineFormat(text, "催费告警状态: %s", onOff(Rec.Bit("Protect", 2)));
    Output(text, 0);

    ForEachGroup(Rec, [&](int j, size_t k) {
        OutputFormat(0, "总加组%d控制设置状态:", j);
        // Without this the group's text would begin with the lines already sent.
        text.clear();
        // Stored from 0 but shown from 1: 0 to 2 become schemes 1 to 3, and anything above 2 is
        // reported as invalid.
        const int scheme = Rec.Int("Scheme", k);
        if (scheme > 2)
            AddLine(text, "功控定值方案号: 无效方案");
        else
            AddLineFormat(text, "功控定值方案号: 第%d号方案", scheme + 1);
        AddLine(text, "功控时段有效标志位: ");
        // Flag i is bit i - 1 of block k, so 81H marks periods 1 and 8 as valid. The turn flags
        // below are read the same way.
        for (int i = 1; i <= 8; ++i)
            AddLineFormat(text, "时段%d %s", i, Rec.Bit("Periods", i - 1, k) ? "有效" : "无效");
        AddLine(text, "功控状态: ");
        for (int i = 0; i < 4; ++i) AddLineFormat(text, "%s%s", PowerCtrl[i], onOff(Rec.Bit("PowerCtrl", i, k)));
        AddLine(text, "电控状态: ");
        AddLineFormat(text, "月电控%s", onOff(Rec.Bit("EnergyCtrl", 0, k)));
        AddLineFormat(text, "购电控%s", onOff(Rec.Bit("EnergyCtrl", 1, k)));
        AddLine(text, "功控轮次状态: ");
        for (int i = 1; i <= 8; ++i)
            AddLineFormat(text, "%d轮次开关的功控受控状态:%s", i, Rec.Bit("PowerTurns", i - 1, k) ? "受控" : "不受控");
        AddLine(text, "电控轮次状态: ");
        for (int i = 1; i <= 8; ++i)
            AddLineFormat(text, "%d轮次开关的电控受控状态:%s", i, Rec.Bit("EnergyTurns", i - 1, k) ? "受控" : "不受控");
        Output(text, 0);
    });
}

// ---- F6 ----------------------------------------------------------------------------------

void TAFNC_F6_Class::Display() {
    auto state = [](bool On) { return On ? "处于" : "未处于"; };
    TAFNC_Basic_Class::Display();
    // Unlike F5, nothing of this record is shown before the test, not even a heading.
    if (!Shows(0)) return;
    TLineBuffer line;
    std::string& text = line.Text();
    text = "遥控跳闸输出状态: ";
    for (int i = 1; i <= 8; ++i)
        AddLineFormat(text, "终端%d轮次遥控跳闸输出状态: %s", i, Rec.Bit("TripState", i - 1) ? "跳闸" : "合闸");
    // This break ends the last trip line; the one AddLine then puts in front of its own text makes
    // the empty line.
    text += LineBreak;  // an empty line
    // Only the value 1 counts as alarm; any other value reads as not in alarm.
    AddLine(text, Rec.Uint("AlarmState") == 1 ? "终端处于催费告警状态" : "终端未处于催费告警状态");
    Output(text, 0);

    ForEachGroup(Rec, [&](int j, size_t k) {
        OutputFormat(0, "总加组%d当前控制状态:", j);
        const TDataFormat04Rec ratio = Rec.Decode<TDataFormat04Class>("FloatRatio", k);
        // Plain assignment drops the previous text, doing here what clear() does in F5.
        text = "当前功控定值: ";
        text += FloatToStr(Rec.Decode<TDataFormat02Class>("PowerSetting", k).Value);
        // A set Direction means the setting floats down, a clear one up.
        AddLineFormat(text, "当前功率下浮控浮动系数: %s %2d", ratio.Direction ? "下浮" : "上浮", ratio.Value);
        AddLine(text, "功控跳闸输出状态");
        for (int i = 1; i <= 8; ++i) AddLineFormat(text, "%d轮次%s功控跳闸状态", i, state(Rec.Bit("PowerTrip", i - 1, k)));
        AddLine(text, "月电控跳闸输出状态");
        for (int i = 1; i <= 8; ++i)
            AddLineFormat(text, "%d轮次%s月电控跳闸状态", i, state(Rec.Bit("MonthTrip", i - 1, k)));
        AddLine(text, "购电控跳闸输出状态");
        for (int i = 1; i <= 8; ++i) AddLineFormat(text, "%d轮次%s购电控跳闸状态", i, state(Rec.Bit("BuyTrip", i - 1, k)));
        AddLine(text, "功控越限告警状态");
        for (int i = 0; i < 4; ++i)
            AddLineFormat(text, "%s%s功控越限告警状态", PowerCtrl[i], state(Rec.Bit("PowerAlarm", i, k)));
        AddLine(text, "电控越限告警状态");
        AddLineFormat(text, "月电控%s电控越限告警状态", state(Rec.Bit("EnergyAlarm", 0, k)));
        AddLineFormat(text, "购电控%s电控越限告警状态", state(Rec.Bit("EnergyAlarm", 1, k)));
        Output(text, 0);
    });
}

// ---- F7, F407 ----------------------------------------------------------------------------

void TAFNC_F7_Class::Display() {
    TAFNC_Basic_Class::Display();
    OutputFormat(0, "重要事件计数器EC1值=%d", Rec.Int("EC1"));
    OutputFormat(0, "一般事件计数器EC2值=%d", Rec.Int("EC2"));
}

void TAFNC_F407_Class::Display() {
    TAFNC_Basic_Class::Display();
    OutputFormat(0, "重要事件计数器EC1值=%d", Rec.Int("EC1"));
    OutputFormat(0, "一般事件计数器EC2值=%d", Rec.Int("EC2"));
    OutputFormat(0, "内部事件计数器EC3值=%d", Rec.Int("EC3"));
}

// ---- F8 ----------------------------------------------------------------------------------

void TAFNC_F8_Class::Display() {
    TAFNC_Basic_Class::Display();
    // 64 is the 8 bytes of Events times 8 bits. A set code missing from the catalogue gives no
    // line at all, whereas F3 lists an unknown parameter without its name.
    for (int code = 1; code <= 64; ++code)
        if (ErcConstList.IsKnown(code) && Rec.Bit("Events", code - 1))
            OutputFormat(0, "%.2d %s ", code, ErcConstList.GetName(code));
}
