#pragma once
// The registry of AFN 09H answers: Fn to data-unit class (TAFN09_Basic_Class family).
#include "PubDef/AFN09/TAFN09_Basic_Class.h"
#include "PubDef/Registry/ClassManager.h"

class TClassManager09 : public TClassManager<TAFN09_Basic_Class> {
public:
    explicit TClassManager09(TDebugOuputEvent OnOutputEvent = {});
};
