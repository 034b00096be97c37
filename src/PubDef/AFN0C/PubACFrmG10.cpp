#include "PubDef/AFN0C/PubACFrmG10.h"

void TAFNC_F73_Class::Display() { OutFormat02("直流模拟量当前数据=", Rec.Ptr("Value"), ""); }
