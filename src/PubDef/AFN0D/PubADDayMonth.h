#pragma once
// Class-2 day and month units: a total-add group's monthly over-limit times and energies (F65,
// F66), a DC analog point's day and month statistics (F129, F130), the per-phase readings frozen
// by day and month (F153-F160), and the day meter purchase data and unbalance probabilities
// (F210-F212).
#include <array>
#include <string>

#include "PubDef/AFN0D/TAFND_Basic_Class.h"
#include "PubDef/Frame/ItemOut.h"

// Minutes over the limit this month (BIN word, EEEEH no data), energy meanwhile (A.3).
inline constexpr auto OverLimitMonthLayout = MonthLayout(Bin("Minutes", 2), Fmt(3, "Energy"));

class TAFND_OverLimitMonth_Class : public TAFND_Layout_Class<OverLimitMonthLayout, 3> {
public:
    uint8_t GetPnKind() const override { return 1; }
    void Display() override;

protected:
    virtual const char* MinutesLabel() const = 0;  // before " = "
    virtual const char* EnergyLabel() const = 0;
};

class TAFND_F65_Class : public TAFND_OverLimitMonth_Class {
    TB_UNIT(TAFND_F65_Class, 65)
protected:
    const char* MinutesLabel() const override { return "超功率定值月累计时间"; }
    const char* EnergyLabel() const override { return "超功率定值的月累计电能量 = "; }
};

class TAFND_F66_Class : public TAFND_OverLimitMonth_Class {
    TB_UNIT(TAFND_F66_Class, 66)
protected:
    const char* MinutesLabel() const override { return "超月电能量定值月累计时间"; }
    const char* EnergyLabel() const override { return "超月电能量定值的月累计电能量 = "; }
};

// Minutes above the upper and below the lower limit (BIN words, EEEEH no data), the maximum and
// the minimum (A.2) with their times (A.18).
inline constexpr auto DcAnalogStatBlock = MakeLayout(Bin("Upper", 2), Bin("Lower", 2), Fmt(2, "Max"),
                                                     Fmt(18, "MaxTime"), Fmt(2, "Min"), Fmt(18, "MinTime"));
inline constexpr auto DcAnalogStatDay = JoinLayouts<TdDay, DcAnalogStatBlock>();
inline constexpr auto DcAnalogStatMonth = JoinLayouts<TdMonth, DcAnalogStatBlock>();

// The statistics lines of a DC analog point; Period "日" or "月".
template <const auto& L, uint8_t Tag>
class TAFND_DcAnalogStat_Class : public TAFND_Layout_Class<L, Tag> {
public:
    uint8_t GetPnKind() const override { return 3; }

protected:
    void ShowStatistics(const std::string& Period) {
        auto minutes = [&](typename TRecord<L>::TName Field, const char* Side) {
            const std::string label = "直流模拟量越" + std::string(Side) + "限" + Period + "累计时间=";
            this->Output(
                this->Rec.IsEE(Field) ? label + "无此项数据" : label + std::to_string(this->Rec.Uint(Field)) + "分钟",
                0);
        };
        minutes("Upper", "上");
        minutes("Lower", "下");
        OutField(*this, "直流模拟量" + Period + "最大值=", this->Rec, "Max", "");
        OutField(*this, "直流模拟量" + Period + "最大值发生时间=", this->Rec, "MaxTime", "");
        OutField(*this, "直流模拟量" + Period + "最小值=", this->Rec, "Min", "");
        OutField(*this, "直流模拟量" + Period + "最小值发生时间=", this->Rec, "MinTime", "");
    }
};

class TAFND_F129_Class : public TAFND_DcAnalogStat_Class<DcAnalogStatDay, 1> {
    TB_UNIT(TAFND_F129_Class, 129)
public:
    void Display() override;
};

// A month unit whose header names the day freeze kind.
class TAFND_F130_Class : public TAFND_DcAnalogStat_Class<DcAnalogStatMonth, 3> {
    TB_UNIT(TAFND_F130_Class, 130)
public:
    uint8_t GetFreezeKind() const override { return 1; }
    void Display() override;
};

// The time the meter was read (A.15), then the readings of phases A, B, C (A.14 or A.11).
template <int No>
consteval auto MakePhaseReadingDay() {
    return DayLayout(Fmt(15, "ReadTime"), Fmt(No, "Reading").Times(3));
}
template <int No>
consteval auto MakePhaseReadingMonth() {
    return MonthLayout(Fmt(15, "ReadTime"), Fmt(No, "Reading").Times(3));
}
inline constexpr auto PhaseReadingDay14 = MakePhaseReadingDay<14>();
inline constexpr auto PhaseReadingDay11 = MakePhaseReadingDay<11>();
inline constexpr auto PhaseReadingMonth14 = MakePhaseReadingMonth<14>();
inline constexpr auto PhaseReadingMonth11 = MakePhaseReadingMonth<11>();

