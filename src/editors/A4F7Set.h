#pragma once
// F7, the terminal's own IP settings, proxy and listening port.
#include "PubDef/AFN04/PubA4FrmG1.h"
#include "editors/FlatEditor.h"

// The texts of user name and password travel as GBK; each length field is sent as typed
// (the form has checked that it equals the text's length).
void BuildA4F7(const TControlValues& v, TAFN4_F7_Class& unit);
TControlValues A4F7Values(const TAFN4_F7_Class& unit);
