/*
 * Prints the decoded records of several Fn numbers as lines of text, and for the small-data
 * classes also does the loading, writing and length. The layout-based Display methods read the
 * fields of Rec by name, so a field renamed in a layout must be renamed here too. List loops
 * follow the number of items Loaded reports, not the count printed from the frame. In the
 * small-data classes the head must be loaded before the meters, because its Count says how many
 * follow; their shared Display asks the derived class for its caption.
 */
#include "PubDef/AFN0C/PubACFrmG2.h"

#include <algorithm>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/ItemOut.h"

// ---- F9 ----------------------------------------------------------------------------------

void TAFNC_F9_Class::Display() {
    TAFNC_Basic_Class::Display();
    // Inputs are numbered from 1 but bits from 0, hence i - 1: an ST of 05H shows inputs 1 and 3
    // as 合 and the other six as 分.
    for (int i = 1; i <= 8; ++i) OutputFormat(0, "%d路状态量的状态ST: %s", i, Rec.Bit("ST", i - 1) ? "合" : "分");
    for (int i = 1; i <= 8; ++i)
        OutputFormat(0, "%d路状态量的变位CD: %s", i, Rec.Bit("CD", i - 1) ? "有变化" : "无变化");
    Output("", 0);
}

// ---- F10 ---------------------------------------------------------------------------------

void TAFNC_F10FK_Class::Display() {
    TAFNC_Basic_Class::Display();
    OutputParts(0, "终端与主站当日通信流量=", Rec.Text("Day"), " 字节");
    OutputParts(0, "终端与主站当月通信流量=", Rec.Text("Month"), " 字节");
    Output("", 0);
}

// ---- F11 ---------------------------------------------------------------------------------

void TAFNC_F11_Class::Display() {
    TAFNC_Basic_Class::Display();
    Output("终端集中抄表状态信息数据", 0);
    OutputParts(0, "本项数据块个数 = ", Rec.Text("N"));
    // N is printed unclipped, so with N = 40 and all 40 records loaded the text says 40 and 31
    // items follow.
    const size_t shown = std::min(Rec.Loaded("Port"), MaxShown);
    for (size_t i = 0; i < shown; ++i) {
        OutputFormat(0, "第 %d 项：", static_cast<int>(i + 1));
        OutputParts(0, "终端通信端口号 = ", Rec.Text("PortNo", i));
        OutputParts(0, "要抄电表总数 = ", Rec.Text("Meters", i));
        // Bit takes the bit number before the item index, while Text takes the index right after
        // the name.
        Output(Rec.Bit("State", 0, i) ? "抄表状态 = 正在抄表" : "抄表状态 = 未抄表", 0);
        Output(Rec.Bit("State", 1, i) ? "抄表完成状态 = 完成" : "抄表完成状态 = 未完成", 0);
        OutputParts(0, "抄表成功块数     = ", Rec.Text("Blocks", i));
        OutputParts(0, "抄重点表成功块数 = ", Rec.Text("KeyBlocks", i));
        OutField(*this, "抄表开始时间", Rec, "Start", "", i);
        OutField(*this, "抄表结束时间", Rec, "End", "", i);
    }
}

// ---- F12 ---------------------------------------------------------------------------------

void TAFNC_F12_Class::Display() { OutField(*this, "终端网络信号品质=", Rec, "Signal", ""); }

void TAFNC_F12COR_Class::Display() {
    // Shares its layout with F9 but prints each byte as two hex digits instead of one line per
    // input.
    OutputFormat(0, "状态ST = %.2x", Rec.Uint("ST"));
    OutputFormat(0, "变位CD = %.2x", Rec.Uint("CD"));
}

// ---- F13 ---------------------------------------------------------------------------------

void TAFNC_F13COR_Class::Display() {
    TAFNC_Basic_Class::Display();
    OutputParts(0, "搜到结果总数量m:", Rec.Text("Found"));
    // Without this test the marker would be printed as the number 61166. The layout already counts
    // it as zero results, so no result is loaded either.
    if (Rec.Uint("N") == 0xEEEE) {
        Output("本帧包含结果数量n:无该项数据,以下内容不解析", 0);
        return;
    }
    OutputParts(0, "本帧包含结果数量n:", Rec.Text("N"));
    for (size_t i = 0; i < Rec.Loaded("Result"); ++i) {
        const int no = static_cast<int>(i + 1);
        OutField(*this, Format("第%d个结果的电能表地址:", no), Rec, "Meter", "", i);
        Output(Format("第%d个结果的通信协议类型:", no) + Rec.Text("Protocol", i), 0);
        OutField(*this, Format("第%d结果的所属采集器通信地址:", no), Rec, "Collector", "", i);
    }
}

// ---- F14 ---------------------------------------------------------------------------------

void TAFNC_F14COR_Class::Display() {
    TAFNC_Basic_Class::Display();
    if (Rec.Uint("GroupNo") == 0xEEEE) {
        Output("组号:无该项数据,以下内容不解析", 0);
        return;
    }
    OutputParts(0, "组号:", Rec.Text("GroupNo"));
    std::string line = "组内未收到数据段为: ";
    // The 128 bytes of Missing give 1024 segments, numbered from 0: byte 2, bit 3 is segment 19.
    // Padding to five characters keeps at least one blank after the longest number, 1023.
    for (unsigned seg = 0; seg < 1024; ++seg)
        if (Rec.Bit("Missing", seg)) line += Format("%-5s", IntToStr(seg));
    Output(line, 0);
}

// ---- F15 ---------------------------------------------------------------------------------

