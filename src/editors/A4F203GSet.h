#pragma once
// F203 (G), the use of communication port 2.
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "editors/EditorBase.h"

class TA4F203GSetForm : public TEditorForm {
public:
    explicit TA4F203GSetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F203GSetForm> A4F203GSetForm;

void BuildA4F203G(const TControlValues& v, TAFN4_F203G_Class& unit);
TControlValues A4F203GValues(const TAFN4_F203G_Class& unit);
