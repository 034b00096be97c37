#pragma once
// F216, cascading (menu "216  级联参数").
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "editors/EditorBase.h"

class TA4F216SetForm : public TEditorForm {
public:
    explicit TA4F216SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F216SetForm> A4F216SetForm;
// Role, polling period and baud code; per slave two zero bytes, then the decimal address
// as a word.
void BuildA4F216(const TControlValues& v, TAFN4_F216_Class& unit);
TControlValues A4F216Values(const TAFN4_F216_Class& unit);
