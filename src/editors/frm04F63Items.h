#pragma once
// "电表资料信息" (module frm04F63Items): one residential meter record of the F63 list.
#include <QPointer>
#include <array>
#include <cstdint>

#include "editors/EditorBase.h"

class TAddAmmeterForm : public TEditorForm {
    Q_OBJECT
public:
    explicit TAddAmmeterForm(QWidget* owner = nullptr);

    // The 18-byte meter record of the confirmed dialog (the meter number left 0): address as
    // A.12, the other numbers without range checks, cut to their widths.
    std::array<uint8_t, 18> Record{};

protected:
    void Commit() override;
};

extern QPointer<TAddAmmeterForm> AddAmmeterForm;
