#pragma once
// Class-2 energy readings as a total and one value per rate: daily frozen F161 to F176, monthly
// frozen F177 to F184 and the monthly time-zone readings F201 to F208. Values of 5 bytes (A.14)
// or 4 bytes (A.11); each member names the caption of its value.
#include <string>

#include "PubDef/AFN0D/TAFND_Basic_Class.h"
#include "PubDef/Frame/ItemOut.h"

// Reading time, M, the total and M rates.
inline constexpr int CountAddDataRates(uint64_t v) { return static_cast<int>(v & 0xFF); }
inline constexpr auto AfndAddDataBlock =
    MakeLayout(Fmt(15, "Time"), Bin("M", 1), Fmt(14, "Total"), Fmt(14, "Rate").CountBy("M", CountAddDataRates));
inline constexpr auto AfndAddData1Block =
    MakeLayout(Fmt(15, "Time"), Bin("M", 1), Fmt(11, "Total"), Fmt(11, "Rate").CountBy("M", CountAddDataRates));
inline constexpr auto AfndAddDataDay = JoinLayouts<TdDay, AfndAddDataBlock>();      // 14 + 5M
inline constexpr auto AfndAddDataMonth = JoinLayouts<TdMonth, AfndAddDataBlock>();  // 13 + 5M
inline constexpr auto AfndAddData1Day = JoinLayouts<TdDay, AfndAddData1Block>();    // 13 + 4M
inline constexpr auto AfndAddData1Month = JoinLayouts<TdMonth, AfndAddData1Block>();  // 12 + 4M

// The A.14 readings (5-byte values): the tag line ("日冻结类数据时标Td_d = " or
// "月冻结类数据时标Td_m = ") before the header, then the reading time, the rate count, the total
// and the rates. ShowReading fills a statistics row when given a table (the daily units of
// TAFND_G21_Class do).
template <const auto& L, uint8_t FreezeKind>
class TAFND_AddData_Class : public TAFND_Layout_Class<L, FreezeKind> {
public:
    virtual std::string GetItemName() const = 0;
    void Display() override { ShowReading(nullptr); }

protected:
    static constexpr bool DayTag = FreezeKind == 1;
    static constexpr bool Wide = L.Fields[L.IndexOf("Total")].FormatNo == 14;

    void ShowReading(IDataStatisticsSink* Sink) {
        auto& R = this->Rec;
        TDataStatisticsRow Stats(Sink);
        if constexpr (DayTag) {
            OutField(*this, "日冻结类数据时标Td_d = ", R, "Td_d", "");
            Stats.Add(this->FramePn());
            Stats.SetDayTag(R.Ptr("Td_d"));
        } else {
            OutField(*this, "月冻结类数据时标Td_m = ", R, "Td_m", "");
        }
        TAFND_Basic_Class::Display();
        OutField(*this, "终端抄表时间= ", R, "Time", "");
        Stats.SetTime(R.Ptr("Time"));
        this->OutputFormat(0, "费率数 = %d", R.Int("M"));
        const std::string Caption = GetItemName();
        std::string Value;
        ShowValue(Caption + " = ", "Total", Value);
        Stats.SetTotal(Value);
        for (size_t r = 0; r < R.Loaded("Rate"); ++r) {
            ShowValue(Format("费率%d", static_cast<int>(r + 1)) + Caption + " =", "Rate", Value, r);
            Stats.SetRate(r, Value);
        }
        this->Output("", 0);
    }

private:
    void ShowValue(const std::string& Title, typename TRecord<L>::TName F, std::string& Value, size_t I = 0) {
        if constexpr (Wide)
            OutField(*this, Title, this->Rec, F, " Kwh", Value, I);
        else
            OutField(*this, Title, this->Rec, F, " Kwh", I);
    }
};

// The A.11 readings (4-byte values): the same lines, and never a statistics row.
template <const auto& L, uint8_t FreezeKind>
class TAFND_AddData1_Class : public TAFND_AddData_Class<L, FreezeKind> {
    static_assert(!TAFND_AddData_Class<L, FreezeKind>::Wide, "4-byte values");
};

