/*
 * Fills the AFN 10H answer registry with its six data-unit classes after handing the output
 * callback to the base.
 */
#include "PubDef/AFN10/TClassManager10.h"

TClassManager10::TClassManager10(TDebugOuputEvent OnOutputEvent) : TClassManager(std::move(OnOutputEvent)) {
    Add<TAFN10_F1_Class>();
    Add<TAFN10_F9_Class>();
    Add<TAFN10_F10_Class>();
    Add<TAFN10_F11_Class>();
    Add<TAFN10_F12_Class>();
    Add<TAFN10_F13_Class>();
}
