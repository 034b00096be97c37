/*
 * Collects decoded energy readings in a tree list and exports them as a sheet. The form hands the
 * editor host a sink over its list; reply decoders then add rows and cells through that sink while
 * the query button only sends the request. The destructor withdraws the sink, so its registration
 * must not outlast the form. Export reads the texts back from the list, puts a head row before
 * them and writes the file.
 */
#include "editors/dataBlock.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "console/ToolOpeners.h"
#include "editors/EditorBase.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/Spreadsheet.h"
#include "platform/UiPrompt.h"
#include "platform/TreeList.h"

// A QPointer, so it turns null by itself when the form is destroyed.
QPointer<TForm1> Form1;

namespace {
// The one column count behind the field names, the bounds check of SetCell, the reading of the
// list and the padding of the export. A new column has to be added to the list and to the head row
// of the sheet as well.
constexpr int kColumns = 8;
const char* const kFields[kColumns] = {"PN", "TIME", "TOTAL", "RATE1", "RATE2", "RATE3", "RATE4", "TAG"};

// Finds a control by the object name given to BuildControls. A name or type that does not match
// gives null, so the names in both places must stay equal.
template <class T>
T* Child(QWidget& form, const char* name) {
    return form.findChild<T*>(QString::fromLatin1(name));
}
}  // namespace

// The tree list under the decoders: rows appended, repainted once per unit.
class TForm1::TTableSink : public IDataStatisticsSink {
public:
    // Holds only a reference to the list. The form's members are destroyed before its child
    // widgets, so the list outlives the sink.
    explicit TTableSink(TTreeList& list) : list_(list) {}
    void BeginUpdate() override { list_.setUpdatesEnabled(false); }
    void EndUpdate() override { list_.setUpdatesEnabled(true); }
    int AddRow() override {
        // Constructing the item with the list as parent appends it and gives the list ownership.
        // The index returned is that of the new last row: 0 for the first row of an empty list.
        new QTreeWidgetItem(&list_);
        return list_.topLevelItemCount() - 1;
    }
    void SetCell(int Row, int Column, const std::string& Text) override {
        // A row that does not exist gives a null item, and such a cell is dropped like one with a
        // column outside 0 to 7.
        if (QTreeWidgetItem* item = list_.topLevelItem(Row); item && Column >= 0 && Column < kColumns)
            item->setText(Column, QString::fromStdString(Text));
    }

private:
    TTreeList& list_;
};

TForm1::TForm1(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("数据统计"));
    auto* layout = new QVBoxLayout(this);
    BuildControls(*this, *layout,
                  {Ctl::Combo("cbb1", {}, {QStringLiteral("1-F129"), QStringLiteral("2-F161")}, 0),
                   Ctl::Button("btnQuery", QStringLiteral("查询")), Ctl::Button("btnCancel", QStringLiteral("取消")),
                   Ctl::Button("btnExport", QStringLiteral("导出")), Ctl::Button("btnClear", QStringLiteral("清空")),
                   Ctl::Tree("cxTreeList",
                             {{kFields[0], QStringLiteral("测量点号")},
                              {kFields[1], QStringLiteral("抄表时间(年月日时分)")},
                              {kFields[2], QStringLiteral("总")},
                              {kFields[3], QStringLiteral("尖")},
                              {kFields[4], QStringLiteral("峰")},
                              {kFields[5], QStringLiteral("平")},
                              {kFields[6], QStringLiteral("谷")},
                              {kFields[7], QStringLiteral("时标(年月日)")}})});
    cbb1 = Child<QComboBox>(*this, "cbb1");
    cxTreeList = Child<TTreeList>(*this, "cxTreeList");
    // The decoders address a row by the index AddRow returned. Sorting would move rows between
    // AddRow and SetCell and put cells into the wrong record.
    cxTreeList->setSortingEnabled(false);
    connect(Child<QPushButton>(*this, "btnQuery"), &QPushButton::clicked, this, guarded([this] { BtnQueryClick(); }));
    connect(Child<QPushButton>(*this, "btnClear"), &QPushButton::clicked, this, guarded([this] { BtnClearClick(); }));
    connect(Child<QPushButton>(*this, "btnExport"), &QPushButton::clicked, this, guarded([this] { BtnExportClick(); }));
    connect(Child<QPushButton>(*this, "btnCancel"), &QPushButton::clicked, this, &QDialog::reject);
    // Needs cxTreeList, so it comes after the controls are built and looked up.
    sink_ = std::make_unique<TTableSink>(*cxTreeList);
    // The decoders fill this table for as long as the form exists.
    if (EditorHost().Statistics) *EditorHost().Statistics = sink_.get();
}

