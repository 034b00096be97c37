#pragma once
// Class-1 phase angles of a measuring point (F49).
#include "PubDef/AFN0C/TAFNC_Basic_Class.h"

// The voltage and current phase angles (A.5 each).
inline constexpr auto AfncG7Layout =
    MakeLayout(Fmt(5, "Uab"), Fmt(5, "Ub"), Fmt(5, "Ucb"), Fmt(5, "Ia"), Fmt(5, "Ib"), Fmt(5, "Ic"));
class TAFNC_G7_Class : public TAFNC_Layout_Class<AfncG7Layout> {
public:
    uint8_t GetPnKind() const override { return 2; }
    void Display() override;
};

// F49 当前电压、电流相位角.
class TAFNC_F49_Class : public TAFNC_G7_Class {
    TB_UNIT(TAFNC_F49_Class, 49)
};
