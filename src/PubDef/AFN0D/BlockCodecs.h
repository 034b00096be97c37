#pragma once
// The data blocks that class-2 day and month units share (and class-1 F179/F180 the voltage
// statistics): each codec names its block's record layout and writes the block's lines
// through the unit that holds it. Load, length and write-back follow from the layout; the
// day and month layouts put their time tag in front (JoinLayouts<TdDay, Block>()).
//
// A codec's Display takes the unit's record (any layout that holds the block's fields) and the
// unit itself as the output, so the lines reach the unit's sink.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "PubDef/AFN0C/PubACFrmG5.h"
#include "PubDef/AFN0D/TAFND_Basic_Class.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Frame/DebugOutput.h"
#include "PubDef/Frame/ItemOut.h"
#include "PubDef/Registry/RecordLayout.h"

namespace block_detail {

// A total and its rate values by the format their layout declares, the total's label and
// Rate(i) the label of rate i (from 1); an empty line after it when Blank.
template <class TRec, class TRate>
void ShowRates(TRec& Rec, typename TRec::TName Total, typename TRec::TName Rates, const std::string& TotalLabel,
               TRate RateLabel, bool Blank, const TDebugOuputObject& Out, std::string_view Unit = "") {
    OutField(Out, TotalLabel, Rec, Total, Unit);
    for (size_t i = 0; i < Rec.Loaded(Rates); ++i)
        OutField(Out, RateLabel(static_cast<int>(i) + 1), Rec, Rates, Unit, i);
    if (Blank) Out.Output("", 0);
}

// The reading time, the rate count and an empty line.
template <class TRec>
void ShowReadingHead(TRec& Rec, const TDebugOuputObject& Out) {
    OutField(Out, "抄表日期  = ", Rec, "Time", "");
    Out.OutByte("费率数M   = ", static_cast<uint8_t>(Rec.Uint("M")), "");
    Out.Output("", 0);
}

}  // namespace block_detail

// Energy indications (23 + 17 x M bytes): reading time A.15, M, active total and rates A.14,
// reactive total and rates A.11, then two quadrant totals with their rates A.11. The wire
// layout of class-1 F33.
struct TEnYgWgClass {
    static constexpr const auto& Layout = RateBlocksLayout<CountRates, 14, 11, 11, 11>;

    // D: "正向" or "反向"; it also picks the quadrants (一/四 forward, 二/三 reverse).
    template <class TRec>
    static void Display(TRec& Rec, const TDebugOuputObject& Out, const std::string& D) {
        using block_detail::ShowRates;
        block_detail::ShowReadingHead(Rec, Out);
        ShowRates(
            Rec, "Total1", "Rate1",
            D + "有功总电能示值      = ", [&D](int i) { return Format("费率%d%s有功总电能示值 = ", i, D); }, true, Out);
        ShowRates(
            Rec, "Total2", "Rate2",
            D + "无功总电能示值      = ", [&D](int i) { return Format("费率%d%s无功总电能示值 = ", i, D); }, true, Out);
        const bool forward = D == "正向";
        const std::string q1 = forward ? "一象限" : "二象限", q4 = forward ? "四象限" : "三象限";
        ShowRates(
            Rec, "Total3", "Rate3",
            q1 + "无功总电能示值    = ", [&q1](int i) { return Format("费率%d%s无功电能示值 = ", i, q1); }, true, Out);
        ShowRates(
            Rec, "Total4", "Rate4",
            q4 + "无功总电能示值    = ", [&q4](int i) { return Format("费率%d%s无功电能示值 = ", i, q4); }, false, Out);
    }
};

// Maximum demands (20 + 14 x M bytes): reading time A.15, M, active total and rates A.23, their
// times A.17, reactive total and rates A.23, their times A.17. The wire layout of class-1 F35.
struct TDemandClass {
    static constexpr const auto& Layout = RateBlocksLayout<CountRates, 23, 17, 23, 17>;

