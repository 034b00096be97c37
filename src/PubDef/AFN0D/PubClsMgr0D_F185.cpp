// TClassManager0D: its registrations from F185 on, in their place in its order (see PubClsMgr0D.cpp).
#include "PubDef/AFN0D/PubClsMgr0D.h"

#include "PubDef/AFN0D/PubADFrmAddGrp.h"
#include "PubDef/AFN0D/PubADFrmAddGrp1.h"

// Adds 20 entries: 185 to 196, then 201 to 208.
void TClassManager0D::AddF185ToF208() {
    Add<TAFND_F185_Class>();
    Add<TAFND_F186_Class>();
    Add<TAFND_F187_Class>();
    Add<TAFND_F188_Class>();
    Add<TAFND_F189_Class>();
    Add<TAFND_F190_Class>();
    Add<TAFND_F191_Class>();
    Add<TAFND_F192_Class>();
    Add<TAFND_F193_Class>();
    Add<TAFND_F194_Class>();
    Add<TAFND_F195_Class>();
    Add<TAFND_F196_Class>();
    // Keys 197 to 200 have no entry. The classes from here to F208 take their titles from the name
    // table in TAFND_Basic_Class.cpp when the catalogue has none.
    Add<TAFND_F201_Class>();
    Add<TAFND_F202_Class>();
    Add<TAFND_F203_Class>();
    Add<TAFND_F204_Class>();
    Add<TAFND_F205_Class>();
    Add<TAFND_F206_Class>();
    Add<TAFND_F207_Class>();
    Add<TAFND_F208_Class>();
}
