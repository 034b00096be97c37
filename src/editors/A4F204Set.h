#pragma once
// F204, the meter or AC-sampling supplement of the Vavodo edition (menu "204  终端电能表/交流
// 采样装置增补(Vavodo)"): port settings, the meter's user name and password, settlement day.
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "editors/EditorBase.h"

class TA4F204SetForm : public TEditorForm {
public:
    explicit TA4F204SetForm(QWidget* owner = nullptr);
    // SendRequest(0AH, 204, ControlEdit), without a check.
    void QueryButtonClick() override;
};

extern QPointer<TA4F204SetForm> A4F204SetForm;

// The meter password the form starts with: [Vavodo] MeterPassword of Config.INI, "Tqzv" when
// it is not set.
std::string DefaultMeterPassword();

// User name and password: the first 16 bytes of each text (cut at a whole character), zero-filled.
void BuildA4F204(const TControlValues& v, TAFN4_F204_Class& unit);
TControlValues A4F204Values(const TAFN4_F204_Class& unit);
