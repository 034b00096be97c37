// TClassManager0A: its registrations from F57 on, in their place in its order (see TClassManager0A.cpp).
#include "PubDef/AFN0A/TClassManager0A.h"

#include "PubDef/AFN04/PubA4FrmG10.h"
#include "PubDef/AFN04/PubA4FrmG11.h"
#include "PubDef/AFN04/PubA4FrmG8.h"
#include "PubDef/AFN04/PubA4FrmG9.h"

// Registers a run of AFN04 unit classes with the manager, one Add call per class, and the order of
// the calls is the order of registration. Two calls pass a number besides the class: F63G with 250
// and F64GGroup with 251. The method name reaches F87 but the last entry is F85, and F72 and F80
// have no entry here.
void TClassManager0A::AddF57ToF87() {
    Add<TAFN4_F57_Class>();
    Add<TAFN4_F58_Class>();
    Add<TAFN4_F59_Class>();
    Add<TAFN4_F60_Class>();
    Add<TAFN4_F61_Class>();
    Add<TAFN4_F62YK_Class>();
    Add<TAFN4_F63_Class>();
    Add<TAFN4_F64_Class>();
    Add<TAFN4_F63G_Class>(250);
    Add<TAFN4_F64GGroup_Class>(251);
    Add<TAFN4_F63FK_Class>();
    Add<TAFN4_F65Group_Class>();
    Add<TAFN4_F66Group_Class>();
    Add<TAFN4_F67Group_Class>();
    Add<TAFN4_F68Group_Class>();
    Add<TAFN4_F69Group_Class>();
    Add<TAFN4_F70Group_Class>();
    Add<TAFN4_F71Group_Class>();
    Add<TAFN4_F73_Class>();
    Add<TAFN4_F74_Class>();
    Add<TAFN4_F75_Class>();
    Add<TAFN4_F76_Class>();
    Add<TAFN4_F77_Class>();
    Add<TAFN4_F78_Class>();
    Add<TAFN4_F79_Class>();
    Add<TAFN4_F81_Class>();
    Add<TAFN4_F82_Class>();
    Add<TAFN4_F83_Class>();
    Add<TAFN4_F84_Class>();
    Add<TAFN4_F85_Class>();
}
