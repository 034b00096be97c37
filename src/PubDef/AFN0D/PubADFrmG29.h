#pragma once
// Class-2 F225: a regional prepaid meter's daily frozen purchase figures with the full set of
// energies (the figures of F215 under a day tag).
#include "PubDef/AFN0D/PubADFrmG26.h"

inline constexpr auto AfndF225Layout = JoinLayouts<TdDay, AfndPurchaseBlock>();  // 44
class TAFND_F225_Class : public TAFND_Layout_Class<AfndF225Layout, 1> {
    TB_UNIT(TAFND_F225_Class, 225)
public:
    void Display() override;
};
