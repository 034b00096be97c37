#pragma once
// F209, CT short- and open-circuit references of phases A, B and C (menu "209  CT参数配置").
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "editors/EditorBase.h"

class TA4F209SetForm : public TEditorForm {
public:
    explicit TA4F209SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F209SetForm> A4F209SetForm;
void BuildA4F209(const TControlValues& v, TAFN4_F209_Class& unit);
TControlValues A4F209Values(const TAFN4_F209_Class& unit);
