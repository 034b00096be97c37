#pragma once
// The small uplink communication editors of AFN 04H: the switch editors (F64 TCP/UDP, F70 SMS
// mode, F71, F77, F78, F79, an edit mirrored by two radio buttons), F69 redials, F62 virtual
// private network mode, F63 (G) division code and address, F36 traffic threshold, F89 (QV)
// uplink channel, F90 (COR) wireless parameters, F220 (WJ) uplink channel and F227 (COR)
// communication module settings.
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F219_Class.h"
#include "editors/EditorBase.h"

// What a switch editor is made of.
struct TSwitchSpec {
    const char* Edit;
    QString EditCaption;
    const char* Radio0;  // the button of the value 0
    QString Caption0;
    const char* Radio1;  // the button of the value 1
    QString Caption1;
    int Initial;         // the value the form starts with
    bool ClearForOther;  // an answered value other than 0 and 1 ticks neither button
};

// An edit of 0 or 1 and its two radio buttons, mirroring each other: a button clicked writes its
// value, "0" or "1" typed ticks its button, and any other text leaves the buttons as they are,
// without a word while the operator types. OK sends the edit's number (Value).
class TSwitchForm : public TEditorForm {
public:
    TSwitchForm(QWidget* owner, const char* className, const QString& caption, uint16_t fn, const TSwitchSpec& spec);
    // An answered value into the edit and the buttons.
    void ShowValue(uint64_t value);
    // The edit's number as OK takes it: a text that is no number of 0~1 is refused naming the
    // edit by its label ("是否需要短信主动上送：数值范围为0~1"), and the edit takes the focus.
    uint8_t Value();

private:
    void EditChanged();
    TSwitchSpec spec_;
    bool filling_ = false;
};

class TA4F64GSetForm : public TSwitchForm {
public:
    explicit TA4F64GSetForm(QWidget* owner = nullptr);
};
class TA4F70SetForm : public TSwitchForm {
public:
    explicit TA4F70SetForm(QWidget* owner = nullptr);
};
class TA4F71SetForm : public TSwitchForm {
public:
    explicit TA4F71SetForm(QWidget* owner = nullptr);
};
class TA4F77SetForm : public TSwitchForm {
public:
    explicit TA4F77SetForm(QWidget* owner = nullptr);
};
class TA4F78SetForm : public TSwitchForm {
public:
    explicit TA4F78SetForm(QWidget* owner = nullptr);
};
class TA4F79SetForm : public TSwitchForm {
public:
    explicit TA4F79SetForm(QWidget* owner = nullptr);
};

class TVLanWorkForm : public TEditorForm {
public:
    explicit TVLanWorkForm(QWidget* owner = nullptr);
};

class TA4F63FrmFK : public TEditorForm {
public:
    explicit TA4F63FrmFK(QWidget* owner = nullptr);
};

class TA4F89Set_QV : public TEditorForm {
public:
    explicit TA4F89Set_QV(QWidget* owner = nullptr);
};

class TA4F227CORSetForm : public TEditorForm {
public:
    explicit TA4F227CORSetForm(QWidget* owner = nullptr);
    // SendRequest(0AH, 227, 0).
    void QueryButtonClick() override;
};

extern QPointer<TA4F64GSetForm> A4F64GSetForm;
extern QPointer<TA4F70SetForm> A4F70SetForm;
extern QPointer<TA4F71SetForm> A4F71SetForm;
extern QPointer<TA4F77SetForm> A4F77SetForm;
extern QPointer<TA4F78SetForm> A4F78SetForm;
extern QPointer<TA4F79SetForm> A4F79SetForm;
extern QPointer<TVLanWorkForm> VLanWorkForm;
extern QPointer<TA4F63FrmFK> A4F63FrmFK;
extern QPointer<TA4F89Set_QV> A4F89Set_QV;
extern QPointer<TA4F227CORSetForm> A4F227CORSetForm;

// The F62 data unit: mode (list index + 1), redial interval word, redial count, idle minutes.
std::vector<uint8_t> BuildVLanWork(const TControlValues& v);
void BuildA4F227COR(const TControlValues& v, TAFN4_F227COR_Class& unit);
TControlValues A4F227CORValues(const TAFN4_F227COR_Class& unit);
