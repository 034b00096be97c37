#pragma once
// F11, the pulse inputs: port, measuring point, attribute and meter constant per row.
#include <QPointer>

#include "PubDef/AFN04/PubA4FrmG2.h"
#include "editors/EditorBase.h"

class TA4F11SetForm : public TEditorForm {
public:
    explicit TA4F11SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F11SetForm> A4F11SetForm;

void BuildA4F11(const TControlValues& v, TAFN4_F11_Class& unit);
// The table rebuilt from the answer; an attribute outside the list leaves ATTR empty.
TControlValues A4F11Values(const TAFN4_F11_Class& unit);
