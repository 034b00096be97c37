#include "PubDef/AFN0E/PubClsMgr0E.h"

#include "PubDef/AFN0E/Erc1To8.h"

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
    AddUnbuilt(9, "TERC9Object");
    AddUnbuilt(10, "TERC10Object");
    AddUnbuilt(11, "TERC11Object");
    AddUnbuilt(12, "TERC12Object");
    AddUnbuilt(13, "TERC13Object");
    AddUnbuilt(14, "TERC14Object");
    AddUnbuilt(15, "TERC15Object");
    AddUnbuilt(16, "TERC16Object");
    AddUnbuilt(17, "TERC17Object");
    AddUnbuilt(18, "TERC18Object");
    AddUnbuilt(19, "TERC19Object");
    AddUnbuilt(20, "TERC20Object");
    AddUnbuilt(21, "TERC21Object");
    AddUnbuilt(22, "TERC22Object");
    AddUnbuilt(23, "TERC23Object");
    AddUnbuilt(24, "TERC24Object");
    AddUnbuilt(25, "TERC25Object");
    AddUnbuilt(26, "TERC26Object");
    AddUnbuilt(27, "TERC27Object");
    AddUnbuilt(28, "TERC28Object");
    AddUnbuilt(29, "TERC29Object");
    AddUnbuilt(30, "TERC30Object");
    AddUnbuilt(31, "TERC31Object");
    AddUnbuilt(32, "TERC32Object");
    AddUnbuilt(33, "TERC33Object");
    AddUnbuilt(34, "TERC34Object");
    AddUnbuilt(35, "TERC35Object");
    AddUnbuilt(36, "TERC36CORObject");
    AddUnbuilt(37, "TERC37CORObject");
    AddUnbuilt(38, "TERC38CORObject");
    AddUnbuilt(39, "TERC39CORObject");
    AddUnbuilt(40, "TERC40CORObject");
    AddUnbuilt(41, "TERC41CORObject");
    AddUnbuilt(42, "TERC42Object");
    AddUnbuilt(43, "TERC43Object");
    AddUnbuilt(44, "TERC44Object");
    AddUnbuilt(45, "TERC45Object");
    AddUnbuilt(46, "TERC46Object");
    AddUnbuilt(47, "TERC47Object");
    AddUnbuilt(48, "TERC48Object");
    AddUnbuilt(49, "TERC49Object");
    AddUnbuilt(51, "TERC42ZRObject");
    AddUnbuilt(52, "TERC38ZRObject");
    AddUnbuilt(60, "TERC60Object");
    AddUnbuilt(65, "TERC65Object");
    AddUnbuilt(66, "TERC66Object");
}