    template <class TRec>
    static void Display(TRec& Rec, const TDebugOuputObject& Out, const std::string& D) {
        using block_detail::ShowRates;
        block_detail::ShowReadingHead(Rec, Out);
        auto label = [&D](const char* F) { return [F, &D](int i) { return Format(D + F, i); }; };
        ShowRates(Rec, "Total1", "Rate1", D + "有功总最大需量     = ", label("有功费率%2d最大需量 = "), true, Out);
        ShowRates(Rec, "Total2", "Rate2",
                  D + "有功总最大需量发生时间       = ", label("有功费率%2d最大需量发生时间   = "), true, Out);
        ShowRates(Rec, "Total3", "Rate3", D + "无功总最大需量     = ", label("无功费率%2d最大需量 = "), true, Out);
        ShowRates(Rec, "Total4", "Rate4",
                  D + "无功总最大需量发生时间       = ", label("无功费率%2d最大需量发生时间   = "), true, Out);
    }
};

// Energies (5 + 4 x M bytes): M, the total and M rate values, A.13 (class-2 total-add groups
// keep A.3 values in the same places, G8EnergyBlock, and show them with TAFN0DG8EnergyClass).
inline constexpr auto EnergyBlock = MakeLayout(Bin("M", 1), Fmt(13, "Total"), Fmt(13, "Rate").CountBy("M"));
inline constexpr auto G8EnergyBlock = MakeLayout(Bin("M", 1), Fmt(3, "Total"), Fmt(3, "Rate").CountBy("M"));
struct TEnergyClass {
    static constexpr const auto& Layout = EnergyBlock;

    // P: the period word ("日", "月"); K: the energy kind ("正向有功" ...).
    template <class TRec>
    static void Display(TRec& Rec, const TDebugOuputObject& Out, const std::string& P, const std::string& K) {
        Out.OutByte("费率数M   = ", static_cast<uint8_t>(Rec.Uint("M")), "");
        Out.Output("", 0);
        block_detail::ShowRates(
            Rec, "Total", "Rate", Format("%s%s总电能量 = ", P, K),
            [&](int i) { return Format("%s费率%d%s总电能量 = ", P, i, K); }, true, Out);
    }
};

// ---- Fixed blocks ------------------------------------------------------------------------

// Maximum active powers (32 bytes): total, A, B, C each A.23 with its time A.18, then the
// minutes with zero active power (total, A, B, C).
inline constexpr auto MaxPowerBlock =
    MakeLayout(Group("Max", 2).Times(4), Fmt(23, "Power"), Fmt(18, "Time"), Bin("ZeroMinutes", 2).Times(4));
struct TMaxPowerClass {
    static constexpr const auto& Layout = MaxPowerBlock;
    template <class TRec>
    static void Display(TRec& Rec, const TDebugOuputObject& Out);
};

// Maximum active demands (24 bytes): total, A, B, C each A.23 with its time A.18.
inline constexpr auto MaxDemandBlock = MakeLayout(Group("Max", 2).Times(4), Fmt(23, "Demand"), Fmt(18, "Time"));
struct TMaxDemandClass {
    static constexpr const auto& Layout = MaxDemandBlock;
    template <class TRec>
    static void Display(TRec& Rec, const TDebugOuputObject& Out);
};

// Voltage statistics (93 bytes): five minute counters per phase (above upper-upper, below
// lower-lower, above upper, below lower, within limits), per phase the maximum and minimum
// (A.7) with their times (A.18), the three averages (A.7), and per phase the above-upper,
// below-lower and qualified rates (A.25).
inline constexpr auto VolStatBlock = MakeLayout(Bin("Minutes", 2).Times(15), Group("Extreme", 4).Times(3),
                                                Fmt(7, "Max"), Fmt(18, "MaxTime"), Fmt(7, "Min"), Fmt(18, "MinTime"),
                                                Fmt(7, "Average").Times(3), Fmt(25, "Rate").Times(9));
struct TVoltageStatisticsDataClass {
    static constexpr const auto& Layout = VolStatBlock;
    template <class TRec>
    static void Display(TRec& Rec, const TDebugOuputObject& Out);
};

