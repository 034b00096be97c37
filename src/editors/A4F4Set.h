#pragma once
// F4, the master station's phone number and the SMS centre number.
#include <string>
#include <vector>

#include "PubDef/AFN04/PubA4FrmG1.h"
#include "editors/FlatEditor.h"

// The digits of a number as typed, at most 16 (each 0~9), refused without naming the field (the
// caller names it by its label): a control character or a blank by its place, as the edit does not
// show it, any other character that is no digit quoted.
std::vector<int> A4F4Digits(const std::string& text);
// Digit i is character i of the text; the positions after the text are the filler FH.
void BuildA4F4(const TControlValues& v, TAFN4_F4_Class& unit);
// Digits 0 to 11 as their decimal text; the fillers 12 to 15 are left out.
TControlValues A4F4Values(const TAFN4_F4_Class& unit);
