#pragma once
// F13, the voltage/current analog inputs: port, measuring point and attribute per row.
#include <QPointer>

#include "PubDef/AFN04/PubA4FrmG2.h"
#include "editors/EditorBase.h"

class TA4F13SetForm : public TEditorForm {
public:
    explicit TA4F13SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F13SetForm> A4F13SetForm;

void BuildA4F13(const TControlValues& v, TAFN4_F13_Class& unit);
// The table rebuilt from the answer (no count label); an attribute outside the list leaves
// ATTR empty.
TControlValues A4F13Values(const TAFN4_F13_Class& unit);
