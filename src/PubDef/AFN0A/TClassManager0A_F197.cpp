// TClassManager0A: its registrations from F197 on, in their place in its order (see TClassManager0A.cpp).
#include "PubDef/AFN0A/TClassManager0A.h"

#include "PubDef/AFN04/TAFN4_F100_Class.h"
#include "PubDef/AFN04/TAFN4_F201_Class.h"

void TClassManager0A::AddF197ToF208() {
    Add<TAFN4_F197_Class>();
    Add<TAFN4_F198_Class>();
    Add<TAFN4_F199_Class>();
    Add<TAFN4_F201_Class>();
    AddUnbuilt(250, "TAFN4_F250_Class");
    Add<TAFN4_F202_Class>();
    AddByTermType<TAFN4_F203_Class, TAFN4_F203G_Class>(203);
    AddByTermType<TAFN4_F204_Class, TAFN4_F204G_Class>(204);
    AddByTermType<TAFN4_F208_Class, TAFN4_F208G_Class>(208);
    AddByTermType<TAFN4_F215_Class, TAFN4_F215G_Class>(215);
    Add<TAFN4_F205_Class>();
    Add<TAFN4_F206_Class>();
}
