// TClassManager0C: its registrations from F129 on, in their place in its order (see PubClsMgr0C.cpp).
#include "PubDef/AFN0C/PubClsMgr0C.h"

#include "PubDef/AFN0C/PubACFrmG18.h"
#include "PubDef/AFN0C/PubACFrmG19.h"
#include "PubDef/AFN0C/PubACFrmG20.h"
#include "PubDef/AFN0C/PubACFrmG21.h"
#include "PubDef/AFN0C/TAFNC_Event_Class.h"

// Registers the range in two runs that overlap. Because the first registration of a key answers, a
// line moved from the second run to the first can change the class that decodes an Fn.
void TClassManager0C::AddF129ToF168() {
    // 129 to 161; 159 twice
    Add<TAFNC_F129_Class>();
    Add<TAFNC_F130_Class>();
    Add<TAFNC_F131_Class>();
    Add<TAFNC_F132_Class>();
    Add<TAFNC_F133_Class>();
    Add<TAFNC_F134_Class>();
    Add<TAFNC_F135_Class>();
    Add<TAFNC_F136_Class>();
    Add<TAFNC_F137_Class>();
    Add<TAFNC_F138_Class>();
    Add<TAFNC_F139_Class>();
    Add<TAFNC_F140_Class>();
    Add<TAFNC_F141_Class>();
    Add<TAFNC_F142_Class>();
    Add<TAFNC_F143_Class>();
    Add<TAFNC_F144_Class>();
    Add<TAFNC_F145_Class>();
    Add<TAFNC_F146_Class>();
    Add<TAFNC_F147_Class>();
    Add<TAFNC_F148_Class>();
    Add<TAFNC_F149_Class>();
    Add<TAFNC_F150_Class>();
    Add<TAFNC_F151_Class>();
    Add<TAFNC_F152_Class>();
    Add<TAFNC_F153_Class>();
    Add<TAFNC_F154_Class>();
    Add<TAFNC_F155_Class>();
    Add<TAFNC_F156_Class>();
    Add<TAFNC_F157_Class>();
    Add<TAFNC_F158_Class>();
    Add<TAFNC_F159_Class>();
    // This repeat takes no new key; 160 stays free until the second run fills it.
    Add<TAFNC_F159_Class>();
    Add<TAFNC_F161_Class>();
    // the COR classes of 165 and 166 win over their later plain classes
    Add<TAFNC_F165COR_Class>();
    Add<TAFNC_F166COR_Class>();
    Add<TAFNC_F167_Class>();
    Add<TAFNC_F168_Class>();
    // Takes 203 ahead of its own range, so the entry in AddF187On is the one that never answers.
    Add<TAFNC_F203_Class>();
    // a second run: never found again, except 160 and 162
    Add<TAFNC_F145_Class>();
    Add<TAFNC_F146_Class>();
    Add<TAFNC_F147_Class>();
    Add<TAFNC_F148_Class>();
    Add<TAFNC_F149_Class>();
    Add<TAFNC_F150_Class>();
    Add<TAFNC_F153_Class>();
    Add<TAFNC_F154_Class>();
    Add<TAFNC_F155_Class>();
    Add<TAFNC_F156_Class>();
    Add<TAFNC_F157_Class>();
    Add<TAFNC_F158_Class>();
    // Loses to TAFNC_F159_Class, which already holds 159.
    Add<TAFNC_F158_Class>(159);
    // The first entry for 160, so units of F160 are decoded by F158's class.
    Add<TAFNC_F158_Class>(160);
    Add<TAFNC_F161_Class>();
    Add<TAFNC_F162_Class>();
    // 165 to 185
    Add<TAFNC_F165_Class>();
    // Comes after TAFNC_F166COR_Class and so does not answer; putting it first would replace the
    // COR class.
    Add<TAFNC_F166_Class>();
    Add<TAFNC_F167_Class>();
    Add<TAFNC_F168_Class>();
}
