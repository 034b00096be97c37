#pragma once
// F219 of the Vavodo edition, the LCD settings (menu "219 LCD参数信息(Vavodo)").
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F219_Class.h"
#include "editors/EditorBase.h"

class TA4F219CORSetForm : public TEditorForm {
public:
    explicit TA4F219CORSetForm(QWidget* owner = nullptr);

protected:
    void Commit() override;  // trims the password
};

extern QPointer<TA4F219CORSetForm> A4F219CORSetForm;

// The password's bytes into 8, the rest zero; bytes, and words for the password validity and
// the rotation point.
void BuildA4F219COR(const TControlValues& v, TAFN4_F219COR_Class& unit);
TControlValues A4F219CORValues(const TAFN4_F219COR_Class& unit);
