#pragma once
// AFN 04H home-terminal, wireless, position, power-cut and voltage-reading parameters: F90COR
// wireless channel, F91COR geographic position, F92 and F93 home-terminal user data, F94 zero-hour
// remaining energy, F95 Chinese message, F96GB key households, F97COR and F98COR power-cut data
// collection and its limits, F801 voltage and current reading days and periods. Clear keeps the
// record (it is zero after construction).
#include <cstdint>

#include "PubDef/AFN04/PubA4FrmBas.h"

// ---- F90COR, F91COR -----------------------------------------------------------------------

inline constexpr auto Afn4F90CORLayout = MakeLayout(Bin("ChannelGroup", 1), Bin("Power", 1));
class TAFN4_F90COR_Class : public TAFN4_KeptLayout_Class<Afn4F90CORLayout> {
    TB_UNIT(TAFN4_F90COR_Class, 90)
public:
    void Display(int ItemNo) override;
};

// Angles in the program's format 28; bit 7 of the fifth byte: west longitude, south latitude.
inline constexpr auto Afn4F91CORLayout = MakeLayout(Fmt(28, "Longitude", 5), Fmt(28, "Latitude", 5));
class TAFN4_F91COR_Class : public TAFN4_KeptLayout_Class<Afn4F91CORLayout> {
    TB_UNIT(TAFN4_F91COR_Class, 91)
public:
    void Display(int ItemNo) override;
};

// ---- F92, F93 -----------------------------------------------------------------------------

// Two texts, each after its length byte (so at most 255 bytes each).
inline constexpr auto Afn4TwoTextsLayout = MakeLayout(Bin("Length1", 1), Text("Text1", 1).CountBy("Length1"),
                                                      Bin("Length2", 1), Text("Text2", 1).CountBy("Length2"));

// Contact name and telephone.
class TAFN4_F92_Class : public TAFN4_KeptLayout_Class<Afn4TwoTextsLayout> {
    TB_UNIT(TAFN4_F92_Class, 92)
public:
    void Display(int ItemNo) override;
};

// Address and meter asset number.
class TAFN4_F93_Class : public TAFN4_KeptLayout_Class<Afn4TwoTextsLayout> {
    TB_UNIT(TAFN4_F93_Class, 93)
public:
    void Display(int ItemNo) override;
};

// ---- F94, F95, F96GB ----------------------------------------------------------------------

// Time tag (A.20), energy/fee flag (0 energy, other fee), remaining value (A.3).
inline constexpr auto Afn4F94Layout = MakeLayout(Fmt(20, "Date"), Bin("Flag", 1), Fmt(3, "Remaining"));
class TAFN4_F94_Class : public TAFN4_KeptLayout_Class<Afn4F94Layout> {
    TB_UNIT(TAFN4_F94_Class, 94)
public:
    void Display(int ItemNo) override;
};

// Level (bits 7-4) and number (bits 3-0), then n text bytes of which the record keeps 100.
inline constexpr auto Afn4F95Layout =
    MakeLayout(Bin("LevelNo", 1), Bin("Length", 1), Text("Text", 1).CountBy("Length", CountAtMost<100>));
class TAFN4_F95_Class : public TAFN4_KeptLayout_Class<Afn4F95Layout> {
    TB_UNIT(TAFN4_F95_Class, 95)
public:
    void Display(int ItemNo) override;
    // The text it kept, with its length.
    void WriteToStream(TMemoryStream& Stream, int) override { WriteHeld(Rec, Stream, "Length", "Text"); }

    // Setters keep the other nibble and take the low four bits of the value.
    int GetMessageLevel() const { return Rec.Int("LevelNo") >> 4; }
    int GetMessageNo() const { return Rec.Int("LevelNo") & 0x0F; }
    void SetMessageLevel(int V) { Rec.SetUint("LevelNo", ((V << 4) & 0xF0) | GetMessageNo()); }
    void SetMessageNo(int V) { Rec.SetUint("LevelNo", (GetMessageLevel() << 4) | (V & 0x0F)); }

protected:
    size_t WireLength() const override { return 2 + Rec.Uint("Length"); }
};

// n measuring point numbers.
inline constexpr auto Afn4F96GBLayout = MakeLayout(Bin("Count", 1), Bin("Point", 2).CountBy("Count"));
class TAFN4_F96GB_Class : public TAFN4_KeptLayout_Class<Afn4F96GBLayout> {
    TB_UNIT(TAFN4_F96GB_Class, 96)
public:
    // The title lines alone.
    void Display(int ItemNo) override;
};

// ---- F97COR, F98COR -----------------------------------------------------------------------

// Flags (bit 0 power-cut data collection on, bit 1 random measuring points), reading interval
// (hours), reading time limit (minutes), n measuring points.
inline constexpr auto Afn4F97CORLayout = MakeLayout(Bits("Flags", 1), Bin("Interval", 1), Bin("TimeLimit", 1),
                                                    Bin("MeterCount", 2), Bin("Point", 2).CountBy("MeterCount"));
class TAFN4_F97COR_Class : public TAFN4_KeptLayout_Class<Afn4F97CORLayout> {
    TB_UNIT(TAFN4_F97COR_Class, 97)
public:
    void Display(int ItemNo) override;
    // The header, then the points only when they are not chosen at random (bit 1 clear). An
    // answer is always read, and measured, with its points.
    void WriteToStream(TMemoryStream& Stream, int ItemNo) override;
};

// Intervals and limits in minutes (the section limit in seconds), voltage limits (A.7), flags.
inline constexpr auto Afn4F98CORLayout =
    MakeLayout(Bin("MinInterval", 2), Bin("MaxInterval", 2), Bin("StartEndLimit", 2), Bin("SectionLimit", 2),
               Fmt(7, "CutVoltage"), Fmt(7, "RecoverVoltage"), Bin("ReportFlags", 1));
class TAFN4_F98COR_Class : public TAFN4_KeptLayout_Class<Afn4F98CORLayout> {
    TB_UNIT(TAFN4_F98COR_Class, 98)
public:
    void Display(int ItemNo) override;
};

// ---- F801 ---------------------------------------------------------------------------------

// Day mask (bit d - 1 = day d), n periods of start and end time (A.19); the record keeps 25.
inline constexpr auto Afn4F801Layout = MakeLayout(Bits("Days", 4), Bin("PeriodCount", 1),
                                                  Group("Period", 2).CountBy("PeriodCount", CountAtMost<25>),
                                                  Fmt(19, "Start"), Fmt(19, "End"));
class TAFN4_F801_Class : public TAFN4_KeptLayout_Class<Afn4F801Layout> {
    TB_UNIT(TAFN4_F801_Class, 801)
public:
    void Display(int ItemNo) override;
    // The periods it kept, with their number.
    void WriteToStream(TMemoryStream& Stream, int) override { WriteHeld(Rec, Stream, "PeriodCount", "Period"); }

protected:
    size_t WireLength() const override { return 5 + 4 * Rec.Uint("PeriodCount"); }
};
