#pragma once
// Class-1 state of the terminal itself: its last login (F241), today's logins (F242), today's
// signal strength per hour (F243), voltage-loss times (F244), the classes of events it holds
// (F245), its power failures (F246) and its battery (F247); and the current day's and month's
// voltage statistics of a measuring point (F179, F180).
#include <cstdint>

#include "PubDef/AFN0C/TAFNC_Basic_Class.h"
#include "PubDef/AFN0D/BlockCodecs.h"

// F241: time of the last login (A.1).
inline constexpr auto AfncF241Layout = MakeLayout(Fmt(1, "Time"));
class TAFNC_F241_Class : public TAFNC_Layout_Class<AfncF241Layout> {
    TB_UNIT(TAFNC_F241_Class, 241)
public:
    void Display() override;
};

// F242: login count n (32-bit), then n login times (A.1). The count is read unsigned; one that
// no frame can hold (user data has 14 bits of length) makes the unit invalid, so the walk
// gives the short-data report and nothing sizes a list by it. It prints signed.
inline constexpr uint64_t MaxLogins = (16383 - 4) / 6;
inline constexpr int CountLogins(uint64_t v) { return v <= MaxLogins ? static_cast<int>(v) : -1; }
inline constexpr auto AfncF242Layout = MakeLayout(Bin("Count", 4), Fmt(1, "Time").CountBy("Count", CountLogins));
class TAFNC_F242_Class : public TAFNC_Layout_Class<AfncF242Layout> {
    TB_UNIT(TAFNC_F242_Class, 242)
public:
    void Display() override;
};

// F243: signal strength of hours 00 to 23.
inline constexpr auto AfncF243Layout = MakeLayout(Bin("Signal", 1).Times(24));
class TAFNC_F243_Class : public TAFNC_Layout_Class<AfncF243Layout> {
    TB_UNIT(TAFNC_F243_Class, 243)
public:
    void Display() override;
};

// F244: voltage-loss times of phases A, B, C, AB, BC, AC, ABC (32-bit), time of the last
// clearing (A.15).
inline constexpr auto AfncF244Layout = MakeLayout(Bin("Minutes", 4).Times(7), Fmt(15, "Cleared"));
class TAFNC_F244_Class : public TAFNC_Layout_Class<AfncF244Layout> {
    TB_UNIT(TAFNC_F244_Class, 244)
public:
    void Display() override;
};

// F245: n event classes, each an ERC code and its number of events.
inline constexpr auto AfncF245Layout =
    MakeLayout(Bin("Count", 1), Group("Class", 2).CountBy("Count"), Bin("Erc", 1), Bin("Events", 1));
class TAFNC_F245COR_Class : public TAFNC_Layout_Class<AfncF245Layout> {
    TB_UNIT(TAFNC_F245COR_Class, 245)
public:
    void Display() override;
};

// F246: power failures in all (A.10), then ten records of outage and restore time (A.15), the
// latest first.
inline constexpr auto AfncF246Layout =
    MakeLayout(Fmt(10, "Total"), Group("Record", 2).Times(10), Fmt(15, "Outage"), Fmt(15, "Restore"));
class TAFNC_F246_Class : public TAFNC_Layout_Class<AfncF246Layout> {
    TB_UNIT(TAFNC_F246_Class, 246)
public:
    void Display() override;
};

// F247: battery state (bit 0 set: the battery is sound).
inline constexpr auto AfncF247Layout = MakeLayout(Bits("State", 1));
class TAFNC_F247_Class : public TAFNC_Layout_Class<AfncF247Layout> {
    TB_UNIT(TAFNC_F247_Class, 247)
public:
    void Display() override;
};

// F179 (day) and F180 (month): the voltage-statistics block, shown without a header.
class TAFNC_F179COR_Class : public TAFNC_Layout_Class<VolStatBlock, 2> {
    TB_UNIT(TAFNC_F179COR_Class, 179)
public:
    void Display() override;
};
class TAFNC_F180COR_Class : public TAFNC_F179COR_Class {
    TB_UNIT(TAFNC_F180COR_Class, 180)
};
