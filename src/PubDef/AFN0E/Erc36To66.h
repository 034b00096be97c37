#pragma once
// Event records ERC36 to ERC66 and the descendants of the group bases (ERC42 to ERC49).
#include "PubDef/AFN0E/Erc22To35.h"
#include "PubDef/AFN0E/ErcPointObject.h"
#include "PubDef/AFN0E/TERCBasicObject.h"

// Control-output switch state change: change flags and states after it, shown undecoded.
inline constexpr auto Erc36Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("Change", 1), Bin("State", 1));
class TERC36CORObject : public TERCLayoutObject<Erc36Layout> {
    TB_EVENT(TERC36CORObject, 36)
public:
    void Display() override;
};

// Meter cover or terminal box opened: count of openings (A.10), start and end (A.1), the six
// total energies before the opening and the six after it (A.11).
inline constexpr auto Erc37Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("PnWord", 2), Fmt(10, "Openings"),
                                               Fmt(1, "Start"), Fmt(1, "End"), Fmt(11, "Energy").Times(12));
class TERCOpeningObject : public TERCPointObject<Erc37Layout> {
public:
    void Display() override;

protected:
    virtual const char* Title() const = 0;
    virtual const char* OpeningsLabel() const = 0;
};

class TERC37CORObject : public TERCOpeningObject {
    TB_EVENT(TERC37CORObject, 37)
protected:
    const char* Title() const override { return "【ERC37：电能表开表盖事件记录】"; }
    const char* OpeningsLabel() const override { return "开表盖总次数:"; }
};

class TERC38CORObject : public TERCOpeningObject {
    TB_EVENT(TERC38CORObject, 38)
protected:
    const char* Title() const override { return "【ERC38：电能表开端钮盒事件记录】"; }
    const char* OpeningsLabel() const override { return "开端钮盒总次数:"; }
};

// Supplementary reading failure: the record of ERC31 (the last successful reading's time and
// totals).
class TERC39CORObject : public TERCPointObject<Erc31Layout> {
    TB_EVENT(TERC39CORObject, 39)
public:
    void Display() override;
};

// Magnetic-field anomaly: device kind, device address (last byte most significant), anomaly kind.
inline constexpr auto Erc40Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("PnWord", 2), Bin("Device", 1),
                                               Bin("Address", 6), Bin("Anomaly", 1));
class TERC40CORObject : public TERCPointObject<Erc40Layout> {
    TB_EVENT(TERC40CORObject, 40)
public:
    void Display() override;
};

// Clock setting: the clock before and after (A.1); no occurrence time.
inline constexpr auto Erc41Layout = MakeLayout(ErcCode, ErcLe, Bin("PnWord", 2), Fmt(1, "Before"), Fmt(1, "After"));
class TERC41CORObject : public TERCLayoutObject<Erc41Layout> {
    TB_EVENT(TERC41CORObject, 41)
public:
    void Display() override;
};

// Terminal battery failure.
inline constexpr auto Erc45Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"));
class TERC45Object : public TERCLayoutObject<Erc45Layout> {
    TB_EVENT(TERC45Object, 45)
public:
    void Display() override;
};

// Meter power off and on (code 51): meter address, count of events, the two times.
inline constexpr auto Erc51Layout =
    MakeLayout(ErcCode, ErcLe, Bin("Address", 6), Bin("Count", 3), Fmt(15, "FailTime"), Fmt(15, "ReturnTime"));
class TERC42ZRObject : public TERCLayoutObject<Erc51Layout> {
    TB_EVENT(TERC42ZRObject, 51)
public:
    void Display() override;
};

// Collector door opened and closed (code 52): collector address, count, first and latest
// opening's start and end.
inline constexpr auto Erc52Layout =
    MakeLayout(ErcCode, ErcLe, Bin("Address", 6), Bin("Count", 1), Fmt(15, "Opening").Times(4));
class TERC38ZRObject : public TERCLayoutObject<Erc52Layout> {
    TB_EVENT(TERC38ZRObject, 52)
public:
    void Display() override;
};

// Communication test request: additional information.
inline constexpr auto Erc60Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Raw("Info", 4));
class TERC60Object : public TERCLayoutObject<Erc60Layout> {
    TB_EVENT(TERC60Object, 60)
public:
    void Display() override;
};

// Voltage loss: start flag (bit 7), phase voltages (A.7) and currents (A.25).
inline constexpr auto Erc65Layout =
    MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("Flags", 1), Fmt(7, "U").Times(3), Fmt(25, "I").Times(3));
class TERC65Object : public TERCLayoutObject<Erc65Layout> {
    TB_EVENT(TERC65Object, 65)
public:
    void Display() override;
};

// Electronic door-lock alarm: the lock state.
inline constexpr auto Erc66Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("State", 1));
class TERC66Object : public TERCLayoutObject<Erc66Layout> {
    TB_EVENT(TERC66Object, 66)
public:
    void Display() override;
};

// The descendants of the group bases give only their captions.

class TERC42Object : public TERC42Object_Grp {
    TB_EVENT(TERC42Object, 42)
public:
    void GetTitle(std::string& Title) const override { Title = "ERC42:电压逆向序"; }
    std::string GetItemName() const override { return "发生时电能表正向有功总电能示值"; }
};

class TERC43Object : public TERC42Object_Grp {
    TB_EVENT(TERC43Object, 43)
public:
    void GetTitle(std::string& Title) const override { Title = "ERC43:电流逆向序"; }
    std::string GetItemName() const override { return "发生时电能表正向有功总电能示值"; }
};

class TERC44Object : public TERC40Object_Grp {
    TB_EVENT(TERC44Object, 44)
public:
    void GetTitle(std::string& Title) const override { Title = "ERC44:过压"; }
};

class TERC46Object : public TERC40Object_Grp {
    TB_EVENT(TERC46Object, 46)
public:
    void GetTitle(std::string& Title) const override { Title = "ERC46:失流"; }
};

class TERC47Object : public TERC40Object_Grp {
    TB_EVENT(TERC47Object, 47)
public:
    void GetTitle(std::string& Title) const override { Title = "ERC47:过流"; }
};

class TERC48Object : public TERC48Object_Grp {
    TB_EVENT(TERC48Object, 48)
public:
    void GetTitle(std::string& Title) const override { Title = "ERC48:电压不平衡"; }
    std::string GetItemName() const override { return "发生时的电压不平衡度(%)"; }
};

// The blank after the colon is part of the title.
class TERC49Object : public TERC48Object_Grp {
    TB_EVENT(TERC49Object, 49)
public:
    void GetTitle(std::string& Title) const override { Title = "ERC49: 电流不平衡"; }
    std::string GetItemName() const override { return "发生时的电流不平衡度(%)"; }
};
