#pragma once
// F14, the total-add groups: the groups in MastDataSet, their members in ItemDataSet (the
// member grid shows those of the selected group).
#include <QPointer>

#include "PubDef/AFN04/PubA4FrmG2.h"
#include "editors/EditorBase.h"

class TA4F14SetForm : public TEditorForm {
public:
    explicit TA4F14SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F14SetForm> A4F14SetForm;

// A member byte: bits 5-0 the point minus 1, bit 6 set unless ZFDIR is "0:正向", bit 7 set
// unless OP is "0:加运算".
void BuildA4F14(const TControlValues& v, TAFN4_F14_Class& unit);
TControlValues A4F14Values(const TAFN4_F14_Class& unit);
