#pragma once
// Event records ERC1 to ERC8. Body offsets count from the first byte after the code and Le;
// every record starts with its occurrence time (A.15) at body offset 0.
#include "PubDef/AFN0E/TERCBasicObject.h"

// Data initialisation and version change: flags (5), old version (6, 4 chars), new (10, 4 chars).
class TERC1Object : public TERCFixedObject<14> {
    TB_CLASS(TERC1Object)
public:
    void Display() override;
};

// Parameter loss: flags (5; bit 0 terminal, bit 1 measuring points).
class TERC2Object : public TERCFixedObject<6> {
    TB_CLASS(TERC2Object)
public:
    void Display() override;
};

// Parameter change: the changing station (5, not shown), then one DA/DT per changed parameter.
class TERC3Object : public TERCLeItemsObject {
    TB_CLASS(TERC3Object)
public:
    void Display() override;
};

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

// Meter parameter change: Pn word (5), change flags D0 to D7 (7).
class TERC8Object : public TERCFixedObject<8> {
    TB_CLASS(TERC8Object)
public:
    void Display() override;
};
