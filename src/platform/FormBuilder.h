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
// opener find it by that name.
//
// TControlValues carries what the controls hold, as texts by object name: the per-Fn
// functions that build a data unit from a form, and those that turn an answer into what the
// form shows, work on these values alone and are tested without widgets.
#include <QString>
#include <QStringList>
#include <QTableView>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QBoxLayout;
class QStandardItemModel;
class QWidget;

// ---- the values of the controls ----------------------------------------------------------

// Texts by control name: an edit's or label's text, "1" / "0" for a check box or radio
// button, the item index of a combo box ("-1" for none). The rows of an in-memory table
// (client data set) by its name, each row its field texts by field name.
class TControlValues {
public:
    using TRow = std::map<std::string, std::string>;
    using TRows = std::vector<TRow>;

    bool Has(const std::string& name) const { return fields_.count(name) != 0; }
    // "" for a control without value.
    std::string Text(const std::string& name) const;
    // The text as an integer (StrToInt: ConversionError for any other text).
    int64_t Int(const std::string& name) const;
    // False for a control without value (a check box the form does not have).
    bool Checked(const std::string& name) const;
    // -1 for a control without value.
    int Index(const std::string& name) const;
    // Empty for a table without rows.
    const TRows& Rows(const std::string& dataSet) const;

    TControlValues& Set(const std::string& name, const std::string& text);
    TControlValues& SetInt(const std::string& name, int64_t value);
    TControlValues& SetChecked(const std::string& name, bool checked);
    TControlValues& SetIndex(const std::string& name, int index);
    // The rows of a table, created empty when missing.
    TRows& Table(const std::string& dataSet);

    const std::map<std::string, std::string>& Fields() const { return fields_; }
    const std::map<std::string, TRows>& Tables() const { return tables_; }

    bool operator==(const TControlValues&) const = default;

private:
    std::map<std::string, std::string> fields_;
    std::map<std::string, TRows> tables_;
};

// Every named line edit, text edit, check box, radio button and combo box under root, and
// every table of a TDataSetGrid. Names that begin with "qt_" belong to Qt and are skipped.
TControlValues ReadControls(const QWidget& root);
// Each value into the control of its name under root (line edit, text edit, label, check box,
// radio button, combo box: an index outside the list selects nothing); each table replaces
// the rows of its grid. A value without such a control is skipped.
void WriteControls(QWidget& root, const TControlValues& values);

// ---- the control table -------------------------------------------------------------------

enum class TControlKind { Edit, Check, Radio, Combo, Label, Group, EndGroup, Grid };

struct TGridField {
    const char* Name;  // field name of the data set
    QString Title;     // column title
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
    int MaxLength = 0;  // of an edit; 0 for no limit
    bool Checked = false;
    int Columns = 1;                 // group: controls laid out in this many columns
    bool Scroll = false;             // group: inside a scroll area
    QString DataSet;                 // grid: the object name of its table
    std::vector<TGridField> Fields;  // grid
};

namespace Ctl {
TControlDef Edit(const char* name, const QString& caption, const QString& text = {}, int maxLength = 0);
TControlDef Check(const char* name, const QString& caption, bool checked = false);
TControlDef Radio(const char* name, const QString& caption, bool checked = false);
TControlDef Combo(const char* name, const QString& caption, const QStringList& items, int index = 0);
// A label; name may be empty for a label nobody writes.
TControlDef Label(const char* name, const QString& text);
// The rows after it go into a group box titled caption, until EndGroup or the next Group.
TControlDef Group(const QString& caption, int columns = 1, bool scroll = false);
TControlDef EndGroup();
// A grid (named name) over the table dataSet with these fields.
TControlDef Grid(const char* name, const char* dataSet, std::vector<TGridField> fields);
}  // namespace Ctl

// The controls of defs, in order, into layout; their parent is form.
void BuildControls(QWidget& form, QBoxLayout& layout, const std::vector<TControlDef>& defs);

// ---- the grid over an in-memory table ----------------------------------------------------

// A table view over its data set (a QStandardItemModel named after the data set, child of the
// form), with the keys of a data-aware grid: Down on the last row appends a row, Insert
// inserts one above the current row, Ctrl+Delete deletes the current row. Field names are
// kept in the horizontal header.
class TDataSetGrid : public QTableView {
    Q_OBJECT
public:
    TDataSetGrid(QWidget& form, const QString& name, const QString& dataSet, const std::vector<TGridField>& fields);

    QStandardItemModel* DataSet() const { return model_; }
    // The field names, in column order.
    std::vector<std::string> FieldNames() const;
    // An integer field takes only integer text while edited.
    void SetIntegerField(const char* field, bool integer);

    TControlValues::TRows Rows() const;
    void SetRows(const TControlValues::TRows& rows);
    void AppendRow();
    void InsertRow();
    void DeleteRow();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int Column(const char* field) const;
    QStandardItemModel* model_;
};

// "共" + count + "条".
std::string CountLabel(size_t count);
