/*
 * Prints the parameters F25 to F32 as labelled lines and changes nothing in the records. F25, F26
 * and F28 are items that begin with a measuring-point heading, while the others are units that
 * first ask whether there is anything to print. Fields are read from Rec by name; F26 and F27 walk
 * tables that pair texts with fields, so the order of the tables is the order of the output.
 */
#include "PubDef/AFN04/PubA4FrmG4.h"

#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Frame/ItemOut.h"

namespace {

// The wiring of the power supply: 1-3 as named, 4-7 phase A, 8-11 phase B, 12-15 phase C.
const char* const ConnectionTexts[16] = {"",    "三相三线", "三相四线", "不确定", "A相", "A相", "A相", "A相",
                                         "B相", "B相",      "B相",      "B相",    "C相", "C相", "C相", "C相"};

}  // namespace

// ---- F25 ----------------------------------------------------------------------------------

void TAFN4_F25Item_Class::DisplayItem() {
    OutputItemHeading("测量点");
    OutputFormat(0, "电压互感器倍率 = %d", Rec.Int("VoltageRatio"));
    OutputFormat(0, "电流互感器倍率 = %d", Rec.Int("CurrentRatio"));
    OutputFormat(0, "额定电压       = %3.1f", Rec.Value("RatedVoltage"));
    OutputFormat(0, "最大电流       = %1.1f", Rec.Value("RatedCurrent"));
    OutputFormat(0, "额定负荷    = %2.4f", Rec.Value("RatedLoad"));
    // The code is the index into ConnectionTexts: 2 prints three-phase four-wire, 6 phase A and 9
    // phase B.
    OutputFormat(0, "电源接线方式   = %s", PickText(Rec.Uint("Connection"), ConnectionTexts));
}

// ---- F26 ----------------------------------------------------------------------------------

void TAFN4_F26Item_Class::DisplayItem() {
    OutputItemHeading("测量点");
    for (size_t i = 0; i < std::size(Afn4F26Limits); ++i) {
        // Afn4F26Limits and Afn4F26LimitFields run in parallel: entry i of one describes entry i
        // of the other, so both must be changed together and in the same order.
        const TAfn4F26LimitFields& f = Afn4F26LimitFields[i];
        // Line serves as the format string itself, so each one needs exactly one conversion that
        // fits the value.
        OutputFormat(0, Afn4F26Limits[i].Line, Rec.Value(f.Value));
        // A limit without a duration field prints its value only. Back is used below without a
        // test of its own, so an entry that has Time must have Back as well.
        if (!f.Time) continue;
        OutputFormat(0, "越限持续时间= %d ", Rec.Int(*f.Time));
        OutputFormat(0, "越限恢复系数= %3.1f ", Rec.Value(*f.Back));
    }
    OutputFormat(0, "连续失压时间限值 = %d min", Rec.Int("VoltageLossTime"));
}

// ---- F27 ----------------------------------------------------------------------------------

void TAFN4_F27_Class::Display(int) {
    if (!BeginDisplay()) return;
    static constexpr struct {
        const char* Label;
        TFieldName<Afn4F27Layout> Field;
    } Items[12] = {
        {"A相电阻", "ResistanceA"},  {"B相电阻", "ResistanceB"},  {"C相电阻", "ResistanceC"},
        {"A相电抗", "ReactanceA"},   {"B相电抗", "ReactanceB"},   {"C相电抗", "ReactanceC"},
        {"A相电导", "ConductanceA"}, {"B相电导", "ConductanceB"}, {"C相电导", "ConductanceC"},
        {"A相电钠", "SusceptanceA"}, {"B相电钠", "SusceptanceB"}, {"C相电钠", "SusceptanceC"},
    };
    // Goes by quantity and then by phase: resistance A, B, C, then reactance, conductance and
    // susceptance. A new row needs the array size 12 raised with it.
    for (const auto& item : Items) OutField(*this, item.Label, Rec, item.Field, "");
}

// ---- F28 ----------------------------------------------------------------------------------

void TAFN4_F28Item_Class::DisplayItem() {
    OutputItemHeading("测量点");
    OutputFormat(0, "功率因数分段限值1      = %3.1f%", Rec.Value("Segment1"));
    OutputFormat(0, "功率因数分段限值2      = %3.1f%", Rec.Value("Segment2"));
}

// ---- F29 to F32 ---------------------------------------------------------------------------

void TAFN4_F29_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "终端当地电能表显示号 = ", Rec.Text("DisplayNo"));
}

void TAFN4_F30_Class::Display(int) {
    if (!BeginDisplay()) return;
    // Only 0 and 1 have a text; any other value is printed as a number, so an unexpected setting
    // stays visible.
    const uint64_t stop = Rec.Uint("Stop");
    if (stop == 0)
        Output("台区集中抄表方式 = 投抄", 0);
    else if (stop == 1)
        Output("台区集中抄表方式 = 停抄", 0);
    else
        OutputParts(0, "台区集中抄表方式 = ", IntToStr(static_cast<int64_t>(stop)));
}

void TAFN4_F31_Class::Display(int) {
    if (!BeginDisplay()) return;
    // Addresses are counted from 0 in the record but shown from 1. The decoded value holds the
    // address digits as hexadecimal digits, so %x prints them as they are.
    for (size_t i = 0; i < Rec.Count("Address"); ++i)
        OutputParts(0, "第", IntToStr(static_cast<int64_t>(i + 1)), "个载波从节点附属节点地址 = ", Format("%x", Rec.Decode<TDataFormat12Class>("Address", i)));
}

void TAFN4_F32_Class::Display(int) {
    // The sense is the reverse of BeginDisplay: true from ReportShortData ends the output here.
    if (ReportShortData()) return;
    Output("CT倍率:", 0);
    // Shown in hexadecimal with at least four digits: a stored 120 (0x78) prints as 0078.
    OutputFormat(0, "%.4x", Rec.Uint("CtRatio"));
    Output(" ", 0);
}
