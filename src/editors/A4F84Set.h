#pragma once
// F84, the terminal's communication port table: a list of ports with a tick on every row; the
// ticked rows are sent ("设置所选"); rows are added and rewritten through "增加通讯端口".
#include <QPointer>

#include "PubDef/AFN04/PubA4FrmG11.h"
#include "editors/EditorBase.h"

class TTreeList;

class TA4F84SetForm : public TEditorForm {
public:
    // The table has no owner.
    explicit TA4F84SetForm(QWidget* owner = nullptr);

    void BtnAddClick();
    void BtnDelClick();
    // Rewrites the selected row through the item dialog.
    void EditRow(int row);
    void ShowParams(TAFN4_ItemBasic_Class& obj, uint16_t pn) override;

protected:
    // A new DataUnit from the ticked rows.
    void Commit() override;

private:
    void ShowCount();
    TTreeList* List() const;
};

extern QPointer<TA4F84SetForm> A4F84SetForm;

// The ticked rows of the list's values as the port table.
void BuildA4F84(const TControlValues& v, TAFN4_F84_Class& unit);
// The rows of the answer (none ticked) and the row count.
TControlValues A4F84Values(const TAFN4_F84_Class& unit);
