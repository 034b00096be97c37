#pragma once
// F197, the terminal's name (menu "197 设置终端名称").
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F100_Class.h"
#include "editors/EditorBase.h"

class TA4F197SetForm : public TEditorForm {
public:
    explicit TA4F197SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F197SetForm> A4F197SetForm;

// The name's bytes zero-filled to 30 (cut at the last whole character that fits), then the
// 30 bytes reversed: the zeros go first and the name last, back to front.
void BuildA4F197(const TControlValues& v, TSendFrameStream& stream);
TControlValues A4F197Values(const TAFN4_F197_Class& unit);
