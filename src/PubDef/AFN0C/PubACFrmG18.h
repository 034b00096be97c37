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

TB_ITEM(TAFNC_F129_Class, TAFNC_FG18_class, 129, "正向有功总电能示值")
TB_ITEM(TAFNC_F130_Class, TAFNC_FG181_class, 130, "正向无功（组合无功1）总电能示值")
TB_ITEM(TAFNC_F131_Class, TAFNC_FG18_class, 131, "反向有功总电能示值")
TB_ITEM(TAFNC_F132_Class, TAFNC_FG181_class, 132, "反向无功(组合无功2)总电能示值")
TB_ITEM(TAFNC_F133_Class, TAFNC_FG181_class, 133, "一象限无功总电能示值")
TB_ITEM(TAFNC_F134_Class, TAFNC_FG181_class, 134, "二象限无功总电能示值")
TB_ITEM(TAFNC_F135_Class, TAFNC_FG181_class, 135, "三象限无功总电能示值")
TB_ITEM(TAFNC_F136_Class, TAFNC_FG181_class, 136, "四象限无功总电能示值")
TB_ITEM(TAFNC_F137_Class, TAFNC_FG18_class, 137, "正向有功总电能示值")
TB_ITEM(TAFNC_F138_Class, TAFNC_FG181_class, 138, "正向无功（组合无功1）总电能示值")
TB_ITEM(TAFNC_F139_Class, TAFNC_FG18_class, 139, "反向有功总电能示值")
TB_ITEM(TAFNC_F140_Class, TAFNC_FG181_class, 140, "反向无功总电能示值")
TB_ITEM(TAFNC_F141_Class, TAFNC_FG181_class, 141, "一象限无功总电能示值")
TB_ITEM(TAFNC_F142_Class, TAFNC_FG181_class, 142, "二象限无功总电能示值")
TB_ITEM(TAFNC_F143_Class, TAFNC_FG181_class, 143, "三象限无功总电能示值")
TB_ITEM(TAFNC_F144_Class, TAFNC_FG181_class, 144, "四象限无功总电能示值")
TB_ITEM(TAFNC_F177COR_Class, TAFNC_FG18_class, 177, "当前组合有功电能示值(总、费率1~M)")
TB_ITEM(TAFNC_F178COR_Class, TAFNC_FG18_class, 178, "上1结算日组合有功电能示值(总、费率1~M)")
