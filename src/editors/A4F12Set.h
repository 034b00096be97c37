#pragma once
// F12, the terminal's state inputs: access, attribute and alarm flags of eight inputs.
#include <QPointer>

#include "PubDef/AFN04/PubA4FrmG2.h"
#include "editors/EditorBase.h"

class TA4F12SetForm : public TEditorForm {
public:
    explicit TA4F12SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F12SetForm> A4F12SetForm;

// CheckBox1-8 the access byte, CheckBox9-16 the attribute byte; the alarm boxes are not sent.
void BuildA4F12(const TControlValues& v, TAFN4_F12_Class& unit);
TControlValues A4F12Values(const TAFN4_F12_Class& unit);
