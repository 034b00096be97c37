#pragma once
// The private parameters of the collection terminal (AFN A4H set, answered as AFN AAH):
// F1 the day monthly data are taken, F2 catch-up reading depths, F3 catch-up thresholds.
// Each is a single record sent with Pn 0; Display writes the field lines alone.
#include <cstdint>

#include "PubDef/AFN04/PubA4FrmBas.h"

// F1: 0 not set, 1-31 the day, FFH the meters' settlement day.
inline constexpr auto AfnA4F1Layout = MakeLayout(Bin("Day", 1));
class TAFNA4_F1_Class : public TAFN4_Layout_Class<AfnA4F1Layout> {
    TB_UNIT(TAFNA4_F1_Class, 1)
public:
    void Display(int ItemNo) override;
};

// F2: catch-up depths of daily, monthly and hourly data (0 none, 1 the current one only).
inline constexpr auto AfnA4F2Layout = MakeLayout(Bin("DayDepth", 1), Bin("MonthDepth", 1), Bin("HourDepth", 1));
class TAFNA4_F2_Class : public TAFN4_Layout_Class<AfnA4F2Layout> {
    TB_UNIT(TAFNA4_F2_Class, 2)
public:
    void Display(int ItemNo) override;
};

// F3: the success-rate thresholds for catch-up reading on ordinary days and for newly installed
// meters, and the consecutive failures of a meter before catch-up reading.
inline constexpr auto AfnA4F3Layout = MakeLayout(Bin("NormalRate", 1), Bin("NewMeterRate", 1), Bin("FailCount", 1));
class TAFNA4_F3_Class : public TAFN4_Layout_Class<AfnA4F3Layout> {
    TB_UNIT(TAFNA4_F3_Class, 3)
public:
    void Display(int ItemNo) override;
};
