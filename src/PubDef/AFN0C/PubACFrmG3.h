#pragma once
// Class-1 data of a total-add group (Pn kind 1): power (F17, F18), energy of the day and of
// the month per rate (F19 to F22), remaining energy or fee (F23), frozen power after a
// power-lowering control (F24).
#include <cstdint>

#include "PubDef/AFN0C/TAFNC_Basic_Class.h"

inline constexpr uint8_t PnGroup = 1;

// One A.2 power.
inline constexpr auto AfncGroupPowerLayout = MakeLayout(Fmt(2, "Power"));

// F17 当前总加有功功率.
class TAFNC_F17_Class : public TAFNC_Layout_Class<AfncGroupPowerLayout, PnGroup> {
    TB_UNIT(TAFNC_F17_Class, 17)
public:
    void Display() override;
};

// F18 当前总加无功功率.
class TAFNC_F18_Class : public TAFNC_Layout_Class<AfncGroupPowerLayout, PnGroup> {
    TB_UNIT(TAFNC_F18_Class, 18)
public:
    void Display() override;
};

// Rate count M, the total and M rate values, A.3 each.
inline constexpr auto AfncGroupEnergyLayout = MakeLayout(Bin("M", 1), Fmt(3, "Total"), Fmt(3, "Rate").CountBy("M"));

// F19 to F22 share their lines; each gives its labels.
class TAFNC_GroupEnergy_Class : public TAFNC_Layout_Class<AfncGroupEnergyLayout, PnGroup> {
protected:
    // RateLabel holds one %d for the rate number; EndEmpty closes with an empty line.
    void ShowEnergy(const char* TotalLabel, const char* RateLabel, bool EndEmpty);
};

// F19 当日总加有功电能量.
class TAFNC_F19_Class : public TAFNC_GroupEnergy_Class {
    TB_UNIT(TAFNC_F19_Class, 19)
public:
    void Display() override;
};

// F20 当日总加无功电能量.
class TAFNC_F20_Class : public TAFNC_GroupEnergy_Class {
    TB_UNIT(TAFNC_F20_Class, 20)
public:
    void Display() override;
};

// F21 当月总加有功电能量.
class TAFNC_F21_Class : public TAFNC_GroupEnergy_Class {
    TB_UNIT(TAFNC_F21_Class, 21)
public:
    void Display() override;
};

// F22 当月总加无功电能量.
class TAFNC_F22_Class : public TAFNC_GroupEnergy_Class {
    TB_UNIT(TAFNC_F22_Class, 22)
public:
    void Display() override;
};

// F23 终端当前剩余电量（费）: A.3.
inline constexpr auto AfncF23Layout = MakeLayout(Fmt(3, "Remaining"));
class TAFNC_F23_Class : public TAFNC_Layout_Class<AfncF23Layout, PnGroup> {
    TB_UNIT(TAFNC_F23_Class, 23)
public:
    void Display() override;
};

// F24 当前功率下浮控控后总加有功功率冻结值: A.2.
class TAFNC_F24_Class : public TAFNC_Layout_Class<AfncGroupPowerLayout, PnGroup> {
    TB_UNIT(TAFNC_F24_Class, 24)
public:
    void Display() override;
};
