/*
 * Prints parameter records as labelled text lines and, for F97COR, writes the record back to a
 * stream. The Display methods call BeginDisplay first and stop when it returns false, so fields
 * are read after that check. F92 and F93 share one layout and one printer and differ in their
 * labels. Counted texts and points are printed as far as they were loaded, while the length or
 * count beside them is printed as the record states it, so the two can differ.
 */
#include "PubDef/AFN04/TAFN4_F90COR_Class.h"

#include "PubDef/AFN04/PubA4FrmG5.h"
#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Frame/ItemOut.h"

namespace {

std::string Dec(uint64_t v) { return IntToStr(static_cast<int64_t>(v)); }

// The n bytes of a counted text field up to the first zero byte.
template <class TRec>
std::string CountedText(const TRec& Rec, typename TRec::TName Field) {
    // Loaded bounds the scan, so a text with no zero byte ends at the last byte held; the bytes
    // 41H 42H 00H 43H give "AB".
    return ZeroTermBytesToStr(Rec.Ptr(Field), Rec.Loaded(Field));
}

}  // namespace

// ---- F90COR, F91COR -----------------------------------------------------------------------

void TAFN4_F90COR_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "无线信道组 ： ", Rec.Text("ChannelGroup"));
    OutputParts(0, "无线网络发射功率 ： ", Rec.Text("Power"));
}

void TAFN4_F91COR_Class::Display(int) {
    if (!BeginDisplay()) return;
    // The direction flag is bit 7 of the angle's fifth byte.
    const auto flagged = [this](decltype(Rec)::TName Field) { return ((Rec.Uint(Field) >> 39) & 1) != 0; };
    // The fifth byte covers bits 32 to 39 of the value, so 80H in it shifts down to 1 and selects
    // west, while 7FH gives 0 and selects east.
    OutField(*this, flagged("Longitude") ? "西经" : "东经", Rec, "Longitude", "");
    OutField(*this, flagged("Latitude") ? "南纬" : "北纬", Rec, "Latitude", "");
}

// ---- F92, F93 -----------------------------------------------------------------------------

namespace {

// A length and its text, twice.
void DisplayTwoTexts(const TDebugOuputObject& Out, const TRecord<Afn4TwoTextsLayout>& Rec,
                     const char* const (&Labels)[4]) {
    Out.Output(Labels[0] + Rec.Text("Length1"), 0);
    Out.Output(Labels[1] + CountedText(Rec, "Text1"), 0);
    Out.Output(Labels[2] + Rec.Text("Length2"), 0);
    Out.Output(Labels[3] + CountedText(Rec, "Text2"), 0);
}

}  // namespace

void TAFN4_F92_Class::Display(int) {
    if (!BeginDisplay()) return;
    static const char* const Labels[4] = {"联系人长度 : ", "联系人 : ", "联系电话长度 : ", "联系电话 : "};
    DisplayTwoTexts(*this, Rec, Labels);
}

void TAFN4_F93_Class::Display(int) {
    if (!BeginDisplay()) return;
    static const char* const Labels[4] = {"用电地址长度 : ", "用电地址 : ", "电表资产号长度 : ", "电表资产号 : "};
    DisplayTwoTexts(*this, Rec, Labels);
}

// ---- F94, F95, F96GB ----------------------------------------------------------------------

void TAFN4_F94_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutField(*this, "日零点剩余电量数据时标:", Rec, "Date", "");
    const uint64_t flag = Rec.Uint("Flag");
    if (flag == 0) {
        Output("电量电费标志 : 0 电量", 0);
        OutField(*this, "日零点剩余电量:", Rec, "Remaining", "");
    } else {
        // A flag other than 0 marks the value as a fee and is shown itself, so 2 prints as "2 电费".
        OutputParts(0, "电量电费标志 : ", Dec(flag), " 电费");
        OutField(*this, "日零点剩余电费:", Rec, "Remaining", "");
    }
}

