/*
 * Builds the titles of the AFN 05H command units, prints their fields as labelled lines, and fills
 * or encodes some of them. The Display methods start with BeginDisplay, except that of F63, which
 * checks for short data alone. F32 and F88 carry a text beside its length, and their SetText
 * methods update both together.
 */
#include "PubDef/AFN05/TAFN5_Basic_Class.h"

#include <algorithm>

#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/Catalog/TA5ConstList.h"
#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Registry/BoundedLoad.h"

// ---- TAFN5_Basic_Class ------------------------------------------------------------------------

void TAFN5_Basic_Class::LoadFromBuffer(const uint8_t*, size_t) {}

// Several commands have no catalogue entry; their titles show an empty name.
std::string TAFN5_Basic_Class::CatalogName(int Fn) const { return NameIn(A5ConstList, Fn); }

// The label follows the kind of Pn: kind 4 with Pn 2 ends the title in "(控制轮次=2)". Other kinds
// leave the label empty, so Pn 0 then shows as "(=0)".
std::string TAFN5_Basic_Class::GetFnTitle() const {
    const char* label = "";
    switch (GetPnKind()) {
        case 1:
            label = "总加组号";
            break;
        case 2:
            label = "测量点号";
            break;
        case 4:
            label = "控制轮次";
            break;
        default:
            break;
    }
    return Format("F%d %s %s", GetFn(), GetFnName().c_str(), Format("(%s=%d)", label, Pn).c_str());
}

// ---- units --------------------------------------------------------------------------------------

void TAFN5_F1_Class::Display() {
    if (!BeginDisplay()) return;
    // The value counts half hours, so 3 means 90 minutes.
    OutputParts(0, "限电时间      = ", IntToStr(GetLimitTime()), " 单位：0.5h(半个小时)");
    OutputParts(0, "告警延时时间  = ", IntToStr(GetAlarmDelay()), " 单位：min");
}

// Period n is bit n - 1 of Periods, so 05H marks periods 1 and 3 as active. The scheme number is
// stored from 0 and shown from 1.
void TAFN5_F9_Class::Display() {
    if (!BeginDisplay()) return;
    Output("时段功控投入标志", 0);
    for (int period = 1; period <= 8; ++period)
        Output(IntToStr(period) + (Rec.Bit("Periods", period - 1) ? " 有效" : " 无效"), 0);
    OutputParts(0, "时段功控定值方案号 :第", IntToStr(Rec.Int("Scheme") + 1), "套方案");
}

void TAFN5_F12_Class::Display() {
    if (!BeginDisplay()) return;
    // Format 04 carries a direction and a magnitude. Direction 1 prints as down and other values
    // as up, and the percentage follows the word.
    const TDataFormat04Rec coefficient = Rec.Decode<TDataFormat04Class>("Coefficient");
    OutputParts(0, "当前功率下浮控定值滑差时间 = ", Rec.Text("SlideTime"), " (min)");
    OutputParts(0, "当前功率下浮控定值浮动系数 = ", std::string(coefficient.Direction == 1 ? "下浮" : "上浮"), IntToStr(coefficient.Value), "%");
    OutputParts(0, "控后总加有功功率冻结延时时间 = ", Rec.Text("FreezeDelay"), " (min)");
    OutputParts(0, "当前功率下浮控的控制时间 = ", Rec.Text("ControlTime"), " (0.5h)");
    for (int round = 1; round <= 4; ++round)
        OutputParts(0, "当前功率下浮控第", IntToStr(round), "轮告警时间 = ", Rec.Text("AlarmTime", round - 1), " (min)");
}

void TAFN5_F25_Class::Display() {
    if (!BeginDisplay()) return;
    OutputParts(0, "保电持续时间 = ", Rec.Text("Duration"), " (0.5h)");
}

void TAFN5_F31_Class::Display() {
    if (!BeginDisplay()) return;
    const TDataFormat01Rec t = Rec.Decode<TDataFormat01Class>("Time");
    // The record holds a two-digit year, and the fixed "20" completes it: 7 prints as 2007.
    OutputFormat(0, "日期    = 20%.2d.%.2d.%.2d", t.Year, t.Month, t.Day);
    OutputFormat(0, "时间    = %.2d.%.2d.%.2d", t.Hour, t.Minute, t.Second);
    OutputFormat(0, "星期    = %d", t.Week);
}

