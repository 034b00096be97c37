#pragma once
// The registries of the parameter answers: AFN 0AH answers to AFN 04H parameters, and AFN AAH
// answers to the private parameters of AFN A4H. Objects are created on the class found with
// the family constructor of PubA4FrmBas.
#include "PubDef/AFN04/PubA4FrmBas.h"
#include "PubDef/Registry/ClassManager.h"

class TClassManager0A : public TClassManager<TAFN4_ItemBasic_Class> {
public:
    explicit TClassManager0A(TDebugOuputEvent OnOutputEvent = {});

private:
    // The registrations from an Fn on, in order, each range in its own file
    // (TClassManager0A_F<first Fn>.cpp) so that no one file compiles every class of the family.
    void AddF25ToF56();
    void AddF57ToF87();
    void AddF88ToF196();
    void AddF197ToF208();
    void AddF209On();
};

class TClassManager0AA : public TClassManager<TAFN4_ItemBasic_Class> {
public:
    explicit TClassManager0AA(TDebugOuputEvent OnOutputEvent = {});
};
