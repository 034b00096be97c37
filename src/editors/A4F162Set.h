#pragma once
// F162, change of the terminal's identity: region code A1, address A2, device number and the
// communication settings, each with a box that marks it as changed.
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F100_Class.h"
#include "editors/EditorBase.h"

class TA4F162SetForm : public TEditorForm {
public:
    explicit TA4F162SetForm(QWidget* owner = nullptr);

    // The device number of edt1 as it goes out (at most 8 bytes of GBK), taken on commit.
    TGbkText DeviceNo{};

protected:
    void Commit() override;
};

extern QPointer<TA4F162SetForm> A4F162SetForm;

// Flags word (bit n-1 = CheckBox n), A1 and A2 read as hexadecimal, the device number,
// communication type, RS232 control byte, RS type (index of cbb1), area; the vendor and
// reserved fields 0; the checksum over the low bytes of flags, A1 and A2, the device number
// and the four single bytes.
void BuildA4F162(const TControlValues& v, const TGbkText& deviceNo, TAFN4_F162_Class& unit);
TControlValues A4F162Values(const TAFN4_F162_Class& unit);
