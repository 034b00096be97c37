#pragma once
// AFN 04H group 7: F49 power-control alarm time, one per control turn.
#include "PubDef/AFN04/PubA4FrmBas.h"

inline constexpr auto Afn4F49Layout = MakeLayout(Bin("Minutes", 1));
class TAFN4_F49_Class : public TAFN4_Layout_Class<Afn4F49Layout> {
    TB_UNIT(TAFN4_F49_Class, 49)
public:
    uint8_t GetPnKind() const override { return 4; }
    void Display(int ItemNo) override;
};
