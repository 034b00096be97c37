#pragma once
// F218, private extended parameters (menu "218 扩展参数  "): password length, data format 2
// handling, the RS232 port's function after start, release flag, manufacturer and product.
// Each name is padded with blanks to 21 bytes, every blank sent as a zero byte.
#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "editors/FlatEditor.h"

// Made hidden at start-up, so that answers fill it from the start.
extern QPointer<TFlatForm<TAFN4_F218_Class>> A4F218SetForm;
