#pragma once
// AFN 10H F13, the query of a batch meter task's state: the task type. The form builds its
// data unit on commit; the command sends it, Pn 0.
#include <QPointer>
#include <memory>

#include "PubDef/AFN10/TAFN10_Basic_Class.h"
#include "editors/EditorBase.h"

class TA10F13SetForm : public TEditorForm {
public:
    explicit TA10F13SetForm(QWidget* owner = nullptr);
    std::unique_ptr<TAFN10_F13_Class> DataUnit;

protected:
    void Commit() override;
};

extern QPointer<TA10F13SetForm> A10F13SetForm;
