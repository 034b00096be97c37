// TClassManager0D: its registrations from F25 on, in their place in its order (see PubClsMgr0D.cpp).
#include "PubDef/AFN0D/PubClsMgr0D.h"

#include "PubDef/AFN0D/PubADFrmG4.h"
#include "PubDef/AFN0D/PubADFrmG6.h"

// Adds 21 entries, 25 to 39 and 41 to 46, right after the constructor's own F24. Key 40 has no
// entry, nor do 47 and 48, although the method's name spans them; the next helper goes on at 49.
void TClassManager0D::AddF25ToF48() {
    Add<TAFND_F25_Class>();
    Add<TAFND_F26_Class>();
    Add<TAFND_F27_Class>();
    Add<TAFND_F28_Class>();
    Add<TAFND_F29_Class>();
    Add<TAFND_F30_Class>();
    Add<TAFND_F31_Class>();
    Add<TAFND_F32_Class>();
    Add<TAFND_F33_Class>();
    Add<TAFND_F34_Class>();
    Add<TAFND_F35_Class>();
    Add<TAFND_F36_Class>();
    Add<TAFND_F37_Class>();
    Add<TAFND_F38_Class>();
    Add<TAFND_F39_Class>();
    Add<TAFND_F41_Class>();
    Add<TAFND_F42_Class>();
    Add<TAFND_F43_Class>();
    Add<TAFND_F44_Class>();
    Add<TAFND_F45_Class>();
    Add<TAFND_F46_Class>();
}
