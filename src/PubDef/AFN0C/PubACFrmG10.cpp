/*
 * Prints the one F73 value through OutField, without calling the base Display.
 */
#include "PubDef/AFN0C/PubACFrmG10.h"

#include "PubDef/Frame/ItemOut.h"

void TAFNC_F73_Class::Display() { OutField(*this, "直流模拟量当前数据=", Rec, "Value", ""); }
