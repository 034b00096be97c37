#pragma once
// Home-terminal editors (入户终端; the home-terminal number is the Pn): basic parameters (F90),
// user identity, contact and consumption texts (F91-F93), remaining energy at midnight (F94),
// Chinese messages (F95); and the terminal's geographic position (F91 COR).
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F89GB_Class.h"
#include "PubDef/AFN04/TAFN4_F90COR_Class.h"
#include "editors/EditorBase.h"

// The editors whose Pn is the home-terminal number in edtPn: the query asks for it ("请输入入户
// 终端号！" while it is empty), the commit takes it as the form's Pn.
class THomeTerminalForm : public TEditorForm {
public:
    THomeTerminalForm(QWidget* owner, const char* className, const QString& caption, uint16_t fn);
    void QueryButtonClick() override;

protected:
    void Commit() override;
    // The form's data unit after the commit took the Pn (forms that build on commit).
    virtual void BuildDataUnit(const TControlValues&) {}
};

class TA4F90SetForm : public THomeTerminalForm {
public:
    explicit TA4F90SetForm(QWidget* owner = nullptr);

protected:
    void BuildDataUnit(const TControlValues& v) override;
};

// Two texts, each with its length: F91 user number and name, F92 contact and telephone, F93
// address and meter asset number (the same control names).
class TTwoTextsForm : public THomeTerminalForm {
public:
    TTwoTextsForm(QWidget* owner, const char* className, const QString& caption, uint16_t fn);
};

class TA4F91SetForm : public TTwoTextsForm {
public:
    explicit TA4F91SetForm(QWidget* owner = nullptr);

protected:
    void BuildDataUnit(const TControlValues& v) override;
};

class TA4F92SetForm : public TTwoTextsForm {
public:
    explicit TA4F92SetForm(QWidget* owner = nullptr);

protected:
    void BuildDataUnit(const TControlValues& v) override;
};

class TA4F93SetForm : public TTwoTextsForm {
public:
    explicit TA4F93SetForm(QWidget* owner = nullptr);

protected:
    void BuildDataUnit(const TControlValues& v) override;
};

class TA4F94SetForm : public THomeTerminalForm {
public:
    explicit TA4F94SetForm(QWidget* owner = nullptr);

protected:
    void BuildDataUnit(const TControlValues& v) override;
};

class TA4F95SetForm : public THomeTerminalForm {
public:
    explicit TA4F95SetForm(QWidget* owner = nullptr);
};

class TA4F91CORSetForm : public TEditorForm {
public:
    explicit TA4F91CORSetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F90SetForm> A4F90SetForm;
extern QPointer<TA4F91SetForm> A4F91SetForm;
extern QPointer<TA4F92SetForm> A4F92SetForm;
extern QPointer<TA4F93SetForm> A4F93SetForm;
extern QPointer<TA4F94SetForm> A4F94SetForm;
extern QPointer<TA4F95SetForm> A4F95SetForm;
extern QPointer<TA4F91CORSetForm> A4F91CORSetForm;

// Each length as one byte, and that many bytes of the trimmed text (GBK), zero bytes after a
// shorter text.
template <class TUnit>
void BuildTwoTexts(const TControlValues& v, TUnit& unit);
// The lengths and texts of an answer; edtPn the form's Pn.
template <class TUnit>
TControlValues TwoTextsValues(const TUnit& unit, uint16_t pn);

void BuildA4F90(const TControlValues& v, TAFN4_F90_Class& unit);
void BuildA4F94(const TControlValues& v, TAFN4_F94_Class& unit);
TControlValues A4F94Values(const TAFN4_F94_Class& unit, uint16_t pn);
void BuildA4F95(const TControlValues& v, TAFN4_F95_Class& unit);
TControlValues A4F95Values(const TAFN4_F95_Class& unit, uint16_t pn);
void BuildA4F91COR(const TControlValues& v, TAFN4_F91COR_Class& unit);
TControlValues A4F91CORValues(const TAFN4_F91COR_Class& unit);
