/*
 * Prints hour-frozen powers, F89 to F96 sharing one view.
 */
#include "PubDef/AFN0C/PubACFrmG12.h"

// The view carries both units because active and reactive items use it.
void TAFNC_G12_PowerClass::Display() {
    static const THourView View{"小时冻结%s功率%d = ", true, true, " (kW)", " (kvar)"};
    DisplayHour(View, GetItemName());
}
