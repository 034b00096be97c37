#pragma once
// The event registries: the first byte of an event record to the class that decodes it.
//
// Each is a generic registry (PubDef/Registry/ClassManager.h): keys are the decimal text of the
// code, searched in registration order, the first one wins. An entry of a record class that is
// not built yet answers no class, so the answer loop reports the code as not handled.
#include "PubDef/AFN0E/TERCBasicObject.h"
#include "PubDef/Registry/ClassManager.h"

// The type every event registry is of.
using TErcClassManager = TClassManager<TERCBasicObject>;

// Standard event records (AFN 0EH F1, F2, F3): 54 codes.
class TClassManager0E : public TErcClassManager {
public:
    explicit TClassManager0E(TDebugOuputEvent OnOutputEvent = {});

private:
    // The registrations from ERC22 on, in order, in their own file (PubClsMgr0E_Erc22.cpp) so
    // that no one file compiles every record class.
    void AddErc22On();
};

// The one registry of kind T, without output event, for the whole run.
template <class T>
const T& EventRegistry() {
    static const T registry;
    return registry;
}
