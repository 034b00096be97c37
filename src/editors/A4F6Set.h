#pragma once
// F6, the terminal's eight group addresses.
#include <QPointer>

#include "PubDef/AFN04/PubA4FrmG1.h"
#include "editors/EditorBase.h"

class TA4F6SetForm : public TEditorForm {
public:
    explicit TA4F6SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F6SetForm> A4F6SetForm;

void BuildA4F6(const TControlValues& v, TAFN4_F6_Class& unit);
TControlValues A4F6Values(const TAFN4_F6_Class& unit);
