#pragma once
// Class-2 terminal statistics per day and per month (F49 to F55: supply time, resets, control
// trips, traffic, meters that failed to be read) and total-add group extremes and energies
// (F57 to F62).
#include <cstddef>
#include <cstdint>

#include "PubDef/AFN0D/DayMonthBases.h"

// A unit of the terminal itself (P0).
template <const auto& L, uint8_t Kind>
class TAFND_Terminal_Class : public TAFND_Layout_Class<L, Kind> {
public:
    uint8_t GetPnKind() const override { return 0; }
};

// F49 (day) and F51 (month): supply minutes and resets.
inline constexpr auto SupplyBlock = MakeLayout(Bin("Supply", 2), Bin("Resets", 2));
inline constexpr auto AfndF49Layout = JoinLayouts<TdDay, SupplyBlock>();
inline constexpr auto AfndF51Layout = JoinLayouts<TdMonth, SupplyBlock>();
class TAFND_F49_Class : public TAFND_Terminal_Class<AfndF49Layout, 1> {
    TB_UNIT(TAFND_F49_Class, 49)
public:
    void Display() override;
};
class TAFND_F51_Class : public TAFND_Terminal_Class<AfndF51Layout, 3> {
    TB_UNIT(TAFND_F51_Class, 51)
public:
    void Display() override;
};

// F50 (day) and F52 (month): trips by monthly energy, purchased energy, power and remote
// control.
inline constexpr auto TripsBlock = MakeLayout(Bin("Trips", 1).Times(4));
inline constexpr auto AfndF50Layout = JoinLayouts<TdDay, TripsBlock>();
inline constexpr auto AfndF52Layout = JoinLayouts<TdMonth, TripsBlock>();
template <const auto& L, uint8_t Kind>
class TAFND_Trips_Class : public TAFND_Terminal_Class<L, Kind> {
public:
    void Display() override;
};
class TAFND_F50_Class : public TAFND_Trips_Class<AfndF50Layout, 1> {
    TB_UNIT(TAFND_F50_Class, 50)
};
class TAFND_F52_Class : public TAFND_Trips_Class<AfndF52Layout, 3> {
    TB_UNIT(TAFND_F52_Class, 52)
};

// F53 (day) and F54 (month): bytes exchanged with the master station (unsigned 32-bit).
inline constexpr auto TrafficBlock = MakeLayout(Bin("Bytes", 4));
inline constexpr auto AfndF53Layout = JoinLayouts<TdDay, TrafficBlock>();
inline constexpr auto AfndF54Layout = JoinLayouts<TdMonth, TrafficBlock>();
class TAFND_F53_Class : public TAFND_Terminal_Class<AfndF53Layout, 1> {
    TB_UNIT(TAFND_F53_Class, 53)
public:
    void Display() override;
};
class TAFND_F54_Class : public TAFND_Terminal_Class<AfndF54Layout, 3> {
    TB_UNIT(TAFND_F54_Class, 54)
public:
    void Display() override;
};

// F55: registered meters, key users, then n meters that failed to be read with their
// measuring points. At most MaxFailed numbers are held and shown; the length counts all n.
inline constexpr int MaxFailedMeters = 2048;
inline constexpr auto AfndF55Layout = DayLayout(Bin("Registered", 2), Bin("KeyUsers", 1), Bin("Failed", 2),
                                                Bin("FailedPn", 2).CountBy("Failed", CountAtMost<MaxFailedMeters>));
class TAFND_F55_Class : public TAFND_Terminal_Class<AfndF55Layout, 1> {
    TB_UNIT(TAFND_F55_Class, 55)
public:
    int GetDataLength() const override;
    void WriteToStream(TMemoryStream& Stream) const override;
    void Display() override;

private:
    // Numbers past those held.
    size_t NotHeld() const;
};

// F57 (day) and F60 (month): extreme active powers of a total-add group.
TB_FIXED_ITEM(TAFND_F57_Class, TAFN0D_MaxMinPowerSum_Day_Class, 57)
TB_FIXED_ITEM(TAFND_F60_Class, TAFN0D_MaxMinPowerSum_Mon_Class, 60)

// F58, F59 (day), F61, F62 (month): active and reactive energies of a total-add group.
TB_ITEM(TAFND_F58_Class, TAFND_G8Energy_Day_Class, 58, "有功")
TB_ITEM(TAFND_F59_Class, TAFND_G8Energy_Day_Class, 59, "无功")
TB_ITEM(TAFND_F61_Class, TAFND_G8Energy_Mon_Class, 61, "有功")
TB_ITEM(TAFND_F62_Class, TAFND_G8Energy_Mon_Class, 62, "无功")
