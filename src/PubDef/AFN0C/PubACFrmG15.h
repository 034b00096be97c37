#pragma once
// Class-1 hour-frozen power factors of a measuring point (F113 to F116) and the program's own
// hour-frozen energy indications by rate of the Dorvan meters (F117 to F120).
#include <string>

#include "PubDef/AFN0C/PubACFrmG11.h"
#include "PubDef/AFN0C/TAFNC_Basic_Class.h"

// Hour-frozen power factor (A.5) of the item.
class TAFNC_G15_Class : public TAFNC_HourItem_Class<HourLayout<5>> {
public:
    void Display() override;
};

TB_ITEM(TAFNC_F113_Class, TAFNC_G15_Class, 113, "总")
TB_ITEM(TAFNC_F114_Class, TAFNC_G15_Class, 114, "A相")
TB_ITEM(TAFNC_F115_Class, TAFNC_G15_Class, 115, "B相")
TB_ITEM(TAFNC_F116_Class, TAFNC_G15_Class, 116, "C相")

// Hour-frozen energy indications by rate of the item, without a header.
class TAFNC_G15_QZ_Class : public TAFNC_HourItem_Class<HourRateLayout> {
public:
    void Display() override;
};

TB_ITEM(TAFNC_F117_QZ_Class, TAFNC_G15_QZ_Class, 117, "正向有功")
TB_ITEM(TAFNC_F118_QZ_Class, TAFNC_G15_QZ_Class, 118, "正向无功")
TB_ITEM(TAFNC_F119_QZ_Class, TAFNC_G15_QZ_Class, 119, "反向有功")
TB_ITEM(TAFNC_F120_QZ_Class, TAFNC_G15_QZ_Class, 120, "反向无功")
