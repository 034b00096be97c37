#pragma once
// F9, the event-record configuration (the class and the form are named one off the Fn):
// per event code a "记录" and a "重要" box. The boxes are kept in Config.INI, [FormParam]
// A4F8, between uses.
#include <QPointer>
#include <vector>

#include "PubDef/AFN04/PubA4FrmG1.h"
#include "editors/EditorBase.h"

class TA4F8SetForm : public TEditorForm {
public:
    explicit TA4F8SetForm(QWidget* owner = nullptr);

    // The kept boxes: "1" or "0" and "|" per record box, then per importance box, in code
    // order. A value of another count shows "参数不正确,请联系开发人员！" and leaves the boxes.
    void FormShow();
    void FormClose();
    void cbSelectAllACTClick();
    void cbSelectAllLevelClick();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
};

extern QPointer<TA4F8SetForm> A4F8SetForm;

// The event codes that have boxes, in order.
const std::vector<int>& A4F8EventCodes();

// Bit n-1 of each mask from "ACTCheckBox" n / "LevelCheckBox" n, n = 1 to 64 (a code without
// boxes gives 0).
void BuildA4F8(const TControlValues& v, TAFN4_F8_Class& unit);
TControlValues A4F8Values(const TAFN4_F8_Class& unit);