TForm1::~TForm1() {
    // Clears the host's pointer only if it is still this form's sink; a sink set by someone else
    // in the meantime stays.
    if (EditorHost().Statistics && *EditorHost().Statistics == sink_.get()) *EditorHost().Statistics = nullptr;
}

IDataStatisticsSink& TForm1::Sink() { return *sink_; }

void TForm1::BtnQueryClick() {
    // Item 0 asks for F129, any other state of the box for F161. A host function that is not set
    // makes the button do nothing.
    if (cbb1->currentIndex() == 0) {
        if (EditorHost().QueryFn) EditorHost().QueryFn(0x0C, 129, 2);
    } else if (EditorHost().QueryHistory) {
        EditorHost().QueryHistory(0x0D, 161, 3, 2);
    }
}

void TForm1::BtnClearClick() { cxTreeList->clear(); }

std::vector<std::vector<std::string>> StatisticsSheet(const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::vector<std::string>> sheet = {
        {"测量点号", "抄表时间(年-月-日 时:分)", "电表正向有功总电能示值", "电表费率1正向有功总电能示值",
         "电表费率2正向有功总电能示值", "电表费率3正向有功总电能示值", "电表费率4正向有功总电能示值", "时标(年-月-日)"}};
    for (const auto& row : rows) {
        std::vector<std::string> cells(row.begin(), row.end());
        // Brings each row to eight cells: a shorter one is filled up with empty texts, a longer
        // one loses its tail.
        cells.resize(kColumns);
        sheet.push_back(std::move(cells));
    }
    return sheet;
}

void TForm1::BtnExportClick() {
    if (cxTreeList->topLevelItemCount() == 0) {
        Prompt().Warning(QStringLiteral("无可导出数据！"), QStringLiteral("注意"));
        return;
    }
    if (Prompt().Question(QStringLiteral("是否确定导出数据？")) != UiPrompt::Answer::Yes) return;
    int filter = 0;
    QString file = Prompt().ExportFileName(
        {}, QStringLiteral("2007 office excel (*.xlsx);;97-2003 office excel (*.xls)"), filter);
    if (file.isEmpty()) return;
    // A suffix is added only when the name has none: "a" becomes "a.xls" with the second filter
    // and "a.xlsx" otherwise, while "a.xls" typed in full is kept under either filter.
    if (QFileInfo(file).suffix().isEmpty()) file += filter == 1 ? QStringLiteral(".xls") : QStringLiteral(".xlsx");

    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < cxTreeList->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* item = cxTreeList->topLevelItem(r);
        std::vector<std::string> cells;
        for (int c = 0; c < kColumns; ++c) cells.push_back(item->text(c).toStdString());
        rows.push_back(std::move(cells));
    }
    Spreadsheet::Style style;
    style.FontSize = 10;
    style.Borders = true;
    // Counted from zero, columns 1 and 7 are TIME and TAG of kFields, so the keys must follow if
    // columns move.
    style.ColumnFormats = {{1, "yyyy-m-d h:mm;@"}, {7, "yyyy-m-d;@"}};
    style.AnyName = true;
    try {
        Spreadsheet::WriteXlsx(file.toStdString(), StatisticsSheet(rows), "抄回数据", style);
    } catch (const Spreadsheet::Error& e) {
        Prompt().Error(QString::fromStdString(e.what()));
        return;
    }
    // Counts the table rows without the head row. A failed write has returned above, so this
    // message appears only after the file was written.
    Prompt().Message(QStringLiteral("保存了 %1 项").arg(rows.size()));
}

namespace {
// Runs during static initialisation and ties the menu item to the form and its global pointer.
[[maybe_unused]] const bool registered = RegisterToolForm<TForm1>("mniN18", &Form1);
}  // namespace
