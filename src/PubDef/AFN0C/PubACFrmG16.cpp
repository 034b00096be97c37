/*
 * Prints hour-frozen DC analog values, with no item name.
 */
#include "PubDef/AFN0C/PubACFrmG16.h"

void TAFNC_F121_Class::Display() {
    static const THourView View{"小时冻结直流模拟量%d = ", false, true, " (%)", nullptr};
    DisplayHour(View, "");
}