// Daily A.14 readings: each also adds a row to the statistics table while one is open.
class TAFND_G21_Class : public TAFND_AddData_Class<AfndAddDataDay, 1> {
    TB_CLASS(TAFND_G21_Class)
public:
    void Display() override { ShowReading(Statistics); }
};
class TAFND_G211_Class : public TAFND_AddData1_Class<AfndAddData1Day, 1> {
    TB_CLASS(TAFND_G211_Class)
};
class TAFND_G23_Class : public TAFND_AddData_Class<AfndAddDataMonth, 3> {
    TB_CLASS(TAFND_G23_Class)
};
class TAFND_G231_Class : public TAFND_AddData1_Class<AfndAddData1Month, 3> {
    TB_CLASS(TAFND_G231_Class)
};

TB_ITEM(TAFND_F161_Class, TAFND_G21_Class, 161, "正向有功电能示值")
TB_ITEM(TAFND_F162_Class, TAFND_G211_Class, 162, "正向无功（组合无功1）电能示值")
TB_ITEM(TAFND_F163_Class, TAFND_G21_Class, 163, "反向有功电能示值")
TB_ITEM(TAFND_F164_Class, TAFND_G211_Class, 164, "反向无功（组合无功1）电能示值")
TB_ITEM(TAFND_F165_Class, TAFND_G211_Class, 165, "一象限无功电能示值")
TB_ITEM(TAFND_F166_Class, TAFND_G211_Class, 166, "二象限无功电能示值")
TB_ITEM(TAFND_F167_Class, TAFND_G211_Class, 167, "三象限无功电能示值")
TB_ITEM(TAFND_F168_Class, TAFND_G211_Class, 168, "四象限无功电能示值")
TB_ITEM(TAFND_F169_Class, TAFND_G21_Class, 169, "正向有功电能示值")
TB_ITEM(TAFND_F170_Class, TAFND_G211_Class, 170, "正向无功（组合无功1）电能示值")
TB_ITEM(TAFND_F171_Class, TAFND_G21_Class, 171, "反向有功电能示值")
TB_ITEM(TAFND_F172_Class, TAFND_G211_Class, 172, "反向无功（组合无功1）电能示值")
TB_ITEM(TAFND_F173_Class, TAFND_G211_Class, 173, "一象限无功电能示值")
TB_ITEM(TAFND_F174_Class, TAFND_G211_Class, 174, "二象限无功电能示值")
TB_ITEM(TAFND_F175_Class, TAFND_G211_Class, 175, "三象限无功电能示值")
TB_ITEM(TAFND_F176_Class, TAFND_G211_Class, 176, "四象限无功电能示值")
TB_ITEM(TAFND_F177_Class, TAFND_G23_Class, 177, "正向有功电能示值")
TB_ITEM(TAFND_F178_Class, TAFND_G231_Class, 178, "正向无功（组合无功1）电能示值")
TB_ITEM(TAFND_F179_Class, TAFND_G23_Class, 179, "反向有功电能示值")
TB_ITEM(TAFND_F180_Class, TAFND_G231_Class, 180, "反向无功（组合无功1）电能示值")
TB_ITEM(TAFND_F181_Class, TAFND_G231_Class, 181, "一象限无功电能示值")
TB_ITEM(TAFND_F182_Class, TAFND_G231_Class, 182, "二象限无功电能示值")
TB_ITEM(TAFND_F183_Class, TAFND_G231_Class, 183, "三象限无功电能示值")
TB_ITEM(TAFND_F184_Class, TAFND_G231_Class, 184, "四象限无功电能示值")
// The time-zone readings: their titles are the names TAFND_Basic_Class gives F201 to F208.
TB_ITEM(TAFND_F201_Class, TAFND_G23_Class, 201, "正向有功电能示值")
TB_ITEM(TAFND_F202_Class, TAFND_G23_Class, 202, "正向有功电能示值")
TB_ITEM(TAFND_F203_Class, TAFND_G23_Class, 203, "正向有功电能示值")
TB_ITEM(TAFND_F204_Class, TAFND_G23_Class, 204, "正向有功电能示值")
TB_ITEM(TAFND_F205_Class, TAFND_G23_Class, 205, "正向有功电能示值")
TB_ITEM(TAFND_F206_Class, TAFND_G23_Class, 206, "正向有功电能示值")
TB_ITEM(TAFND_F207_Class, TAFND_G23_Class, 207, "正向有功电能示值")
TB_ITEM(TAFND_F208_Class, TAFND_G23_Class, 208, "正向有功电能示值")

