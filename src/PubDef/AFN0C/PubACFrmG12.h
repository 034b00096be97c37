#pragma once
// Class-1 hour-frozen active and reactive powers of a measuring point (F89 to F96).
#include <string>

#include "PubDef/AFN0C/TAFNC_Basic_Class.h"

// Hour-frozen power (A.9) of the item.
class TAFNC_G12_PowerClass : public TAFNC_HourItem_Class<HourLayout<9>> {
public:
    void Display() override;
};

TB_ITEM(TAFNC_F89_Class, TAFNC_G12_PowerClass, 89, "有功")
TB_ITEM(TAFNC_F90_Class, TAFNC_G12_PowerClass, 90, "A相有功")
TB_ITEM(TAFNC_F91_Class, TAFNC_G12_PowerClass, 91, "B相有功")
TB_ITEM(TAFNC_F92_Class, TAFNC_G12_PowerClass, 92, "C相有功")
TB_ITEM(TAFNC_F93_Class, TAFNC_G12_PowerClass, 93, "无功")
TB_ITEM(TAFNC_F94_Class, TAFNC_G12_PowerClass, 94, "A相无功")
TB_ITEM(TAFNC_F95_Class, TAFNC_G12_PowerClass, 95, "B相无功")
TB_ITEM(TAFNC_F96_Class, TAFNC_G12_PowerClass, 96, "C相无功")
