/*
 * Prints hour-frozen power factors through a view, and energy indications by rate through label
 * callbacks.
 */
#include "PubDef/AFN0C/PubACFrmG15.h"

void TAFNC_G15_Class::Display() {
    static const THourView View{"小时冻结%s功率因数%d = ", false, true, " (%)", nullptr};
    DisplayHour(View, GetItemName());
}

void TAFNC_G15_QZ_Class::Display() {
    // The callbacks hold this string by reference. Rate 2 at point 3 is captioned 费率2电能量示值3.
    const std::string item = GetItemName();
    // Every member shows "kwh", the reactive ones too.
    DisplayRates(
        false, [&](int i) { return Format("小时冻结%s总电能量示值%d= ", item, i); },
        [&](int r, int i) { return Format("小时冻结%s费率%d电能量示值%d= ", item, r, i); }, "kwh");
}
