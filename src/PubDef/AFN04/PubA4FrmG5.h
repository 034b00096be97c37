#pragma once
// AFN 04H meter-reading and cascade parameters of the terminal itself (P0): F33 meter-reading
// run parameters per port (a table), F34 downlink communication-module ports, F35 key users of
// concentrated meter reading, F37 cascade communication, F38 and F39 class-1 and class-2 data
// configuration. F34 to F39 write no record header: their lines start with the first field.
#include <cstdint>
#include <string>
#include <vector>

#include "PubDef/AFN04/PubA4FrmBas.h"
#include "PubDef/DataFormat/PubDatFmt.h"

// ---- F33 ----------------------------------------------------------------------------------

// One communication port; n permitted reading periods, of which the record keeps 25.
inline constexpr auto Afn4F33ItemLayout =
    MakeLayout(Bin("Port", 1), Bits("Control", 2), Bits("Days", 4), Fmt(19, "ReadTime"), Bin("Interval", 1),
               Fmt(18, "ClockTime"), Bin("PeriodCount", 1), Group("Period", 2).CountBy("PeriodCount", CountAtMost<25>),
               Fmt(19, "Start"), Fmt(19, "End"));
class TAFN4_F33Item_Class : public TAFN4_LayoutItem_Class<Afn4F33ItemLayout> {
    TB_CLASS(TAFN4_F33Item_Class)
public:
    void DisplayRow() override;
    // Answers 14 + 4n, the record on the wire, or -1 when the bytes do not hold it.
    int LoadFromBuffer(const uint8_t* Data, size_t DataLen) override;
    // The periods the record holds, with their number.
    void WriteToStream(TMemoryStream& Stream) const override;
};

// The day grid of a meter-reading day set: four pairs of lines, the day numbers and a tick
// ("√ ") or three blanks per day 1-31. Bit d-1 of Days is day d.
void OutputDayGrid(const TDebugOuputObject& Out, uint32_t Days);

// The permitted reading periods of a record with a group "Period" of A.19 times "Start" and
// "End": two lines per period, "第i个允许抄表时段开始时间 = h : m" and the end the same way.
void OutputPeriodLine(const TDebugOuputObject& Out, size_t No, const char* Which, const TDataFormat19Rec& Time);
template <class TRec>
void OutputReadingPeriods(const TDebugOuputObject& Out, const TRec& Rec) {
    for (size_t i = 0; i < Rec.Count("Period"); ++i) {
        OutputPeriodLine(Out, i + 1, "开始", Rec.template Decode<TDataFormat19Class>("Start", i));
        OutputPeriodLine(Out, i + 1, "结束", Rec.template Decode<TDataFormat19Class>("End", i));
    }
}

// A table of ports. An answer replaces the records held; the count is always one byte there.
class TAFN4_F33Group_Class : public TAFN4_ArgGrp_Class {
    TB_UNIT(TAFN4_F33Group_Class, 33)
public:
    const TAFN4_ArgGrpItemClassRef& GetItemClass() const override;
    void LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) override;
};

// ---- F34, F35 -----------------------------------------------------------------------------

// n port blocks, of which the record keeps 31. Control: bits 7-5 baud code, bit 4 two stop
// bits, bit 3 parity on, bit 2 odd parity, bits 1-0 data bits - 5.
inline constexpr auto Afn4F34Layout = MakeLayout(Bin("Count", 1), Group("Block", 3).CountBy("Count", CountAtMost<31>),
                                                 Bin("Port", 1), Bin("Control", 1), Bin("Baud", 4));
class TAFN4_F34_Class : public TAFN4_Layout_Class<Afn4F34Layout> {
    TB_UNIT(TAFN4_F34_Class, 34)
public:
    void Display(int ItemNo) override;
    void WriteToStream(TMemoryStream& Stream, int) override { WriteHeld(Rec, Stream, "Count", "Block"); }

protected:
    size_t WireLength() const override { return 1 + 6 * Rec.Uint("Count"); }
};

// n meter / AC-sampling device numbers, of which the record keeps 21.
inline constexpr auto Afn4F35Layout = MakeLayout(Bin("Count", 1), Bin("Meter", 2).CountBy("Count", CountAtMost<21>));
class TAFN4_F35_Class : public TAFN4_Layout_Class<Afn4F35Layout> {
    TB_UNIT(TAFN4_F35_Class, 35)
public:
    void Display(int ItemNo) override;
    void WriteToStream(TMemoryStream& Stream, int) override { WriteHeld(Rec, Stream, "Count", "Meter"); }

protected:
    size_t WireLength() const override { return 1 + 2 * Rec.Uint("Count"); }
};

// ---- F37 ----------------------------------------------------------------------------------

// Bits 2-0 of the cascade byte: the number of cascaded terminals.
inline constexpr int Afn4F37Terminals(uint64_t Cascade) { return static_cast<int>(Cascade & 7); }

// Cascade byte bit 7: 1 cascaded party, 0 cascading party. Control as F34.
inline constexpr auto Afn4F37Layout =
    MakeLayout(Bin("Port", 1), Bin("Control", 1), Bin("FrameTimeout", 1), Bin("ByteTimeout", 1), Bin("Retries", 1),
               Bin("PollPeriod", 1), Bin("Cascade", 1), Group("Terminal", 2).CountBy("Cascade", Afn4F37Terminals),
               Bin("Division", 2), Bin("Address", 2));
class TAFN4_F37_Class : public TAFN4_Layout_Class<Afn4F37Layout> {
    TB_UNIT(TAFN4_F37_Class, 37)
public:
    void Display(int ItemNo) override;

    int GetTerminalCount() const { return Afn4F37Terminals(Rec.Uint("Cascade")); }
    // True for the cascaded party.
    bool IsCascaded() const { return Rec.Bit("Cascade", 7); }
};

// ---- F38, F39 -----------------------------------------------------------------------------

// One meter class and its m bytes of Fn flags: bit k of byte j is Fn 8j + k + 1.
struct TAFN4_F38_Tmp_Record {
    uint8_t MeterClass = 0;
    uint8_t FlagCount = 0;  // m
    std::vector<uint8_t> Flags;
};

// Class-1 or class-2 data configuration: the user class and g groups. Written by its set
// command field by field: the unit itself writes nothing.
class TAFN4_F38_Grp_Class : public TAFN4_Single_Class {
    TB_CLASS(TAFN4_F38_Grp_Class)
public:
    uint8_t UserClass = 0;
    uint8_t GroupCount = 0;  // g
    std::vector<TAFN4_F38_Tmp_Record> Groups;

    int GetFn() const override { return 33; }
    void Clear() override;
    void Display(int ItemNo) override;
    void LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) override;
    void WriteToStream(TMemoryStream&, int) override {}
    // 2 + the sum of 2 + m over the groups, as loaded (what was missing counts as 0).
    int GetDataLength() const override;
};

class TAFN4_F38_Class : public TAFN4_F38_Grp_Class {
    TB_UNIT(TAFN4_F38_Class, 38)
};

class TAFN4_F39_Class : public TAFN4_F38_Grp_Class {
    TB_UNIT(TAFN4_F39_Class, 39)
};
