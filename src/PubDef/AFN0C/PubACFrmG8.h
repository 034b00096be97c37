#pragma once
// Class-1 harmonics of a measuring point: effective values (F57) and content ratios (F58) of
// orders 2 to N. Neither writes the header.
#include "PubDef/AFN0C/TAFNC_Basic_Class.h"

// F57: N, the voltages (A.7) of phases A, B, C, then the currents (A.6), orders 2 to N each.
// N = 0 has no length.
inline constexpr auto AfncF57Layout =
    MakeLayout(Bin("N", 1), Fmt(7, "UA").CountBy("N", CountMinusOne), Fmt(7, "UB").CountBy("N", CountMinusOne),
               Fmt(7, "UC").CountBy("N", CountMinusOne), Fmt(6, "IA").CountBy("N", CountMinusOne),
               Fmt(6, "IB").CountBy("N", CountMinusOne), Fmt(6, "IC").CountBy("N", CountMinusOne));
class TAFNC_F57_Class : public TAFNC_Layout_Class<AfncF57Layout> {
    TB_UNIT(TAFNC_F57_Class, 57)
public:
    uint8_t GetPnKind() const override { return 2; }
    void Display() override;
};

// F58: N, per phase the total voltage content and orders 2 to N, then the current contents of
// orders 2 to N per phase; all A.5.
inline constexpr auto AfncF58Layout =
    MakeLayout(Bin("N", 1), Fmt(5, "TotalUA"), Fmt(5, "UA").CountBy("N", CountMinusOne), Fmt(5, "TotalUB"),
               Fmt(5, "UB").CountBy("N", CountMinusOne), Fmt(5, "TotalUC"), Fmt(5, "UC").CountBy("N", CountMinusOne),
               Fmt(5, "IA").CountBy("N", CountMinusOne), Fmt(5, "IB").CountBy("N", CountMinusOne),
               Fmt(5, "IC").CountBy("N", CountMinusOne));
class TAFNC_F58_Class : public TAFNC_Layout_Class<AfncF58Layout> {
    TB_UNIT(TAFNC_F58_Class, 58)
public:
    uint8_t GetPnKind() const override { return 2; }
    void Display() override;
};
