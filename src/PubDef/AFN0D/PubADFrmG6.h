#pragma once
// Class-2 compensation and loss units of a measuring point (F41 to F46): capacitor switching,
// compensated reactive energy, time in the power-factor ranges, copper and iron loss
// indications. Each starts with a title line of its own instead of the standard header.
#include <cstdint>

#include "PubDef/AFN0D/TAFND_Basic_Class.h"

// F41: seconds switched in of capacitor groups 1 to 9, then their switch counts (signed).
inline constexpr auto AfndF41Layout = DayLayout(Bin("Seconds", 4).Times(9), Bin("Count", 4).Times(9));
class TAFND_F41_Class : public TAFND_Layout_Class<AfndF41Layout, 1> {
    TB_UNIT(TAFND_F41_Class, 41)
public:
    void Display() override;
};

// F42: reactive energy compensated this day and this month (A.13).
inline constexpr auto AfndF42Layout = DayLayout(Fmt(13, "Day"), Fmt(13, "Month"));
class TAFND_F42_Class : public TAFND_Layout_Class<AfndF42Layout, 1> {
    TB_UNIT(TAFND_F42_Class, 42)
public:
    void Display() override;
};

// F43 (day) and F44 (month): minutes in power-factor ranges 1, 2, 3.
inline constexpr auto PowerFactorRangesBlock = MakeLayout(Bin("Minutes", 2).Times(3));
inline constexpr auto AfndF43Layout = JoinLayouts<TdDay, PowerFactorRangesBlock>();
inline constexpr auto AfndF44Layout = JoinLayouts<TdMonth, PowerFactorRangesBlock>();
class TAFND_F43_Class : public TAFND_Layout_Class<AfndF43Layout, 1> {
    TB_UNIT(TAFND_F43_Class, 43)
public:
    void Display() override;
};
class TAFND_F44_Class : public TAFND_Layout_Class<AfndF44Layout, 3> {
    TB_UNIT(TAFND_F44_Class, 44)
public:
    void Display() override;
};

// F45 (day) and F46 (month): copper-loss and iron-loss active total indications (A.14).
inline constexpr auto LossBlock = MakeLayout(Fmt(14, "Copper"), Fmt(14, "Iron"));
inline constexpr auto AfndF45Layout = JoinLayouts<TdDay, LossBlock>();
inline constexpr auto AfndF46Layout = JoinLayouts<TdMonth, LossBlock>();
class TAFND_F45_Class : public TAFND_Layout_Class<AfndF45Layout, 1> {
    TB_UNIT(TAFND_F45_Class, 45)
public:
    void Display() override;
};
class TAFND_F46_Class : public TAFND_Layout_Class<AfndF46Layout, 3> {
    TB_UNIT(TAFND_F46_Class, 46)
public:
    void Display() override;
};
