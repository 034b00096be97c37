#pragma once
// F212, control switch timing (menu "212  控制开关参数").
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "editors/EditorBase.h"

class TA4F212SetForm : public TEditorForm {
public:
    explicit TA4F212SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F212SetForm> A4F212SetForm;
// The re-trip period byte, then the closing time as a word.
void BuildA4F212(const TControlValues& v, TAFN4_F212_Class& unit);
TControlValues A4F212Values(const TAFN4_F212_Class& unit);
