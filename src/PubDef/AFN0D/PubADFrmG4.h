#pragma once
// Class-2 statistics of a measuring point: per day (F25 to F32) and per month (F33 to F39) the
// maximum power and demand, voltage statistics, unbalance, current and apparent-power limits,
// load rate (F31, F39) and phase breaks (F32).
#include <cstdint>

#include "PubDef/AFN0D/DayMonthBases.h"

TB_FIXED_ITEM(TAFND_F25_Class, TAFND_MaxPower_Day_Class, 25)
TB_FIXED_ITEM(TAFND_F26_Class, TAFND_MaxDemand_Day_Class, 26)
TB_FIXED_ITEM(TAFND_F27_Class, TAFND_Vol_Stat_Day_Class, 27)
TB_FIXED_ITEM(TAFND_F28_Class, TAFND_DegreeOfUnbalanceTime_Day_Class, 28)
TB_FIXED_ITEM(TAFND_F29_Class, TAFND_CurrentOutOfLimit_Day_Class, 29)
TB_FIXED_ITEM(TAFND_F30_Class, TAFND_ApparentPowerOutOfLimit_Day_Class, 30)
TB_FIXED_ITEM(TAFND_F33_Class, TAFND_MaxPower_Mon_Class, 33)
TB_FIXED_ITEM(TAFND_F34_Class, TAFND_MaxDemand_Mon_Class, 34)
TB_FIXED_ITEM(TAFND_F35_Class, TAFND_Vol_Stat_Mon_Class, 35)
TB_FIXED_ITEM(TAFND_F36_Class, TAFND_DegreeOfUnbalanceTime_Mon_Class, 36)
TB_FIXED_ITEM(TAFND_F37_Class, TAFND_CurrentOutOfLimit_Mon_Class, 37)
TB_FIXED_ITEM(TAFND_F38_Class, TAFND_ApparentPowerOutOfLimit_Mon_Class, 38)

// Load rate: maximum and minimum (A.5) with their times (A.18 day, A.17 month); written
// without the standard header.
template <int TimeFormat>
consteval auto MakeLoadRateBlock() {
    return MakeLayout(Fmt(5, "MaxRate"), Fmt(TimeFormat, "MaxTime"), Fmt(5, "MinRate"), Fmt(TimeFormat, "MinTime"));
}
inline constexpr auto LoadRateDayBlock = MakeLoadRateBlock<18>();
inline constexpr auto LoadRateMonthBlock = MakeLoadRateBlock<17>();
inline constexpr auto AfndF31Layout = JoinLayouts<TdDay, LoadRateDayBlock>();
inline constexpr auto AfndF39Layout = JoinLayouts<TdMonth, LoadRateMonthBlock>();

template <const auto& L, uint8_t Kind>
class TAFND_LoadRate_Class : public TAFND_Layout_Class<L, Kind> {
public:
    void Display() override;
};

// F31 daily load rate, 13 bytes.
class TAFND_F31_Class : public TAFND_LoadRate_Class<AfndF31Layout, 1> {
    TB_UNIT(TAFND_F31_Class, 31)
};

// F39 monthly load rate, 14 bytes.
class TAFND_F39_Class : public TAFND_LoadRate_Class<AfndF39Layout, 3> {
    TB_UNIT(TAFND_F39_Class, 39)
};

// F32 daily phase breaks, 64 bytes: reading date A.15; break counts and cumulative minutes
// (total, A, B, C; A.10); start and end of the last break (total, A, B, C; A.17). No standard
// header: the catalogue has no name for it.
inline constexpr auto AfndF32Layout =
    DayLayout(Fmt(15, "Date"), Fmt(10, "Count").Times(4), Fmt(10, "Minutes").Times(4), Fmt(17, "Start").Times(4),
              Fmt(17, "End").Times(4));
class TAFND_F32_Class : public TAFND_Layout_Class<AfndF32Layout, 1> {
    TB_UNIT(TAFND_F32_Class, 32)
public:
    void Display() override;
};
