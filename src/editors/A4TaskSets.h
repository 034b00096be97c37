#pragma once
// The timed-report task editors: F65 and F66 (period, base time, extraction ratio and the
// data items picked from the class-1 / class-2 catalogue menus), F67 and F68 (start, stop or
// invalidate a task), and the point range dialog of the data items.
#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

#include "PubDef/AFN04/PubA4FrmG9.h"
#include "editors/EditorBase.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class TDateEdit;
class TTimeEdit;

// The range entry dialog (module PArgEntry).
class TPArgEntryForm : public QDialog {
public:
    explicit TPArgEntryForm(QWidget* owner = nullptr);

    // Kind 0 hides Label1 and Edit1; kinds 1-5 name the points in the caption and Label1.
    void SetKind(int kind);
    uint8_t Kind = 0;
    bool Confirmed = false;

    // OK: the range ends first (CheckPointRangeEnds, editors/QueryInput.h: an end the fill could
    // not take is refused naming "从" or "到"), then Edit1 read as the caller adds it (ReadPnList,
    // console/PnList.h: comma-separated, blanks around an entry ignored), each entry a point a row
    // takes: with "单帧" a point DA names (PnRange: 0~2040 or 65535), with "组帧" one of the groups
    // of eight (1~2040). A refusal names the field as Label1 reads ("测量点号：'3000' 数值范围为
    // 0~2040或65535"), and the dialog stays open with the text; else Points and Grouped keep what
    // was checked, and the dialog closes with Confirmed set.
    void OKButtonClick();
    std::vector<uint16_t> Points;
    bool Grouped = false;

    // Both ends points of a list (TypedPointRange) and start below end: Edit1 lists start to end;
    // else Edit1 is left as it is. Nothing is refused while the operator types.
    void RangeChange();

    QLabel* Label1;
    QLineEdit* Edit1;
    QLineEdit* edtStart;
    QLineEdit* edtEnd;
    QComboBox* ComboBox1;
};

// One data-unit identifier of a task.
struct TTaskIdent {
    uint8_t DA1 = 0, DA2 = 0, DT1 = 0, DT2 = 0;
    bool operator==(const TTaskIdent&) const = default;
};

// F65 and F66 share their layout; Class2 picks the class-2 catalogue and "组帧2".
class TA4TaskSetForm : public TEditorForm {
public:
    TA4TaskSetForm(QWidget* owner, const char* className, const QString& caption, uint16_t fn, bool class2);

    // The data-item menu from the catalogue, by CurTermType.
    void BuildItemMenu();
    // A click on a data item of the menu.
    void AddItemClick(QAction* sender);
    const char* DataSet() const;

    TDateEdit* DateTimePicker1;
    TTimeEdit* DateTimePicker2;
    QMenu* PopupMenu1;

private:
    bool class2_;
};

class TA4F65SetForm : public TA4TaskSetForm {
public:
    explicit TA4F65SetForm(QWidget* owner = nullptr);
};

class TA4F66SetForm : public TA4TaskSetForm {
public:
    explicit TA4F66SetForm(QWidget* owner = nullptr);
};

class TA4F67SetForm : public TEditorForm {
public:
    explicit TA4F67SetForm(QWidget* owner = nullptr);
};

class TA4F68SetForm : public TEditorForm {
public:
    explicit TA4F68SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA4F65SetForm> A4F65SetForm;
extern QPointer<TA4F66SetForm> A4F66SetForm;
extern QPointer<TA4F67SetForm> A4F67SetForm;
extern QPointer<TA4F68SetForm> A4F68SetForm;

// The Fn a data-item menu offers for a terminal type (none for types above 6).
bool TaskMenuOffers(bool class2, int termType, int fn);
// The identifiers of the grid's rows: with merge ("组帧") rows of one Fn in one DA2 group
// share an identifier, a repeated Pn 0 of one Fn adds none; with merge2 ("组帧2") identifiers
// of the same points join their Fn. A row keeps the DA1 and DA2 it was given. A PN or FN that
// DA/DT cannot name (PnRange, FnRange) is refused naming its cell (ConversionError).
std::vector<TTaskIdent> TaskIdentifiers(const TControlValues::TRows& rows, bool merge, bool merge2);
// The rows of a task's identifiers (catalogue names of class 1 or 2).
TControlValues::TRows TaskRows(const std::vector<TTaskIdent>& idents, bool class2);
void BuildA4Task(TA4TaskSetForm& form, TAFN4_TaskItem_Class& unit);
void FillA4Task(TA4TaskSetForm& form, const TAFN4_TaskItem_Class& unit);
