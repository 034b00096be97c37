#pragma once
// F203, extended parameters of the Vavodo edition (menu "203  扩展参数(Vavodo)"): data format
// 2 handling, release flag and the time of the last power-on.
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "editors/EditorBase.h"

class TA4F203SetForm : public TEditorForm {
public:
    explicit TA4F203SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F203SetForm> A4F203SetForm;

// The power-on time is "yyyy-MM-dd hh:mm", sent as A.15 (minute first).
void BuildA4F203(const TControlValues& v, TAFN4_F203_Class& unit);
TControlValues A4F203Values(const TAFN4_F203_Class& unit);
