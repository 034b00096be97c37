#pragma once
// Class-2 extension units: the daily frozen forward active energy of all meters under a
// concentrator (F248, also under key 801) and the terminal's daily (F249) and monthly (F250)
// flash read and write statistics.
#include <cstddef>
#include <cstdint>

#include "PubDef/AFN0C/PubACFrmG31.h"
#include "PubDef/AFN0D/TAFND_Basic_Class.h"
#include "PubDef/Monitor/ListLayout.h"

// F248: Td_d, reading date (A.15), meter count n (EEH: no meters), then the meters of class-1
// F248. The tag stays as received: the reply's time-tag check compares its three bytes.
inline constexpr auto AfndF248Layout = DayLayout(Fmt(15, "Date"), Bin("Count", 1));
class TAFND_F248_Class : public TListLayout_Class<TAFND_Basic_Class, AfndF248Layout, AfncF248MeterLayout> {
    TB_UNIT(TAFND_F248_Class, 248)
public:
    uint8_t GetPnKind() const override { return 2; }
    uint8_t GetFreezeKind() const override { return 1; }
    void Display() override;

protected:
    size_t ItemCount() const override { return Rec.Uint("Count") == 0xEE ? 0 : Rec.Uint("Count"); }
};

// F249, 33 bytes: per minute and per hour the most flash writes and reads with the minute
// (A.19) or hour (BCD) they fell in, then the day's writes and reads.
inline constexpr auto AfndF249Layout =
    DayLayout(Bin("MinuteWrites", 4), Fmt(19, "MinuteWritesTime"), Bin("MinuteReads", 4), Fmt(19, "MinuteReadsTime"),
              Bin("HourWrites", 4), Raw("HourWritesHour", 1), Bin("HourReads", 4), Raw("HourReadsHour", 1),
              Bin("DayWrites", 4), Bin("DayReads", 4));
class TAFND_F249_Class : public TAFND_Layout_Class<AfndF249Layout, 1> {
    TB_UNIT(TAFND_F249_Class, 249)
public:
    uint8_t GetPnKind() const override { return 0; }
    void Display() override;
};

// F250, 46 bytes: per minute (A.18 time), per hour (hour and day, BCD) and per day (day, BCD)
// the most flash writes and reads, then the month's writes and reads.
inline constexpr auto AfndF250Layout =
    MonthLayout(Bin("MinuteWrites", 4), Fmt(18, "MinuteWritesTime"), Bin("MinuteReads", 4), Fmt(18, "MinuteReadsTime"),
                Bin("HourWrites", 4), Raw("HourWritesTime", 2), Bin("HourReads", 4), Raw("HourReadsTime", 2),
                Bin("DayWrites", 4), Raw("DayWritesDay", 1), Bin("DayReads", 4), Raw("DayReadsDay", 1),
                Bin("MonthWrites", 4), Bin("MonthReads", 4));
class TAFND_F250_Class : public TAFND_Layout_Class<AfndF250Layout, 3> {
    TB_UNIT(TAFND_F250_Class, 250)
public:
    uint8_t GetPnKind() const override { return 0; }
    void Display() override;
};
