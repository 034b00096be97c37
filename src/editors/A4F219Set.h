#pragma once
// F219, the asset number (menu "219 资产表号"), for every terminal type but the Vavodo
// edition. The form builds its data unit on commit.
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F219_Class.h"
#include "editors/EditorBase.h"

class TA4F219SetForm : public TEditorForm {
public:
    explicit TA4F219SetForm(QWidget* owner = nullptr);
    // edtData := the 32 bytes as text.
    void ShowParams(TAFN4_ItemBasic_Class& obj, uint16_t pn) override;

protected:
    void Commit() override;
};

extern QPointer<TA4F219SetForm> A4F219SetForm;

// The number's bytes into 32 bytes, the rest zero.
void BuildA4F219(const TControlValues& v, TAFN4_F219_Class& unit);
