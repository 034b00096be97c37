// TClassManager0D: its registrations from F49 on, in their place in its order (see PubClsMgr0D.cpp).
#include "PubDef/AFN0D/PubClsMgr0D.h"

#include "PubDef/AFN0D/PubADDayMonth.h"
#include "PubDef/AFN0D/PubADFrmG7.h"

void TClassManager0D::AddF49ToF72() {
    Add<TAFND_F49_Class>();
    Add<TAFND_F50_Class>();
    Add<TAFND_F51_Class>();
    Add<TAFND_F52_Class>();
    Add<TAFND_F53_Class>();
    Add<TAFND_F54_Class>();
    Add<TAFND_F55_Class>();
    Add<TAFND_F57_Class>();
    Add<TAFND_F58_Class>();
    Add<TAFND_F59_Class>();
    Add<TAFND_F60_Class>();
    Add<TAFND_F61_Class>();
    Add<TAFND_F62_Class>();
    Add<TAFND_F65_Class>();
    Add<TAFND_F66_Class>();
}
