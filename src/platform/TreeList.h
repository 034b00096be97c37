#pragma once
// The tree list of the control table (Ctl::Tree).
#include <QTreeWidget>
#include <string>
#include <vector>

#include "platform/FormBuilder.h"

// ---- tree lists ----------------------------------------------------------------------------

// A list of rows of text columns (a tree list without children), optionally with a check box
// on every row and editable cells. Its rows are a table named after the list.
class TTreeList : public QTreeWidget {
    Q_OBJECT
public:
    TTreeList(QWidget& form, const QString& name, const std::vector<TGridField>& columns, bool checkable,
              bool editable);

    std::vector<std::string> FieldNames() const { return fields_; }
    bool Checkable() const { return checkable_; }

    TControlValues::TRows Rows() const;
    void SetRows(const TControlValues::TRows& rows);
    void AppendRows(const TControlValues::TRows& rows);
    // Ticks or clears every row.
    void CheckAll(bool checked);
    // The rows whose box is ticked.
    TControlValues::TRows CheckedRows() const;

private:
    std::vector<std::string> fields_;
    bool checkable_;
    bool editable_;
};
