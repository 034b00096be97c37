// TClassManager0A: its registrations from F88 on, in their place in its order (see TClassManager0A.cpp).
#include "PubDef/AFN0A/TClassManager0A.h"

#include "PubDef/AFN04/PubA4FrmG11.h"
#include "PubDef/AFN04/TAFN4_F100_Class.h"
#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "PubDef/AFN04/TAFN4_F90COR_Class.h"

// Continues the registration of AFN04 unit classes, again one Add call each. The sequence isn't
// strictly numeric: F201 is entered with the number 89 and so stands between F88 and F90COR, and
// F111 and F112 come before F104. The last entry is F162.
void TClassManager0A::AddF88ToF196() {
    Add<TAFN4_F88_Class>();
    Add<TAFN4_F201_Class>(89);
    Add<TAFN4_F90COR_Class>();
    Add<TAFN4_F91COR_Class>();
    Add<TAFN4_F92_Class>();
    Add<TAFN4_F93_Class>();
    Add<TAFN4_F94_Class>();
    Add<TAFN4_F95_Class>();
    Add<TAFN4_F96GB_Class>();
    Add<TAFN4_F97COR_Class>();
    Add<TAFN4_F98COR_Class>();
    Add<TAFN4_F100_Class>();
    Add<TAFN4_F111_Class>();
    Add<TAFN4_F112_Class>();
    Add<TAFN4_F104_Class>();
    Add<TAFN4_F105_Class>();
    Add<TAFN4_F106_Class>();
    Add<TAFN4_F107_Class>();
    Add<TAFN4_F150_Class>();
    Add<TAFN4_F151_Class>();
    Add<TAFN4_F152_Class>();
    Add<TAFN4_F162_Class>();
}
