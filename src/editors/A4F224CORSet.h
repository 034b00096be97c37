#pragma once
// F224 of the Vavodo edition, the trace switches (menu "224 trace配置记录(Vavodo)").
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F219_Class.h"
#include "editors/EditorBase.h"

class TA4F224CORSetForm : public TEditorForm {
public:
    explicit TA4F224CORSetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F224CORSetForm> A4F224CORSetForm;

// Box n (1 to 31) is bit n of the 4-byte string; bit 0 stays clear.
void BuildA4F224COR(const TControlValues& v, TAFN4_F224COR_Class& unit);
TControlValues A4F224CORValues(const TAFN4_F224COR_Class& unit);
