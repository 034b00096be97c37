#pragma once
// F226 of the Vavodo edition, the control module's own settings (menu "226 控制模块自定义参数
// Vavodo)").
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F219_Class.h"
#include "editors/EditorBase.h"

class TA4F226CORSetForm : public TEditorForm {
public:
    explicit TA4F226CORSetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F226CORSetForm> A4F226CORSetForm;

// The turn energy as an IEEE 754 single of the decimal text, the order number as a 32-bit
// integer, then six bytes.
void BuildA4F226COR(const TControlValues& v, TAFN4_F226COR_Class& unit);
// The single in its shortest decimal form.
TControlValues A4F226CORValues(const TAFN4_F226COR_Class& unit);
