#pragma once
// F1, the terminal's communication parameters.
#include <QPointer>

#include "PubDef/AFN04/PubA4FrmG1.h"
#include "editors/EditorBase.h"

class TA4F1SetForm : public TEditorForm {
public:
    explicit TA4F1SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F1SetForm> A4F1SetForm;

// The controls into the data unit.
void BuildA4F1(const TControlValues& v, TAFN4_F1_Class& unit);
// The data unit as the controls show it.
TControlValues A4F1Values(const TAFN4_F1_Class& unit);
