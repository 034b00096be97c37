// TClassManager0C: its registrations from F89 on, in their place in its order (see PubClsMgr0C.cpp).
#include "PubDef/AFN0C/PubClsMgr0C.h"

#include "PubDef/AFN0C/PubACFrmG12.h"
#include "PubDef/AFN0C/PubACFrmG13.h"
#include "PubDef/AFN0C/PubACFrmG14.h"
#include "PubDef/AFN0C/PubACFrmG15.h"
#include "PubDef/AFN0C/PubACFrmG16.h"

// Adds the classes for F89 to F121 in rising order. The range is named up to 128, but 122 to 128
// get no entry here.
void TClassManager0C::AddF89ToF128() {
    // 89 to 121
    Add<TAFNC_F89_Class>();
    Add<TAFNC_F90_Class>();
    Add<TAFNC_F91_Class>();
    Add<TAFNC_F92_Class>();
    Add<TAFNC_F93_Class>();
    Add<TAFNC_F94_Class>();
    Add<TAFNC_F95_Class>();
    Add<TAFNC_F96_Class>();
    Add<TAFNC_F97_Class>();
    Add<TAFNC_F98_Class>();
    Add<TAFNC_F99_Class>();
    Add<TAFNC_F100_Class>();
    Add<TAFNC_F101_Class>();
    Add<TAFNC_F102_Class>();
    Add<TAFNC_F103_Class>();
    // Follows 103 directly, as 104 has no entry in this range.
    Add<TAFNC_F105_Class>();
    Add<TAFNC_F106_Class>();
    Add<TAFNC_F107_Class>();
    Add<TAFNC_F108_Class>();
    Add<TAFNC_F109_Class>();
    Add<TAFNC_F110_Class>();
    Add<TAFNC_F111_Class>();
    Add<TAFNC_F112_Class>();
    Add<TAFNC_F113_Class>();
    Add<TAFNC_F114_Class>();
    Add<TAFNC_F115_Class>();
    Add<TAFNC_F116_Class>();
    // For 117 to 120 the QZ classes are the only ones registered, so they answer these keys
    // whatever their order within the range.
    Add<TAFNC_F117_QZ_Class>();
    Add<TAFNC_F118_QZ_Class>();
    Add<TAFNC_F119_QZ_Class>();
    Add<TAFNC_F120_QZ_Class>();
    Add<TAFNC_F121_Class>();
}
