/*
 * Turns meter-reading and cascade parameters of a terminal into text lines, and parses the two
 * kinds whose layout needs its own walk through the frame. Most records reach Rec through their
 * base class, so only their display is written here. The F33 table and the F38 groups have lengths
 * that depend on the data: their loaders step through the frame and pass the outcome to
 * SetShortData. Display then asks ReportShortData first and prints no fields of an incomplete
 * record. Where more entries were sent than a record keeps, the count line shows the number sent
 * and the lines below it the entries held.
 */
#include "PubDef/AFN04/PubA4FrmG5.h"

#include <algorithm>

#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"

namespace {

// The field values passed in are at most four bytes wide, so the signed cast cannot make them
// negative.
std::string Dec(uint64_t v) { return IntToStr(static_cast<int64_t>(v)); }

// There are no leading zeros: hour 8 and minute 5 give "8 : 5".
std::string TimeText(const TDataFormat19Rec& t) { return Dec(t.Hour) + " : " + Dec(t.Minute); }

}  // namespace

// ---- F33 ----------------------------------------------------------------------------------

void OutputDayGrid(const TDebugOuputObject& Out, uint32_t Days) {
    // The four rows cover bits 0 to 30, so bit 31 of the day set has no place in the grid.
    static const struct {
        const char* Numbers;
        int First, Last;
    } Rows[4] = {{"1  2  3  4  5  6  7  8  ", 1, 8},
                 {"9  10 11 12 13 14 15 16 ", 9, 16},
                 {"17  18 19 20 21 22 23 24 ", 17, 24},
                 {"25 26 27 28 29 30 31 ", 25, 31}};
    for (const auto& row : Rows) {
        Out.Output(row.Numbers, 0);
        std::string ticks;
        // Days = 5 (bits 0 and 2) puts ticks in the places of days 1 and 3.
        for (int d = row.First; d <= row.Last; ++d) ticks += (Days >> (d - 1)) & 1 ? "√ " : "   ";
        Out.Output(ticks, 0);
    }
}

void OutputPeriodLine(const TDebugOuputObject& Out, size_t No, const char* Which, const TDataFormat19Rec& Time) {
    Out.OutputParts(0, "第", Dec(No), "个允许抄表时段", Which, "时间 = ", TimeText(Time));
}

int TAFN4_F33Item_Class::LoadFromBuffer(const uint8_t* Data, size_t DataLen) {
    if (TAFN4_LayoutItem_Class::LoadFromBuffer(Data, DataLen) < 0) return -1;
    // The length follows the count sent, not the 25 periods kept: a count of 30 gives 14 + 4 * 30
    // = 134 bytes. The group loader steps by this value, so a length cut to the kept periods would
    // make the next port start inside this record.
    const size_t wire = 14 + 4 * Rec.Uint("PeriodCount");
    return wire <= DataLen ? static_cast<int>(wire) : -1;
}

void TAFN4_F33Item_Class::WriteToStream(TMemoryStream& Stream) const {
    WriteHeld(Rec, Stream, "PeriodCount", "Period");
}

