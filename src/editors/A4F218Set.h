#pragma once
// F218, private extended parameters (menu "218 扩展参数  "): password length, data format 2
// handling, the RS232 port's function after start, release flag, manufacturer and product.
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "editors/EditorBase.h"

class TA4F218SetForm : public TEditorForm {
public:
    explicit TA4F218SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F218SetForm> A4F218SetForm;

// Each name padded with blanks to 21 bytes, every blank sent as a zero byte.
void BuildA4F218(const TControlValues& v, TAFN4_F218_Class& unit);
TControlValues A4F218Values(const TAFN4_F218_Class& unit);
