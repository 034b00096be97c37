#pragma once
// AFN 10H F9, a direct meter reading forwarded by the terminal. The form builds its data
// unit on commit and keeps it in DataUnit; the command sends it with Pn 0.
#include <QPointer>
#include <memory>

#include "PubDef/AFN10/TAFN10_Basic_Class.h"
#include "editors/EditorBase.h"

class TA10F9SetForm : public TEditorForm {
public:
    explicit TA10F9SetForm(QWidget* owner = nullptr);
    std::unique_ptr<TAFN10_F9_Class> DataUnit;

protected:
    void Commit() override;
};

extern QPointer<TA10F9SetForm> A10F9SetForm;

// The data identifier is sent with its last hex pair first ("00010000" gives 00 00 01 00).
void BuildA10F9(const TControlValues& v, TAFN10_F9_Class& unit);
