#pragma once
// The terminal's region code and address, the record that F85, F201 (also key 89), F224 and
// F240 share; F240 is the record alone, shown without the record header.
#include "PubDef/AFN04/PubA4FrmBas.h"
#include "PubDef/Common/SysUtils.h"

inline constexpr auto RegionAddressLayout = MakeLayout(Bin("Division", 2), Bin("Address", 2));

// Region code 9101H and address 2, the defaults of a new record.
template <class TRec>
void SetDefaultRegionAddress(TRec& Rec) {
    Rec.SetUint("Division", 0x9101);
    Rec.SetUint("Address", 2);
}

// "终端行政区划码:" and "终端地址:", each with hex of at least two digits.
template <class TRec>
void OutputRegionAddress(const TDebugOuputObject& Unit, const TRec& Rec) {
    Unit.OutputParts(0, "终端行政区划码:", IntToHex(Rec.Uint("Division"), 2));
    Unit.OutputParts(0, "终端地址:", IntToHex(Rec.Uint("Address"), 2));
}

// The record alone with its defaults; shown without the record header.
class TAFN4_RegionAddress_Class : public TAFN4_Layout_Class<RegionAddressLayout> {
public:
    void Clear() override { SetDefaultRegionAddress(Rec); }
    void Display(int ItemNo) override;
};

class TAFN4_F240_Class : public TAFN4_RegionAddress_Class {
    TB_UNIT(TAFN4_F240_Class, 240)
};
