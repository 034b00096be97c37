#pragma once
// The registry of AFN 06H answers: Fn to data-unit class (TAFN6_Basic_Class family).
#include "PubDef/AFN06/TAFN6_Basic_Class.h"
#include "PubDef/Registry/ClassManager.h"

class TClassManager06 : public TClassManager<TAFN6_Basic_Class> {
public:
    explicit TClassManager06(TDebugOuputEvent OnOutputEvent = {});
};