void TAFN4_F33Item_Class::DisplayRow() {
    static const char* const SetTexts[6] = {"不允许自动抄表",           "终端只抄重点",
                                            "终端采用广播冻结抄表",     "终端定时对电表广播校时",
                                            "终端搜寻新增或更换的电表", "终端抄读\"电表状态字\""};
    static const char* const ClearTexts[2] = {"终端根据抄表时段自动抄表", "终端抄所有表"};

    OutputParts(0, "终端通信端口号         = ", Dec(Rec.Uint("Port")));
    OutputParts(0, "台区集中抄表运行控制字 = ", Dec(Rec.Uint("Control")), " : ");
    // Bits 0 and 1 have their own text for the clear state, bits 2 to 5 share one. ClearTexts has
    // two entries, so bit < 2 must be tested before it is indexed.
    for (unsigned bit = 0; bit < 6; ++bit)
        Output(Rec.Bit("Control", bit) ? SetTexts[bit] : bit < 2 ? ClearTexts[bit] : "不要求", 0);

    Output("抄表日-日期 = ", 0);
    OutputDayGrid(*this, static_cast<uint32_t>(Rec.Uint("Days")));
    OutputParts(0, "抄表日-时间            = ", TimeText(Rec.Decode<TDataFormat19Class>("ReadTime")));
    OutputParts(0, "抄表间隔时间           = ", Dec(Rec.Uint("Interval")));
    const TDataFormat18Rec clock = Rec.Decode<TDataFormat18Class>("ClockTime");
    OutputParts(0, "对电表广播校时定时时间 = ", Dec(clock.Day), "日", Dec(clock.Hour), " : ", Dec(clock.Minute));

    OutputParts(0, "允许抄表时段数         = ", Dec(Rec.Uint("PeriodCount")));
    OutputReadingPeriods(*this, Rec);
}

const TAFN4_ArgGrpItemClassRef& TAFN4_F33Group_Class::GetItemClass() const {
    return TAFN4_ArgGrpItemClassRef::Of<TAFN4_F33Item_Class>();
}

void TAFN4_F33Group_Class::LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) {
    // The table is emptied first, so records of an earlier answer do not remain even when this one
    // is short.
    ClearItems();
    TBoundedReader reader = FrameReader(Stream, DataLen);
    const unsigned count = reader.Byte();
    bool isShort = reader.Short();
    // The reader serves for the count byte only. Its position and rest become offsets into the
    // data area, because each item has to find its own length.
    const uint8_t* data = Stream.GetDataArea();
    size_t pos = reader.Position();
    const size_t end = pos + reader.Remaining();
    for (unsigned i = 0; i < count && !isShort; ++i) {
        auto item = TAFN4_ArgGrpItem_Class::Create<TAFN4_F33Item_Class>();
        // An item with one period answers 18, so the next one is read at pos + 18. A negative
        // answer ends the loop, and the items read before it stay in the table.
        const int used = item->LoadFromBuffer(data + pos, end - pos);
        if (used < 0) {
            isShort = true;
            break;
        }
        // Must come before the move, after which item can no longer be used.
        item->OnOutput = OnOutput;
        Items.push_back(std::move(item));
        pos += static_cast<size_t>(used);
    }
    SetShortData(isShort, Stream.GetPn());
}

// ---- F34, F35 -----------------------------------------------------------------------------

void TAFN4_F34_Class::Display(int) {
    if (ReportShortData()) return;
    OutputParts(0, "本次设置的参数块个数 = ", Dec(Rec.Uint("Count")));
    // Runs over the blocks held: a count of 40 is printed as 40 above but followed by 31 blocks.
    for (size_t i = 0; i < Rec.Count("Block"); ++i) {
        OutputParts(0, "第", Dec(i + 1), "个设置的参数块 ");
        OutputParts(0, "终端通信端口号=", Dec(Rec.Uint("Port", i)));
        OutputParts(0, "与终端接口端的通信控制字=", Format("%.2x", Rec.Uint("Control", i)));
        OutputParts(0, "与终端接口对应端的通信速率（bps）=", Dec(Rec.Uint("Baud", i)));
        Output("", 0);
    }
}

void TAFN4_F35_Class::Display(int) {
    if (ReportShortData()) return;
    OutputParts(0, "台区集中抄表重点户个数 = ", Dec(Rec.Uint("Count")));
    for (size_t i = 0; i < Rec.Count("Meter"); ++i)
        OutputParts(0, "第", Dec(i + 1), "个重点户的电能表/交流采样装置序号 = ", Dec(Rec.Uint("Meter", i)));
}

// ---- F37 ----------------------------------------------------------------------------------

