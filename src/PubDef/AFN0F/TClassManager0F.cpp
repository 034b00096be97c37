#include "PubDef/AFN0F/TClassManager0F.h"

// The request classes F1 and F97 are not registered: answers to F1 are TAFNF_F1UP_Class.
TClassManager0F::TClassManager0F(TDebugOuputEvent OnOutputEvent) : TClassManager(std::move(OnOutputEvent)) {
    Add<TAFNF_F1UP_Class>();
    Add<TAFNF_F98_Class>();
}