// Unbalance (14 bytes day, 16 month): current and voltage limit minutes, then the current and
// the voltage maximum (A.5) with its time (A.18 day, A.17 month).
template <int TimeFormat>
consteval auto MakeUnbalanceBlock() {
    return MakeLayout(Bin("CurrentMinutes", 2), Bin("VoltageMinutes", 2), Fmt(5, "CurrentMax"),
                      Fmt(TimeFormat, "CurrentTime"), Fmt(5, "VoltageMax"), Fmt(TimeFormat, "VoltageTime"));
}
inline constexpr auto UnbalanceDayBlock = MakeUnbalanceBlock<18>();
inline constexpr auto UnbalanceMonthBlock = MakeUnbalanceBlock<17>();
struct TDegreeOfUnbalanceTimeClass {
    static constexpr const auto& Layout = UnbalanceDayBlock;
    template <class TRec>
    static void Display(TRec& Rec, const TDebugOuputObject& Out);
};
struct TDegreeOfUnbalanceTimeMonthClass {
    static constexpr const auto& Layout = UnbalanceMonthBlock;
    template <class TRec>
    static void Display(TRec& Rec, const TDebugOuputObject& Out);
};

// Current limits (38 bytes): seven minute counters (A above upper-upper, A above upper, the
// same for B and C, zero sequence above upper), then the maxima of A, B, C and zero sequence
// (A.25) with their times (A.18).
inline constexpr auto CurrentOutOfLimitBlock =
    MakeLayout(Bin("Minutes", 2).Times(7), Group("Max", 2).Times(4), Fmt(25, "Current"), Fmt(18, "Time"));
struct TCurrentOutOfLimitDataClass {
    static constexpr const auto& Layout = CurrentOutOfLimitBlock;
    template <class TRec>
    static void Display(TRec& Rec, const TDebugOuputObject& Out);
};

// Apparent power limits (4 bytes): minutes above the upper-upper and above the upper limit.
inline constexpr auto ApparentPowerOutOfLimitBlock = MakeLayout(Bin("Minutes", 2).Times(2));
struct TApparentPowerOutOfLimitTimeClass {
    static constexpr const auto& Layout = ApparentPowerOutOfLimitBlock;
    template <class TRec>
    static void Display(TRec& Rec, const TDebugOuputObject& Out);
};

// ---- Units of the blocks: the time tag, then the block -----------------------------------

inline constexpr auto EnDispDayLayout = JoinLayouts<TdDay, RateBlocksLayout<CountRates, 14, 11, 11, 11>>();
inline constexpr auto EnDispMonLayout = JoinLayouts<TdMonth, RateBlocksLayout<CountRates, 14, 11, 11, 11>>();
inline constexpr auto DemandDayLayout = JoinLayouts<TdDay, RateBlocksLayout<CountRates, 23, 17, 23, 17>>();
inline constexpr auto DemandMonLayout = JoinLayouts<TdMonth, RateBlocksLayout<CountRates, 23, 17, 23, 17>>();
inline constexpr auto EnergyDayLayout = JoinLayouts<TdDay, EnergyBlock>();
inline constexpr auto EnergyMonLayout = JoinLayouts<TdMonth, EnergyBlock>();
inline constexpr auto G8EnergyDayLayout = JoinLayouts<TdDay, G8EnergyBlock>();
inline constexpr auto G8EnergyMonLayout = JoinLayouts<TdMonth, G8EnergyBlock>();
inline constexpr auto MaxPowerDayLayout = JoinLayouts<TdDay, MaxPowerBlock>();
inline constexpr auto MaxPowerMonLayout = JoinLayouts<TdMonth, MaxPowerBlock>();
inline constexpr auto MaxDemandDayLayout = JoinLayouts<TdDay, MaxDemandBlock>();
inline constexpr auto MaxDemandMonLayout = JoinLayouts<TdMonth, MaxDemandBlock>();
inline constexpr auto VolStatDayLayout = JoinLayouts<TdDay, VolStatBlock>();
inline constexpr auto VolStatMonLayout = JoinLayouts<TdMonth, VolStatBlock>();
inline constexpr auto UnbalanceDayLayout = JoinLayouts<TdDay, UnbalanceDayBlock>();
inline constexpr auto UnbalanceMonLayout = JoinLayouts<TdMonth, UnbalanceMonthBlock>();
inline constexpr auto CurrentOutOfLimitDayLayout = JoinLayouts<TdDay, CurrentOutOfLimitBlock>();
inline constexpr auto CurrentOutOfLimitMonLayout = JoinLayouts<TdMonth, CurrentOutOfLimitBlock>();
inline constexpr auto ApparentPowerDayLayout = JoinLayouts<TdDay, ApparentPowerOutOfLimitBlock>();
inline constexpr auto ApparentPowerMonLayout = JoinLayouts<TdMonth, ApparentPowerOutOfLimitBlock>();
