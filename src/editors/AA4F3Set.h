#pragma once
// AFN A4H F3, when the concentrator enters the re-reading state.
#include <QPointer>

#include "PubDef/AFNA4/TAFNA4_F1_Class.h"
#include "editors/EditorBase.h"

class TAA4F3SetForm : public TEditorForm {
public:
    explicit TAA4F3SetForm(QWidget* owner = nullptr);
};

extern QPointer<TAA4F3SetForm> AA4F3SetForm;

// edt1, edt2, edt3 one byte each.
void BuildAA4F3(const TControlValues& v, TAFNA4_F3_Class& unit);
TControlValues AA4F3Values(const TAFNA4_F3_Class& unit);
