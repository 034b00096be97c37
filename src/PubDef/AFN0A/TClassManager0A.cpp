#include "PubDef/AFN0A/TClassManager0A.h"

#include "PubDef/AFN04/PubA4FrmG1.h"
#include "PubDef/AFN04/PubA4FrmG2.h"
#include "PubDef/AFN04/PubA4FrmG3.h"
#include "PubDef/AFNA4/TAFNA4_F1_Class.h"

// The first registration of a key wins: 250 comes twice and the first one answers. Keys 203,
// 204, 208, 215, 219, 220, 223 and 224 choose their class by Globals().CurTermType. Building a
// data-unit class turns its AddUnbuilt line into Add<Class>.
TClassManager0A::TClassManager0A(TDebugOuputEvent OnOutputEvent) : TClassManager(std::move(OnOutputEvent)) {
    Add<TAFN4_F1_Class>();
    Add<TAFN4_F2_Class>();
    Add<TAFN4_F3_Class>();
    Add<TAFN4_F4_Class>();
    Add<TAFN4_F5_Class>();
    Add<TAFN4_F6_Class>();
    Add<TAFN4_F7_Class>();
    Add<TAFN4_F_8_Class>();
    Add<TAFN4_F8_Class>();
    Add<TAFN4_F10_HXJZQ_Class>();
    Add<TAFN4_F11_Class>();
    Add<TAFN4_F12_Class>();
    Add<TAFN4_F13_Class>();
    Add<TAFN4_F14_Class>();
    Add<TAFN4_F15_Class>();
    Add<TAFN4_F16_Class>();
    Add<TAFN4_F17_Class>();
    Add<TAFN4_F18_Class>();
    Add<TAFN4_F19_Class>();
    Add<TAFN4_F20_Class>();
    Add<TAFN4_F21_Class>();
    Add<TAFN4_F22_Class>();
    Add<TAFN4_F23_Class>();
    Add<TAFN4_F24_Class>();
    AddF25ToF56();  // TClassManager0A_F25.cpp
    AddF57ToF87();  // TClassManager0A_F57.cpp
    AddF88ToF196();  // TClassManager0A_F88.cpp
    AddF197ToF208();  // TClassManager0A_F197.cpp
    AddF209On();  // TClassManager0A_F209.cpp
}

TClassManager0AA::TClassManager0AA(TDebugOuputEvent OnOutputEvent) : TClassManager(std::move(OnOutputEvent)) {
    Add<TAFNA4_F1_Class>();
    Add<TAFNA4_F2_Class>();
    Add<TAFNA4_F3_Class>();
}
