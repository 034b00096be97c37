/*
 * Prints hour-frozen phase voltages and currents, one shared view for each kind; the item name
 * fills the %s of the caption.
 */
#include "PubDef/AFN0C/PubACFrmG13.h"

void TAFNC_G13_VolClass::Display() {
    static const THourView View{"小时冻结%s电压%d = ", false, true, " (V)", nullptr};
    DisplayHour(View, GetItemName());
}

void TAFNC_G13_CurClass::Display() {
    static const THourView View{"小时冻结%s电流%d = ", false, true, " (A)", nullptr};
    DisplayHour(View, GetItemName());
}
