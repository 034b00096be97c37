#pragma once
// F223 of the Vavodo edition, a meter's index mapping (menu "223 表序号映射信息(Vavodo)"):
// query only, its command sends nothing.
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F219_Class.h"
#include "editors/EditorBase.h"

class TA4F223CORSetForm : public TEditorForm {
public:
    explicit TA4F223CORSetForm(QWidget* owner = nullptr);
    // The point number checked (0..65535), then SendRequest(0AH, 223, that number).
    void QueryButtonClick() override;
};

extern QPointer<TA4F223CORSetForm> A4F223CORSetForm;

TControlValues A4F223CORValues(const TAFN4_F223COR_Class& unit);
