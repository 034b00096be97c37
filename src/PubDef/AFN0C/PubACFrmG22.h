#pragma once
// Class-1 carrier data of a concentrator: relay routes (F169), reading state of a meter
// (F170), ten-record trip and limit records (F171, F173, F174), wireless module parameters
// (F172, F204) and the GPRS signal strength (F240).
#include <cstddef>

#include "PubDef/AFN0C/TAFNC_Basic_Class.h"

// F169: port, route count R, then R routes, each its level count and that many relay
// addresses (A.12).
inline constexpr auto AfncF169Layout = MakeLayout(Bin("Port", 1), Bin("Routes", 1));
inline constexpr auto AfncF169RouteLayout = MakeLayout(Bin("Levels", 1), Fmt(12, "Relay").CountBy("Levels"));
class TAFNC_F169_Class : public TAFNC_ListLayout_Class<AfncF169Layout, AfncF169RouteLayout> {
    TB_UNIT(TAFNC_F169_Class, 169)
public:
    uint8_t GetPnKind() const override { return 2; }
    void Display() override;

protected:
    size_t ItemCount() const override { return Rec.Uint("Routes"); }
};

// F170: port, relay levels, reading phase (bits 3, 4, 6) and real phase (bits 0 to 2),
// signal quality (high nibble sending, low receiving), success flag, times of the last
// success and failure (A.1), consecutive failures.
inline constexpr auto AfncF170Layout =
    MakeLayout(Bin("Port", 1), Bin("Levels", 1), Bits("Phase", 1), Bin("Quality", 1), Bin("Success", 1),
               Fmt(1, "LastSuccess"), Fmt(1, "LastFailure"), Bin("Failures", 1));
class TAFNC_F170_Class : public TAFNC_Layout_Class<AfncF170Layout> {
    TB_UNIT(TAFNC_F170_Class, 170)
public:
    uint8_t GetPnKind() const override { return 2; }
    void Display() override;
};

// Ten records, the most recent first: two times (A.15) and two powers (3 bytes of format No:
// A.23 or A.24).
template <int No>
consteval auto MakeTripLayout() {
    return MakeLayout(Group("Record", 4).Times(10), Fmt(15, "FirstTime"), Fmt(15, "SecondTime"),
                      Fmt(No, "FirstPower", 3), Fmt(No, "SecondPower", 3));
}
template <int No>
inline constexpr auto AfncTripLayout = MakeTripLayout<No>();
template <int No>
class TAFNC_Trip_Basic_Class : public TAFNC_Layout_Class<AfncTripLayout<No>> {
public:
    uint8_t GetPnKind() const override { return 2; }
    void Display() override;

protected:
    // The four labels ("%d" the record).
    struct TLabels {
        const char* FirstTime;
        const char* SecondTime;
        const char* FirstPower;
        const char* SecondPower;
    };
    virtual const TLabels& Labels() const = 0;
};

// F171: times and upper limits of active power.
class TAFNC_F171_Class : public TAFNC_Trip_Basic_Class<24> {
    TB_UNIT(TAFNC_F171_Class, 171)
protected:
    const TLabels& Labels() const override;
};

// F173: trip and close times, powers at trip.
class TAFNC_F173_Class : public TAFNC_Trip_Basic_Class<24> {
    TB_UNIT(TAFNC_F173_Class, 173)
protected:
    const TLabels& Labels() const override;
};

// F174: second-round trip and close times and powers.
class TAFNC_F174_Class : public TAFNC_Trip_Basic_Class<23> {
    TB_UNIT(TAFNC_F174_Class, 174)
protected:
    const TLabels& Labels() const override;
};

// Wireless module parameters: module id, MAC address, IP address (first octet first).
inline constexpr auto AfncModuleLayout = MakeLayout(Raw("Pid", 4), Raw("Mac", 6), Raw("Ip", 4));
class TAFNC_Module_Basic_Class : public TAFNC_Layout_Class<AfncModuleLayout> {
public:
    void Display() override;
};

class TAFNC_F172_Class : public TAFNC_Module_Basic_Class {
    TB_UNIT(TAFNC_F172_Class, 172)
};

class TAFNC_F204_Class : public TAFNC_Module_Basic_Class {
    TB_UNIT(TAFNC_F204_Class, 204)
};

// F240: the signal strength and a byte that is not shown.
inline constexpr auto AfncF240Layout = MakeLayout(Bin("Signal", 1), Raw("Reserved", 1));
class TAFNC_F240_Class : public TAFNC_Layout_Class<AfncF240Layout> {
    TB_UNIT(TAFNC_F240_Class, 240)
public:
    void Display() override;
};
