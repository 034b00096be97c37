#pragma once
// The load-control editors of a total-add group (F41 period power-control limits to F48
// energy-control turns), of a control turn (F49 alarm time) and the terminal's own alarm,
// power-keeping, meter-fault, harmonic, voltage-step and version parameters (F57-F60, F206,
// F222).
#include <QPointer>

#include "PubDef/AFN04/PubA4FrmG6.h"
#include "PubDef/AFN04/PubA4FrmG7.h"
#include "PubDef/AFN04/PubA4FrmG8.h"
#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "PubDef/AFN04/TAFN4_F219_Class.h"
#include "editors/EditorBase.h"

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
class TA4F42SetForm : public TA4GroupSetForm {
public:
    explicit TA4F42SetForm(QWidget* owner = nullptr);
};
class TA4F43SetForm : public TA4GroupSetForm {
public:
    explicit TA4F43SetForm(QWidget* owner = nullptr);
};
class TA4F44SetForm : public TA4GroupSetForm {
public:
    explicit TA4F44SetForm(QWidget* owner = nullptr);
};
class TA4F45SetForm : public TA4GroupSetForm {
public:
    explicit TA4F45SetForm(QWidget* owner = nullptr);
};
class TA4F46SetForm : public TA4GroupSetForm {
public:
    explicit TA4F46SetForm(QWidget* owner = nullptr);
};
class TA4F47SetForm : public TA4GroupSetForm {
public:
    explicit TA4F47SetForm(QWidget* owner = nullptr);
};
class TA4F48SetForm : public TA4GroupSetForm {
public:
    explicit TA4F48SetForm(QWidget* owner = nullptr);
};
class TA4F49SetForm : public TEditorForm {
public:
    explicit TA4F49SetForm(QWidget* owner = nullptr);
};
class TA4F57SetForm : public TEditorForm {
public:
    explicit TA4F57SetForm(QWidget* owner = nullptr);
};
class TA4F58SetForm : public TEditorForm {
public:
    explicit TA4F58SetForm(QWidget* owner = nullptr);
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
class TA4F206SetForm : public TEditorForm {
public:
    explicit TA4F206SetForm(QWidget* owner = nullptr);
};
class TA4F222SetForm : public TEditorForm {
public:
    explicit TA4F222SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F41SetForm> A4F41SetForm;
extern QPointer<TA4F42SetForm> A4F42SetForm;
extern QPointer<TA4F43SetForm> A4F43SetForm;
extern QPointer<TA4F44SetForm> A4F44SetForm;
extern QPointer<TA4F45SetForm> A4F45SetForm;
extern QPointer<TA4F46SetForm> A4F46SetForm;
extern QPointer<TA4F47SetForm> A4F47SetForm;
extern QPointer<TA4F48SetForm> A4F48SetForm;
extern QPointer<TA4F49SetForm> A4F49SetForm;
extern QPointer<TA4F57SetForm> A4F57SetForm;
extern QPointer<TA4F58SetForm> A4F58SetForm;
extern QPointer<TA4F59SetForm> A4F59SetForm;
extern QPointer<TA4F60SetForm> A4F60SetForm;
extern QPointer<TA4F206SetForm> A4F206SetForm;
extern QPointer<TA4F222SetForm> A4F222SetForm;

// Controls to data unit and data unit to controls, per Fn.
void BuildA4F41(const TControlValues& v, TAFN4_F41Item_Class& unit);
TControlValues A4F41Values(const TAFN4_F41Item_Class& unit);
void BuildA4F42(const TControlValues& v, TAFN4_F42Item_Class& unit);
TControlValues A4F42Values(const TAFN4_F42Item_Class& unit);
void BuildA4F44(const TControlValues& v, TAFN4_F44Item_Class& unit);
TControlValues A4F44Values(const TAFN4_F44Item_Class& unit);
void BuildA4F46(const TControlValues& v, TAFN4_F46Item_Class& unit);
TControlValues A4F46Values(const TAFN4_F46Item_Class& unit);
// The opener's second check: the four numbers 1..2147483647 and a flag chosen.
void BuildA4F47(const TControlValues& v, TAFN4_F47Item_Class& unit);
TControlValues A4F47Values(const TAFN4_F47Item_Class& unit);
void BuildA4F59(const TControlValues& v, TAFN4_F59_Class& unit);
TControlValues A4F59Values(const TAFN4_F59_Class& unit);
void BuildA4F60(const TControlValues& v, TAFN4_F60_Class& unit);
TControlValues A4F60Values(const TAFN4_F60_Class& unit);
