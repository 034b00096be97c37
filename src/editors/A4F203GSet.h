#pragma once
// F203 (G), the use of communication port 2.
#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "editors/FlatEditor.h"

void BuildA4F203G(const TControlValues& v, TAFN4_F203G_Class& unit);
TControlValues A4F203GValues(const TAFN4_F203G_Class& unit);
