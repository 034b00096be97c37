#pragma once
// F151, the roles of the two RS485 ports (menu "151 485通信口配置").
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F100_Class.h"
#include "editors/EditorBase.h"

class TA4F151SetForm : public TEditorForm {
public:
    explicit TA4F151SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F151SetForm> A4F151SetForm;

// Bit 0: port 1 read by the AC sampling; bit 1: port 2 an uplink port (item 1 of each list).
void BuildA4F151(const TControlValues& v, TAFN4_F151_Class& unit);
TControlValues A4F151Values(const TAFN4_F151_Class& unit);
