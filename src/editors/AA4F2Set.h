#pragma once
// AFN A4H F2, how far back missed data are read again.
#include <QPointer>

#include "PubDef/AFNA4/TAFNA4_F1_Class.h"
#include "editors/EditorBase.h"

class TAA4F2SetForm : public TEditorForm {
public:
    explicit TAA4F2SetForm(QWidget* owner = nullptr);
};

extern QPointer<TAA4F2SetForm> AA4F2SetForm;

// edt1, edt2, edt3 one byte each.
void BuildAA4F2(const TControlValues& v, TAFNA4_F2_Class& unit);
TControlValues AA4F2Values(const TAFNA4_F2_Class& unit);
