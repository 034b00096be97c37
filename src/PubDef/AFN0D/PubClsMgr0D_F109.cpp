// TClassManager0D: its registrations from F109 on, in their place in its order (see PubClsMgr0D.cpp).
#include "PubDef/AFN0D/PubClsMgr0D.h"

#include "PubDef/AFN0D/PubADCurveRates.h"
#include "PubDef/AFN0D/PubADCurves.h"
#include "PubDef/AFN0D/PubADDayMonth.h"
#include "PubDef/AFN0D/PubADHarmonic.h"

// Adds 24 entries between F108 and F153. Add gets no number here, so the key comes from the class
// itself, as TB_UNIT gives 113 to TAFND_F113_Class.
void TClassManager0D::AddF109ToF152() {
    Add<TAFND_F109_class>();
    Add<TAFND_F110_class>();
    Add<TAFND_F111_class>();
    Add<TAFND_F112_class>();
    // F113 to F115 share the current layout, F116 to F118 the voltage content layout; they differ
    // in phase.
    Add<TAFND_F113_Class>();
    Add<TAFND_F114_Class>();
    Add<TAFND_F115_Class>();
    Add<TAFND_F116_Class>();
    Add<TAFND_F117_Class>();
    Add<TAFND_F118_Class>();
    // Keys 119 and 120 have no entry.
    Add<TAFND_F121_Class>();
    Add<TAFND_F122_Class>();
    Add<TAFND_F123_Class>();
    Add<TAFND_F129_Class>();
    Add<TAFND_F130_Class>();
    Add<TAFND_F138_Class>();
    Add<TAFND_F145_Class>();
    Add<TAFND_F146_Class>();
    Add<TAFND_F147_Class>();
    Add<TAFND_F148_Class>();
    Add<TAFND_F149_QZ_Class>();
    Add<TAFND_F150_QZ_Class>();
    Add<TAFND_F151_QZ_Class>();
    Add<TAFND_F152_QZ_Class>();
}
