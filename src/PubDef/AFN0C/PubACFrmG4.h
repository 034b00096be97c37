#pragma once
// Class-1 data of a measuring point (Pn kind 2), as read from its meter: instantaneous values
// (F25), phase breaks (F26), meter clock and event counters (F27), running-status words (F28),
// copper and iron losses (F29, F30), per-phase energy indications (F31, F32).
#include <cstdint>

#include "PubDef/AFN0C/TAFNC_Basic_Class.h"

inline constexpr uint8_t PnPoint = 2;

// F25 当前三相及总有/无功功率、功率因数，三相电压、电流、零序电流: total, A, B, C (voltages
// A, B, C; currents A, B, C and zero-sequence).
inline constexpr auto AfncF25Layout =
    MakeLayout(Fmt(15, "Time"), Fmt(9, "Active").Times(4), Fmt(9, "Reactive").Times(4), Fmt(5, "Factor").Times(4),
               Fmt(7, "Voltage").Times(3), Fmt(25, "Current").Times(4), Fmt(9, "Apparent").Times(4));
class TAFNC_F25_Class : public TAFNC_Layout_Class<AfncF25Layout, PnPoint> {
    TB_UNIT(TAFNC_F25_Class, 25)
public:
    void Display() override;
};

// F26 A、B、C三相断相统计数据及最近一次断相记录: total, A, B, C of each.
inline constexpr auto AfncF26Layout =
    MakeLayout(Fmt(15, "Time"), Fmt(10, "Breaks").Times(4), Fmt(10, "BreakMinutes").Times(4),
               Fmt(17, "BreakStart").Times(4), Fmt(17, "BreakEnd").Times(4));
class TAFNC_F26_Class : public TAFNC_Layout_Class<AfncF26Layout, PnPoint> {
    TB_UNIT(TAFNC_F26_Class, 26)
public:
    void Display() override;
};

// F27 电能表日历时钟、编程次数及其最近一次操作时间.
inline constexpr auto AfncF27Layout = MakeLayout(
    Fmt(15, "Time"), Fmt(1, "MeterClock"), Raw("BatteryMinutes", 4), Fmt(10, "Programs"), Fmt(1, "LastProgram"),
    Fmt(10, "EnergyClears"), Fmt(1, "LastEnergyClear"), Fmt(10, "DemandClears"), Fmt(1, "LastDemandClear"),
    Fmt(10, "EventClears"), Fmt(1, "LastEventClear"), Fmt(10, "ClockSets"), Fmt(1, "LastClockSet"));
class TAFNC_F27_Class : public TAFNC_Layout_Class<AfncF27Layout, PnPoint> {
    TB_UNIT(TAFNC_F27_Class, 27)
public:
    void Display() override;
};

// F28 电表运行状态字及其变位标志: change flags of words 1 to 7, then words 1 to 7.
inline constexpr auto AfncF28Layout = MakeLayout(Fmt(15, "Time"), Bin("Change", 2).Times(7), Bin("Status", 2).Times(7));
class TAFNC_F28GB_Class : public TAFNC_Layout_Class<AfncF28Layout, PnPoint> {
    TB_UNIT(TAFNC_F28GB_Class, 28)
public:
    void Display() override;
};

// Copper-loss and iron-loss active total energy (A.14); the reading time is not shown.
inline constexpr auto AfncLossLayout = MakeLayout(Fmt(15, "Time"), Fmt(14, "Copper"), Fmt(14, "Iron"));

// F29 当前铜损、铁损有功总电能示值.
class TAFNC_F29GB_Class : public TAFNC_Layout_Class<AfncLossLayout, PnPoint> {
    TB_UNIT(TAFNC_F29GB_Class, 29)
public:
    void Display() override;
};

// F30 上一结算日当前铜损、铁损有功总电能示值.
class TAFNC_F30GB_Class : public TAFNC_Layout_Class<AfncLossLayout, PnPoint> {
    TB_UNIT(TAFNC_F30GB_Class, 30)
public:
    void Display() override;
};

// Per phase A, B, C: forward and reverse active (A.14), combined reactive 1 and 2 (A.11).
inline constexpr auto AfncPhaseEnergyLayout =
    MakeLayout(Fmt(15, "Time"), Group("Phase", 4).Times(3), Fmt(14, "FwdActive"), Fmt(14, "RevActive"),
               Fmt(11, "Reactive1"), Fmt(11, "Reactive2"));

// F31 and F32 share their lines under a label prefix.
class TAFNC_PhaseEnergy_Class : public TAFNC_Layout_Class<AfncPhaseEnergyLayout, PnPoint> {
protected:
    void ShowPhases(const char* Prefix);
};

// F31 当前A、B、C三相正/反向有功电能示值、组合无功1/2电能示值.
class TAFNC_F31GB_Class : public TAFNC_PhaseEnergy_Class {
    TB_UNIT(TAFNC_F31GB_Class, 31)
public:
    void Display() override;
};

// F32 上一结算日A、B、C三相正/反向有功电能示值、组合无功1/2电能示值.
class TAFNC_F32GB_Class : public TAFNC_PhaseEnergy_Class {
    TB_UNIT(TAFNC_F32GB_Class, 32)
public:
    void Display() override;
};
