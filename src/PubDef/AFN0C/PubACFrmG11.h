#pragma once
// Class-1 hour-frozen data of a total-add group: powers (F81, F82) and energies (F83, F84) of
// the last hour, and the program's own energy indications by rate (F85 to F88).
#include <string>

#include "PubDef/AFN0C/TAFNC_Basic_Class.h"

// A total-add group's hour-frozen unit: the hour tag, one value of format No per point.
template <int No>
class TAFNC_HourSum_Class : public TAFNC_Hour_Basic_Class<HourLayout<No>> {
public:
    uint8_t GetPnKind() const override { return 1; }
};

// F81 小时冻结总加有功功率 (A.2).
class TAFNC_F81_Class : public TAFNC_HourSum_Class<2> {
    TB_UNIT(TAFNC_F81_Class, 81)
public:
    void Display() override;
};

// F82 小时冻结总加无功功率 (A.2).
class TAFNC_F82_Class : public TAFNC_HourSum_Class<2> {
    TB_UNIT(TAFNC_F82_Class, 82)
public:
    void Display() override;
};

// F83 小时冻结总加有功总电能量 (A.3).
class TAFNC_F83_Class : public TAFNC_HourSum_Class<3> {
    TB_UNIT(TAFNC_F83_Class, 83)
public:
    void Display() override;
};

// F84 小时冻结总加无功总电能量 (A.3).
class TAFNC_F84_Class : public TAFNC_HourSum_Class<3> {
    TB_UNIT(TAFNC_F84_Class, 84)
public:
    void Display() override;
};

// Hour-frozen energy indications by rate: the hour tag, the rate count M, then per point the
// total and M rate indications (A.11).
inline constexpr auto HourRateLayout =
    MakeLayout(Bcd("Hour", 1), Bcd("Density", 1), Bin("M", 1),
               Fmt(11, "Value").CountBy("Density", HourPoints).TimesCount("M", CountPlusOne));

// F85 to F88, the program's own, of a total-add group.
class TAFNC_HourRateSum_Class : public TAFNC_Hour_Basic_Class<HourRateLayout> {
public:
    uint8_t GetPnKind() const override { return 1; }
    void Display() override;

protected:
    virtual const char* TotalLabel() const = 0;  // the total's label
    virtual const char* RateLabel() const = 0;   // "%d" the rate
    virtual const char* UnitText() const = 0;
};

#define TB_HOUR_RATE_SUM(Name, FnNo, Total, Rate, Unit)           \
    class Name : public TAFNC_HourRateSum_Class {                 \
        TB_UNIT(Name, FnNo)                                       \
    protected:                                                    \
        const char* TotalLabel() const override { return Total; } \
        const char* RateLabel() const override { return Rate; }   \
        const char* UnitText() const override { return Unit; }    \
    };

TB_HOUR_RATE_SUM(TAFNC_F85_class, 85, "小时冻结正向有功总电能量示值= ", "小时冻结正向有功费率%d电能量示值= ", "kwh")
TB_HOUR_RATE_SUM(TAFNC_F86_class, 86, "小时冻结正向无功总电能量示值= ", "小时冻结正向无功费率%d电能量示值= ", "kvarh")
TB_HOUR_RATE_SUM(TAFNC_F87_class, 87, "小时冻结反向有功总电能量示值= ", "小时冻结反向有功费率%d电能量示值= ", "kwh")
TB_HOUR_RATE_SUM(TAFNC_F88_class, 88, "小时冻结反向有无功总电能量示值= ", "小时冻结反向无功费率%d电能量示值= ", "kvarh")
#undef TB_HOUR_RATE_SUM
