/*
 * Prints hour-frozen energies and energy indications through two views, each carrying an active
 * and a reactive unit.
 */
#include "PubDef/AFN0C/PubACFrmG14.h"

void TAFNC_G14_EnClass::Display() {
    static const THourView View{"小时冻结%s总电能量%d = ", false, true, " (kWh)", " (kvarh)"};
    DisplayHour(View, GetItemName());
}

void TAFNC_G14_DispClass::Display() {
    static const THourView View{"小时冻结%s总电能示值%d = ", false, false, "(kWh)", "(kvarh)"};
    DisplayHour(View, GetItemName());
}
