#pragma once
// F15, the active-energy differential groups.
#include <QPointer>

#include "PubDef/AFN04/PubA4FrmG2.h"
#include "editors/EditorBase.h"

class TA4F15SetForm : public TEditorForm {
public:
    explicit TA4F15SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F15SetForm> A4F15SetForm;

// TIMERG: 0 "60分钟电量", 1 "30分钟电量", 2 "15分钟电量"; CMPKIND: 0 "相对", 1 "绝对"; DIFF2
// through A.3 with unit flag 0.
void BuildA4F15(const TControlValues& v, TAFN4_F15_Class& unit);
TControlValues A4F15Values(const TAFN4_F15_Class& unit);
