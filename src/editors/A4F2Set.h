#pragma once
// F2, relay forwarding: the addresses of the terminals this one forwards for.
#include <QPointer>

#include "PubDef/AFN04/PubA4FrmG1.h"
#include "editors/EditorBase.h"

class TA4F2SetForm : public TEditorForm {
public:
    explicit TA4F2SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F2SetForm> A4F2SetForm;

// At most 16 addresses are sent, each a decimal number; the count field holds the number of
// rows.
void BuildA4F2(const TControlValues& v, TAFN4_F2_Class& unit);
TControlValues A4F2Values(const TAFN4_F2_Class& unit);
