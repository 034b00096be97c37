#pragma once
// AFN 04H group 10, parameters of the terminal itself: F73 capacitors, F74 capacitor switching
// operation, F75 capacitor protection, F76 switching control mode, F77 regional password
// check, F78 Flash file, F79 debugging mode.
#include <cstdint>
#include <optional>

#include "PubDef/AFN04/PubA4FrmBas.h"

// 16 capacitor groups: mode (bit 0 phase U, bit 1 V, bit 2 W compensated; bits 7-6
// compensation 1 common, 2 split) and installed capacity (A.2, kVA).
inline constexpr auto Afn4F73Layout = MakeLayout(Group("Capacitor", 2).Times(16), Bin("Mode", 1), Fmt(2, "Capacity"));
class TAFN4_F73_Class : public TAFN4_Layout_Class<Afn4F73Layout> {
    TB_UNIT(TAFN4_F73_Class, 73)
public:
    static constexpr int Groups = 16;

    // Every group's capacity is 0 (A.2 00 80), nothing else set.
    void Clear() override;
    void Display(int ItemNo) override;

    // Group 0-15.
    bool GetPhaseU(int Group) const { return Rec.Bit("Mode", 0, Group); }
    void SetPhaseU(int Group, bool On) { Rec.SetBit("Mode", 0, On, Group); }
    bool GetPhaseV(int Group) const { return Rec.Bit("Mode", 1, Group); }
    void SetPhaseV(int Group, bool On) { Rec.SetBit("Mode", 1, On, Group); }
    bool GetPhaseW(int Group) const { return Rec.Bit("Mode", 2, Group); }
    void SetPhaseW(int Group, bool On) { Rec.SetBit("Mode", 2, On, Group); }
    int GetCompensationMode(int Group) const { return static_cast<int>(Rec.Uint("Mode", Group) >> 6); }
    // 1-3 are stored, any other value as 0; bits 5-0 kept.
    void SetCompensationMode(int Group, int Mode);
    // None when both bytes are EEH.
    std::optional<double> GetCapacity(int Group) const;
    void SetCapacity(int Group, double Value);
};

inline constexpr auto Afn4F74Layout =
    MakeLayout(Fmt(5, "PowerFactor"), Fmt(23, "SwitchIn"), Fmt(23, "SwitchOut"), Bin("Delay", 1), Bin("Interval", 1));
class TAFN4_F74_Class : public TAFN4_Layout_Class<Afn4F74Layout> {
    TB_UNIT(TAFN4_F74_Class, 74)
public:
    void Display(int ItemNo) override;
};

inline constexpr auto Afn4F75Layout =
    MakeLayout(Fmt(7, "OverVoltage"), Fmt(7, "OverVoltageReturn"), Fmt(7, "UnderVoltage"), Fmt(7, "UnderVoltageReturn"),
               Fmt(5, "CurrentDistortion"), Fmt(5, "CurrentDistortionReturn"), Fmt(5, "VoltageDistortion"),
               Fmt(5, "VoltageDistortionReturn"));
class TAFN4_F75_Class : public TAFN4_Layout_Class<Afn4F75Layout> {
    TB_UNIT(TAFN4_F75_Class, 75)
public:
    void Display(int ItemNo) override;
};

// 1 local, 2 remote, 3 locked, 4 unlocked.
inline constexpr auto Afn4F76Layout = MakeLayout(Bin("Mode", 1));
class TAFN4_F76_Class : public TAFN4_Layout_Class<Afn4F76Layout> {
    TB_UNIT(TAFN4_F76_Class, 76)
public:
    void Display(int ItemNo) override;
};

// F77, F78, F79: one switch, 0 or 1.
inline constexpr auto Afn4SwitchLayout = MakeLayout(Bin("Switch", 1));
class TAFN4_F77_Class : public TAFN4_Layout_Class<Afn4SwitchLayout> {
    TB_UNIT(TAFN4_F77_Class, 77)
public:
    void Display(int ItemNo) override;
};

class TAFN4_F78_Class : public TAFN4_Layout_Class<Afn4SwitchLayout> {
    TB_UNIT(TAFN4_F78_Class, 78)
public:
    void Display(int ItemNo) override;
};

class TAFN4_F79_Class : public TAFN4_Layout_Class<Afn4SwitchLayout> {
    TB_UNIT(TAFN4_F79_Class, 79)
public:
    void Display(int ItemNo) override;
};
