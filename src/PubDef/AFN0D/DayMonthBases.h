#pragma once
// The day and month bases of the class-2 blocks: a unit is the time tag (Td_d 3 bytes or Td_m 2
// bytes) and one block of BlockCodecs.h. For each block, TAFND_<Block>_Basic_Class<Layout,
// FreezeKind> holds the shared display; its _Day_ and _Mon_ classes fix the layout (tag + block)
// and the freeze kind (1 day, 3 month). A member gives its Fn and its captions; a member frozen
// on the meter-reading day derives from TAFND_ReadingDay<Day class>.
#include <cstdint>
#include <string>

#include "PubDef/AFN0D/BlockCodecs.h"
#include "PubDef/AFN0D/TAFND_Basic_Class.h"
#include "PubDef/Frame/ItemOut.h"

// A day unit frozen on the meter-reading day: the same tag and block, freeze kind 2.
template <class TDay>
class TAFND_ReadingDay : public TDay {
public:
    uint8_t GetFreezeKind() const override { return 2; }
};

// A member of a fixed-block family: class name, base and Fn.
#define TB_FIXED_ITEM(Name, Base, FnNo) \
    class Name : public Base {          \
        TB_UNIT(Name, FnNo)             \
    };

// What the day and month bases share: the period captions by the freeze kind.
template <const auto& L, uint8_t Kind>
class TAFND_DayMonth_Class : public TAFND_Layout_Class<L, Kind> {
public:
    // The period caption handed to a fixed block ("日冻结日" / "月冻结月").
    virtual std::string GetPeriodName() const { return Kind == 3 ? "月冻结月" : "日冻结日"; }

protected:
    // The period word of energies and total-add groups ("日" / "月").
    static std::string PeriodWord() { return Kind == 3 ? "月" : "日"; }
    // The tag line of the total-add group units: "数据时标  = 20yy年mm月dd日 " or "... 20yy年mm月 ".
    void ShowTimeTagYmd() const {
        if constexpr (Kind == 3) {
            const TDataFormat21Rec m = this->Rec.template Decode<TDataFormat21Class>("Td_m");
            this->OutputFormat(0, "数据时标  = 20%.2d年%.2d月 ", m.Year, m.Month);
        } else {
            const TDataFormat20Rec d = this->Rec.template Decode<TDataFormat20Class>("Td_d");
            this->OutputFormat(0, "数据时标  = 20%.2d年%.2d月%.2d日 ", d.Year, d.Month, d.Day);
        }
    }
};

// ---- Counted blocks with a direction or an energy kind -----------------------------------

// A counted block shown with its direction; GetItemName: "正向" or "反向".
template <class TCodec, const auto& L, uint8_t Kind>
class TAFND_Directed_Class : public TAFND_DayMonth_Class<L, Kind> {
public:
    virtual std::string GetItemName() const = 0;
    void Display() override {
        TAFND_Layout_Class<L, Kind>::Display();
        TCodec::Display(this->Rec, *this, GetItemName());
    }
};

// Energy indications.
template <const auto& L, uint8_t Kind>
using TAFND_ENDisp_Basic_Class = TAFND_Directed_Class<TEnYgWgClass, L, Kind>;
using TAFND_ENDisp_Day_Class = TAFND_ENDisp_Basic_Class<EnDispDayLayout, 1>;
using TAFND_ENDisp_Mon_Class = TAFND_ENDisp_Basic_Class<EnDispMonLayout, 3>;

// Maximum demands.
template <const auto& L, uint8_t Kind>
using TAFND_Demand_Basic_Class = TAFND_Directed_Class<TDemandClass, L, Kind>;
using TAFND_Demand_Day_Class = TAFND_Demand_Basic_Class<DemandDayLayout, 1>;
using TAFND_Demand_Mon_Class = TAFND_Demand_Basic_Class<DemandMonLayout, 3>;

