/*
 * Fills the standard event registry with its record classes when it is constructed. ERC1 to ERC21
 * are added first and AddErc22On appends the rest, so the search order follows these calls.
 */
#include "PubDef/AFN0E/PubClsMgr0E.h"

#include "PubDef/AFN0E/Erc1To8.h"
#include "PubDef/AFN0E/Erc9To21.h"

// Codes 1 to 21 here, the rest from ERC22 on in order.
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
    // Must stay last to keep the codes in ascending registration order.
    AddErc22On();  // PubClsMgr0E_Erc22.cpp
}
