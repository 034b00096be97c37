#pragma once
// Class-1 forward active energy readings frozen per time zone (F153 to F159): reading time, M,
// the total and M rates, A.14 each.
#include "PubDef/AFN0C/PubACFrmG18.h"

class TAFNC_FG20_Class : public TAFNC_Layout_Class<AfncReading5Layout, 2> {
public:
    void Display() override;
};

class TAFNC_F153_Class : public TAFNC_FG20_Class {
    TB_UNIT(TAFNC_F153_Class, 153)
};

class TAFNC_F154_Class : public TAFNC_FG20_Class {
    TB_UNIT(TAFNC_F154_Class, 154)
};

class TAFNC_F155_Class : public TAFNC_FG20_Class {
    TB_UNIT(TAFNC_F155_Class, 155)
};

class TAFNC_F156_Class : public TAFNC_FG20_Class {
    TB_UNIT(TAFNC_F156_Class, 156)
};

class TAFNC_F157_Class : public TAFNC_FG20_Class {
    TB_UNIT(TAFNC_F157_Class, 157)
};

class TAFNC_F158_Class : public TAFNC_FG20_Class {
    TB_UNIT(TAFNC_F158_Class, 158)
};

class TAFNC_F159_Class : public TAFNC_FG20_Class {
    TB_UNIT(TAFNC_F159_Class, 159)
};