// Energies of a measuring point; GetItemName: the energy kind ("正向有功" ...).
template <const auto& L, uint8_t Kind>
class TAFND_Energy_Basic_Class : public TAFND_DayMonth_Class<L, Kind> {
public:
    virtual std::string GetItemName() const = 0;
    std::string GetPeriodName() const override { return this->PeriodWord(); }
    void Display() override {
        TAFND_Layout_Class<L, Kind>::Display();
        TEnergyClass::Display(this->Rec, *this, GetPeriodName(), GetItemName());
    }
};
using TAFND_Energy_Day_Class = TAFND_Energy_Basic_Class<EnergyDayLayout, 1>;
using TAFND_Energy_Mon_Class = TAFND_Energy_Basic_Class<EnergyMonLayout, 3>;

// Energies of a total-add group (A.3 values in the energy layout); GetItemName: "有功" or
// "无功". Shown by TAFN0DG8EnergyClass.
struct TAFN0DG8EnergyClass {
    template <class TRec>
    static void Display(TRec& Rec, const TDebugOuputObject& Out, const std::string& P, const std::string& K) {
        Out.OutputFormat(0, "费率数M   = %2d", Rec.Int("M"));
        Out.Output("", 0);
        // The formatter appends kWh or MWh by the value's unit flag; the unit text is not shown.
        const char* unit = K.find("有功") != std::string::npos ? " (kWh)" : " (kvarh)";
        block_detail::ShowRates(
            Rec, "Total", "Rate", Format("%s累计总%s电能量 = ", P, K),
            [&](int i) { return Format("费率%d%s累计%s总电能量 = ", i, P, K); }, true, Out, unit);
    }
};
template <const auto& L, uint8_t Kind>
class TAFND_G8Energy_Basic_Class : public TAFND_DayMonth_Class<L, Kind> {
public:
    uint8_t GetPnKind() const override { return 1; }
    virtual std::string GetItemName() const = 0;
    std::string GetPeriodName() const override { return this->PeriodWord(); }
    void Display() override {
        TAFND_Basic_Class::Display();
        this->ShowTimeTagYmd();
        TAFN0DG8EnergyClass::Display(this->Rec, *this, GetPeriodName(), GetItemName());
    }
};
using TAFND_G8Energy_Day_Class = TAFND_G8Energy_Basic_Class<G8EnergyDayLayout, 1>;
using TAFND_G8Energy_Mon_Class = TAFND_G8Energy_Basic_Class<G8EnergyMonLayout, 3>;

// ---- Fixed blocks ------------------------------------------------------------------------

// A day or month unit of one fixed block shown by TCodec.
template <class TCodec, const auto& L, uint8_t Kind>
class TAFND_FixedBlock_Class : public TAFND_DayMonth_Class<L, Kind> {
public:
    void Display() override {
        TAFND_Layout_Class<L, Kind>::Display();
        TCodec::Display(this->Rec, *this);
    }
};

template <const auto& L, uint8_t Kind>
using TAFND_MaxPower_Basic_Class = TAFND_FixedBlock_Class<TMaxPowerClass, L, Kind>;
using TAFND_MaxPower_Day_Class = TAFND_MaxPower_Basic_Class<MaxPowerDayLayout, 1>;
using TAFND_MaxPower_Mon_Class = TAFND_MaxPower_Basic_Class<MaxPowerMonLayout, 3>;

template <const auto& L, uint8_t Kind>
using TAFND_MaxDemand_Basic_Class = TAFND_FixedBlock_Class<TMaxDemandClass, L, Kind>;
using TAFND_MaxDemand_Day_Class = TAFND_MaxDemand_Basic_Class<MaxDemandDayLayout, 1>;
using TAFND_MaxDemand_Mon_Class = TAFND_MaxDemand_Basic_Class<MaxDemandMonLayout, 3>;

template <const auto& L, uint8_t Kind>
using TAFND_Vol_Stat_Basic_Class = TAFND_FixedBlock_Class<TVoltageStatisticsDataClass, L, Kind>;
using TAFND_Vol_Stat_Day_Class = TAFND_Vol_Stat_Basic_Class<VolStatDayLayout, 1>;
using TAFND_Vol_Stat_Mon_Class = TAFND_Vol_Stat_Basic_Class<VolStatMonLayout, 3>;

