#pragma once
// AFN A4H F3, when the concentrator enters the re-reading state.
#include "PubDef/AFNA4/TAFNA4_F1_Class.h"
#include "editors/FlatEditor.h"

// edt1, edt2, edt3 one byte each.
void BuildAA4F3(const TControlValues& v, TAFNA4_F3_Class& unit);
TControlValues AA4F3Values(const TAFNA4_F3_Class& unit);
