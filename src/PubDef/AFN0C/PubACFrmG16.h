#pragma once
// Class-1 hour-frozen DC analog value (F121).
#include "PubDef/AFN0C/TAFNC_Basic_Class.h"

// F121 小时冻结直流模拟量 (A.2) of a DC analog point.
class TAFNC_F121_Class : public TAFNC_Hour_Basic_Class<HourLayout<2>> {
    TB_UNIT(TAFNC_F121_Class, 121)
public:
    uint8_t GetPnKind() const override { return 3; }
    void Display() override;
};
