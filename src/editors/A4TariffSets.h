#pragma once
// F17 to F24, the terminal's security value, power-control periods, float coefficients,
// tariff periods, tariffs, fee-reminder hours and meter-reading interval (all P0).
// F22 builds its data unit on commit; F21 sends by itself and stays open.
#include <QPointer>
#include <string>
#include <vector>

#include "PubDef/AFN04/PubA4FrmG3.h"
#include "editors/EditorBase.h"


class TA4F18SetForm : public TEditorForm {
public:
    explicit TA4F18SetForm(QWidget* owner = nullptr);
};

class TA4F21SetForm : public TEditorForm {
public:
    explicit TA4F21SetForm(QWidget* owner = nullptr);

    void ShowParams(TAFN4_ItemBasic_Class& obj, uint16_t pn) override;
    // The remembered periods into the combos ("参数不正确,请联系开发人员！" for a damaged value).
    void LoadPeriods();
    // The 48 combos into Config.INI, each index followed by "|".
    void SavePeriods();

protected:
    void Commit() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

class TA4F22SetForm : public TEditorForm {
public:
    explicit TA4F22SetForm(QWidget* owner = nullptr);

    void ShowParams(TAFN4_ItemBasic_Class& obj, uint16_t pn) override;
    // Appends the answer's rates (the list is not cleared) and shows the count.
    void ShowRates(const TAFN4_F22_Class& unit);
    // A row "0" / "元", refused at 255 rows; the selected rows away.
    void btnAddClick();
    void btnDelClick();

protected:
    void Commit() override;

private:
    void ShowCount();
};

class TA4F23SetForm : public TEditorForm {
public:
    explicit TA4F23SetForm(QWidget* owner = nullptr);
};


extern QPointer<TA4F18SetForm> A4F18SetForm;
extern QPointer<TA4F21SetForm> A4F21SetForm;
extern QPointer<TA4F22SetForm> A4F22SetForm;
extern QPointer<TA4F23SetForm> A4F23SetForm;

// Build (controls to data unit) and values (data unit to controls) of each Fn.
void BuildA4F18(const TControlValues& v, TAFN4_F18_Class& unit);
TControlValues A4F18Values(const TAFN4_F18_Class& unit);
// F19 (and F20 alike): A.4 of RatioEdit with the direction of ComboBox1 (0 "上浮", 1 "下浮").
void BuildA4F19(const TControlValues& v, TAFN4_F19_Class& unit);
TControlValues A4F19Values(const TAFN4_F19_Class& unit);
void BuildA4F21(const TControlValues& v, TAFN4_F21_Class& unit);
TControlValues A4F21Values(const TAFN4_F21_Class& unit);
// The rows of tlFeiLv: count, then per row A.3 with unit flag 1 for "元".
void BuildA4F22(const TControlValues& v, TAFN4_F22_Class& unit);
// The rows the answer adds ("元", "厘" or "未知").
TControlValues A4F22Rows(const TAFN4_F22_Class& unit);
void BuildA4F23(const TControlValues& v, TAFN4_F23_Class& unit);
TControlValues A4F23Values(const TAFN4_F23_Class& unit);

// The A4F21 value of Config.INI as 48 rate indexes; empty for a damaged value (not 48 parts,
// or a part that is no index 0-47).
std::vector<int> ParseA4F21(const std::string& text);
std::string FormatA4F21(const std::vector<int>& indexes);
