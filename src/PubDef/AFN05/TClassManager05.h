#pragma once
// The registry of AFN 05H units: Fn to data-unit class (TAFN5_Basic_Class family).
#include "PubDef/AFN05/TAFN5_Basic_Class.h"
#include "PubDef/Registry/ClassManager.h"

class TClassManager05 : public TClassManager<TAFN5_Basic_Class> {
public:
    explicit TClassManager05(TDebugOuputEvent OnOutputEvent = {});
};
