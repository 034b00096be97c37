// TClassManager0C: its registrations from F187 on, in their place in its order (see PubClsMgr0C.cpp).
#include "PubDef/AFN0C/PubClsMgr0C.h"

#include "PubDef/AFN0C/PubACFrmG1.h"
#include "PubDef/AFN0C/PubACFrmG22.h"
#include "PubDef/AFN0C/PubACFrmG31.h"
#include "PubDef/AFN0C/PubACFrmG31_new.h"
#include "PubDef/AFN0C/TAFNC_Event_Class.h"
#include "PubDef/AFN0C/TAFNC_F200_Event_Class.h"
#include "PubDef/AFN0C/TAFNC_F204_Event_Class.h"
#include "PubDef/AFN0C/TAFNC_F220_Class.h"

// Runs last in the constructor, so an entry added here for a key that an earlier range already
// holds would never answer. Add without an argument uses the class's own Fn; an argument puts the
// same class under another key.
void TClassManager0C::AddF187On() {
    // 187 to 225; 198 is F197's, 203 the second time
    Add<TAFNC_F187_Class>();
    Add<TAFNC_F188_Class>();
    Add<TAFNC_F189_Class>();
    Add<TAFNC_F190_Class>();
    Add<TAFNC_F191_Class>();
    Add<TAFNC_F192_Class>();
    Add<TAFNC_F193_Class>();
    Add<TAFNC_F194_Class>();
    Add<TAFNC_F195_Class>();
    Add<TAFNC_F196_Class>();
    Add<TAFNC_F197_Class>();
    // F197 and F198 share one class, so a change to its layout or display affects both.
    Add<TAFNC_F197_Class>(198);
    Add<TAFNC_F199_Class>();
    Add<TAFNC_F200_Class>();
    Add<TAFNC_F201_Class>();
    Add<TAFNC_F202_Class>();
    // AddF129ToF168 has already registered this class for 203, so this line changes no lookup.
    Add<TAFNC_F203_Class>();
    Add<TAFNC_F204_Class>();
    Add<TAFNC_F205_Class>();
    Add<TAFNC_F206_Class>();
    Add<TAFNC_F207_Class>();
    Add<TAFNC_F208_Class>();
    Add<TAFNC_F209_Class>();
    Add<TAFNC_F210_Class>();
    Add<TAFNC_F211_Class>();
    Add<TAFNC_F212_Class>();
    Add<TAFNC_F213_Class>();
    // The run jumps from 213 to 216; 214 and 215 get no entry here.
    Add<TAFNC_F216_Class>();
    Add<TAFNC_F217_Class>();
    Add<TAFNC_F218_Class>();
    Add<TAFNC_F219_Class>();
    Add<TAFNC_F220_Class>();
    Add<TAFNC_F221_Class>();
    Add<TAFNC_F222_Class>();
    Add<TAFNC_F223_Class>();
    Add<TAFNC_F224_Class>();
    Add<TAFNC_F225_Class>();
    // 240 to 247
    Add<TAFNC_F240_Class>();
    Add<TAFNC_F241_Class>();
    Add<TAFNC_F242_Class>();
    Add<TAFNC_F243_Class>();
    Add<TAFNC_F244_Class>();
    Add<TAFNC_F245COR_Class>();
    Add<TAFNC_F246_Class>();
    Add<TAFNC_F247_Class>();
    // 407, 248 and 801 (F248's class), 249 to 251
    Add<TAFNC_F407_Class>();
    Add<TAFNC_F248_Class>();
    // A second key for the class just added: 248 and 801 are decoded alike.
    Add<TAFNC_F248_Class>(801);
    Add<TAFNC_F249_Class>();
    Add<TAFNC_F250_Class>();
    Add<TAFNC_F251_Class>();
}
