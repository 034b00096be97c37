#pragma once
// F6, the terminal's eight group addresses.
#include "PubDef/AFN04/PubA4FrmG1.h"
#include "editors/FlatEditor.h"

void BuildA4F6(const TControlValues& v, TAFN4_F6_Class& unit);
TControlValues A4F6Values(const TAFN4_F6_Class& unit);
