#pragma once
// Class-2 curves of the carrier master node's white and coloured noise (F217, F218), the
// combined-data curve of a measuring point (F219), and daily frozen prepaid purchase figures
// (F220) and network statistics (F221). The curves carry start time, density and point count N
// (one byte, so at most 255 points) before their points.
#include "PubDef/AFN0D/TAFND_Basic_Class.h"

inline constexpr auto AfndF217Layout = CurveLayout(Bin("Ratio", 1).CountBy("Points"));  // 7 + N
class TAFND_F217_Class : public TAFND_Layout_Class<AfndF217Layout, 4> {
    TB_UNIT(TAFND_F217_Class, 217)
public:
    uint8_t GetPnKind() const override { return 0; }
    void Display() override;
};

// Per point: the noise ratio and the address (A.12) of the master node for it.
inline constexpr auto AfndF218Layout =
    CurveLayout(Group("Point", 2).CountBy("Points"), Bin("Ratio", 1), Fmt(12, "Address"));  // 7 + 7N
class TAFND_F218_Class : public TAFND_Layout_Class<AfndF218Layout, 4> {
    TB_UNIT(TAFND_F218_Class, 218)
public:
    uint8_t GetPnKind() const override { return 0; }
    void Display() override;
};

// Per point: active and reactive power, three voltages, three currents, forward active,
// quadrant-1 and quadrant-4 reactive readings.
inline constexpr auto AfndF219Layout =
    CurveLayout(Group("Point", 11).CountBy("Points"), Fmt(9, "P"), Fmt(9, "Q"), Fmt(7, "Ua"), Fmt(7, "Ub"),
                Fmt(7, "Uc"), Fmt(25, "Ia"), Fmt(25, "Ib"), Fmt(25, "Ic"), Fmt(11, "Forward"), Fmt(11, "Quad1"),
                Fmt(11, "Quad4"));  // 7 + 33N
class TAFND_F219_Class : public TAFND_Layout_Class<AfndF219Layout, 4> {
    TB_UNIT(TAFND_F219_Class, 219)
public:
    uint8_t GetPnKind() const override { return 0; }
    void Display() override;
};

inline constexpr auto AfndF220Layout =
    DayLayout(Fmt(15, "Time"), Fmt(8, "Count"), Fmt(14, "Remain"), Fmt(14, "Bought"));  // 20
class TAFND_F220_Class : public TAFND_Layout_Class<AfndF220Layout, 1> {
    TB_UNIT(TAFND_F220_Class, 220)
public:
    void Display() override;
};

// Daily minimum and maximum received signal strength and power, each with its time (A.19).
inline constexpr auto AfndF221Layout =
    DayLayout(Bin("MinSignal", 1), Fmt(19, "MinSignalAt"), Bin("MaxSignal", 1), Fmt(19, "MaxSignalAt"),
              Bin("MinPower", 1), Fmt(19, "MinPowerAt"), Bin("MaxPower", 1), Fmt(19, "MaxPowerAt"));  // 15
class TAFND_F221_Class : public TAFND_Layout_Class<AfndF221Layout, 1> {
    TB_UNIT(TAFND_F221_Class, 221)
public:
    uint8_t GetPnKind() const override { return 0; }
    void Display() override;
};
