#pragma once
// The class-1 data registry: Fn of an AFN 0CH data unit to the class that decodes it.
//
// Filled once by the constructor, in a fixed order of 221 registrations; a key registered more
// than once answers with its first registration. Key 12 follows the terminal type current at
// construction, so the owner builds the registry again after every choice of terminal type.
// Entries of classes that are not built yet keep their place and answer no class; building a
// class turns its AddUnbuilt line into Add<Class>.
#include "PubDef/AFN0C/TAFNC_Basic_Class.h"
#include "PubDef/Registry/ClassManager.h"

class TClassManager0C : public TClassManager<TAFNC_Basic_Class> {
public:
    // The output event is stored, never written to.
    explicit TClassManager0C(TDebugOuputEvent OnOutputEvent);

private:
    // The registrations from an Fn on, in order, each range in its own file
    // (PubClsMgr0C_F<first Fn>.cpp) so that no one file compiles every class of the family.
    void AddF33ToF88();
    void AddF89ToF128();
    void AddF129ToF168();
    void AddF169ToF186();
    void AddF187On();
};
