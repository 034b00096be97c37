#pragma once
// F5, message authentication (menu "005 终端消息认证参数配置").
#include "PubDef/AFN04/PubA4FrmG1.h"
#include "editors/FlatEditor.h"

// The opener repeats the form's checks on both fields.
void BuildA4F5(const TControlValues& v, TAFN4_F5_Class& unit);
TControlValues A4F5Values(const TAFN4_F5_Class& unit);
