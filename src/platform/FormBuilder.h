#pragma once
// Editors described by a table of their controls, and the values of a form's controls by
// object name.
//
// A flat editor lists its controls once, in the order they appear:
//
//   Build({Ctl::Edit("RTSEdit", "终端数传机延时时间RTS"),
//          Ctl::Group("需要主站确认的通信服务的标志"),
//          Ctl::Check("cb1type", "1类数据自动上报"),
//          Ctl::EndGroup(),
//          Ctl::Combo("cbProxyType", "代理类型", {"不使用代理", "http代理"})});
//
// Every control gets the object name of its row, so dialogs scripts, answer fills and the
// opener find it by that name. Grids (with pick lists, or as the detail of another grid),
// tree lists with or without check boxes, and pages go into the same table (README.md); their
// classes are in DataSetGrid.h, TreeList.h and RadioGroupBox.h, for the files that use them.
//
// TControlValues (ControlValues.h) carries what the controls hold, as texts by object name:
// the per-Fn functions that build a data unit from a form, and those that turn an answer into
// what the form shows, work on these values alone and are tested without widgets.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/ControlValues.h"

class QAbstractItemView;
class QBoxLayout;
class QWidget;

// ---- the values of the controls ----------------------------------------------------------

// Every named line edit, text edit, check box, radio button and combo box under root, every
// table of a TDataSetGrid and every TTreeList. Names that begin with "qt_" belong to Qt and
// are skipped. The reader for a commit (an OK, a send, a save): an edit's text past its field's
// length is refused naming the field (EditText, platform/TypedFields.h), and so is a spin edit's
// text that is no whole number of its range (TSpinBox::Value), so no value is read as another.
// Its two callers that commit nothing, the self-defined frame tool keeping a stopped run's
// controls to show again and the parameter manager's 读取 filling the page over them, read forms
// none of whose edits has a length and that have no spin edit: they get every text whole and are
// never refused.
TControlValues ReadControls(const QWidget& root);

// How the rows of a table reach its grid or list: in place of the rows it holds, or after
// them (answers that come in parts).
enum class TRowFill { Replace, Append };

// Each value into the control of its name under root (line edit, text edit, label, check box,
// radio button, combo box: an index outside the list selects nothing); each table goes into
// its grid or tree list. A value without such a control is skipped.
void WriteControls(QWidget& root, const TControlValues& values, TRowFill rows = TRowFill::Replace);

// ---- the control table -------------------------------------------------------------------

enum class TControlKind {
    Edit,
    Memo,
    Spin,
    Check,
    Radio,
    Combo,
    Label,
    RadioGroup,
    Button,
    Progress,
    Group,
    EndGroup,
    Grid,
    Tree,
    Pages,
    Page,
    EndPages,
    Navigator
};

struct TGridField {
    const char* Name;        // field name of the data set
    QString Title;           // column title
    QStringList PickList{};  // the texts a cell may take ("0:正向", "1:反向"); empty: any text
};

struct TControlDef {
    TControlKind Kind = TControlKind::Edit;
    QString Name;
    // The label beside an edit or combo box; the text of a check box, radio button or label;
    // the title of a group.
    QString Caption;
    QString Text;       // initial text of an edit
    QStringList Items;  // items of a combo box
    int Index = 0;      // initial item of a combo box
    int Length = 0;     // of an edit: the characters its field takes (SetFieldLength); 0 for any
    int Min = 0, Max = 0, Value = 0;  // of a spin edit
    bool Checked = false;
    int Columns = 1;                 // group: controls laid out in this many columns
    bool Scroll = false;             // group: inside a scroll area
    QString DataSet;                 // grid: the object name of its table
    std::vector<TGridField> Fields;  // grid, tree list
    bool Checkable = false;          // tree list: a check box on every row
    bool Editable = false;           // tree list: cells can be edited; combo box: any text
    bool ReadOnly = false;           // edit
    QString Hint;                    // tool tip
    // A detail grid: the grid named Master, and the fields that link them (detail rows show
    // while their DetailKey equals the MasterKey of the selected master row).
    QString Master;
    QString MasterKey;
    QString DetailKey;

