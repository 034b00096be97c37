#pragma once
// AFN A4H F2, how far back missed data are read again.
#include "PubDef/AFNA4/TAFNA4_F1_Class.h"
#include "editors/FlatEditor.h"

// edt1, edt2, edt3 one byte each.
void BuildAA4F2(const TControlValues& v, TAFNA4_F2_Class& unit);
TControlValues AA4F2Values(const TAFNA4_F2_Class& unit);
