#include "PubDef/AFN09/TClassManager09.h"

TClassManager09::TClassManager09(TDebugOuputEvent OnOutputEvent) : TClassManager(std::move(OnOutputEvent)) {
    Add<TAFN09_F1_Class>();
    Add<TAFN09_F2_Class>();
    Add<TAFN09_F3_Class>();
    Add<TAFN09_F4_Class>();
    Add<TAFN09_F5_Class>();
    Add<TAFN09_F6_Class>();
    Add<TAFN09_F7_Class>();
    Add<TAFN09_F8_Class>();
    Add<TAFN09_F9_Class>();
    AddByTermType<TAFN09_F10COR_Class, TAFN09_F10_Class>(10);
    Add<TAFN09_F11_Class>();
    Add<TAFN09_F25_Class>(25);
    Add<TAFN09_F25_Class>(248);  // F248 answers are read as F25; the title reads the F248 flag
}
