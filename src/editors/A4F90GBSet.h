#pragma once
// F90 of the national-standard form: the terminal's centralised-reading communication port,
// its control word, the time-outs and the resend count. No terminal type's menu shows it.
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F90GB_Class.h"
#include "editors/EditorBase.h"

class TA4F90GBSetFrm : public TEditorForm {
public:
    explicit TA4F90GBSetFrm(QWidget* owner = nullptr);
};

extern QPointer<TA4F90GBSetFrm> A4F90GBSetFrm;

void BuildA4F90GB(const TControlValues& v, TAFN4_F90GB_Class& unit);
