#pragma once
// F222 of the Vavodo edition, the key class-1 data items: a check list of the class-1 catalogue;
// the ticked items are the set bits of a 32-byte map.
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F219_Class.h"
#include "editors/EditorBase.h"

class TTreeList;

class TA4F222newSetFrm : public TEditorForm {
public:
    explicit TA4F222newSetFrm(QWidget* owner = nullptr);
    // Ticks every item whose flag the answer sets; unticks none.
    void ShowFlags(const TAFN4_F222new_Class& unit);
    TTreeList* ListVw() const;
};

extern QPointer<TA4F222newSetFrm> A4F222newSetFrm;

void BuildA4F222new(const TControlValues& v, TAFN4_F222new_Class& unit);
