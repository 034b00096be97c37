#pragma once
// F208, communication supplement of the Vavodo edition (menu "208  通讯类增补参数配置(Vavodo)").
// Switching the terminal's RS232 port to debugging closes the console's serial port.
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "editors/EditorBase.h"

class TA4F208SetForm : public TEditorForm {
public:
    explicit TA4F208SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F208SetForm> A4F208SetForm;

// The channel items 0-4 are sent as 0, 1, 4, 9, FFH.
void BuildA4F208(const TControlValues& v, TAFN4_F208_Class& unit);
// Channel 4, 9, FFH select items 2, 3, 4; any other value selects that item (or none).
TControlValues A4F208Values(const TAFN4_F208_Class& unit);
// After the editor closed: 100 ms, then, when it was confirmed with "1-调试" and the serial
// port is open, the port is closed as the serial-port menu item closes it.
void AfterA4F208(const TControlValues* confirmed);
