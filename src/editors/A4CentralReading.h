#pragma once
// Centralised-reading editors: stop/resume of reading (F30, F97 GB), carrier slave-node attached
// addresses (F31), key users (F35, F96 GB), meter extension records (F89 GB), outage-data
// collection (F97 COR) and outage-event screening (F98 COR).
#include <QPointer>

#include "PubDef/AFN04/PubA4FrmG4.h"
#include "PubDef/AFN04/PubA4FrmG5.h"
#include "PubDef/AFN04/TAFN4_F89GB_Class.h"
#include "PubDef/AFN04/TAFN4_F90COR_Class.h"
#include "editors/EditorBase.h"

// Sends the request of the form's Fn for the point in edit, after its range check.
void CheckedPointRequest(TEditorForm& form, const char* edit, int32_t min, int32_t max, const QString& name);

class TA4F31SetForm : public TEditorForm {
public:
    explicit TA4F31SetForm(QWidget* owner = nullptr);
    void QueryButtonClick() override;
    // The answer's Pn into edtPn, its addresses appended to the list.
    void ShowAnswer(const TAFN4_F31_Class& unit, uint16_t pn);

protected:
    void Commit() override;
};

class TA4F35SetForm : public TEditorForm {
public:
    explicit TA4F35SetForm(QWidget* owner = nullptr);
    void QueryButtonClick() override;
    void ShowAnswer(const TAFN4_F35_Class& unit);

protected:
    void Commit() override;

private:
    void CheckRows();
};

class TAFN4F89SetFrm : public TEditorForm {
public:
    explicit TAFN4F89SetFrm(QWidget* owner = nullptr);
};

class TA4F96Frm : public TEditorForm {
public:
    explicit TA4F96Frm(QWidget* owner = nullptr);
    // "填充列表": Num rows numbered from 1, their values empty.
    void FillList();
};

class TA4F97Frm : public TEditorForm {
public:
    explicit TA4F97Frm(QWidget* owner = nullptr);
};

class TA4F97CORSetForm : public TEditorForm {
public:
    explicit TA4F97CORSetForm(QWidget* owner = nullptr);
    // On every change of "从" or "到": with both ends points the list holds, s not above e and no
    // more points than one frame carries (8172), the points s..e into EdtPN (TypedPointRange);
    // else EdtPN stays, without a word. OK refuses an end the fill could not take, naming it
    // ("到：数值范围为0~65535", CheckPointRangeEnds; "到：从3到9000共8998个测量点，一帧最多8172个"),
    // so the list is never sent while the range shows something else; a list typed longer than a
    // frame carries is refused by "测量点". Every point of the list goes, in one frame.
    void RangeChanged();
};

extern QPointer<TA4F31SetForm> A4F31SetForm;
extern QPointer<TA4F35SetForm> A4F35SetForm;
extern QPointer<TAFN4F89SetFrm> AFN4F89SetFrm;
extern QPointer<TA4F96Frm> A4F96Frm;
extern QPointer<TA4F97Frm> A4F97Frm;
extern QPointer<TA4F97CORSetForm> A4F97CORSetForm;

// Builders (controls to data unit) and fills (answer to controls).
void BuildA4F89GB(const TControlValues& v, TAFN4_F89GB_Class& unit);
void BuildA4F96(const TControlValues& v, TAFN4_F96GB_Class& unit);
TControlValues A4F96Values(const TAFN4_F96GB_Class& unit);
void BuildA4F97GB(const TControlValues& v, TAFN4_F97GB_Class& unit);
void BuildA4F97COR(const TControlValues& v, TAFN4_F97COR_Class& unit);
TControlValues A4F97CORValues(const TAFN4_F97COR_Class& unit);
