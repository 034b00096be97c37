#pragma once
// AFN 04H F240: the terminal's division code and address, shown without the record header.
#include "PubDef/AFN04/PubA4FrmBas.h"

inline constexpr auto Afn4F240Layout = MakeLayout(Bin("Division", 2), Bin("Address", 2));
class TAFN4_F240_Class : public TAFN4_Layout_Class<Afn4F240Layout> {
    TB_UNIT(TAFN4_F240_Class, 240)
public:
    // Division code 9101H, address 2.
    void Clear() override;
    void Display(int ItemNo) override;
};
