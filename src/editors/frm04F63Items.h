#pragma once
// "电表资料信息" (module frm04F63Items): one residential meter record of the F63 list.
#include <QPointer>
#include <cstdint>

#include "PubDef/AFN04/PubA4FrmG8.h"
#include "editors/EditorBase.h"

class TAddAmmeterForm : public TEditorForm {
    Q_OBJECT
public:
    explicit TAddAmmeterForm(QWidget* owner = nullptr);

    // The confirmed dialog's meter as the one meter of an F63 record (its number left 0):
    // address as A.12, the other numbers without range checks, cut to their widths.
    TRecord<Afn4F63Layout> Record;

protected:
    void Commit() override;
};

extern QPointer<TAddAmmeterForm> AddAmmeterForm;
