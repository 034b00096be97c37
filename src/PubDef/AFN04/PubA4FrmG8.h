#pragma once
// AFN 04H group 8, parameters of the terminal itself: F57 sound-alarm hours, F58 automatic
// power protection, F59 meter anomaly thresholds, F60 harmonic limits, F61 DC analog inputs,
// F62 line-loss limit, F63 low-voltage resident meters (with the division-and-address form
// F63G and the daily traffic threshold F63FK), F64 daily pre-reading time (with its
// per-point TCP/UDP form F64G).
#include <cstdint>

#include "PubDef/AFN04/PubA4FrmBas.h"

// Bit h mod 8 of byte h div 8: sound alarm allowed in hour h.
inline constexpr auto Afn4F57Layout = MakeLayout(Bits("Hours", 3));
class TAFN4_F57_Class : public TAFN4_Layout_Class<Afn4F57Layout> {
    TB_UNIT(TAFN4_F57_Class, 57)
public:
    void Display(int ItemNo) override;

    // Hour 0-23; other hours read false and are not set.
    bool GetHourFlag(int Hour) const;
    void SetHourFlag(int Hour, bool Flag);
};

// Minutes the terminal may go without master-station communication.
inline constexpr auto Afn4F58Layout = MakeLayout(Bin("Permitted", 1));
class TAFN4_F58_Class : public TAFN4_Layout_Class<Afn4F58Layout> {
    TB_UNIT(TAFN4_F58_Class, 58)
public:
    void Display(int ItemNo) override;
};

// The stop threshold counts 15-minute units; the clock threshold is in seconds.
inline constexpr auto Afn4F59Layout =
    MakeLayout(Fmt(22, "EnergyExcess"), Fmt(22, "FastRun"), Bin("Stop", 1), Bin("ClockSeconds", 2));
class TAFN4_F59_Class : public TAFN4_Layout_Class<Afn4F59Layout> {
    TB_UNIT(TAFN4_F59_Class, 59)
public:
    void Display(int ItemNo) override;
};

// 21 voltage limits (A.5), then 19 current limits (A.6), in the order of their labels.
inline constexpr auto Afn4F60Layout = MakeLayout(Fmt(5, "Voltage").Times(21), Fmt(6, "Current").Times(19));
class TAFN4_F60_Class : public TAFN4_Layout_Class<Afn4F60Layout> {
    TB_UNIT(TAFN4_F60_Class, 60)
public:
    void Display(int ItemNo) override;
};

// Bit n-1: DC analog input n connected.
inline constexpr auto Afn4F61Layout = MakeLayout(Bits("Inputs", 1));
class TAFN4_F61_Class : public TAFN4_Layout_Class<Afn4F61Layout> {
    TB_UNIT(TAFN4_F61_Class, 61)
public:
    void Display(int ItemNo) override;
};

inline constexpr auto Afn4F62YKLayout = MakeLayout(Fmt(25, "LossRateLimit"));
class TAFN4_F62YK_Class : public TAFN4_Layout_Class<Afn4F62YKLayout> {
    TB_UNIT(TAFN4_F62YK_Class, 62)
public:
    void Display(int ItemNo) override;
};

// n meters of 18 bytes. Flags: bit 7 key user, bits 6-5 switching, bits 4-3 state, bits 2-0
// protocol (0 DL/T 645).
inline constexpr auto Afn4F63Layout =
    MakeLayout(Bin("Count", 1), Group("Meter", 10).CountBy("Count"), Bin("No", 2), Bin("Type", 1), Fmt(12, "Address"),
               Bin("Number1", 2), Bin("Number2", 2), Bin("Number3", 1), Bin("Flags", 1), Bin("Number4", 1),
               Bin("Number5", 1), Bin("Number6", 1));
// Shown without the record header.
class TAFN4_F63_Class : public TAFN4_Layout_Class<Afn4F63Layout> {
    TB_UNIT(TAFN4_F63_Class, 63)
public:
    void Display(int ItemNo) override;
};

// The regional form of F63: administrative division code and terminal address.
inline constexpr auto Afn4F63GLayout = MakeLayout(Raw("Division", 2), Bin("Address", 2));
class TAFN4_F63G_Class : public TAFN4_Layout_Class<Afn4F63GLayout> {
    TB_UNIT(TAFN4_F63G_Class, 63)
public:
    // Keeps the record as it is.
    void Clear() override {}
    void Display(int ItemNo) override;
};

// The daily traffic threshold, answering Fn 36.
inline constexpr auto Afn4F63FKLayout = MakeLayout(Bin("Threshold", 4));
class TAFN4_F63FK_Class : public TAFN4_Layout_Class<Afn4F63FKLayout> {
    TB_UNIT(TAFN4_F63FK_Class, 36)
public:
    // Keeps the record as it is.
    void Clear() override {}
    void Display(int ItemNo) override;
};

// Start and end of the daily pre-reading, BCD.
inline constexpr auto Afn4F64Layout =
    MakeLayout(Bcd("StartHour", 1), Bcd("StartMinute", 1), Bcd("StopHour", 1), Bcd("StopMinute", 1));
class TAFN4_F64_Class : public TAFN4_Layout_Class<Afn4F64Layout> {
    TB_UNIT(TAFN4_F64_Class, 64)
public:
    void Display(int ItemNo) override;
};

// 0 TCP, 1 UDP.
inline constexpr auto Afn4F64GItemLayout = MakeLayout(Bin("Mode", 1));
class TAFN4_F64GItem_Class : public TAFN4_Layout_Class<Afn4F64GItemLayout, TAFN4_GroupItem_Class> {
    TB_UNIT(TAFN4_F64GItem_Class, 64)
public:
    void DisplayItem() override;
};

class TAFN4_F64GGroup_Class : public TAFN4_GroupOf_Class<TAFN4_F64GItem_Class, 2> {
    TB_UNIT(TAFN4_F64GGroup_Class, 64)
};