void TAFNC_F15_Class::Display() {
    // The year is printed as decoded, without the 2000 that the small-data Display adds.
    OutputFormat(0, "日期=%d年%d月%d日", Rec.Uint("Year"), Rec.Uint("Month"), Rec.Uint("Day"));
    for (size_t i = 0; i < Rec.Loaded("Meter"); ++i) {
        OutputParts(0, "电表序号=", Rec.Text("MeterNo", i));
        // Ptr takes the meter index, then the repeat within that meter. A meter record is 99
        // bytes, and the energy of hour 5 starts at its byte 3 + 5 * 4 = 23.
        for (int hour = 0; hour < 24; ++hour)
            OutSmallData(Format("%d点整点正向有功总电量=", hour), Rec.Ptr("Energy", i, hour), "");
    }
}

// ---- F16 and Fn 400 ----------------------------------------------------------------------

int TAFNC_SmallData_Class::GetDataLength() const { return static_cast<int>(Head.Length() + Meters.Length()); }

void TAFNC_SmallData_Class::LoadFromBuffer(const uint8_t* Data, size_t DataLen) {
    const size_t head = BorrowBytes ? Head.Borrow(Data, DataLen) : Head.Load(Data, DataLen);
    // Keeps the unsigned subtraction below from wrapping: a head of 7 with a DataLen of 4 gives
    // used = 4 and leaves the meters 0 bytes. A null Data is passed on as null, not offset.
    const size_t used = std::min(head, DataLen);
    Meters.Load(Data ? Data + used : nullptr, DataLen - used, Head.Uint("Count"));
}

void TAFNC_SmallData_Class::WriteToStream(TMemoryStream& Stream) const {
    // Same order as LoadFromBuffer reads. Count goes out as Head holds it; nothing here derives it
    // from Meters.
    Head.Write(Stream);
    Meters.Write(Stream);
}

namespace {

// Label of each element of a block, and the formatter of its small-data format.
using TSmallOut = void (TDebugOuputObject::*)(std::string_view, const uint8_t*, std::string_view) const;
// Labels is a bare pointer, so Count must match both the length of its array and the Times repeat
// of Field in the meter layout.
struct TSmallBlock {
    TFieldName<AfncSmallDataMeter> Field;
    TSmallOut Out;
    const char* const* Labels;
    size_t Count;
};

const char* const FwdActive[] = {"总正向有功电能量=", "费率1正向有功电能量=", "费率2正向有功电能量=",
                                 "费率3正向有功电能量=", "费率4正向有功电能量="};
const char* const FwdReactive[] = {"总正向无功电能量=", "费率1无向有功电能量=", "费率2无向有功电能量=",
                                   "费率3无向有功电能量=", "费率4无向有功电能量="};
const char* const RevActive[] = {"总反向有功电能量="};
const char* const RevReactive[] = {"总反向无功电能量="};
const char* const Voltage[] = {"A相电压=", "B相电压=", "C相电压="};
const char* const Current[] = {"A相电流=", "B相电流=", "C相电流="};
const char* const Power[] = {"总有功功率=", "A相有功功率=", "B相有功功率=", "C相有功功率="};
const char* const Factor[] = {"总功率因数=", "A相功率因数=", "B相功率因数=", "C相功率因数="};

// In selection-bit order.
constexpr TSmallBlock SmallBlocks[] = {
    {"FwdActive", &TDebugOuputObject::OutSmallData, FwdActive, 5},
    {"FwdReactive", &TDebugOuputObject::OutSmallData, FwdReactive, 5},
    {"RevActive", &TDebugOuputObject::OutSmallData, RevActive, 1},
    {"RevReactive", &TDebugOuputObject::OutSmallData, RevReactive, 1},
    {"Voltage", &TDebugOuputObject::OutSmallData2, Voltage, 3},
    {"Current", &TDebugOuputObject::OutSmallData3, Current, 3},
    {"Power", &TDebugOuputObject::OutSmallData4, Power, 4},
    {"Factor", &TDebugOuputObject::OutSmallData5, Factor, 4},
};

}  // namespace

void TAFNC_SmallData_Class::Display() {
    TAFNC_Basic_Class::Display();
    const std::string caption = GetItemName();
    Output(caption, 0);
    const int year = 2000 + static_cast<int>(Head.Uint("Year"));
    const uint64_t month = Head.Uint("Month"), day = Head.Uint("Day");
    // F16 leaves the hour out of its text although the head carries one; the other small-data
    // class prints it.
    if (GetFn() == 16)
        OutputFormat(0, "时间=%d年%d月%d日", year, month, day);
    else
        OutputFormat(0, "时间=%d年%d月%d日%d时", year, month, day, Head.Uint("Hour"));
    OutputFormat(0, "电表个数=%d", Head.Uint("Count"));
    for (size_t m = 0; m < Meters.Loaded(); ++m) {
        const auto& meter = Meters[m];
        OutputParts(0, "电表序号=", meter.Text("MeterNo"));
        // A Select of 11H has bits 0 and 4 set, so five FwdActive lines and three Voltage lines
        // appear, from a record of 3 + 20 + 6 = 29 bytes.
        for (const TSmallBlock& block : SmallBlocks) {
            // An unselected block has no element 0; the items of a block are the fixed repeats
            // of its element.
            for (size_t k = 0; k < block.Count; ++k)
                if (const uint8_t* p = meter.Ptr(block.Field, 0, k)) (this->*block.Out)(block.Labels[k], p, "");
        }
    }
}

std::string TAFNC_F16_Class::GetItemName() const { return "读总表采样间隔点历史综合数据"; }

// This class is bound to Fn 400, not to F13, which TAFNC_F13COR_Class handles.
std::string TAFNC_F13_Class::GetItemName() const { return "某块或所有电表某日0点综合数据"; }
