#pragma once
// F213, the electricity control alarm time of a turn (menu "213  电控告警时间").
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "editors/EditorBase.h"

class TA4F213SetForm : public TEditorForm {
public:
    explicit TA4F213SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F213SetForm> A4F213SetForm;
void BuildA4F213(const TControlValues& v, TAFN4_F213_Class& unit);
TControlValues A4F213Values(const TAFN4_F213_Class& unit);
