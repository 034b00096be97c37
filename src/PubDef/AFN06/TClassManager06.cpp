#include "PubDef/AFN06/TClassManager06.h"

// F14, F16, F20 and F21 have no class: their editors write the data unit themselves.
TClassManager06::TClassManager06(TDebugOuputEvent OnOutputEvent) : TClassManager(std::move(OnOutputEvent)) {
    Add<TAFN6_F5_Class>();
    Add<TAFN6_F6_Class>();
    Add<TAFN6_F7_Class>();
    Add<TAFN6_F8_Class>();
    Add<TAFN6_F9_Class>();
    Add<TAFN6_F10_Class>();
    Add<TAFN6_F11_Class>();
    Add<TAFN6_F12_Class>();
    Add<TAFN6_F13_Class>();
    Add<TAFN6_F15_Class>();
    Add<TAFN6_F17_Class>();
    Add<TAFN6_F18_Class>();
    Add<TAFN6_F19_Class>();
}
