#pragma once
// Class-1 hour-frozen energies (F105 to F108) and energy indications (F109 to F112) of a
// measuring point.
#include <string>

#include "PubDef/AFN0C/TAFNC_Basic_Class.h"

// Hour-frozen total energy (A.13) of the item.
class TAFNC_G14_EnClass : public TAFNC_HourItem_Class<HourLayout<13>> {
public:
    void Display() override;
};

// Hour-frozen total energy indication (A.11) of the item.
class TAFNC_G14_DispClass : public TAFNC_HourItem_Class<HourLayout<11>> {
public:
    void Display() override;
};

TB_ITEM(TAFNC_F105_Class, TAFNC_G14_EnClass, 105, "正向有功")
TB_ITEM(TAFNC_F106_Class, TAFNC_G14_EnClass, 106, "正向无功")
TB_ITEM(TAFNC_F107_Class, TAFNC_G14_EnClass, 107, "反向有功")
TB_ITEM(TAFNC_F108_Class, TAFNC_G14_EnClass, 108, "反向无功")
TB_ITEM(TAFNC_F109_Class, TAFNC_G14_DispClass, 109, "正向有功")
TB_ITEM(TAFNC_F110_Class, TAFNC_G14_DispClass, 110, "正向无功")
TB_ITEM(TAFNC_F111_Class, TAFNC_G14_DispClass, 111, "反向有功")
TB_ITEM(TAFNC_F112_Class, TAFNC_G14_DispClass, 112, "反向无功")
