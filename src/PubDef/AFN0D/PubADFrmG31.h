#pragma once
// Class-2 terminal records: daily and monthly logins to the master station (F241, F242), daily
// signal strength (F243), daily power-failure record (F246) and a regional meter's remaining
// money (F247). None ends with an empty line.
#include "PubDef/AFN0D/TAFND_Basic_Class.h"

// The login count as a signed 32-bit number (FFFFFFFFH shows -1).
inline constexpr auto AfndF241Layout = DayLayout(Bin("Count", 4));  // 7
class TAFND_F241_Class : public TAFND_Layout_Class<AfndF241Layout, 1> {
    TB_UNIT(TAFND_F241_Class, 241)
public:
    uint8_t GetPnKind() const override { return 0; }
    void Display() override;
};

inline constexpr auto AfndF242Layout = MonthLayout(Bin("Count", 4));  // 6
class TAFND_F242_Class : public TAFND_Layout_Class<AfndF242Layout, 3> {
    TB_UNIT(TAFND_F242_Class, 242)
public:
    uint8_t GetPnKind() const override { return 0; }
    void Display() override;
};

inline constexpr auto AfndF243Layout = DayLayout(Bin("Signal", 1));  // 4
class TAFND_F243_Class : public TAFND_Layout_Class<AfndF243Layout, 1> {
    TB_UNIT(TAFND_F243_Class, 243)
public:
    uint8_t GetPnKind() const override { return 0; }
    void Display() override;
};

// The total count, then ten outage/restore pairs, the latest first (all ten shown whatever the
// count says).
inline constexpr auto AfndF246Layout =
    DayLayout(Fmt(10, "Count"), Group("Outage", 2).Times(10), Fmt(15, "Off"), Fmt(15, "On"));  // 106
class TAFND_F246_Class : public TAFND_Layout_Class<AfndF246Layout, 1> {
    TB_UNIT(TAFND_F246_Class, 246)
public:
    void Display() override;
};

inline constexpr auto AfndF247Layout = DayLayout(Fmt(15, "Time"), Fmt(14, "Remain"));  // 13
class TAFND_F247_Class : public TAFND_Layout_Class<AfndF247Layout, 1> {
    TB_UNIT(TAFND_F247_Class, 247)
public:
    void Display() override;
};
