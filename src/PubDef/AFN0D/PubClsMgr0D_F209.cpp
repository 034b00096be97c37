// TClassManager0D: its registrations from F209 on, in their place in its order (see PubClsMgr0D.cpp).
#include "PubDef/AFN0D/PubClsMgr0D.h"

#include "PubDef/AFN0D/PubADDayMonth.h"
#include "PubDef/AFN0D/PubADFrmG101.h"
#include "PubDef/AFN0D/PubADFrmG26.h"
#include "PubDef/AFN0D/PubADFrmG28.h"
#include "PubDef/AFN0D/PubADFrmG29.h"
#include "PubDef/AFN0D/PubADFrmG31.h"

// Adds the last 23 entries; the constructor calls it after the other ranges, which keeps 801 at
// the end of the registry.
void TClassManager0D::AddF209On() {
    Add<TAFND_F209_Class>();
    Add<TAFND_F210_Class>();
    Add<TAFND_F211_Class>();
    Add<TAFND_F212_Class>();
    Add<TAFND_F213_Class>();
    Add<TAFND_F214_Class>();
    Add<TAFND_F215_Class>();
    Add<TAFND_F216_Class>();
    Add<TAFND_F217_Class>();
    Add<TAFND_F218_Class>();
    Add<TAFND_F219_Class>();
    Add<TAFND_F220_Class>();
    Add<TAFND_F221_Class>();
    // The keys thin out from here: 222 to 224, 226 to 240, 244 and 245 have no entry.
    Add<TAFND_F225_Class>();
    Add<TAFND_F241_Class>();
    Add<TAFND_F242_Class>();
    Add<TAFND_F243_Class>();
    Add<TAFND_F246_Class>();
    Add<TAFND_F247_Class>();
    Add<TAFND_F248_Class>();
    Add<TAFND_F249_Class>();
    Add<TAFND_F250_Class>();
    // The explicit key replaces the class's own, so one class serves both 248 and 801.
    Add<TAFND_F248_Class>(801);
}
