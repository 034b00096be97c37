#pragma once
// Event records ERC1 to ERC8. Every record starts with its occurrence time (A.15) after the
// code and Le.
#include "PubDef/AFN0E/TERCBasicObject.h"

// Data initialisation and version change: flags, old and new software version (4 characters).
inline constexpr auto Erc1Layout =
    MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bits("Flags", 1), Text("OldVersion", 4), Text("NewVersion", 4));
class TERC1Object : public TERCLayoutObject<Erc1Layout> {
    TB_EVENT(TERC1Object, 1)
public:
    void Display() override;
};

// Parameter loss: flags (bit 0 terminal, bit 1 measuring points).
inline constexpr auto Erc2Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bits("Flags", 1));
class TERC2Object : public TERCLayoutObject<Erc2Layout> {
    TB_EVENT(TERC2Object, 2)
public:
    void Display() override;
};

// Parameter change: the changing station (not shown), then one DA/DT per changed parameter, as
// many as Le leaves after the six fixed body bytes.
inline constexpr auto Erc3Layout =
    MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("Station", 1), Raw("Item", 4).CountBy("Le", ErcItemsAfter<6, 4>));
class TERC3Object : public TERCLayoutObject<Erc3Layout> {
    TB_EVENT(TERC3Object, 3)
public:
    void Display() override;
};

// The lines of the changed parameters of an ERC3 layout: "%.2d   FN=%2d  PN=%2d  %s" with the
// sequence number from 1, the Fn modulo 256, the Pn and the parameter catalogue's name.
void OutParamChangeItems(const TDebugOuputObject& Out, const TRecord<Erc3Layout>& Rec);

// State change: change flags of inputs 1 to 8 (5), states after the change (6).
class TERC4Object : public TERCFixedObject<7> {
    TB_CLASS(TERC4Object)
public:
    void Display() override;
};

// Remote-control trip: turns (5), total-add power at the trip (6, A.2) and 2 minutes after (8).
class TERC5Object : public TERCFixedObject<10> {
    TB_CLASS(TERC5Object)
public:
    void Display() override;
};

// Power-control trip: group (5), turns (6), kind (7), powers at the trip, 2 minutes after and
// the setting (8, 10, 12; A.2).
class TERC6Object : public TERCFixedObject<14> {
    TB_CLASS(TERC6Object)
public:
    void Display() override;
};

// Energy-control trip: group (5), turns (6), kind (7), energy at the trip and its setting
// (8, 12; A.3).
class TERC7Object : public TERCFixedObject<16> {
    TB_CLASS(TERC7Object)
public:
    void Display() override;
};

// Meter parameter change: Pn word, change flags D0 to D7.
inline constexpr auto Erc8Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("PnWord", 2), Bits("Changes", 1));
class TERC8Object : public TERCLayoutObject<Erc8Layout> {
    TB_EVENT(TERC8Object, 8)
public:
    void Display() override;
};
