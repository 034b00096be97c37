#pragma once
// F225 of the Vavodo edition, a pulse port's measuring point (menu "225 终端脉冲端口信息
// (Vavodo)"); the Pn is the port in xzqhEdit.
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F219_Class.h"
#include "editors/EditorBase.h"

class TA4F225CORSetForm : public TEditorForm {
public:
    explicit TA4F225CORSetForm(QWidget* owner = nullptr);
    // The port checked (1..4, "脉冲端口号"), then SendRequest(0AH, 225, port).
    void QueryButtonClick() override;

protected:
    void Commit() override;  // trims the port and the point
};

extern QPointer<TA4F225CORSetForm> A4F225CORSetForm;

void BuildA4F225COR(const TControlValues& v, TAFN4_F225COR_Class& unit);
TControlValues A4F225CORValues(const TAFN4_F225COR_Class& unit);
