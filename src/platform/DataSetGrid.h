#pragma once
// The grid of the control table (Ctl::Grid) over an in-memory table.
#include <QPointer>
#include <QTableView>
#include <string>
#include <vector>

#include "platform/FormBuilder.h"

class QStandardItemModel;

// ---- the grid over an in-memory table ----------------------------------------------------

// A table view over its data set (a QStandardItemModel named after the data set, child of the
// form; grids of one form over the same data set show one table), with the keys of a data-aware grid: Down on the last
// row appends a row, Insert inserts one above the current row, Ctrl+Delete deletes the current row. Field names are
// kept in the horizontal header. A field with a pick list is edited with a list of its texts.
//
// A detail grid shows only the rows that belong to the selected row of its master grid; it
// keeps the rows of every master row, and Rows() gives them all. A row added to it takes the
// key of the selected master row.
//
// A cell takes whatever is typed: the editor that reads it refuses a text its field cannot
// take, naming the cell, rather than letting a key vanish here.
class TDataSetGrid : public QTableView {
    Q_OBJECT
public:
    TDataSetGrid(QWidget& form, const QString& name, const QString& dataSet, const std::vector<TGridField>& fields);

    QStandardItemModel* DataSet() const { return model_; }
    // The field names, in column order.
    std::vector<std::string> FieldNames() const;
    // Rows can be neither added nor deleted (a table of fixed shape): appends, inserts and
    // deletes, by key or by call, do nothing.
    void SetFixedRows(bool fixed) { fixedRows_ = fixed; }
    bool FixedRows() const { return fixedRows_; }

    // The field's texts to choose from (the combo of a pick-list field).
    void SetPickList(const char* field, const QStringList& items);

    TControlValues::TRows Rows() const;
    void SetRows(const TControlValues::TRows& rows);
    void AppendRows(const TControlValues::TRows& rows);
    void AppendRow();
    void InsertRow();
    void DeleteRow();
    // Moves the current row to the first, prior, next or last row shown.
    void MoveTo(int step);

    // Makes this grid the detail of master, linked by the two fields.
    void SetMaster(TDataSetGrid& master, const char* masterKey, const char* detailKey);
    // The rows shown now (a detail grid: those of the selected master row).
    TControlValues::TRows VisibleRows() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int Column(const char* field) const;
    void NewRowAt(int row);
    void ShowMasterRows();
    bool HiddenRow(int row) const;
    QStandardItemModel* model_;
    QPointer<TDataSetGrid> master_;
    std::string masterKey_, detailKey_;
    bool fixedRows_ = false;
};
