// TClassManager0D: its registrations from F153 on, in their place in its order (see PubClsMgr0D.cpp).
#include "PubDef/AFN0D/PubClsMgr0D.h"

#include "PubDef/AFN0D/PubADDayMonth.h"
#include "PubDef/AFN0D/PubADFrmAddGrp.h"

// Adds the 32 keys 153 to 184 without a gap. The constructor calls it after AddF109ToF152, which
// ends at 152, and before AddF185ToF208, which goes on at 185, so the ascending order holds across
// the three methods as long as the lines here stay sorted and no key of a neighbouring range is
// added.
void TClassManager0D::AddF153ToF184() {
    Add<TAFND_F153_Class>();
    Add<TAFND_F154_Class>();
    Add<TAFND_F155_Class>();
    Add<TAFND_F156_Class>();
    Add<TAFND_F157_Class>();
    Add<TAFND_F158_Class>();
    Add<TAFND_F159_Class>();
    Add<TAFND_F160_Class>();
    Add<TAFND_F161_Class>();
    Add<TAFND_F162_Class>();
    Add<TAFND_F163_Class>();
    Add<TAFND_F164_Class>();
    Add<TAFND_F165_Class>();
    Add<TAFND_F166_Class>();
    Add<TAFND_F167_Class>();
    Add<TAFND_F168_Class>();
    Add<TAFND_F169_Class>();
    Add<TAFND_F170_Class>();
    Add<TAFND_F171_Class>();
    Add<TAFND_F172_Class>();
    Add<TAFND_F173_Class>();
    Add<TAFND_F174_Class>();
    Add<TAFND_F175_Class>();
    Add<TAFND_F176_Class>();
    Add<TAFND_F177_Class>();
    Add<TAFND_F178_Class>();
    Add<TAFND_F179_Class>();
    Add<TAFND_F180_Class>();
    Add<TAFND_F181_Class>();
    Add<TAFND_F182_Class>();
    Add<TAFND_F183_Class>();
    Add<TAFND_F184_Class>();
}
