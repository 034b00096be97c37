#pragma once
// Class-1 hour-frozen voltages (F97 to F99) and currents (F100 to F103) of a measuring point.
#include <string>

#include "PubDef/AFN0C/TAFNC_Basic_Class.h"

// Hour-frozen voltage (A.7) of the phase.
class TAFNC_G13_VolClass : public TAFNC_HourItem_Class<HourLayout<7>> {
public:
    void Display() override;
};

// Hour-frozen current (A.25) of the phase.
class TAFNC_G13_CurClass : public TAFNC_HourItem_Class<HourLayout<25>> {
public:
    void Display() override;
};

TB_ITEM(TAFNC_F97_Class, TAFNC_G13_VolClass, 97, "A相")
TB_ITEM(TAFNC_F98_Class, TAFNC_G13_VolClass, 98, "B相")
TB_ITEM(TAFNC_F99_Class, TAFNC_G13_VolClass, 99, "C相")
TB_ITEM(TAFNC_F100_Class, TAFNC_G13_CurClass, 100, "A相")
TB_ITEM(TAFNC_F101_Class, TAFNC_G13_CurClass, 101, "B相")
TB_ITEM(TAFNC_F102_Class, TAFNC_G13_CurClass, 102, "C相")
TB_ITEM(TAFNC_F103_Class, TAFNC_G13_CurClass, 103, "零序")
