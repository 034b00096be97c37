#pragma once
// AFN A4H F1, the day on which monthly data are taken.
#include "PubDef/AFNA4/TAFNA4_F1_Class.h"
#include "editors/FlatEditor.h"

extern QPointer<TFlatForm<TAFNA4_F1_Class>> AA4F1SetForm;

// "FF" (upper case) is FFH; any other text is read as a decimal integer, its low 8 bits sent.
void BuildAA4F1(const TControlValues& v, TAFNA4_F1_Class& unit);
// FFH shows as "FF", any other day as its decimal.
TControlValues AA4F1Values(const TAFNA4_F1_Class& unit);
