#include "PubDef/AFN0C/PubACFrmG16.h"

#include "PubDef/AFN0C/HourViews.h"

void TAFNC_F121_Class::Display() {
    static const THourView View{"小时冻结直流模拟量%d = ", false, true, HourShow02, " (%)", nullptr};
    DisplayHour(View, "");
}
