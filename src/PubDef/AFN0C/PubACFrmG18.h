#pragma once
// Class-1 energy readings of a measuring point as a total and one value per rate: the current
// ones (F129 to F136, F177) and those of the last settlement day (F137 to F144, F178). Each
// member names the caption of its value.
#include <string>

#include "PubDef/AFN0C/PubACFrmG5.h"

// Reading time, M, the total and M rates: A.14 values (11 + 5M bytes) or A.11 (10 + 4M).
inline constexpr auto AfncReading5Layout =
    MakeLayout(Fmt(15, "Time"), Bin("M", 1), Fmt(14, "Total"), Fmt(14, "Rate").CountBy("M", CountRates));
inline constexpr auto AfncReading4Layout =
    MakeLayout(Fmt(15, "Time"), Bin("M", 1), Fmt(11, "Total"), Fmt(11, "Rate").CountBy("M", CountRates));

// A.14 readings; they also add a row to the statistics table when one is open.
class TAFNC_FG18_class : public TAFNC_Layout_Class<AfncReading5Layout, 2> {
public:
    void Display() override;
    virtual std::string GetItemName() const = 0;
};

// A.11 readings.
class TAFNC_FG181_class : public TAFNC_Layout_Class<AfncReading4Layout, 2> {
public:
    void Display() override;
    virtual std::string GetItemName() const = 0;
};

class TAFNC_F129_Class : public TAFNC_FG18_class {
    TB_UNIT(TAFNC_F129_Class, 129)
public:
    std::string GetItemName() const override { return "正向有功总电能示值"; }
};

class TAFNC_F130_Class : public TAFNC_FG181_class {
    TB_UNIT(TAFNC_F130_Class, 130)
public:
    std::string GetItemName() const override { return "正向无功（组合无功1）总电能示值"; }
};

class TAFNC_F131_Class : public TAFNC_FG18_class {
    TB_UNIT(TAFNC_F131_Class, 131)
public:
    std::string GetItemName() const override { return "反向有功总电能示值"; }
};

class TAFNC_F132_Class : public TAFNC_FG181_class {
    TB_UNIT(TAFNC_F132_Class, 132)
public:
    std::string GetItemName() const override { return "反向无功(组合无功2)总电能示值"; }
};

class TAFNC_F133_Class : public TAFNC_FG181_class {
    TB_UNIT(TAFNC_F133_Class, 133)
public:
    std::string GetItemName() const override { return "一象限无功总电能示值"; }
};

class TAFNC_F134_Class : public TAFNC_FG181_class {
    TB_UNIT(TAFNC_F134_Class, 134)
public:
    std::string GetItemName() const override { return "二象限无功总电能示值"; }
};

class TAFNC_F135_Class : public TAFNC_FG181_class {
    TB_UNIT(TAFNC_F135_Class, 135)
public:
    std::string GetItemName() const override { return "三象限无功总电能示值"; }
};

class TAFNC_F136_Class : public TAFNC_FG181_class {
    TB_UNIT(TAFNC_F136_Class, 136)
public:
    std::string GetItemName() const override { return "四象限无功总电能示值"; }
};

class TAFNC_F137_Class : public TAFNC_FG18_class {
    TB_UNIT(TAFNC_F137_Class, 137)
public:
    std::string GetItemName() const override { return "正向有功总电能示值"; }
};

class TAFNC_F138_Class : public TAFNC_FG181_class {
    TB_UNIT(TAFNC_F138_Class, 138)
public:
    std::string GetItemName() const override { return "正向无功（组合无功1）总电能示值"; }
};

class TAFNC_F139_Class : public TAFNC_FG18_class {
    TB_UNIT(TAFNC_F139_Class, 139)
public:
    std::string GetItemName() const override { return "反向有功总电能示值"; }
};

class TAFNC_F140_Class : public TAFNC_FG181_class {
    TB_UNIT(TAFNC_F140_Class, 140)
public:
    std::string GetItemName() const override { return "反向无功总电能示值"; }
};

class TAFNC_F141_Class : public TAFNC_FG181_class {
    TB_UNIT(TAFNC_F141_Class, 141)
public:
    std::string GetItemName() const override { return "一象限无功总电能示值"; }
};

class TAFNC_F142_Class : public TAFNC_FG181_class {
    TB_UNIT(TAFNC_F142_Class, 142)
public:
    std::string GetItemName() const override { return "二象限无功总电能示值"; }
};

class TAFNC_F143_Class : public TAFNC_FG181_class {
    TB_UNIT(TAFNC_F143_Class, 143)
public:
    std::string GetItemName() const override { return "三象限无功总电能示值"; }
};

class TAFNC_F144_Class : public TAFNC_FG181_class {
    TB_UNIT(TAFNC_F144_Class, 144)
public:
    std::string GetItemName() const override { return "四象限无功总电能示值"; }
};

class TAFNC_F177COR_Class : public TAFNC_FG18_class {
    TB_UNIT(TAFNC_F177COR_Class, 177)
public:
    std::string GetItemName() const override { return "当前组合有功电能示值(总、费率1~M)"; }
};

class TAFNC_F178COR_Class : public TAFNC_FG18_class {
    TB_UNIT(TAFNC_F178COR_Class, 178)
public:
    std::string GetItemName() const override { return "上1结算日组合有功电能示值(总、费率1~M)"; }
};
