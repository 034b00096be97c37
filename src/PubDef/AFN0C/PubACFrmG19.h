#pragma once
// Class-1 maximum demands with their times of a measuring point, as a total and per rate: of
// the current month (F145 to F148) and of the last settlement day (F149 to F152).
#include <utility>

#include "PubDef/AFN0C/PubACFrmG5.h"

// Reading time, M, the total demand and its time, then M pairs of demand and time; 13 + 7M
// bytes. M = EEH counts 238 rates, a length past any frame.
inline constexpr auto AfncFG19Layout =
    MakeLayout(Fmt(15, "Time"), Bin("M", 1), Fmt(23, "Total"), Fmt(17, "TotalTime"),
               Group("Rate", 2).CountBy("M", CountRates), Fmt(23, "Demand"), Fmt(17, "DemandTime"));

class TAFNC_FG19_Class : public TAFNC_Layout_Class<AfncFG19Layout, 2> {
public:
    void Display() override;
    // The name of the total demand and the prefix of the rate lines.
    virtual std::pair<const char*, const char*> GetItemNames() const = 0;
};

class TAFNC_F145_Class : public TAFNC_FG19_Class {
    TB_UNIT(TAFNC_F145_Class, 145)
public:
    std::pair<const char*, const char*> GetItemNames() const override { return {"正向有功总最大需量", "正向有功费率"}; }
};

class TAFNC_F146_Class : public TAFNC_FG19_Class {
    TB_UNIT(TAFNC_F146_Class, 146)
public:
    std::pair<const char*, const char*> GetItemNames() const override { return {"正向无功总最大需量", "正向无功费率"}; }
};

class TAFNC_F147_Class : public TAFNC_FG19_Class {
    TB_UNIT(TAFNC_F147_Class, 147)
public:
    std::pair<const char*, const char*> GetItemNames() const override { return {"反向有功总最大需量", "反向有功费率"}; }
};

class TAFNC_F148_Class : public TAFNC_FG19_Class {
    TB_UNIT(TAFNC_F148_Class, 148)
public:
    std::pair<const char*, const char*> GetItemNames() const override { return {"反向无功总最大需量", "反向无功费率"}; }
};

class TAFNC_F149_Class : public TAFNC_FG19_Class {
    TB_UNIT(TAFNC_F149_Class, 149)
public:
    std::pair<const char*, const char*> GetItemNames() const override { return {"正向有功总最大需量", "正向有功费率"}; }
};

class TAFNC_F150_Class : public TAFNC_FG19_Class {
    TB_UNIT(TAFNC_F150_Class, 150)
public:
    std::pair<const char*, const char*> GetItemNames() const override { return {"正向无功总最大需量", "正向无功费率"}; }
};

class TAFNC_F151_Class : public TAFNC_FG19_Class {
    TB_UNIT(TAFNC_F151_Class, 151)
public:
    std::pair<const char*, const char*> GetItemNames() const override { return {"反向有功总最大需量", "反向有功费率"}; }
};

class TAFNC_F152_Class : public TAFNC_FG19_Class {
    TB_UNIT(TAFNC_F152_Class, 152)
public:
    std::pair<const char*, const char*> GetItemNames() const override { return {"反向无功总最大需量", "反向无功费率"}; }
};
