#pragma once
// The registry of AFN 0FH answers: Fn to data-unit class (TAFNF_Base_Class family).
#include "PubDef/AFN0F/TAFNF_Base_Class.h"
#include "PubDef/Registry/ClassManager.h"

class TClassManager0F : public TClassManager<TAFNF_Base_Class> {
public:
    explicit TClassManager0F(TDebugOuputEvent OnOutputEvent = {});
};