    // This grid as the detail of the grid named master.
    TControlDef LinkedTo(const char* master, const char* masterKey, const char* detailKey) const;
    TControlDef WithHint(const QString& hint) const;
    TControlDef AsReadOnly() const;
    TControlDef AsEditable() const;
};

namespace Ctl {
// A line edit. A field of length characters (0: any) takes whatever is typed, pasted or dropped
// into it, whole; a longer text is refused naming the field when the form is read for its commit
// (SetFieldLength, platform/TypedFields.h). An edit without a caption is named, in its refusals,
// by the check box or radio button before it in the table.
TControlDef Edit(const char* name, const QString& caption, const QString& text = {}, int length = 0);
// A multi-line text edit.
TControlDef Memo(const char* name, const QString& caption, const QString& text = {});
// A spin edit of whole numbers from min to max (TSpinBox, SpinBox.h): arrows and keys step it, typed
// keys go through the key filter (digits), a paste goes in whole and stays shown; its value reads
// as decimal text, and a text that is no number of its range is refused naming the field.
TControlDef Spin(const char* name, const QString& caption, int min, int max, int value);
TControlDef Check(const char* name, const QString& caption, bool checked = false);
TControlDef Radio(const char* name, const QString& caption, bool checked = false);
TControlDef Combo(const char* name, const QString& caption, const QStringList& items, int index = 0);
// A group of radio buttons titled caption; its value is the index of the chosen item ("-1":
// none). The buttons are named name + "Item" + index.
TControlDef RadioGroup(const char* name, const QString& caption, const QStringList& items, int index = -1);
// A label; name may be empty for a label nobody writes.
TControlDef Label(const char* name, const QString& text);
// A push button; its owner connects it.
TControlDef Button(const char* name, const QString& caption);
// A progress bar across the form (a form that sends by itself shows its run on it).
TControlDef Progress(const char* name);
// The rows after it go into a group box titled caption (object name name), until EndGroup or
// the next Group.
TControlDef Group(const QString& caption, int columns = 1, bool scroll = false, const char* name = "");
TControlDef EndGroup();
// A grid (named name) over the table dataSet with these fields.
TControlDef Grid(const char* name, const char* dataSet, std::vector<TGridField> fields);
// A tree list (named name) with these columns; its rows are the table of its own name.
TControlDef Tree(const char* name, std::vector<TGridField> columns, bool checkable = false, bool editable = false);
// Pages: the rows after Page go onto a page titled caption, until the next Page or EndPages.
// Pages nest: a Pages inside a page opens a page control on that page.
TControlDef Pages(const char* name);
TControlDef Page(const QString& caption, const char* name = "");
TControlDef EndPages();
// A navigator bar for the grid named grid: first, prior, next and last row, append a row,
// delete the current row (buttons named name + "First", "Prior", "Next", "Last", "Insert",
// "Delete").
TControlDef Navigator(const char* name, const char* grid);
}  // namespace Ctl

// The controls of defs, in order, into layout; their parent is form. A caption's label has
// its control as buddy.
void BuildControls(QWidget& form, QBoxLayout& layout, const std::vector<TControlDef>& defs);

// Shows or hides a control with its caption's label. Both keep their room while hidden, so a
// form that shows some controls by a choice keeps its layout.
void ShowWithLabel(QWidget& control, bool visible);

// Every column of a list or grid at least as wide as its title, and the view at least as wide
// as its columns side by side (1200 pixels at most: a wider table scrolls). Grids and tree
// lists of the control table do this when they are made; a list made otherwise calls it once
// its columns are set.
void FitColumnsToTitles(QAbstractItemView& view);

// "共" + count + "条".
std::string CountLabel(size_t count);

// The number a code text begins with ("30：DL/T645-2007" is 30, "1:反向" is 1); a text that
// does not begin with a digit raises ConversionError.
int64_t LeadingNumber(const std::string& text);
