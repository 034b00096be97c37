#pragma once
// The load-control editors of a total-add group: F41 and F47 with a table or checks of their own,
// F42, F44 and F46 flat; the meter-fault and harmonic parameters (F59, F60). The other flat ones
// (F43, F45, F48, F49, F57, F58, F206, F222) are declared in A4LoadControlFlat.cpp.
#include <QPointer>

#include "PubDef/AFN04/PubA4FrmG6.h"
#include "PubDef/AFN04/PubA4FrmG7.h"
#include "PubDef/AFN04/PubA4FrmG8.h"
#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "PubDef/AFN04/TAFN4_F219_Class.h"
#include "editors/EditorBase.h"
#include "editors/FlatEditor.h"

// An editor of one total-add group: ControlEdit "总加组" 1..64, queried for that group.
class TA4GroupSetForm : public TEditorForm {
public:
    TA4GroupSetForm(QWidget* owner, const char* className, const QString& caption, uint16_t fn);
};

class TA4F41SetForm : public TA4GroupSetForm {
public:
    explicit TA4F41SetForm(QWidget* owner = nullptr);
    // Both grids on their first row (the periods shown are those of the first scheme).
    void SelectFirstRows();
};
class TA4F47SetForm : public TA4GroupSetForm {
public:
    explicit TA4F47SetForm(QWidget* owner = nullptr);
};
class TA4F59SetForm : public TEditorForm {
public:
    explicit TA4F59SetForm(QWidget* owner = nullptr);
};
// Builds its DataUnit (TAFN4_F60_Class) on commit.
class TA4F60SetForm : public TEditorForm {
public:
    explicit TA4F60SetForm(QWidget* owner = nullptr);
    void ShowParams(TAFN4_ItemBasic_Class& obj, uint16_t pn) override;

protected:
    void Commit() override;
};

extern QPointer<TA4F41SetForm> A4F41SetForm;
extern QPointer<TFlatForm<TAFN4_F42Item_Class>> A4F42SetForm;
extern QPointer<TA4F47SetForm> A4F47SetForm;
extern QPointer<TA4F59SetForm> A4F59SetForm;
extern QPointer<TA4F60SetForm> A4F60SetForm;

// The two units of F46 and F47: "kWh、厘" and "MWh、元".
const QStringList& LoadUnitItems();

// Controls to data unit and data unit to controls, per Fn.
void BuildA4F41(const TControlValues& v, TAFN4_F41Item_Class& unit);
TControlValues A4F41Values(const TAFN4_F41Item_Class& unit);
// The opener's second check: the four numbers 1..2147483647 and a flag chosen.
void BuildA4F47(const TControlValues& v, TAFN4_F47Item_Class& unit);
TControlValues A4F47Values(const TAFN4_F47Item_Class& unit);
void BuildA4F59(const TControlValues& v, TAFN4_F59_Class& unit);
TControlValues A4F59Values(const TAFN4_F59_Class& unit);
void BuildA4F60(const TControlValues& v, TAFN4_F60_Class& unit);
TControlValues A4F60Values(const TAFN4_F60_Class& unit);
