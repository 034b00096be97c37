#pragma once
// Class-1 DC analog value (F73).
#include "PubDef/AFN0C/TAFNC_Basic_Class.h"

// F73 直流模拟量实时数据 (A.2), without the header.
inline constexpr auto AfncF73Layout = MakeLayout(Fmt(2, "Value"));
class TAFNC_F73_Class : public TAFNC_Layout_Class<AfncF73Layout> {
    TB_UNIT(TAFNC_F73_Class, 73)
public:
    uint8_t GetPnKind() const override { return 3; }
    void Display() override;
};
