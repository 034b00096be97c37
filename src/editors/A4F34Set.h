#pragma once
// F34, the concentrator's downlink communication module ports: a read-only list of ports with
// their control word and rate, rows added and rewritten through TFParam.
#include <QPointer>

#include "PubDef/AFN04/PubA4FrmG5.h"
#include "editors/EditorBase.h"

class TTreeList;

class TA4F34SetForm : public TEditorForm {
public:
    explicit TA4F34SetForm(QWidget* owner = nullptr);

    void btnAddClick();
    void btnDelClick();
    void EditRow(int row);
    void ShowParams(TAFN4_ItemBasic_Class& obj, uint16_t pn) override;

protected:
    void Commit() override;

private:
    void ShowCount();
    TTreeList* List() const;
};

extern QPointer<TA4F34SetForm> A4F34SetForm;

// The rows of tlParams as the data unit, with the count lCount shows.
void BuildA4F34(const TControlValues& v, int64_t count, TAFN4_F34_Class& unit);
TControlValues A4F34Values(const TAFN4_F34_Class& unit);
