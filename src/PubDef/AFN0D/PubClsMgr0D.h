#pragma once
// The class-2 data registry: Fn of an AFN 0DH (or 1DH) data unit to the class that decodes it.
//
// Filled once by the constructor, in a fixed order of 186 registrations; no key is registered
// twice, and 801 answers with F248's class. The table does not depend on the terminal type.
// Entries of classes that are not built yet keep their place and answer no class; building a
// class turns its AddUnbuilt line into Add<Class>.
#include "PubDef/AFN0D/TAFND_Basic_Class.h"
#include "PubDef/Registry/ClassManager.h"

class TClassManager0D : public TClassManager<TAFND_Basic_Class> {
public:
    // The output event is stored, never written to.
    explicit TClassManager0D(TDebugOuputEvent OnOutputEvent);

private:
    // The registrations from an Fn on, in order, each range in its own file
    // (PubClsMgr0D_F<first Fn>.cpp) so that no one file compiles every class of the family.
    void AddF25ToF48();
    void AddF49ToF72();
    void AddF73ToF108();
    void AddF109ToF152();
    void AddF153ToF184();
    void AddF185ToF208();
    void AddF209On();
};
