#pragma once
// The private parameters of the collection terminal (AFN A4H set, answered as AFN AAH):
// F1 the day monthly data are taken, F2 catch-up reading depths, F3 catch-up thresholds.
// Each is a single record sent with Pn 0; Display writes the field lines alone.
#include <cstdint>

#include "PubDef/AFN04/PubA4FrmBas.h"

struct TAFNA4_F1_Rec {
    uint8_t Day;  // 0 not set, 1-31 the day, FFH the meters' settlement day
};

struct TAFNA4_F2_Rec {
    uint8_t DayDepth;    // catch-up depth of daily data (0 none, 1 the current day only)
    uint8_t MonthDepth;  // of monthly data
    uint8_t HourDepth;   // of hourly data
};

struct TAFNA4_F3_Rec {
    uint8_t NormalRate;    // success-rate threshold for catch-up reading on ordinary days
    uint8_t NewMeterRate;  // the same for newly installed meters
    uint8_t FailCount;     // consecutive failures of a meter before catch-up reading
};

class TAFNA4_F1_Class : public TAFN4_Record_Class<TAFNA4_F1_Rec> {
    TB_CLASS(TAFNA4_F1_Class)
public:
    int GetFn() const override { return 1; }
    void Display(int ItemNo) override;
};

class TAFNA4_F2_Class : public TAFN4_Record_Class<TAFNA4_F2_Rec> {
    TB_CLASS(TAFNA4_F2_Class)
public:
    int GetFn() const override { return 2; }
    void Display(int ItemNo) override;
};

class TAFNA4_F3_Class : public TAFN4_Record_Class<TAFNA4_F3_Rec> {
    TB_CLASS(TAFNA4_F3_Class)
public:
    int GetFn() const override { return 3; }
    void Display(int ItemNo) override;
};
