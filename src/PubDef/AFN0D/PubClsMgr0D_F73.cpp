// TClassManager0D: its registrations from F73 on, in their place in its order (see PubClsMgr0D.cpp).
#include "PubDef/AFN0D/PubClsMgr0D.h"

#include "PubDef/AFN0D/PubADCurves.h"

// Adds 31 entries in three runs: 73 to 76, 81 to 95 and 97 to 108. The keys between the runs, 77
// to 80 and 96, have no entry. AddF49ToF72 ends at 66, so 67 to 72 are absent as well, and
// AddF109ToF152 goes on directly at 109.
void TClassManager0D::AddF73ToF108() {
    Add<TAFND_F73_Class>();
    Add<TAFND_F74_Class>();
    Add<TAFND_F75_Class>();
    Add<TAFND_F76_Class>();
    Add<TAFND_F81_Class>();
    Add<TAFND_F82_Class>();
    Add<TAFND_F83_Class>();
    Add<TAFND_F84_Class>();
    Add<TAFND_F85_Class>();
    Add<TAFND_F86_Class>();
    Add<TAFND_F87_Class>();
    Add<TAFND_F88_Class>();
    Add<TAFND_F89_Class>();
    Add<TAFND_F90_Class>();
    Add<TAFND_F91_Class>();
    Add<TAFND_F92_Class>();
    Add<TAFND_F93_Class>();
    Add<TAFND_F94_Class>();
    Add<TAFND_F95_Class>();
    Add<TAFND_F97_Class>();
    Add<TAFND_F98_Class>();
    Add<TAFND_F99_Class>();
    Add<TAFND_F100_Class>();
    Add<TAFND_F101_Class>();
    Add<TAFND_F102_Class>();
    Add<TAFND_F103_Class>();
    Add<TAFND_F104_Class>();
    Add<TAFND_F105_Class>();
    Add<TAFND_F106_Class>();
    Add<TAFND_F107_Class>();
    Add<TAFND_F108_Class>();
}
