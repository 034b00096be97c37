// TClassManager0C: its registrations from F33 on, in their place in its order (see PubClsMgr0C.cpp).
#include "PubDef/AFN0C/PubClsMgr0C.h"

#include "PubDef/AFN0C/PubACFrmG10.h"
#include "PubDef/AFN0C/PubACFrmG11.h"
#include "PubDef/AFN0C/PubACFrmG5.h"
#include "PubDef/AFN0C/PubACFrmG6.h"
#include "PubDef/AFN0C/PubACFrmG7.h"
#include "PubDef/AFN0C/PubACFrmG8.h"
#include "PubDef/AFN0C/PubACFrmG9.h"

// Adds the classes for F33 to F88 in rising order, with gaps: 50 to 56, 59 to 64, 68 to 72 and 74
// to 80 get no entry here.
void TClassManager0C::AddF33ToF88() {
    // 33 to 84
    Add<TAFNC_F33_Class>();
    Add<TAFNC_F34_Class>();
    Add<TAFNC_F35_Class>();
    Add<TAFNC_F36_Class>();
    // F37 has the fields of F33 but another rule for M = EEH: it reads four rates, 23 + 17 * 4 =
    // 91 bytes, where F33 counts 238 and needs 4069.
    Add<TAFNC_F37_Class>();
    Add<TAFNC_F38_Class>();
    Add<TAFNC_F39_Class>();
    Add<TAFNC_F40_Class>();
    Add<TAFNC_F41_Class>();
    Add<TAFNC_F42_Class>();
    Add<TAFNC_F43_Class>();
    Add<TAFNC_F44_Class>();
    Add<TAFNC_F45_Class>();
    Add<TAFNC_F46_Class>();
    Add<TAFNC_F47_Class>();
    Add<TAFNC_F48_Class>();
    Add<TAFNC_F49_Class>();
    Add<TAFNC_F57_Class>();
    Add<TAFNC_F58_Class>();
    Add<TAFNC_F65_Class>();
    Add<TAFNC_F66_Class>();
    Add<TAFNC_F67_Class>();
    Add<TAFNC_F73_Class>();
    Add<TAFNC_F81_Class>();
    Add<TAFNC_F82_Class>();
    Add<TAFNC_F83_Class>();
    Add<TAFNC_F84_Class>();
    // 85 to 88 (lower-case "class")
    Add<TAFNC_F85_class>();
    Add<TAFNC_F86_class>();
    Add<TAFNC_F87_class>();
    Add<TAFNC_F88_class>();
}
