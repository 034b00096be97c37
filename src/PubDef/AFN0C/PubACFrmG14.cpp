#include "PubDef/AFN0C/PubACFrmG14.h"

#include "PubDef/AFN0C/HourViews.h"

void TAFNC_G14_EnClass::Display() {
    static const THourView View{"小时冻结%s总电能量%d = ", false, true, HourShow13, " (kWh)", " (kvarh)"};
    DisplayHour(View, GetItemName());
}

void TAFNC_G14_DispClass::Display() {
    static const THourView View{"小时冻结%s总电能示值%d = ", false, false, HourShow11, "(kWh)", "(kvarh)"};
    DisplayHour(View, GetItemName());
}
