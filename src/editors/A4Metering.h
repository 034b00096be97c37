#pragma once
// Metering and meter-reading parameter editors: clock setting of meters (F241), reading delay
// (F242) and daily pre-reading times (F64), curve densities (F104), data classification
// (F105-F107), step tariffs (F100), line-loss limit (F62 YK), CT ratio (F32), copper and iron
// losses (F27), DC analog inputs (F61), network-meter rate coefficients (F89), collector
// addressing (F223), reading-module options (F229 COR), the self-maintenance task (F111) and
// the collector-to-meter mapping (F112).
#include <QPointer>

#include "PubDef/AFN04/PubA4FrmG4.h"
#include "PubDef/AFN04/PubA4FrmG8.h"
#include "PubDef/AFN04/TAFN4_F100_Class.h"
#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "PubDef/AFN04/TAFN4_F219_Class.h"
#include "PubDef/AFN04/TAFN4_F89GB_Class.h"
#include "editors/EditorBase.h"
#include "editors/FlatEditor.h"

// F241 and F242 check their fields as OK is pressed, not while the operator types or leaves a
// field: a field outside its range is refused naming it by its label ("对时开始小时：数值范围为
// 0~23"), focused, the form open with what was typed. Their digits travel as BCD.
class TA4F241SetForm : public TEditorForm {
public:
    explicit TA4F241SetForm(QWidget* owner = nullptr);
    // The start-day field by the frequency: daily disabled and "0", weekly 1-7, monthly 1-31.
    void FrequencyChanged(int index);
};

class TA4F242SetForm : public TEditorForm {
public:
    explicit TA4F242SetForm(QWidget* owner = nullptr);
};

class TSetBeginTimeForm : public TEditorForm {
public:
    explicit TSetBeginTimeForm(QWidget* owner = nullptr);
};

// F104 to F107: the Fn is the opener's; the Pn a field of the form.
class TA4F104SetForm : public TEditorForm {
public:
    explicit TA4F104SetForm(QWidget* owner = nullptr);
    void QueryButtonClick() override;
};
class TA4F105SetForm : public TEditorForm {
public:
    explicit TA4F105SetForm(QWidget* owner = nullptr);
    void QueryButtonClick() override;
};
class TA4F106SetForm : public TEditorForm {
public:
    explicit TA4F106SetForm(QWidget* owner = nullptr);
    void QueryButtonClick() override;
    void ShowAnswer(const TAFN4_F106_Class& unit);
};
class TA4F107SetForm : public TEditorForm {
public:
    explicit TA4F107SetForm(QWidget* owner = nullptr);
    void QueryButtonClick() override;
};

class TA4F100SetForm : public TEditorForm {
public:
    explicit TA4F100SetForm(QWidget* owner = nullptr);
    void ShowAnswer(const TAFN4_F100_Class& unit);

protected:
    void Commit() override;
};

class TA4F32SetForm : public TEditorForm {
public:
    explicit TA4F32SetForm(QWidget* owner = nullptr);
};

class TA4F27SetFrm : public TEditorForm {
public:
    explicit TA4F27SetFrm(QWidget* owner = nullptr);
    void QueryButtonClick() override;

protected:
    void Commit() override;
};

class TSetInputForm : public TEditorForm {
public:
    explicit TSetInputForm(QWidget* owner = nullptr);
    // Box k checked: bit k - 1; built by the commit.
    uint8_t InputFlags = 0;

protected:
    void Commit() override;
};

class TA4F89SetForm : public TEditorForm {
public:
    explicit TA4F89SetForm(QWidget* owner = nullptr);
};

class TA4F229CORSetForm : public TEditorForm {
public:
    explicit TA4F229CORSetForm(QWidget* owner = nullptr);
    void QueryButtonClick() override;
};

class TA4F111SetForm : public TEditorForm {
public:
    explicit TA4F111SetForm(QWidget* owner = nullptr);
};

// Its commit button does nothing, so it never closes with OK.
class TA4F112SetForm : public TEditorForm {
public:
    explicit TA4F112SetForm(QWidget* owner = nullptr);
    // A number in edtcount: the list emptied and that many empty rows added.
    void CountChanged();
};

extern QPointer<TA4F241SetForm> A4F241SetForm;
extern QPointer<TA4F242SetForm> A4F242SetForm;
extern QPointer<TSetBeginTimeForm> SetBeginTimeForm;
extern QPointer<TA4F104SetForm> A4F104SetForm;
extern QPointer<TA4F105SetForm> A4F105SetForm;
extern QPointer<TA4F106SetForm> A4F106SetForm;
extern QPointer<TA4F107SetForm> A4F107SetForm;
extern QPointer<TA4F100SetForm> A4F100SetForm;
extern QPointer<TFlatForm<TAFN4_F62YK_Class>> A4F62YKSetForm;
extern QPointer<TA4F32SetForm> A4F32SetForm;
extern QPointer<TA4F27SetFrm> A4F27SetFrm;
extern QPointer<TSetInputForm> SetInputForm;
extern QPointer<TA4F89SetForm> A4F89SetForm;
extern QPointer<TA4F229CORSetForm> A4F229CORSetForm;
extern QPointer<TA4F111SetForm> A4F111SetForm;
extern QPointer<TA4F112SetForm> A4F112SetForm;

void BuildA4F241(const TControlValues& v, TAFN4_F241_Class& unit);
void BuildA4F242(const TControlValues& v, TAFN4_F242_Class& unit);
void BuildA4F64(const TControlValues& v, TAFN4_F64_Class& unit);
void BuildA4F106(const TControlValues& v, TAFN4_F106_Class& unit);
void BuildA4F32(const TControlValues& v, TAFN4_F32_Class& unit);
void BuildA4F89(const TControlValues& v, TAFN4_F89Item_Class& unit);
void BuildA4F229(const TControlValues& v, TAFN4_F229COR_Class& unit);
void BuildA4F111(const TControlValues& v, TAFN4_F111Set_Class& unit);
// The count word, then one record for each of the first count rows: meter number, meter
// address and collector asset number (each completed to twelve digits with leading "0", the
// text's first pair last), the change state from the first two characters.
void BuildA4F112(const TControlValues& v, TAFN4_F112_Class& unit);
TControlValues A4F112Values(const TAFN4_F112_Class& unit);
