#pragma once
// Class-1 capacitor data of a measuring point: switching state (F65), switched-in time and
// count (F66), compensated reactive energy (F67). None writes the header.
#include "PubDef/AFN0C/TAFNC_Basic_Class.h"

// F65: the running mode (one bit per mode), then bit g-1 of a word set = group g switched in.
inline constexpr auto AfncF65Layout = MakeLayout(Bits("Mode", 1), Bits("Groups", 2));
class TAFNC_F65_Class : public TAFNC_Layout_Class<AfncF65Layout> {
    TB_UNIT(TAFNC_F65_Class, 65)
public:
    uint8_t GetPnKind() const override { return 2; }
    void Display() override;
};

// F66: the switched-in seconds of groups 1 to 16, then their switch-in counts.
inline constexpr auto AfncF66Layout = MakeLayout(Bin("Time", 4).Times(16), Bin("Count", 4).Times(16));
class TAFNC_F66_Class : public TAFNC_Layout_Class<AfncF66Layout> {
    TB_UNIT(TAFNC_F66_Class, 66)
public:
    uint8_t GetPnKind() const override { return 2; }
    void Display() override;
};

// F67: the reactive energy compensated today and this month (A.13).
inline constexpr auto AfncF67Layout = MakeLayout(Fmt(13, "Day"), Fmt(13, "Month"));
class TAFNC_F67_Class : public TAFNC_Layout_Class<AfncF67Layout> {
    TB_UNIT(TAFNC_F67_Class, 67)
public:
    uint8_t GetPnKind() const override { return 2; }
    void Display() override;
};
