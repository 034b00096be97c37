#pragma once
// The registry of AFN 10H answers: Fn to data-unit class (TAFN10_Basic_Class family).
#include "PubDef/AFN10/TAFN10_Basic_Class.h"
#include "PubDef/Registry/ClassManager.h"

class TClassManager10 : public TClassManager<TAFN10_Basic_Class> {
public:
    explicit TClassManager10(TDebugOuputEvent OnOutputEvent = {});
};
