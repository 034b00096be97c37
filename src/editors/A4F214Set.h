#pragma once
// F214, power control trip and recovery delays (menu "214  功控判断和恢复延时").
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "editors/EditorBase.h"

class TA4F214SetForm : public TEditorForm {
public:
    explicit TA4F214SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F214SetForm> A4F214SetForm;
void BuildA4F214(const TControlValues& v, TAFN4_F214_Class& unit);
TControlValues A4F214Values(const TAFN4_F214_Class& unit);
