#pragma once
// F7, the terminal's own IP settings, proxy and listening port. The form builds its data unit
// on commit and keeps it in DataUnit.
#include <QPointer>
#include <memory>

#include "PubDef/AFN04/PubA4FrmG1.h"
#include "editors/EditorBase.h"

class TA4F7SetForm : public TEditorForm {
public:
    explicit TA4F7SetForm(QWidget* owner = nullptr);

    void ShowParams(TAFN4_ItemBasic_Class& obj, uint16_t pn) override;

protected:
    void Commit() override;
};

extern QPointer<TA4F7SetForm> A4F7SetForm;

// The texts of user name and password travel as GBK; each length field is sent as typed
// (the form has checked that it equals the text's length).
void BuildA4F7(const TControlValues& v, TAFN4_F7_Class& unit);
TControlValues A4F7Values(const TAFN4_F7_Class& unit);
