#pragma once
// Class-2 maximum demands with their times, as a total and one per rate: daily frozen F185 to
// F192 and monthly frozen F193 to F196. The tag is kept (and written back) but not shown; the
// header names the freeze kind "曲线" for both.
#include <string>

#include "PubDef/AFN0D/TAFND_Basic_Class.h"

// Reading time, M, then M + 1 pairs (demand A.23, its time A.17): the total first.
inline constexpr auto AfndDemandBlock =
    MakeLayout(Fmt(15, "Time"), Bin("M", 1), Group("Demand", 2).CountBy("M", CountPlusOne), Fmt(23, "Value"),
               Fmt(17, "At"));
inline constexpr auto AfndDemandDay = JoinLayouts<TdDay, AfndDemandBlock>();      // 16 + 7M
inline constexpr auto AfndDemandMonth = JoinLayouts<TdMonth, AfndDemandBlock>();  // 15 + 7M

// The shared lines, after the header: "起始时间  =" and the reading time, the rate count, the
// total demand and its time, then each rate's demand and time.
template <const auto& L, uint8_t TagKind>
class TAFND_AddData_Record_F185_F208_Class : public TAFND_Layout_Class<L, 4, TagKind> {
public:
    virtual std::string GetItemName() const = 0;
    void Display() override {
        auto& R = this->Rec;
        TAFND_Basic_Class::Display();
        this->OutFormat15("起始时间  =", R.MutablePtr("Time"), "");
        this->OutputFormat(0, "费率数 = %d", R.Int("M"));
        const std::string Item = GetItemName();
        for (size_t k = 0; k < R.Loaded("Demand"); ++k) {
            const std::string Title = k == 0 ? Item : Format("费率%d", static_cast<int>(k)) + Item + " =";
            this->OutFormat23(Title, R.MutablePtr("Value", k), " Kwh");
            this->OutFormat17("发生时间  = ", R.MutablePtr("At", k), "");
        }
        this->Output("", 0);
    }
};

class TAFND_G24_Class : public TAFND_AddData_Record_F185_F208_Class<AfndDemandDay, 1> {
    TB_CLASS(TAFND_G24_Class)
};
class TAFND_G241_Class : public TAFND_AddData_Record_F185_F208_Class<AfndDemandMonth, 3> {
    TB_CLASS(TAFND_G241_Class)
};

#define TB_DEMAND_UNIT(Name, FnNo, Base, Item)                        \
    class Name : public Base {                                        \
        TB_UNIT(Name, FnNo)                                           \
    public:                                                           \
        std::string GetItemName() const override { return Item; }     \
    };

TB_DEMAND_UNIT(TAFND_F185_Class, 185, TAFND_G24_Class, "正向有功最大需量")
TB_DEMAND_UNIT(TAFND_F186_Class, 186, TAFND_G24_Class, "正向无功最大需量")
TB_DEMAND_UNIT(TAFND_F187_Class, 187, TAFND_G24_Class, "反向有功最大需量")
TB_DEMAND_UNIT(TAFND_F188_Class, 188, TAFND_G24_Class, "反向无功最大需量")
TB_DEMAND_UNIT(TAFND_F189_Class, 189, TAFND_G24_Class, "正向有功最大需量")
TB_DEMAND_UNIT(TAFND_F190_Class, 190, TAFND_G24_Class, "正向无功最大需量")
TB_DEMAND_UNIT(TAFND_F191_Class, 191, TAFND_G24_Class, "反向有功最大需量")
TB_DEMAND_UNIT(TAFND_F192_Class, 192, TAFND_G24_Class, "反向无功最大需量")
TB_DEMAND_UNIT(TAFND_F193_Class, 193, TAFND_G241_Class, "正向有功最大需量")
TB_DEMAND_UNIT(TAFND_F194_Class, 194, TAFND_G241_Class, "正向无功最大需量")
TB_DEMAND_UNIT(TAFND_F195_Class, 195, TAFND_G241_Class, "反向有功最大需量")
TB_DEMAND_UNIT(TAFND_F196_Class, 196, TAFND_G241_Class, "反向无功最大需量")

#undef TB_DEMAND_UNIT
