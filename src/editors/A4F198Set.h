#pragma once
// F198, the terminal's running identification code (menu "198 设置系统运行标识码").
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F100_Class.h"
#include "editors/EditorBase.h"

class TA4F198SetForm : public TEditorForm {
public:
    explicit TA4F198SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F198SetForm> A4F198SetForm;

// The code's bytes into the 20-byte field, the rest zero (cut at the last whole character).
void BuildA4F198(const TControlValues& v, TAFN4_F198_Class& unit);
TControlValues A4F198Values(const TAFN4_F198_Class& unit);
