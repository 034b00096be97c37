#include "PubDef/AFN09/TClassManager09.h"

TClassManager09::TClassManager09(TDebugOuputEvent OnOutputEvent) : TClassManager(std::move(OnOutputEvent)) {
    Add<TAFN09_F1_Class>(1);
    Add<TAFN09_F2_Class>(2);
    Add<TAFN09_F3_Class>(3);
    Add<TAFN09_F4_Class>(4);
    Add<TAFN09_F5_Class>(5);
    Add<TAFN09_F6_Class>(6);
    Add<TAFN09_F7_Class>(7);
    Add<TAFN09_F8_Class>();
    Add<TAFN09_F9_Class>(9);
    AddByTermType<TAFN09_F10COR_Class, TAFN09_F10_Class>(10);
    Add<TAFN09_F11_Class>(11);
    Add<TAFN09_F25_Class>(25);
    Add<TAFN09_F25_Class>(248);  // F248 answers are read as F25; the title reads the F248 flag
}
