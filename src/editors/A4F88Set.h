#pragma once
// F88, a meter's asset number (menu "088  电能表资产编号(Ostrel)"); the Pn is the point in
// edtControlEdit.
#include <QPointer>

#include "PubDef/AFN04/PubA4FrmG11.h"
#include "editors/EditorBase.h"

class TA4F88SetForm : public TEditorForm {
public:
    explicit TA4F88SetForm(QWidget* owner = nullptr);

protected:
    // The number trimmed; an odd number of digits gets a leading "F".
    void Commit() override;
};

extern QPointer<TA4F88SetForm> A4F88SetForm;

// 15 bytes of FFH; the number's (length div 2) digit pairs as bytes, reversed over their own
// length (the last pair first).
void BuildA4F88(const TControlValues& v, TAFN4_F88_Class& unit);
// The 15 bytes as hexadecimal pairs, byte 14 first.
TControlValues A4F88Values(const TAFN4_F88_Class& unit);