// The day and month unbalance blocks differ (times A.18 / A.17): two bases.
using TAFND_DegreeOfUnbalanceTime_Basic_Class =
    TAFND_FixedBlock_Class<TDegreeOfUnbalanceTimeClass, UnbalanceDayLayout, 1>;
using TAFND_DegreeOfUnbalanceTimeMonth_Basic_Class =
    TAFND_FixedBlock_Class<TDegreeOfUnbalanceTimeMonthClass, UnbalanceMonLayout, 3>;
using TAFND_DegreeOfUnbalanceTime_Day_Class = TAFND_DegreeOfUnbalanceTime_Basic_Class;
using TAFND_DegreeOfUnbalanceTime_Mon_Class = TAFND_DegreeOfUnbalanceTimeMonth_Basic_Class;

template <const auto& L, uint8_t Kind>
using TAFND_CurrentOutOfLimit_Basic_Class = TAFND_FixedBlock_Class<TCurrentOutOfLimitDataClass, L, Kind>;
using TAFND_CurrentOutOfLimit_Day_Class = TAFND_CurrentOutOfLimit_Basic_Class<CurrentOutOfLimitDayLayout, 1>;
using TAFND_CurrentOutOfLimit_Mon_Class = TAFND_CurrentOutOfLimit_Basic_Class<CurrentOutOfLimitMonLayout, 3>;

template <const auto& L, uint8_t Kind>
using TAFND_ApparentPowerOutOfLimit_Basic_Class = TAFND_FixedBlock_Class<TApparentPowerOutOfLimitTimeClass, L, Kind>;
using TAFND_ApparentPowerOutOfLimit_Day_Class = TAFND_ApparentPowerOutOfLimit_Basic_Class<ApparentPowerDayLayout, 1>;
using TAFND_ApparentPowerOutOfLimit_Mon_Class = TAFND_ApparentPowerOutOfLimit_Basic_Class<ApparentPowerMonLayout, 3>;

// ---- Extreme active powers of a total-add group ------------------------------------------

// 12 bytes: maximum active power A.2 and its time A.18, minimum and its time, minutes with zero
// active power.
inline constexpr auto MaxMinPowerSumBlock =
    MakeLayout(Fmt(2, "Max"), Fmt(18, "MaxTime"), Fmt(2, "Min"), Fmt(18, "MinTime"), Bin("ZeroMinutes", 2));
inline constexpr auto MaxMinPowerSumDayLayout = JoinLayouts<TdDay, MaxMinPowerSumBlock>();
inline constexpr auto MaxMinPowerSumMonLayout = JoinLayouts<TdMonth, MaxMinPowerSumBlock>();

template <const auto& L, uint8_t Kind>
class TAFN0D_MaxMinPowerSum_Basic_Class : public TAFND_DayMonth_Class<L, Kind> {
public:
    uint8_t GetPnKind() const override { return 1; }
    std::string GetPeriodName() const override { return this->PeriodWord(); }
    void Display() override {
        TAFND_Basic_Class::Display();
        this->ShowTimeTagYmd();
        const std::string p = GetPeriodName();
        auto& rec = this->Rec;
        OutField(*this, p + "最大有功功率         = ", rec, "Max", " (kW)");
        OutField(*this, p + "最大有功功率发生时间 = ", rec, "MaxTime", "");
        OutField(*this, p + "最小有功功率         = ", rec, "Min", " (kW)");
        OutField(*this, p + "最小有功功率发生时间 = ", rec, "MinTime", "");
        this->OutWord("有功功率为零" + p + "累计时间 = ", rec.Ptr("ZeroMinutes"), " 分钟");
        this->Output("", 0);
    }
};
using TAFN0D_MaxMinPowerSum_Day_Class = TAFN0D_MaxMinPowerSum_Basic_Class<MaxMinPowerSumDayLayout, 1>;
using TAFN0D_MaxMinPowerSum_Mon_Class = TAFN0D_MaxMinPowerSum_Basic_Class<MaxMinPowerSumMonLayout, 3>;
