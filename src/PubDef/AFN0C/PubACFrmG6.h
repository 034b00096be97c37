#pragma once
// Class-1 energy of the day (F41 to F44) and of the month (F45 to F48) of a measuring point:
// the rate count M, the total and M rate values, A.13 each.
#include <string>

#include "PubDef/AFN0C/PubACFrmG5.h"

// 5 + 4M bytes; M = EEH (no data) counts 238, a length past any frame.
inline constexpr auto AfncG6Layout =
    MakeLayout(Bin("M", 1), Fmt(13, "Total"), Fmt(13, "Rate").CountBy("M", CountRates));

// The shared display; each member names its period and its energy kind.
class TAFNC_G6_Class : public TAFNC_Layout_Class<AfncG6Layout, 2> {
public:
    void Display() override;
    virtual std::string GetPeriodName() const = 0;
    virtual std::string GetItemName() const = 0;
};

// F41 当日正向有功电能量（总、费率1~M）
class TAFNC_F41_Class : public TAFNC_G6_Class {
    TB_UNIT(TAFNC_F41_Class, 41)
public:
    std::string GetPeriodName() const override { return "当日"; }
    std::string GetItemName() const override { return "正向有功"; }
};

// F42 当日正向无功电能量（总、费率1~M）
class TAFNC_F42_Class : public TAFNC_G6_Class {
    TB_UNIT(TAFNC_F42_Class, 42)
public:
    std::string GetPeriodName() const override { return "当日"; }
    std::string GetItemName() const override { return "正向无功"; }
};

// F43 当日反向有功电能量（总、费率1~M）
class TAFNC_F43_Class : public TAFNC_G6_Class {
    TB_UNIT(TAFNC_F43_Class, 43)
public:
    std::string GetPeriodName() const override { return "当日"; }
    std::string GetItemName() const override { return "反向有功"; }
};

// F44 当日反向无功电能量（总、费率1~M）
class TAFNC_F44_Class : public TAFNC_G6_Class {
    TB_UNIT(TAFNC_F44_Class, 44)
public:
    std::string GetPeriodName() const override { return "当日"; }
    std::string GetItemName() const override { return "反向无功"; }
};

// F45 当月正向有功电能量（总、费率1~M）
class TAFNC_F45_Class : public TAFNC_G6_Class {
    TB_UNIT(TAFNC_F45_Class, 45)
public:
    std::string GetPeriodName() const override { return "当月"; }
    std::string GetItemName() const override { return "正向有功"; }
};

// F46 当月正向无功电能量（总、费率1~M）
class TAFNC_F46_Class : public TAFNC_G6_Class {
    TB_UNIT(TAFNC_F46_Class, 46)
public:
    std::string GetPeriodName() const override { return "当月"; }
    std::string GetItemName() const override { return "正向无功"; }
};

// F47 当月反向有功电能量（总、费率1~M）
class TAFNC_F47_Class : public TAFNC_G6_Class {
    TB_UNIT(TAFNC_F47_Class, 47)
public:
    std::string GetPeriodName() const override { return "当月"; }
    std::string GetItemName() const override { return "反向有功"; }
};

// F48 当月反向无功电能量（总、费率1~M）
class TAFNC_F48_Class : public TAFNC_G6_Class {
    TB_UNIT(TAFNC_F48_Class, 48)
public:
    std::string GetPeriodName() const override { return "当月"; }
    std::string GetItemName() const override { return "反向无功"; }
};