void TAFN4_F37_Class::Display(int) {
    if (ReportShortData()) return;
    const uint8_t control = static_cast<uint8_t>(Rec.Uint("Control"));
    OutputParts(0, "终端级联通信端口号 = ", Dec(Rec.Uint("Port")));
    OutputParts(0, "与终端接口端的通信控制字=", Dec(control), "[", PortControlText(control), "]");
    OutputParts(0, "接收等待报文超时时间 = ", Dec(Rec.Uint("FrameTimeout")));
    OutputParts(0, "接收等待字节超时时间 = ", Dec(Rec.Uint("ByteTimeout")));
    OutputParts(0, "接收失败重发次数     = ", Dec(Rec.Uint("Retries")));
    OutputParts(0, "级联巡测周期     = ", Dec(Rec.Uint("PollPeriod")));
    Output("级联/被级联标志:", 0);
    // This line and the next come from one byte: 83H has bit 7 set and 3 in its low bits, so it
    // shows the cascaded party and 3 terminals.
    Output(IsCascaded() ? "被级联方" : "级联方", 0);
    OutputParts(0, "对应的被级联/级联的终端个数 = ", Dec(GetTerminalCount()));
    for (size_t i = 0; i < Rec.Count("Terminal"); ++i) {
        // The division is shown as four hex digits and the address as five decimal digits, so
        // address 12 appears as 00012.
        OutputFormat(0, "%.4x", Rec.Uint("Division", i));
        OutputFormat(0, "%.5d", Rec.Uint("Address", i));
        Output("", 0);
    }
}

// ---- F38, F39 -----------------------------------------------------------------------------

void TAFN4_F38_Grp_Class::Clear() {
    UserClass = 0;
    GroupCount = 0;
    Groups.clear();
}

void TAFN4_F38_Grp_Class::LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) {
    TBoundedReader reader = FrameReader(Stream, DataLen);
    UserClass = reader.Byte();
    GroupCount = reader.Byte();
    // The list gets its size before the groups are read; the count is one byte, so there are at
    // most 255 entries whatever the frame holds.
    Groups.assign(GroupCount, TAFN4_F38_Tmp_Record{});
    for (TAFN4_F38_Tmp_Record& group : Groups) {
        group.MeterClass = reader.Byte();
        group.FlagCount = reader.Byte();
        // Flags needs its full size before Read copies into it. A missing count byte counts as 0,
        // so groups past the end of the data are left with no flags.
        group.Flags.assign(group.FlagCount, 0);
        reader.Read(group.Flags.data(), group.Flags.size());
    }
    SetShortData(reader.Short(), Stream.GetPn());
}

int TAFN4_F38_Grp_Class::GetDataLength() const {
    int length = 2;
    // Two groups with 1 and 3 flag bytes give 2 + 3 + 5 = 10.
    for (const TAFN4_F38_Tmp_Record& group : Groups) length += 2 + group.FlagCount;
    return length;
}

void TAFN4_F38_Grp_Class::Display(int) {
    if (ReportShortData()) return;
    OutputParts(0, "本次设置所对应的用户分类号 = ", Dec(UserClass));
    OutputParts(0, "本次设置的组数 = ", Dec(GroupCount));
    for (size_t i = 0; i < Groups.size(); ++i) {
        const TAFN4_F38_Tmp_Record& group = Groups[i];
        OutputParts(0, "[第", Dec(i + 1), "组信息：]");
        OutputParts(0, "电表分类号 = ", Dec(group.MeterClass));
        OutputParts(0, "信息类组数 = ", Dec(group.FlagCount));
        // Only set flags get a line: bit 2 of byte 1 prints F11 (8 * 1 + 2 + 1).
        for (size_t j = 0; j < group.Flags.size(); ++j)
            for (unsigned k = 0; k < 8; ++k)
                if ((group.Flags[j] >> k) & 1) OutputParts(0, "F", Dec(8 * j + k + 1), ":√");
    }
}
