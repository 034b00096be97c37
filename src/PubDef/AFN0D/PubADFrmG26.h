#pragma once
// Class-2 records a terminal reads from a meter: remote switching (F209), switch and cover
// operations (F213), time setting and tariff programming (F214), prepaid purchase and usage
// (F215) and settlement per rate (F216). The tags of F209, F213, F215 and F216 are kept but not
// shown; the header names the freeze kind "曲线" (F216: none).
#include <string>

#include "PubDef/AFN0D/TAFND_Basic_Class.h"
#include "PubDef/Frame/ItemOut.h"

// A.15 as a decoded line: the numbers as the decoder gives them, EEH bytes included (no
// "无该项数据"). Fmt takes year, month, day, hour and minute.
std::string DecodedA15(const char* Fmt, const uint8_t* Data);
std::string DecodedA1(const char* Fmt, const uint8_t* Data);

// Reading time, purchase count (A.8), remaining and total purchased money (A.14), then the
// remaining, overdraft, total purchased, credit-threshold, alarm and fault energies (A.11).
inline constexpr auto AfndPurchaseBlock = MakeLayout(Fmt(15, "Time"), Fmt(8, "Count"), Fmt(14, "Remain"),
                                                     Fmt(14, "Bought"), Fmt(11, "Energy").Times(6));

// The purchase figures under their labels: count, the two money values, the six energies.
template <class TRec>
void ShowPurchaseFigures(const TDebugOuputObject& Out, const TRec& Rec, const char* const (&Labels)[9]) {
    OutField(Out, Labels[0], Rec, "Count", "");
    OutField(Out, Labels[1], Rec, "Remain", "");
    OutField(Out, Labels[2], Rec, "Bought", "");
    for (size_t i = 0; i < 6; ++i) OutField(Out, Labels[3 + i], Rec, "Energy", "", i);
}

inline constexpr auto AfndF209Layout =
    DayLayout(Fmt(15, "Time"), Bin("State", 1), Fmt(15, "SwitchOn"), Fmt(15, "SwitchOff"));  // 19
class TAFND_F209_Class : public TAFND_Layout_Class<AfndF209Layout, 4, 1> {
    TB_UNIT(TAFND_F209_Class, 209)
public:
    void Display() override;
};

inline constexpr auto AfndF213Layout = MonthLayout(Fmt(15, "Time"), Fmt(10, "SwitchCount"), Fmt(1, "SwitchAt"),
                                                   Fmt(10, "CoverCount"), Fmt(1, "CoverAt"));  // 25
class TAFND_F213_Class : public TAFND_Layout_Class<AfndF213Layout, 4, 3> {
    TB_UNIT(TAFND_F213_Class, 213)
public:
    void Display() override;
};

inline constexpr auto AfndF214Layout =
    MonthLayout(Fmt(15, "Time"), Fmt(10, "SetCount"), Fmt(1, "Before"), Fmt(1, "After"), Fmt(10, "TableCount"),
                Fmt(1, "TableAt"));  // 31
class TAFND_F214_Class : public TAFND_Layout_Class<AfndF214Layout, 4, 3> {
    TB_UNIT(TAFND_F214_Class, 214)
public:
    void Display() override;
};

inline constexpr auto AfndF215Layout = JoinLayouts<TdMonth, AfndPurchaseBlock>();  // 43
class TAFND_F215_Class : public TAFND_Layout_Class<AfndF215Layout, 4, 3> {
    TB_UNIT(TAFND_F215_Class, 215)
public:
    void Display() override;
};

inline constexpr auto AfndF216Layout =
    MonthLayout(Fmt(15, "Time"), Bin("M", 1), Fmt(14, "Settled"), Fmt(14, "SettledRate").CountBy("M"),
                Fmt(14, "Unsettled"), Fmt(14, "UnsettledRate").CountBy("M"));  // 18 + 10M
class TAFND_F216_Class : public TAFND_Layout_Class<AfndF216Layout, 0, 3> {
    TB_UNIT(TAFND_F216_Class, 216)
public:
    void Display() override;
};
