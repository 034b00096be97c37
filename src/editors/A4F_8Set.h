#pragma once
// F8, the terminal's uplink working mode: TCP or UDP, mixed, client or server mode, the online
// mode of the client, redial interval, count and idle time, and the 24 online hours.
#include <QPointer>

#include "PubDef/AFN04/PubA4FrmG1.h"
#include "editors/EditorBase.h"

class TAF_8SetFrm : public TEditorForm {
public:
    explicit TAF_8SetFrm(QWidget* owner = nullptr);
};

extern QPointer<TAF_8SetFrm> AF_8SetFrm;

void BuildA4F_8(const TControlValues& v, TAFN4_F_8_Class& unit);
TControlValues A4F_8Values(const TAFN4_F_8_Class& unit);
