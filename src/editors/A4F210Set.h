#pragma once
// F210, each of eight ports a state or a pulse input (menu "210  脉冲/状态量端口配置").
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "editors/EditorBase.h"

class TA4F210SetForm : public TEditorForm {
public:
    explicit TA4F210SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F210SetForm> A4F210SetForm;
// Port k is bit k-1: set for "1-脉冲量输入".
void BuildA4F210(const TControlValues& v, TAFN4_F210_Class& unit);
TControlValues A4F210Values(const TAFN4_F210_Class& unit);
