#pragma once
// Event records ERC9 to ERC21. Every record but ERC14 starts with its occurrence time (A.15)
// after the code and Le.
#include <array>

#include "PubDef/AFN0E/ErcPointObject.h"
#include "PubDef/AFN0E/TERCBasicObject.h"

// Current or voltage loop abnormal: phases (bits 0-2) and type (bits 7-6), voltages, currents
// and the forward active total energy reading at the event.
inline constexpr auto Erc9Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("PnWord", 2), Bin("Flags", 1),
                                              Fmt(7, "U").Times(3), Fmt(25, "I").Times(3), Fmt(14, "Energy"));
class TERCLoopObject : public TERCPointObject<Erc9Layout> {
public:
    void Display() override;

protected:
    virtual const char* Title() const = 0;
    // The texts of the type in bits 7-6 of the flags.
    virtual const std::array<const char*, 4>& Types() const = 0;
};

class TERC9Object : public TERCLoopObject {
    TB_EVENT(TERC9Object, 9)
protected:
    const char* Title() const override;
    const std::array<const char*, 4>& Types() const override;
};

class TERC10Object : public TERCLoopObject {
    TB_EVENT(TERC10Object, 10)
protected:
    const char* Title() const override;
    const std::array<const char*, 4>& Types() const override;
};

// Phase sequence abnormal: six phase angles (A.5) and the energy reading.
inline constexpr auto Erc11Layout =
    MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("PnWord", 2), Fmt(5, "Angle").Times(6), Fmt(14, "Energy"));
class TERC11Object : public TERCPointObject<Erc11Layout> {
    TB_EVENT(TERC11Object, 11)
public:
    void Display() override;
};

// Meter clock out of tolerance.
inline constexpr auto Erc12Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("PnWord", 2));
class TERC12Object : public TERCPointObject<Erc12Layout> {
    TB_EVENT(TERC12Object, 12)
public:
    void Display() override;
};

// Meter fault: fault flags D0 to D5.
inline constexpr auto Erc13Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("PnWord", 2), Bin("Flags", 1));
class TERC13Object : public TERCPointObject<Erc13Layout> {
    TB_EVENT(TERC13Object, 13)
public:
    void Display() override;
};

// Terminal power off and on: attribute flags first, then the two times.
inline constexpr auto Erc14Layout =
    MakeLayout(ErcCode, ErcLe, Bin("Attr", 1), Fmt(15, "FailTime"), Fmt(15, "ReturnTime"));
class TERC14Object : public TERCLayoutObject<Erc14Layout> {
    TB_EVENT(TERC14Object, 14)
public:
    void Display() override;
};

// Harmonic over-limit: the over-limit flags; the byte before them and the 44 after are counted,
// not shown.
inline constexpr auto Erc15Layout =
    MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("PnWord", 2), Raw("Spare", 1), Bin("Flags", 1), Raw("Values", 44));
class TERC15Object : public TERCPointObject<Erc15Layout> {
    TB_EVENT(TERC15Object, 15)
public:
    void Display() override;
};

// DC analog over-limit: point (bits 0-5) and start flag (bit 7), limit flags, the value (A.2).
inline constexpr auto Erc16Layout =
    MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("Point", 1), Bin("Limits", 1), Fmt(2, "Value"));
class TERC16Object : public TERCLayoutObject<Erc16Layout> {
    TB_EVENT(TERC16Object, 16)
public:
    void Display() override;
};

// Voltage or current unbalance: flags, both unbalance rates (A.5), voltages and currents.
inline constexpr auto Erc17Layout =
    MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("PnWord", 2), Bin("Flags", 1), Fmt(5, "UUnbalance"),
               Fmt(5, "IUnbalance"), Fmt(7, "U").Times(3), Fmt(25, "I").Times(3));
class TERC17Object : public TERCPointObject<Erc17Layout> {
    TB_EVENT(TERC17Object, 17)
public:
    void Display() override;
};

// Capacitor self-lock: causes, locked groups 1 to 9, power factor, reactive power, voltage.
inline constexpr auto Erc18Layout =
    MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("PnWord", 2), Bits("Causes", 1), Bits("Groups", 2),
               Fmt(5, "PowerFactor"), Fmt(23, "Reactive"), Fmt(7, "Voltage"));
class TERC18Object : public TERCPointObject<Erc18Layout> {
    TB_EVENT(TERC18Object, 18)
public:
    void Display() override;
};

// Purchase setting: group, order number, append/refresh flag and five A.3 amounts.
inline constexpr auto Erc19Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("Group", 1), Bin("OrderNo", 4),
                                               Bin("Mode", 1), Fmt(3, "Amount").Times(5));
class TERC19Object : public TERCLayoutObject<Erc19Layout> {
    TB_EVENT(TERC19Object, 19)
public:
    void Display() override;
};

// Message authentication error: the password received and the master-station address.
inline constexpr auto Erc20Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Raw("Password", 16), Bin("Msa", 1));
class TERC20Object : public TERCLayoutObject<Erc20Layout> {
    TB_EVENT(TERC20Object, 20)
public:
    void Display() override;
};

// Terminal fault: the fault code.
inline constexpr auto Erc21Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("Code", 1));
class TERC21Object : public TERCLayoutObject<Erc21Layout> {
    TB_EVENT(TERC21Object, 21)
public:
    void Display() override;
};