// Per-phase readings: L the layout, Tag its tag's freeze kind (1 day, 3 month), Freeze the kind
// the header names, No the readings' format.
template <const auto& L, uint8_t Tag, uint8_t Freeze, int No>
class TAFND_PhaseReading_Class : public TAFND_Layout_Class<L, Tag> {
public:
    uint8_t GetFreezeKind() const override { return Freeze; }
    void Display() override {
        TAFND_Basic_Class::Display();
        if constexpr (Tag == 1)
            OutField(*this, "起始时间  =", this->Rec, "Td_d", "");
        else
            OutField(*this, "月冻结类数据时标  =", this->Rec, "Td_m", "");
        InitPhaseNames();
        OutField(*this, "抄表时间 = ", this->Rec, "ReadTime", "");
        for (size_t i = 0; i < PhaseNames.size(); ++i) {
            OutField(*this, PhaseNames[i] + "  = ", this->Rec, "Reading", " Kwh", i);
        }
        this->Output("", 0);
    }
    // Fills PhaseNames with the captions of phases A, B, C.
    virtual void InitPhaseNames() = 0;

protected:
    std::array<std::string, 3> PhaseNames;
};

class TAFND_G153_Grp_Class : public TAFND_PhaseReading_Class<PhaseReadingDay14, 1, 1, 14> {};
class TAFND_G154_Grp_Class : public TAFND_PhaseReading_Class<PhaseReadingDay11, 1, 4, 11> {};
class TAFND_G157_Grp_Class : public TAFND_PhaseReading_Class<PhaseReadingMonth14, 3, 4, 14> {};
class TAFND_G158_Grp_Class : public TAFND_PhaseReading_Class<PhaseReadingMonth11, 3, 4, 11> {};

// A member names its reading: "A相" + Reading + "电能示值" and the same for B and C.
#define TB_PHASE_READING(Name, Base, FnNo, Reading)                                                   \
    class Name : public Base {                                                                        \
        TB_UNIT(Name, FnNo)                                                                           \
    public:                                                                                           \
        void InitPhaseNames() override {                                                              \
            PhaseNames = {"A相" Reading "电能示值", "B相" Reading "电能示值", "C相" Reading "电能示值"}; \
        }                                                                                             \
    };
TB_PHASE_READING(TAFND_F153_Class, TAFND_G153_Grp_Class, 153, "正向有功")
TB_PHASE_READING(TAFND_F154_Class, TAFND_G154_Grp_Class, 154, "正向无功")
TB_PHASE_READING(TAFND_F155_Class, TAFND_G153_Grp_Class, 155, "反向有功")
TB_PHASE_READING(TAFND_F156_Class, TAFND_G154_Grp_Class, 156, "反向无功")
TB_PHASE_READING(TAFND_F157_Class, TAFND_G157_Grp_Class, 157, "正向有功")
TB_PHASE_READING(TAFND_F158_Class, TAFND_G158_Grp_Class, 158, "正向无功")
TB_PHASE_READING(TAFND_F159_Class, TAFND_G157_Grp_Class, 159, "反向有功")
TB_PHASE_READING(TAFND_F160_Class, TAFND_G158_Grp_Class, 160, "反向无功")
#undef TB_PHASE_READING

// The day meter purchase and consumption data.
inline constexpr auto PurchaseDayLayout =
    DayLayout(Fmt(15, "ReadTime"), Fmt(8, "Purchases"), Fmt(14, "Remaining"), Fmt(14, "TotalPaid"),
              Fmt(11, "RemainingEnergy"), Fmt(11, "Overdraft"), Fmt(11, "TotalEnergy"), Fmt(11, "Credit"),
              Fmt(11, "Alarm"), Fmt(11, "Fault"));

class TAFND_F210_Class : public TAFND_Layout_Class<PurchaseDayLayout, 1> {
    TB_UNIT(TAFND_F210_Class, 210)
public:
    void Display() override;
};

// The 95 % probability values of the current and voltage unbalance (A.5).
inline constexpr auto UnbalanceBlock = MakeLayout(Fmt(5, "Current"), Fmt(5, "Voltage"));
inline constexpr auto UnbalanceDay = JoinLayouts<TdDay, UnbalanceBlock>();
inline constexpr auto UnbalanceMonth = JoinLayouts<TdMonth, UnbalanceBlock>();

class TAFND_F211_Class : public TAFND_Layout_Class<UnbalanceDay, 1> {
    TB_UNIT(TAFND_F211_Class, 211)
public:
    void Display() override;
};

class TAFND_F212_Class : public TAFND_Layout_Class<UnbalanceMonth, 3> {
    TB_UNIT(TAFND_F212_Class, 212)
public:
    void Display() override;
};
