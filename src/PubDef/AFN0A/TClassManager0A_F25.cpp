// TClassManager0A: its registrations from F25 on, in their place in its order (see TClassManager0A.cpp).
#include "PubDef/AFN0A/TClassManager0A.h"

#include "PubDef/AFN04/PubA4FrmG4.h"
#include "PubDef/AFN04/PubA4FrmG5.h"
#include "PubDef/AFN04/PubA4FrmG6.h"
#include "PubDef/AFN04/PubA4FrmG7.h"

// Adds the next stretch of parameter classes to the AFN 0AH registry, right after those the
// constructor lists itself and before AddF57ToF87. Each line registers a single class, with no
// choice by terminal type. The place of the call matters, since an earlier registration of the
// same key would win over one made here.
void TClassManager0A::AddF25ToF56() {
    Add<TAFN4_F25Group_Class>();
    Add<TAFN4_F26Group_Class>();
    Add<TAFN4_F27_Class>();
    Add<TAFN4_F28Group_Class>();
    Add<TAFN4_F29_Class>();
    Add<TAFN4_F30_Class>();
    Add<TAFN4_F31_Class>();
    Add<TAFN4_F32_Class>();
    Add<TAFN4_F33Group_Class>();
    Add<TAFN4_F34_Class>();
    Add<TAFN4_F35_Class>();
    Add<TAFN4_F37_Class>();
    Add<TAFN4_F38_Class>();
    Add<TAFN4_F39_Class>();
    Add<TAFN4_F41Group_Class>();
    Add<TAFN4_F42Group_Class>();
    Add<TAFN4_F43Group_Class>();
    Add<TAFN4_F44Group_Class>();
    Add<TAFN4_F45Group_Class>();
    Add<TAFN4_F46Group_Class>();
    Add<TAFN4_F47Group_Class>();
    Add<TAFN4_F48Group_Class>();
    Add<TAFN4_F49_Class>();
}
