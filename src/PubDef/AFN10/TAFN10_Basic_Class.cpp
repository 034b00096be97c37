/*
 * Explains the answers to forwarding commands and encodes the F12 batch request. Each Display
 * starts with BeginDisplay, directly or through BeginRemote, and gives up when that returns false;
 * otherwise it prints the fixed fields and then whatever part of an open content area was loaded.
 * Rec must therefore be filled by LoadFromFrame first.
 */
#include "PubDef/AFN10/TAFN10_Basic_Class.h"

#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/Catalog/TA10ConstList.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/ItemOut.h"
#include "PubDef/Registry/BoundedLoad.h"
#include "PubDef/Share/PubShare.h"

// ---- TAFN10_Basic_Class -----------------------------------------------------------------------

void TAFN10_Basic_Class::LoadFromFrame(const TBasciFrameStream&, size_t) {}

std::string TAFN10_Basic_Class::CatalogName(int Fn) const { return NameIn(A10ConstList, Fn); }

std::string TAFN10_Basic_Class::GetFnTitle() const { return Format("F%d %s %s", GetFn(), GetFnName().c_str(), ""); }

const char* TAFN10_Basic_Class::TitleEndLine() const { return "-------------------------------------------------"; }

// Each byte makes three characters, so 48 characters are 16 bytes; 20 bytes make 60 characters,
// written as 48 and then 12. With no bytes, one line of four blanks is still written.
void TAFN10_Basic_Class::OutputHexLines(const uint8_t* Data, size_t Count, bool CutAtExact48) const {
    std::string text;
    text.reserve(Count * 3);
    for (size_t i = 0; i < Count; ++i) text += " " + IntToHex(Data[i], 2);
    size_t at = 0;
    // Both conditions advance only while at least 48 characters remain, so at never passes the
    // end; the unsigned subtraction cannot wrap and the final substr stays valid.
    while (CutAtExact48 ? text.size() - at >= 48 : text.size() - at > 48) {
        OutputParts(1, "    ", text.substr(at, 48));
        at += 48;
    }
    OutputParts(1, "    ", text.substr(at));
}

std::string TAFN10_Basic_Class::ResultLine(unsigned Result) {
    static const char* const Texts[] = {"不能执行转发", "转发接收超时", "转发接收错误",
                                        "转发接收确认", "转发接收否认", "转发接收数据"};
    return "转发结果 = " + PickText(Result, Texts, "无效");
}

// ---- units --------------------------------------------------------------------------------------

void TAFN10_F1_Class::Display() {
    if (!BeginDisplay()) return;
    Output("透明转发应答数据", 0);
    OutputParts(0, "终端通信端口号 = ", Rec.Text("Port"));
    OutputParts(0, "长度 = ", Rec.Text("Length"), "字节");
    Output("内容 = ", 0);
    // The stated Length can exceed both the bytes that came and the 1024 kept, so the dump is
    // bounded by Loaded and not by Length.
    OutputHexLines(Rec.Ptr("Content"), Rec.Loaded("Content"), false);
}

void TAFN10_F9_Class::Display() {
    if (!BeginDisplay()) return;
    const int lengthPlus4 = Rec.Int("LengthPlus4");
    Output("电表的直接抄读应答数据", 0);
    OutputParts(0, "终端通信端口号 = ", Rec.Text("Port"));
    OutField(*this, "转发目标地址 = ", Rec, "Target", "");
    Output(ResultLine(Rec.Int("Result")), 0);
    OutputParts(0, "转发直接抄读的数据内容字节数+4 = ", IntToStr(lengthPlus4));
    OutHex4("转发直接抄读的数据标识", Rec.Ptr("DataId"), "");
    // The field also counts the four identifier bytes printed above; a value of 12 means 8 content
    // bytes.
    OutputParts(0, "转发直接抄读的数据内容长度 = ", IntToStr(lengthPlus4 - 4));
    Output("内容 = ", 0);
    OutputHexLines(Rec.Ptr("Content"), Rec.Loaded("Content"), true);
}

// Callers must test the result: false means the common lines were not written and the flag must
// not be explained.
bool TAFN10_Remote_Class::BeginRemote(const char* Caption) {
    if (!BeginDisplay()) return false;
    Output(Caption, 0);
    OutputParts(0, "终端通信端口号 = ", Rec.Text("Port"));
    OutField(*this, "转发目标地址", Rec, "Target", "");
    Output(ResultLine(Rec.Int("Result")), 0);
    return true;
}

void TAFN10_F10_Class::Display() {
    if (!BeginRemote("转发主站直接对电表的遥控跳闸/允许合闸命令的应答")) return;
    // A flag other than these two values gets no line at all, leaving only the common lines.
    const int flag = Rec.Int("Flag");
    if (flag == 0xAA)
        Output("遥控跳闸/允许合闸标志 = 跳闸", 0);
    else if (flag == 0x55)
        Output("遥控跳闸/允许合闸标志 = 允许合闸", 0);
}

void TAFN10_F11_Class::Display() {
    if (!BeginRemote("转发主站直接对电表的遥控送电命令的应答")) return;
    if (Rec.Int("Flag") == 0xFF) Output("遥控送电标志 = 遥控送电", 0);
}

void TAFN10_F12_Class::EncodeDataUnit(TMemoryStream& Stream) const {
    // ReverseBytes works in place, so it is given a copy; reversing Req itself would flip the
    // order back on the next write.
    TRecord<Afn10F12ReqLayout> out = Req;
    if (out.Length() > 0) {
        if (const size_t task = out.Count("TaskData")) ReverseBytes(out.MutablePtr("TaskData"), task);
        // Each cipher is reversed within its own 32 bytes; the meter order and the MeterNo bytes
        // stay as they are.
        for (size_t i = 0; i < out.Count("Meter"); ++i) ReverseBytes(out.MutablePtr("KeyCipher", i), 32);
    }
    out.Write(Stream);
}

void TAFN10_F13_Class::Display() {
    if (!BeginDisplay()) return;
    static const char* const Types[] = {"身份认证任务", "电表对时任务", "费率电价调整任务", "阶梯电价调整任务"};
    OutputParts(0, "任务类型: ", PickText(Rec.Uint("TaskType"), Types, "保留"));
    // A count filled with EE bytes means the terminal has no value, so the text is shown instead
    // of 61166.
    const auto count = [this](const char* Label, decltype(Rec)::TName Field) {
        Output(std::string(Label) + (Rec.IsEE(Field) ? "无该项数据" : Rec.Text(Field)), 0);
    };
    count("批量执行对电表的任务中电表总数量: ", "MeterCount");
    count("批量执行对电表的任务中已成功的电表数量: ", "DoneCount");
    // Runs over the numbers that arrived, not over DoneCount: a count of 3 followed by only 16
    // bytes lists two meters, numbered from 1.
    for (size_t i = 0; i < Rec.Loaded("MeterNo"); ++i)
        OutputParts(0, "已成功的表号", IntToStr(i + 1), ": ", IntToHex(Rec.Uint("MeterNo", i), 16));
}
