/*
 * Fills the class-1 registry in one pass: the low Fn and key 400 here, the rest through five range
 * methods called at the end. As the first registration of a key answers, the order of the lines
 * decides which class decodes an Fn.
 */
#include "PubDef/AFN0C/PubClsMgr0C.h"

#include "PubDef/AFN0C/PubACFrmG1.h"
#include "PubDef/AFN0C/PubACFrmG2.h"
#include "PubDef/AFN0C/PubACFrmG3.h"
#include "PubDef/AFN0C/PubACFrmG4.h"

#include <utility>

TClassManager0C::TClassManager0C(TDebugOuputEvent OnOutputEvent) : TClassManager(std::move(OnOutputEvent)) {
    // 1 to 11
    Add<TAFNC_F1_Class>();
    Add<TAFNC_F2_Class>();
    Add<TAFNC_F3_Class>();
    Add<TAFNC_F4_Class>();
    Add<TAFNC_F5_Class>();
    Add<TAFNC_F6_Class>();
    Add<TAFNC_F7_Class>();
    Add<TAFNC_F8_Class>();
    Add<TAFNC_F9_Class>();
    Add<TAFNC_F10FK_Class>();
    Add<TAFNC_F11_Class>();
    // 12 by the terminal type at construction
    AddByTermType<TAFNC_F12COR_Class, TAFNC_F12_Class>(12);
    // 400 first, then 13 and 14
    Add<TAFNC_F13_Class>();
    // The class before this one sits under 400, not 13, so it does not keep this COR class from
    // answering 13.
    Add<TAFNC_F13COR_Class>();
    Add<TAFNC_F14COR_Class>();
    // 15 to 32
    Add<TAFNC_F15_Class>();
    Add<TAFNC_F16_Class>();
    Add<TAFNC_F17_Class>();
    Add<TAFNC_F18_Class>();
    Add<TAFNC_F19_Class>();
    Add<TAFNC_F20_Class>();
    Add<TAFNC_F21_Class>();
    Add<TAFNC_F22_Class>();
    Add<TAFNC_F23_Class>();
    Add<TAFNC_F24_Class>();
    Add<TAFNC_F25_Class>();
    Add<TAFNC_F26_Class>();
    Add<TAFNC_F27_Class>();
    Add<TAFNC_F28GB_Class>();
    Add<TAFNC_F29GB_Class>();
    Add<TAFNC_F30GB_Class>();
    Add<TAFNC_F31GB_Class>();
    Add<TAFNC_F32GB_Class>();
    // These calls continue the same order. Key 203, for one, is registered in AddF129ToF168 and
    // again in AddF187On, and the earlier call supplies the answer.
    AddF33ToF88();  // PubClsMgr0C_F33.cpp
    AddF89ToF128();  // PubClsMgr0C_F89.cpp
    AddF129ToF168();  // PubClsMgr0C_F129.cpp
    AddF169ToF186();  // PubClsMgr0C_F169.cpp
    AddF187On();  // PubClsMgr0C_F187.cpp
}
