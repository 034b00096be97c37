#pragma once
// Per-point parameters: F25 basic parameters, F26 limits, F28 power-factor segment limits,
// F29 local meter display number, F215 (G variant) limit supplements, F220 read states of the
// data identifiers and F221 meter information. The Pn is the point typed into the form.
#include <QPointer>
#include <string>

#include "PubDef/AFN04/PubA4FrmG4.h"
#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "PubDef/AFN04/TAFN4_F219_Class.h"
#include "editors/EditorBase.h"
#include "editors/FlatEditor.h"

class TA4F220SetForm : public TEditorForm {
public:
    explicit TA4F220SetForm(QWidget* owner = nullptr);

    void ShowParams(TAFN4_ItemBasic_Class& obj, uint16_t pn) override;
    // The answered states into the "值" column; the rows of LBN1 and LBN2 into the details.
    void ShowStates(const TAFN4_F220_Class& unit);
    // The rows with their names and zero states, the first row of each focused, LBN1 and
    // LBN2 "1" (what the command does before showing it).
    void Preset();
    // A double-click on a main / sub row: its state into the detail edits.
    void EditMainRow(int row);
    void EditSubRow(int row);
    // "保存": the detail edits back into the row of LBN1 / LBN2, then "OK".
    void BtnC1Click();
    void BtnC2Click();
};

class TA4F221SetForm : public TEditorForm {
public:
    explicit TA4F221SetForm(QWidget* owner = nullptr);

    void ShowParams(TAFN4_ItemBasic_Class& obj, uint16_t pn) override;
};

extern QPointer<TFlatForm<TAFN4_F25Item_Class>> A4F25SetForm;
extern QPointer<TA4F220SetForm> A4F220SetForm;
extern QPointer<TA4F221SetForm> A4F221SetForm;

// F25: a wiring choice is required ("请选择电源接线方式"); items 0-2 give 1-3, the phase
// items 3-5 give 7, 11, 15.
void BuildA4F25(const TControlValues& v, TAFN4_F25Item_Class& unit);
TControlValues A4F25Values(const TAFN4_F25Item_Class& unit);
// F220: the "值" column of the two trees (hex text, 8 digits per main row, 2 per sub row).
void BuildA4F220(const TControlValues& v, TAFN4_F220_Class& unit);
TControlValues A4F220Values(const TAFN4_F220_Class& unit);
// The 16 detail numbers of a main state text and back (8 hex digits, bytes in text order).
T_DataIdMStateRec MainStateOfText(const std::string& hex);
std::string MainStateText(const T_DataIdMStateRec& state);
void BuildA4F221(const TControlValues& v, TAFN4_F221_Class& unit);
TControlValues A4F221Values(const TAFN4_F221_Class& unit);
