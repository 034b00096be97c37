#pragma once
// F10, the meter and AC-sampling device table, for the terminal types other than 0 and 1
// (those have the concentrator table editor). No answer fills it.
#include <QPointer>

#include "PubDef/AFN04/PubA4FrmG2.h"
#include "editors/EditorBase.h"

class TA4F10SetForm : public TEditorForm {
public:
    explicit TA4F10SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F10SetForm> A4F10SetForm;

// One record per row of MeterCfgClientDataSet; the protocol is the number before the colon of
// PROTTYPE, the other pick lists give their first character. Collector and user class stay 0.
void BuildA4F10(const TControlValues& v, TAFN4_F10_Class& unit);
