#include "PubDef/AFN0E/PubClsMgr0E.h"

#include "PubDef/AFN0E/Erc1To8.h"
#include "PubDef/AFN0E/Erc22To35.h"
#include "PubDef/AFN0E/Erc36To66.h"
#include "PubDef/AFN0E/Erc9To21.h"

// 36 to 41 have only their COR variants; 51 and 52 are the regional records.
TClassManager0E::TClassManager0E(TDebugOuputEvent OnOutputEvent) : TErcClassManager(std::move(OnOutputEvent)) {
    Add<TERC1Object>();
    Add<TERC2Object>();
    Add<TERC3Object>();
    Add<TERC4Object>();
    Add<TERC5Object>();
    Add<TERC6Object>();
    Add<TERC7Object>();
    Add<TERC8Object>();
    Add<TERC9Object>();
    Add<TERC10Object>();
    Add<TERC11Object>();
    Add<TERC12Object>();
    Add<TERC13Object>();
    Add<TERC14Object>();
    Add<TERC15Object>();
    Add<TERC16Object>();
    Add<TERC17Object>();
    Add<TERC18Object>();
    Add<TERC19Object>();
    Add<TERC20Object>();
    Add<TERC21Object>();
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
