// TClassManager0C: its registrations from F169 on, in their place in its order (see PubClsMgr0C.cpp).
#include "PubDef/AFN0C/PubClsMgr0C.h"

#include "PubDef/AFN0C/PubACFrmG18.h"
#include "PubDef/AFN0C/PubACFrmG22.h"
#include "PubDef/AFN0C/PubACFrmG31_new.h"
#include "PubDef/AFN0C/TAFNC_Event_Class.h"
#include "PubDef/AFN0C/TAFNC_F200_Event_Class.h"

// Adds one class per Fn, with no entry here for 184 or 186. For 177 to 180 only the COR classes
// are registered, so no plain class competes with them as happens for 165 and 166.
void TClassManager0C::AddF169ToF186() {
    Add<TAFNC_F169_Class>();
    Add<TAFNC_F170_Class>();
    Add<TAFNC_F171_Class>();
    Add<TAFNC_F172_Class>();
    Add<TAFNC_F173_Class>();
    Add<TAFNC_F174_Class>();
    Add<TAFNC_F175_Class>();
    Add<TAFNC_F176_Class>();
    Add<TAFNC_F177COR_Class>();
    Add<TAFNC_F178COR_Class>();
    Add<TAFNC_F179COR_Class>();
    Add<TAFNC_F180COR_Class>();
    Add<TAFNC_F181_Class>();
    Add<TAFNC_F182_Class>();
    Add<TAFNC_F183_Class>();
    Add<TAFNC_F185_Class>();
}
