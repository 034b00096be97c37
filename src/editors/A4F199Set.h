#pragma once
// F199, the terminal's four preset APNs (menu "199 终端预设APN").
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F100_Class.h"
#include "editors/EditorBase.h"

class TA4F199SetForm : public TEditorForm {
public:
    explicit TA4F199SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F199SetForm> A4F199SetForm;

// Each APN's bytes into its 16-byte field, the rest zero (cut at the last whole character).
void BuildA4F199(const TControlValues& v, TAFN4_F199_Class& unit);
TControlValues A4F199Values(const TAFN4_F199_Class& unit);
