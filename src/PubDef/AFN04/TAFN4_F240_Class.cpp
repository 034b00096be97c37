#include "PubDef/AFN04/TAFN4_F240_Class.h"

#include "PubDef/Common/SysUtils.h"

void TAFN4_F240_Class::Clear() {
    Rec.SetUint("Division", 0x9101);
    Rec.SetUint("Address", 2);
}

void TAFN4_F240_Class::Display(int) {
    if (ReportShortData()) return;
    Output("终端行政区划码:" + IntToHex(Rec.Uint("Division"), 2), 0);
    Output("终端地址:" + IntToHex(Rec.Uint("Address"), 2), 0);
}
