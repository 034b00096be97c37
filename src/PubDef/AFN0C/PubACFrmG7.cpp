/*
 * Prints the unit header, a heading and the six phase angles in the order of the layout, with an
 * empty line before and after the values.
 */
#include "PubDef/AFN0C/PubACFrmG7.h"

#include "PubDef/Frame/ItemOut.h"

void TAFNC_G7_Class::Display() {
    static constexpr struct {
        TRecord<AfncG7Layout>::TName Field;
        const char* Label;
    } Fields[] = {{"Uab", "Uab/Ua相位角 = "}, {"Ub", "Ub相位角     = "}, {"Ucb", "Ucb/Uc相位角 = "},
                  {"Ia", "Ia相位角     = "},  {"Ib", "Ib相位角     = "}, {"Ic", "Ic相位角     = "}};
    TAFNC_Basic_Class::Display();
    Output("当前电压、电流相位角", 0);
    Output("", 0);
    for (const auto& f : Fields) OutField(*this, f.Label, Rec, f.Field, "");
    Output("", 0);
}
