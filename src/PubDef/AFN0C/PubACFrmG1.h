#pragma once
// Class-1 data of the terminal itself (Pn 0): version (F1), clock (F2), parameter state (F3),
// communication state (F4), control settings (F5), control state (F6), event counters (F7 and
// the program's own F407) and event flags (F8).
#include <cstdint>

#include "PubDef/AFN0C/TAFNC_Basic_Class.h"

// F1 终端版本信息: vendor, device number, software version, release date (A.20), capacity
// code; GBK texts.
inline constexpr auto AfncF1Layout = MakeLayout(Text("Vendor", 4), Text("DeviceNo", 8), Text("SoftVersion", 4),
                                                Fmt(20, "ReleaseDate"), Text("Capacity", 11));
class TAFNC_F1_Class : public TAFNC_Layout_Class<AfncF1Layout> {
    TB_UNIT(TAFNC_F1_Class, 1)
public:
    void Display() override;
};

// F2 终端日历时钟: one A.1 date-time.
inline constexpr auto AfncF2Layout = MakeLayout(Fmt(1, "Clock"));
class TAFNC_F2_Class : public TAFNC_Layout_Class<AfncF2Layout> {
    TB_UNIT(TAFNC_F2_Class, 2)
public:
    void Display() override;
};

// F3 终端参数状态: bit n-1 set when parameter Fn n (1 to 248) is set.
inline constexpr auto AfncF3Layout = MakeLayout(Bits("Params", 31));
class TAFNC_F3_Class : public TAFNC_Layout_Class<AfncF3Layout> {
    TB_UNIT(TAFNC_F3_Class, 3)
public:
    void Display() override;
};

// F4 终端通信状态: bits 0-1 active reporting, bits 2-3 calls.
inline constexpr auto AfncF4Layout = MakeLayout(Bits("State", 1));
class TAFNC_F4_Class : public TAFNC_Layout_Class<AfncF4Layout> {
    TB_UNIT(TAFNC_F4_Class, 4)
public:
    void Display() override;
};

// F5 终端控制设置状态: protection flags, total-add group flags, then a block for each group
// whose flag is set, in ascending group order.
inline constexpr auto AfncF5Layout = MakeLayout(
    Bits("Protect", 1), Bits("GroupFlags", 1), Group("Group", 6).CountBy("GroupFlags", CountBits), Bin("Scheme", 1),
    Bits("Periods", 1), Bits("PowerCtrl", 1), Bits("EnergyCtrl", 1), Bits("PowerTurns", 1), Bits("EnergyTurns", 1));
class TAFNC_F5_Class : public TAFNC_Layout_Class<AfncF5Layout> {
    TB_UNIT(TAFNC_F5_Class, 5)
public:
    void Display() override;
};

// F6 终端当前控制状态: remote-trip state, payment-alarm state, total-add group flags, then a
// block for each group whose flag is set, in ascending group order.
inline constexpr auto AfncF6Layout = MakeLayout(
    Bits("TripState", 1), Bin("AlarmState", 1), Bits("GroupFlags", 1),
    Group("Group", 7).CountBy("GroupFlags", CountBits), Fmt(2, "PowerSetting"), Fmt(4, "FloatRatio"),
    Bits("PowerTrip", 1), Bits("MonthTrip", 1), Bits("BuyTrip", 1), Bits("PowerAlarm", 1), Bits("EnergyAlarm", 1));
class TAFNC_F6_Class : public TAFNC_Layout_Class<AfncF6Layout> {
    TB_UNIT(TAFNC_F6_Class, 6)
public:
    void Display() override;
};

// F7 终端事件计数器当前值: important (EC1) and ordinary (EC2) event counters.
inline constexpr auto AfncF7Layout = MakeLayout(Bin("EC1", 1), Bin("EC2", 1));
class TAFNC_F7_Class : public TAFNC_Layout_Class<AfncF7Layout> {
    TB_UNIT(TAFNC_F7_Class, 7)
public:
    void Display() override;
};

// F407, the program's own: EC1, EC2 and the internal-event counter EC3.
inline constexpr auto AfncF407Layout = MakeLayout(Bin("EC1", 1), Bin("EC2", 1), Bin("EC3", 1));
class TAFNC_F407_Class : public TAFNC_Layout_Class<AfncF407Layout> {
    TB_UNIT(TAFNC_F407_Class, 407)
public:
    void Display() override;
};

// F8 终端事件标志状态: bit n-1 set when ERC n (1 to 64) occurred. Lists the set codes the event
// catalogue (ErcConstList) knows, with their catalogue names.
inline constexpr auto AfncF8Layout = MakeLayout(Bits("Events", 8));
class TAFNC_F8_Class : public TAFNC_Layout_Class<AfncF8Layout> {
    TB_UNIT(TAFNC_F8_Class, 8)
public:
    void Display() override;
};
