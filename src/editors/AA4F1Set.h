#pragma once
// AFN A4H F1, the day on which monthly data are taken.
#include <QPointer>

#include "PubDef/AFNA4/TAFNA4_F1_Class.h"
#include "editors/EditorBase.h"

class TAA4F1SetForm : public TEditorForm {
public:
    explicit TAA4F1SetForm(QWidget* owner = nullptr);
};

extern QPointer<TAA4F1SetForm> AA4F1SetForm;

// "FF" (upper case) is FFH; any other text is read as a decimal integer, its low 8 bits sent.
void BuildAA4F1(const TControlValues& v, TAFNA4_F1_Class& unit);
// FFH shows as "FF", any other day as its decimal.
TControlValues AA4F1Values(const TAFNA4_F1_Class& unit);
