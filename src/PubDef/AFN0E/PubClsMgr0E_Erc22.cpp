// TClassManager0E: its registrations from ERC22 on, in their place in its order (see PubClsMgr0E.cpp).
#include "PubDef/AFN0E/PubClsMgr0E.h"

#include "PubDef/AFN0E/Erc22To35.h"
#include "PubDef/AFN0E/Erc36To66.h"

// 36 to 41 have only their COR variants; 51 and 52 are the regional records.
void TClassManager0E::AddErc22On() {
    Add<TERC22Object>();
    Add<TERC23Object>();
    Add<TERC24Object>();
    Add<TERC25Object>();
    Add<TERC26Object>();
    Add<TERC27Object>();
    Add<TERC28Object>();
    Add<TERC29Object>();
    Add<TERC30Object>();
    Add<TERC31Object>();
    Add<TERC32Object>();
    Add<TERC33Object>();
    Add<TERC34Object>();
    Add<TERC35Object>();
    Add<TERC36CORObject>();
    Add<TERC37CORObject>();
    Add<TERC38CORObject>();
    Add<TERC39CORObject>();
    Add<TERC40CORObject>();
    Add<TERC41CORObject>();
    Add<TERC42Object>();
    Add<TERC43Object>();
    Add<TERC44Object>();
    Add<TERC45Object>();
    Add<TERC46Object>();
    Add<TERC47Object>();
    Add<TERC48Object>();
    Add<TERC49Object>();
    Add<TERC42ZRObject>();
    Add<TERC38ZRObject>();
    Add<TERC60Object>();
    Add<TERC65Object>();
    Add<TERC66Object>();
}
