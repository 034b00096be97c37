#pragma once
// F33, the meter-reading run parameters of each communication port, kept as a list of port
// blocks edited one at a time in the item dialog; F801, the days and periods in which the
// terminal reads voltages and currents, on the same day-and-period pattern.
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "PubDef/AFN04/PubA4FrmG5.h"
#include "PubDef/AFN04/TAFN4_F90COR_Class.h"
#include "editors/EditorBase.h"

// "终端抄表运行参数设置子项": one port block.
class TFA4F33SetItemFrom : public TEditorForm {
public:
    explicit TFA4F33SetItemFrom(QWidget* owner = nullptr);

    // The block into the controls (the period list is cleared first).
    void LoadItem(const TAFN4_F33Item_Class& item);
    // The controls into the block; OK runs it first on a block of its own, so a value it
    // refuses (named by its label or cell) keeps the dialog open and never reaches a block.
    void StoreItem(TAFN4_F33Item_Class& item) const;
    // All three groups and the period buttons (add and edit), or only one group with the
    // period buttons hidden (the drop-down of a column; group 1, 2 or 3).
    void ShowGroups(int only = 0);
};

class TA4F33SetForm : public TEditorForm {
public:
    explicit TA4F33SetForm(QWidget* owner = nullptr);
    ~TA4F33SetForm() override;

    // Replaces the list and DataUnit with a copy of the answer's blocks.
    void ShowParams(TAFN4_ItemBasic_Class& obj, uint16_t pn) override;
    void ShowGroup(const TAFN4_F33Group_Class& unit);
    // A block from the item dialog, refused at 31 blocks.
    void btnAddClick();
    // The focused block in the item dialog, rewritten in place on OK.
    void EditFocused();
    void btnDelClick();
    // The drop-down of column 1 ("控制字"), 2 ("抄表日-日期") or 6 ("抄表时段") of the focused row.
    void DropDown(int column);
    // The counted query of the port numbers.
    void QueryButtonClick() override;

    TFA4F33SetItemFrom& ItemDialog() { return *item_; }
    TAFN4_F33Group_Class& Group() const;

private:
    void SetRow(int row, const TFA4F33SetItemFrom& dialog);
    void ShowCount();
    std::unique_ptr<TFA4F33SetItemFrom> item_;
};

class TFA4F801From : public TEditorForm {
public:
    explicit TFA4F801From(QWidget* owner = nullptr);
};

extern QPointer<TA4F33SetForm> A4F33SetForm;
extern QPointer<TFA4F801From> FA4F801From;

// "h:mm" or "hh:mm" (hour 0-23, minute 0-59) as A.19; ConversionError for any other text.
TDataFormat19Rec PeriodTime(const std::string& text);
// Day boxes cb0 ... cb30: bit n for box n.
uint32_t DayMask(const TControlValues& v);
void SetDayBoxes(TControlValues& v, uint32_t mask);
// The control word of the six radio pairs (bit n when rbDn_1 is checked).
uint16_t ControlWord(const TControlValues& v);
// The row of tlParameter a block shows.
TControlValues::TRow F33Row(const TAFN4_F33Item_Class& item);

void BuildA4F801(const TControlValues& v, TAFN4_F801_Class& unit);
// The day boxes and the periods the answer adds to the list.
TControlValues A4F801Values(const TAFN4_F801_Class& unit);
