#pragma once
// F211, the energy of a monthly energy control turn (menu "211  月电量控轮次电量").
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "editors/EditorBase.h"

class TA4F211SetForm : public TEditorForm {
public:
    explicit TA4F211SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F211SetForm> A4F211SetForm;
// The energy as A.3 of the integer value (unit flag 0).
void BuildA4F211(const TControlValues& v, TAFN4_F211_Class& unit);
TControlValues A4F211Values(const TAFN4_F211_Class& unit);
