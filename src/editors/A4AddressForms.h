#pragma once
// The terminal address editors of AFN 04H: F85 (COR) manufacturer code, division code and
// address; F201 (also F250 and F89, by its Fn) and F240 division code and address; F224
// (Ostrel) division code, address and power supply. Typed digits are read as hexadecimal, so
// decimal digits travel as BCD.
#include <QPointer>

#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "PubDef/AFN04/TAFN4_F219_Class.h"
#include "PubDef/AFN04/TAFN4_F240_Class.h"
#include "editors/EditorBase.h"

// Serves F201, F250 (the address in decimal) and F89 by its Fn.
class TA4F201SetForm : public TEditorForm {
public:
    explicit TA4F201SetForm(QWidget* owner = nullptr);
};

class TA4F224SetForm : public TEditorForm {
public:
    explicit TA4F224SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F201SetForm> A4F201SetForm;
extern QPointer<TA4F224SetForm> A4F224SetForm;

// The address is decimal for Fn 250, else hexadecimal.
void BuildA4F201(const TControlValues& v, uint16_t fn, TAFN4_RegionAddress_Class& unit);
void BuildA4F224(const TControlValues& v, TAFN4_F224_Class& unit);
TControlValues A4F224Values(const TAFN4_F224_Class& unit);
