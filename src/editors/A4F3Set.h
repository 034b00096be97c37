#pragma once
// F3, the master station's IP addresses, ports and APN.
#include "PubDef/AFN04/PubA4FrmG1.h"
#include "editors/FlatEditor.h"

// All four addresses are checked (a bad one stops the build), only the master and backup
// addresses are sent.
void BuildA4F3(const TControlValues& v, TAFN4_F3_Class& unit);
TControlValues A4F3Values(const TAFN4_F3_Class& unit);
