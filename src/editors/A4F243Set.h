#pragma once
// F243, the terminal's SIM card number (menu "243 终端sim卡号码").
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F100_Class.h"
#include "editors/EditorBase.h"

class TA4F243SetForm : public TEditorForm {
public:
    explicit TA4F243SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F243SetForm> A4F243SetForm;

void BuildA4F243(const TControlValues& v, TAFN4_F243_Class& unit);
// Without leading zeros; a number of sixteen zeros shows as it is.
TControlValues A4F243Values(const TAFN4_F243_Class& unit);
