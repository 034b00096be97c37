#pragma once
// F205, a measuring point's base readings of the total and tariffs 1 to 14 (menu "205  测量点
// 各费率电能量底数配置").
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "editors/EditorBase.h"

class TA4F205SetForm : public TEditorForm {
public:
    explicit TA4F205SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F205SetForm> A4F205SetForm;

// Each field checked as a number (empty and negative allowed), then its integer value as A.3:
// an empty or decimal text fails the conversion.
void BuildA4F205(const TControlValues& v, TAFN4_F205_Class& unit);
TControlValues A4F205Values(const TAFN4_F205_Class& unit);
