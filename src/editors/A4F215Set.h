#pragma once
// F215, limit supplements of the Vavodo edition (menu "215  测量点限值补充参数(Vavodo)").
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "editors/EditorBase.h"

class TA4F215SetForm : public TEditorForm {
public:
    explicit TA4F215SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F215SetForm> A4F215SetForm;
// The rated current as A.7 of the decimal value; three percentages as bytes.
void BuildA4F215(const TControlValues& v, TAFN4_F215_Class& unit);
TControlValues A4F215Values(const TAFN4_F215_Class& unit);