void TAFN5_F32_Class::Display() {
    if (!BeginDisplay()) return;
    // Caps the printed text at MaxText even when more bytes were loaded; the length line below
    // still shows the field's own value.
    const size_t shown = std::min(Rec.Loaded("Text"), MaxText);
    OutputFormat(0, "中文信息种类 = %d", GetMessageKind());
    OutputFormat(0, "中文信息编号 = %d", GetMessageNo());
    OutputFormat(0, "长度         = %d", Rec.Int("Length"));
    OutputFormat(0, "汉字信息     = %s", ZeroTermBytesToStr(Rec.Ptr("Text"), shown).c_str());
}

// A text of exactly MaxText is accepted. The limit is checked before either field is changed.
void TAFN5_F32_Class::SetText(const TGbkText& Text) {
    TB_ASSERT(Text.size() <= MaxText, "no room for field Text");
    Rec.SetUint("Length", Text.size());
    Rec.SetGbk("Text", Text);
}

// A set bit prints the wording from SetText(), a clear bit "unchanged". Group 9 is bit 8, the
// lowest bit of the second flag byte.
void TAFN5_Capacitor_Class::Display() {
    if (!BeginDisplay()) return;
    Output("电容器组", 0);
    // The flags hold sixteen groups; nine are shown.
    for (int group = 1; group <= 9; ++group)
        Output(IntToStr(group) + (Rec.Bit("Groups", group - 1) ? SetText() : " 保持原状"), 0);
}

void TAFN5_Error_Class::Display() {
    if (!BeginDisplay()) return;
    Output(ErrorLabel() + FloatToStr(GetError()), 0);
}

double TAFN5_Error_Class::GetError() const { return Rec.Value("Error"); }
// Encodes straight into the record's bytes, so the layout must keep Error in format 25 for
// GetError to read the same value back.
void TAFN5_Error_Class::SetError(double Value) { TDataFormat25Class::Encode(Rec.MutablePtr("Error"), Value); }

void TAFN5_F63_Class::Display() {
    if (ReportShortData()) return;
    const int flag = Rec.Int("Flag");
    // The flag is a code, not a boolean: 55H starts, AAH stops, and others, 0 and 1 included, show
    // as invalid. The leading std::string makes the + a string concatenation.
    Output(std::string("启动/停止标志：") + (flag == 0x55 ? "启动" : flag == 0xAA ? "停止" : "无效"), 0);
    OutputParts(0, "终端通讯端口号：", Rec.Text("Port"));
}

void TAFN5_F88_Class::Clear() { Rec.SetGbk("Text", {}); }

// Sends the length byte and then that many text bytes, not the whole field: Length 5 gives 6
// bytes, and Length 0 the length byte alone.
void TAFN5_F88_Class::EncodeDataUnit(TMemoryStream& Stream) const {
    const uint8_t length = static_cast<uint8_t>(Rec.Uint("Length"));
    Stream.WriteByte(length);
    Stream.Write(Rec.Ptr("Text"), length);
}

// EncodeDataUnit takes its byte count from Length, so a change to Text must set Length as well.
void TAFN5_F88_Class::SetText(const TGbkText& Text) {
    TB_ASSERT(Text.size() <= MaxText, "no room for field Text");
    Rec.SetGbk("Text", Text);
    Rec.SetUint("Length", Text.size());
}

void TAFN5_F90_Class::Clear() {
    TAFN5_Layout_Class::Clear();
    // Comes after the base Clear so that Info ends up holding format 27's encoding of 0.
    TDataFormat27Class::Encode(Rec.MutablePtr("Info"), 0);
}

void TAFN5_F90_Class::Display() {
    if (!BeginDisplay()) return;
    OutHex4("终端启动通信测试请求", Rec.Ptr("Info"), "");
}

void TAFN5_F149_Class::Display() {
    if (!BeginDisplay()) return;
    static const char* const States[] = {"关闭", "启用并更新F10", "启用但不更新F10"};
    // State is the index into the table, so the order of the entries must match the codes: 2
    // selects enabled without updating F10.
    OutputParts(0, "自动维护状态 : ", PickText(Rec.Uint("State"), States));
}