void TAFN4_F95_Class::Display(int) {
    if (!BeginDisplay()) return;
    // Level and number share one byte: 5AH shows level 5 and number 10.
    OutputFormat(0, "中文信息级别 = %d", GetMessageLevel());
    OutputFormat(0, "中文信息编号 = %d", GetMessageNo());
    // This is the stated length, so 120 can be printed here although the record keeps at most 100
    // bytes of the text.
    OutputFormat(0, "长度         = %d", Rec.Uint("Length"));
    OutputFormat(0, "汉字信息     = %s", CountedText(Rec, "Text"));
}

// Nothing follows the title lines, so the result of BeginDisplay is not needed.
void TAFN4_F96GB_Class::Display(int) { BeginDisplay(); }

// ---- F97COR, F98COR -----------------------------------------------------------------------

void TAFN4_F97COR_Class::Display(int) {
    if (!BeginDisplay()) return;
    const bool random = Rec.Bit("Flags", 1);
    Output(Rec.Bit("Flags", 0) ? "停电数据采集标志 : 有效" : "停电数据采集标志 : 无效", 0);
    Output(random ? "随机选择测量点!" : "只采集设置的测量点!", 0);
    OutputParts(0, "停电事件抄读时间间隔 : ", Rec.Text("Interval"), "小时");
    OutputParts(0, "停电事件抄读时间限值 : ", Rec.Text("TimeLimit"), "分钟");
    OutputParts(0, "需要读取停电事件电能表个数 : ", Rec.Text("MeterCount"));
    // With random selection the point list does not apply, so it is left out even if points were
    // loaded.
    if (random) return;
    // Runs over the points loaded, not over MeterCount, so a short list is not read past its end.
    for (size_t i = 0; i < Rec.Loaded("Point"); ++i)
        OutputFormat(0, "第%d块需要抄读的电能表测量点号为 ：%d", i + 1, Rec.Uint("Point", i));
}

// With bit 1 set the output ends after the five header bytes. The count is still sent: MeterCount
// 3 gives 5 bytes at random selection and 11 with the points.
void TAFN4_F97COR_Class::WriteToStream(TMemoryStream& Stream, int) {
    if (!Rec.Bit("Flags", 1)) {
        Rec.Write(Stream);
        return;
    }
    Stream.WriteByte(static_cast<uint8_t>(Rec.Uint("Flags")));
    Stream.WriteByte(static_cast<uint8_t>(Rec.Uint("Interval")));
    Stream.WriteByte(static_cast<uint8_t>(Rec.Uint("TimeLimit")));
    Stream.Write(Rec.Ptr("MeterCount"), 2);
}

void TAFN4_F98COR_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "停电时间最小有效间隔 : ", Rec.Text("MinInterval"), "分钟");
    OutputParts(0, "停电时间最大有效间隔 : ", Rec.Text("MaxInterval"), "分钟");
    OutputParts(0, "停电事件起止时间偏差限值 : ", Rec.Text("StartEndLimit"), "分钟");
    OutputParts(0, "停电事件时间区段偏差限值 : ", Rec.Text("SectionLimit"), "秒");
    OutField(*this, "终端停电发生电压限值 :", Rec, "CutVoltage", "V");
    OutField(*this, "终端停电恢复电压限值 :", Rec, "RecoverVoltage", "V");
    OutputParts(0, "停电事件主动上报标志位 : ", Rec.Text("ReportFlags"));
}

// ---- F801 ---------------------------------------------------------------------------------

void TAFN4_F801_Class::Display(int) {
    if (!BeginDisplay()) return;
    Output("抄读电压、电流-日期 = ", 0);
    OutputDayGrid(*this, static_cast<uint32_t>(Rec.Uint("Days")));
    // PeriodCount is the stated number and can exceed the 25 periods the record keeps.
    OutputParts(0, "允许抄读电压、电流时段数  = ", Rec.Text("PeriodCount"));
    OutputReadingPeriods(*this, Rec);
}
