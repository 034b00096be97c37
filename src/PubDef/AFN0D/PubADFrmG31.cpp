/*
 * Writes the text lines for login counts, signal strength, power failures and remaining money.
 * Each Display prints the standard header, then the day or month tag, then its values.
 */
#include "PubDef/AFN0D/PubADFrmG31.h"

#include "PubDef/Frame/ItemOut.h"

void TAFND_F241_Class::Display() {
    TAFND_Basic_Class::Display();
    OutField(*this, "日期=", Rec, "Td_d", "");
    OutputFormat(0, "日登录次数=%d", Rec.Int("Count"));
}

void TAFND_F242_Class::Display() {
    TAFND_Basic_Class::Display();
    OutField(*this, "日期=", Rec, "Td_m", "");
    OutputFormat(0, "月登录次数=%d", Rec.Int("Count"));
}

void TAFND_F243_Class::Display() {
    TAFND_Basic_Class::Display();
    OutField(*this, "日期=", Rec, "Td_d", "");
    OutputFormat(0, "日冻结信号强度=%d", Rec.Int("Signal"));
}

void TAFND_F246_Class::Display() {
    TAFND_Basic_Class::Display();
    OutField(*this, "日期=", Rec, "Td_d", "");
    OutField(*this, "掉电总次数 =", Rec, "Count", "");
    // Count here is the layout's repeat number of the group, ten, and not the received field of
    // that name. Index 0 is the latest outage and is labelled 1.
    for (size_t i = 0; i < Rec.Count("Outage"); ++i) {
        const int no = static_cast<int>(i + 1);
        OutField(*this, Format("上%d次停上电事件停电时间=", no), Rec, "Off", "", i);
        OutField(*this, Format("上%d次停上电事件上电时间=", no), Rec, "On", "", i);
    }
}

void TAFND_F247_Class::Display() {
    TAFND_Basic_Class::Display();
    OutField(*this, "日期=", Rec, "Td_d", "");
    OutField(*this, "终端抄表时间 =", Rec, "Time", "");
    OutField(*this, "剩余金额 =", Rec, "Remain", "");
}
