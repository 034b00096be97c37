#pragma once
// Class-2 maximum demands with their times, as a total and one per rate: daily frozen F185 to
// F192 and monthly frozen F193 to F196. The tag is kept (and written back) but not shown; the
// header names the freeze kind "曲线" for both.
#include <string>

#include "PubDef/AFN0D/TAFND_Basic_Class.h"
#include "PubDef/Frame/ItemOut.h"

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
        OutField(*this, "起始时间  =", R, "Time", "");
        this->OutputFormat(0, "费率数 = %d", R.Int("M"));
        const std::string Item = GetItemName();
        for (size_t k = 0; k < R.Loaded("Demand"); ++k) {
            const std::string Title = k == 0 ? Item : Format("费率%d", static_cast<int>(k)) + Item + " =";
            OutField(*this, Title, R, "Value", " Kwh", k);
            OutField(*this, "发生时间  = ", R, "At", "", k);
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

TB_ITEM(TAFND_F185_Class, TAFND_G24_Class, 185, "正向有功最大需量")
TB_ITEM(TAFND_F186_Class, TAFND_G24_Class, 186, "正向无功最大需量")
TB_ITEM(TAFND_F187_Class, TAFND_G24_Class, 187, "反向有功最大需量")
TB_ITEM(TAFND_F188_Class, TAFND_G24_Class, 188, "反向无功最大需量")
TB_ITEM(TAFND_F189_Class, TAFND_G24_Class, 189, "正向有功最大需量")
TB_ITEM(TAFND_F190_Class, TAFND_G24_Class, 190, "正向无功最大需量")
TB_ITEM(TAFND_F191_Class, TAFND_G24_Class, 191, "反向有功最大需量")
TB_ITEM(TAFND_F192_Class, TAFND_G24_Class, 192, "反向无功最大需量")
TB_ITEM(TAFND_F193_Class, TAFND_G241_Class, 193, "正向有功最大需量")
TB_ITEM(TAFND_F194_Class, TAFND_G241_Class, 194, "正向无功最大需量")
TB_ITEM(TAFND_F195_Class, TAFND_G241_Class, 195, "反向有功最大需量")
TB_ITEM(TAFND_F196_Class, TAFND_G241_Class, 196, "反向无功最大需量")

