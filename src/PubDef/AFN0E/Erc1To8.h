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

// State change: change flags of inputs 1 to 8, states after the change.
inline constexpr auto Erc4Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bits("Changed", 1), Bits("State", 1));
class TERC4Object : public TERCLayoutObject<Erc4Layout> {
    TB_EVENT(TERC4Object, 4)
public:
    void Display() override;
};

// Remote-control trip: turns, total-add power at the trip and 2 minutes after.
inline constexpr auto Erc5Layout =
    MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bits("Turns", 1), Fmt(2, "PowerAtTrip"), Fmt(2, "PowerAfter"));
class TERC5Object : public TERCLayoutObject<Erc5Layout> {
    TB_EVENT(TERC5Object, 5)
public:
    void Display() override;
};

// Power-control trip: group, turns, kind, powers at the trip, 2 minutes after and the setting.
inline constexpr auto Erc6Layout =
    MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("Group", 1), Bits("Turns", 1), Bits("Kind", 1),
               Fmt(2, "PowerAtTrip"), Fmt(2, "PowerAfter"), Fmt(2, "Setting"));
class TERC6Object : public TERCLayoutObject<Erc6Layout> {
    TB_EVENT(TERC6Object, 6)
public:
    void Display() override;
};

// Energy-control trip: group, turns, kind, energy at the trip and its setting.
inline constexpr auto Erc7Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("Group", 1), Bits("Turns", 1),
                                              Bits("Kind", 1), Fmt(3, "Energy"), Fmt(3, "Setting"));
class TERC7Object : public TERCLayoutObject<Erc7Layout> {
    TB_EVENT(TERC7Object, 7)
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
