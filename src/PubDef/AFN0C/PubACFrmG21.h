#pragma once
// Class-1 records a terminal read from a meter: remote switching (F161), calendar clock (F162),
// switch and cover operations (F165), clock setting and tariff programming (F166), prepaid
// purchase (F167) and settlement per rate (F168). F165 and F166 are read with their COR
// layouts; the registry never reaches the older ones.
#include "PubDef/AFN0C/PubACFrmG5.h"

// F161 电能表远程控制通断电状态及记录: state 00H off, 11H on.
inline constexpr auto AfncF161Layout =
    MakeLayout(Fmt(15, "Time"), Bin("State", 1), Fmt(1, "OnTime"), Fmt(1, "OffTime"));
class TAFNC_F161_Class : public TAFNC_Layout_Class<AfncF161Layout, 2> {
    TB_UNIT(TAFNC_F161_Class, 161)
public:
    void Display() override;
};

// F162 电能表日历时钟: a 6-byte reading time, then the meter's clock.
inline constexpr auto AfncF162Layout = MakeLayout(Fmt(1, "Time"), Fmt(1, "Clock"));
class TAFNC_F162_Class : public TAFNC_Layout_Class<AfncF162Layout, 2> {
    TB_UNIT(TAFNC_F162_Class, 162)
public:
    void Display() override;
};

// F165 电能表开关操作次数及时间: A.10 counts, A.1 times.
inline constexpr auto AfncF165CorLayout = MakeLayout(Fmt(15, "Time"), Fmt(10, "Programs"), Fmt(1, "LastProgram"),
                                                     Fmt(10, "CoverOpens"), Fmt(1, "LastCoverOpen"));
class TAFNC_F165COR_Class : public TAFNC_Layout_Class<AfncF165CorLayout, 2> {
    TB_UNIT(TAFNC_F165COR_Class, 165)
public:
    void Display() override;
};

// The older F165: A.8 counts, A.15 times.
inline constexpr auto AfncF165Layout = MakeLayout(Fmt(15, "Time"), Fmt(8, "Programs"), Fmt(15, "LastProgram"),
                                                  Fmt(8, "CoverOpens"), Fmt(15, "LastCoverOpen"));
class TAFNC_F165_Class : public TAFNC_Layout_Class<AfncF165Layout, 2> {
    TB_UNIT(TAFNC_F165_Class, 165)
public:
    void Display() override;
};

// F166 电能表参数修改次数及时间: A.10 counts, A.1 times.
inline constexpr auto AfncF166CorLayout =
    MakeLayout(Fmt(15, "Time"), Fmt(10, "ClockSets"), Fmt(1, "BeforeSet"), Fmt(1, "AfterSet"), Fmt(10, "TablePrograms"),
               Fmt(1, "LastTableProgram"));
class TAFNC_F166COR_Class : public TAFNC_Layout_Class<AfncF166CorLayout, 2> {
    TB_UNIT(TAFNC_F166COR_Class, 166)
public:
    void Display() override;
};

// The older F166: A.8 counts, A.15 times.
inline constexpr auto AfncF166Layout = MakeLayout(Fmt(15, "Time"), Fmt(8, "ClockChanges"), Fmt(15, "LastClockChange"),
                                                  Fmt(8, "TariffChanges"), Fmt(15, "LastTariffChange"));
class TAFNC_F166_Class : public TAFNC_Layout_Class<AfncF166Layout, 2> {
    TB_UNIT(TAFNC_F166_Class, 166)
public:
    void Display() override;
};

// F167 电能表购、用电信息: money A.14, energies A.11 (remaining, overdraft, purchased, credit
// threshold, alarm, fault).
inline constexpr auto AfncF167Layout = MakeLayout(Fmt(15, "Time"), Fmt(8, "Purchases"), Fmt(14, "Money"),
                                                  Fmt(14, "PurchasedMoney"), Fmt(11, "Energy").Times(6));
class TAFNC_F167_Class : public TAFNC_Layout_Class<AfncF167Layout, 2> {
    TB_UNIT(TAFNC_F167_Class, 167)
public:
    void Display() override;
};

// A count field's value is its bytes read as binary; this counts their BCD digits (a nibble
// A-F counts 10-15, so EEH EEH counts 15554).
constexpr int CountBcdDigits(uint64_t v) {
    int n = 0;
    for (int k = 7; k >= 0; --k) {
        const unsigned b = (v >> (8 * k)) & 0xFF;
        n = n * 100 + static_cast<int>((b >> 4) * 10 + (b & 0x0F));
    }
    return n;
}

// F168 电能表结算信息: the rate count is A.8 (EEH EEH counts 15554, a length past any frame),
// then the settled and the unsettled total and rates; 17 + 10M bytes.
inline constexpr auto AfncF168Layout =
    MakeLayout(Fmt(15, "Time"), Fmt(8, "M"), Fmt(14, "SettledTotal"), Fmt(14, "Settled").CountBy("M", CountBcdDigits),
               Fmt(14, "UnsettledTotal"), Fmt(14, "Unsettled").CountBy("M", CountBcdDigits));
class TAFNC_F168_Class : public TAFNC_Layout_Class<AfncF168Layout, 2> {
    TB_UNIT(TAFNC_F168_Class, 168)
public:
    void Display() override;
};
