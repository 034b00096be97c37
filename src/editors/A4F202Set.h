#pragma once
// F202, how long a measuring point's fault must last before it is recorded as occurred or
// recovered (menu "202  测量点事件发生和恢复的持续时间参数").
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "editors/EditorBase.h"

class TA4F202SetForm : public TEditorForm {
public:
    explicit TA4F202SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F202SetForm> A4F202SetForm;

// Eight bytes of minutes, occurrence and recovery of each fault group.
void BuildA4F202(const TControlValues& v, TAFN4_F202_Class& unit);
TControlValues A4F202Values(const TAFN4_F202_Class& unit);
