/*
 * Prints the alarm time in minutes if BeginDisplay returns true.
 */
#include "PubDef/AFN04/PubA4FrmG7.h"

#include "PubDef/Common/SysUtils.h"

void TAFN4_F49_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "功控告警时间 = ", IntToStr(Rec.Int("Minutes")), "(分钟)");
}
