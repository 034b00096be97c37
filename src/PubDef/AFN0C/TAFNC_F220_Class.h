#pragma once
// Class-1 units that carry a meter's last ten programming records, the most recent first, each
// with the settings before the programming: tariff tables (F220), time-zone tables (F221),
// active-energy combination mode (F222), settlement days (F223).
#include "PubDef/AFN0C/PubACFrmG4.h"
#include "PubDef/AFN0C/TAFNC_Basic_Class.h"

// Two sets of eight day tables of fourteen segments: start time and rate number.
inline constexpr auto AfncF220Record = MakeLayout(Fmt(50, "Time", 6), Fmt(52, "Operator", 4),
                                                  Group("Segment", 2).Times(224), Fmt(19, "Start"), Bin("Rate", 1));
class TAFNC_F220_Class : public TAFNC_RecordArray_Class<AfncF220Record, 10, PnPoint> {
    TB_UNIT(TAFNC_F220_Class, 220)
public:
    void Display() override;
};

// Two sets of fourteen time zones: start and day-table number.
inline constexpr auto AfncF221Record = MakeLayout(Fmt(50, "Time", 6), Fmt(52, "Operator", 4),
                                                  Group("Zone", 2).Times(28), Fmt(19, "Start"), Bin("Table", 1));
class TAFNC_F221_Class : public TAFNC_RecordArray_Class<AfncF221Record, 10, PnPoint> {
    TB_UNIT(TAFNC_F221_Class, 221)
public:
    void Display() override;
};

inline constexpr auto AfncF222Layout =
    MakeLayout(Group("Rec", 3).Times(10), Fmt(50, "Time", 6), Fmt(52, "Operator", 4), Bin("Mode", 1));
class TAFNC_F222_Class : public TAFNC_Layout_Class<AfncF222Layout, PnPoint> {
    TB_UNIT(TAFNC_F222_Class, 222)
public:
    void Display() override;
};

// Three settlement days, day then month.
inline constexpr auto AfncF223Layout =
    MakeLayout(Group("Rec", 3).Times(10), Fmt(50, "Time", 6), Fmt(52, "Operator", 4), Raw("Day", 2).Times(3));
class TAFNC_F223_Class : public TAFNC_Layout_Class<AfncF223Layout, PnPoint> {
    TB_UNIT(TAFNC_F223_Class, 223)
public:
    void Display() override;
};
