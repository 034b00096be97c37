/*
 * Fills the class-2 registry while it is being constructed. The base class takes the output event
 * first, then the constructor adds F1 to F24 itself and calls one helper for each later range. The
 * order of these calls is the order of registration: swapping two helpers would break the
 * ascending keys, and dropping one would leave its whole range without classes.
 */
#include "PubDef/AFN0D/PubClsMgr0D.h"

#include "PubDef/AFN0D/PubADFrmG1.h"

#include <utility>

// Keys in order: 1-12, 17-39, 41-46, 49-55, 57-62, 65, 66, 73-76, 81-95, 97-118, 121-123, 129,
// 130, 138, 145-196, 201-221, 225, 241-243, 246-250, and 801 last.
TClassManager0D::TClassManager0D(TDebugOuputEvent OnOutputEvent) : TClassManager(std::move(OnOutputEvent)) {
    Add<TAFND_F1_Class>();
    Add<TAFND_F2_Class>();
    Add<TAFND_F3_Class>();
    Add<TAFND_F4_Class>();
    Add<TAFND_F5_Class>();
    Add<TAFND_F6_Class>();
    Add<TAFND_F7_Class>();
    Add<TAFND_F8_Class>();
    Add<TAFND_F9_Class>();
    Add<TAFND_F10_Class>();
    Add<TAFND_F11_Class>();
    Add<TAFND_F12_Class>();
    Add<TAFND_F17_Class>();
    Add<TAFND_F18_Class>();
    Add<TAFND_F19_Class>();
    Add<TAFND_F20_Class>();
    Add<TAFND_F21_Class>();
    Add<TAFND_F22_Class>();
    Add<TAFND_F23_Class>();
    Add<TAFND_F24_Class>();
    AddF25ToF48();  // PubClsMgr0D_F25.cpp
    AddF49ToF72();  // PubClsMgr0D_F49.cpp
    AddF73ToF108();  // PubClsMgr0D_F73.cpp
    AddF109ToF152();  // PubClsMgr0D_F109.cpp
    AddF153ToF184();  // PubClsMgr0D_F153.cpp
    AddF185ToF208();  // PubClsMgr0D_F185.cpp
    AddF209On();  // PubClsMgr0D_F209.cpp
}
