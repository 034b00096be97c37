/*
 * Edits a list of meters and turns the ticked rows into an F63 unit for sending. Rows come from
 * the add dialog, a text file or an F217 answer as plain cells, and RowOf pairs these by position
 * with the field names that BuildA4F63 reads back. A second menu command, independent of the list,
 * asks for a meter range and sends an AFN 0AH query.
 */
#include "editors/frm04F63.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "console/MenuTable.h"
#include "console/MeterForm.h"
#include "console/ReplyDispatch.h"
#include "editors/EditorEntry.h"
#include "editors/TableCells.h"
#include "editors/frm04F63Items.h"
#include "platform/Guarded.h"
#include "platform/InputChecks.h"
#include "platform/UiPrompt.h"
#include "platform/TreeList.h"

QPointer<TConfigAmmeterForm> ConfigAmmeterForm;

namespace {

constexpr const char* kList = "EmList";

// The order is a contract: RowOf assigns cells by position and MeterColumns emits them in this
// sequence, so a column moved or inserted here must change there too.
const std::vector<TGridField>& Columns() {
    static const std::vector<TGridField> columns = {
        {"No", QStringLiteral("电表序号")},           {"Type", QStringLiteral("电表类型")},
        {"Address", QStringLiteral("电表地址")},      {"Constant", QStringLiteral("电表常数")},
        {"Collector", QStringLiteral("所属采集器地址")}, {"Port", QStringLiteral("所属采集器端子号")},
        {"Flags", QStringLiteral("标志")},            {"Items", QStringLiteral("采集项数据")},
        {"Interval", QStringLiteral("采集间隔")},     {"Digits", QStringLiteral("表位数")}};
    return columns;
}

TControlValues::TRow RowOf(const std::vector<std::string>& cells, bool checked) {
    TControlValues::TRow row;
    const auto& fields = TConfigAmmeterForm::Fields();
    // Stops at the shorter of the two, so a row with too few cells leaves its last fields unset
    // and surplus cells are dropped.
    for (size_t c = 0; c < fields.size() && c < cells.size(); ++c) row[fields[c]] = cells[c];
    row[kRowChecked].assign(1, checked ? '1' : '0');
    return row;
}

}  // namespace

std::vector<std::string> MeterColumns(const TRecord<Afn4F63Layout>& rec, size_t i) {
    auto number = [&rec, i](TFieldName<Afn4F63Layout> field) { return IntToStr(static_cast<int64_t>(rec.Uint(field, i))); };
    return {number("No"),      number("Type"),    IntToHex(rec.Decode<TDataFormat12Class>("Address", i), 12),
            number("Number1"), number("Number2"), number("Number3"),
            number("Flags"),   number("Number4"), number("Number5"),
            number("Number6")};
}

void BuildA4F63(const TControlValues& values, TAFN4_F63_Class& unit) {
    // Collecting the ticked rows first makes the record indexes contiguous: rows 1 and 3 become
    // records 0 and 1, yet keep their own No values 1 and 3.
    std::vector<TTableRow> checked;
    for (const TTableRow& row : TableRows(values.Rows(kList), Columns()))
        if (row.Text(kRowChecked) == "1") checked.push_back(row);
    // The count is one byte: more would wrap into a short list.
    ShowCheckError(checked.size() > 255, QStringLiteral("选中的电表不能超过255个!"));
    auto& rec = unit.Rec;
    rec.SetUint("Count", checked.size());
    for (size_t i = 0; i < checked.size(); ++i) {
        const TTableRow& row = checked[i];
        auto num = [&row](const char* field, int bytes) {
            return static_cast<uint64_t>(row.Int(field, 0, MaxOfBytes(bytes)));
        };
        rec.SetUint("No", num("No", 2), i);
        rec.SetUint("Type", num("Type", 1), i);
        rec.Encode<TDataFormat12Class>("Address", static_cast<uint64_t>(row.Int("Address", 0, MaxOfDigits(12))), i);
        // MeterColumns reads Number1 to Number6 back into these same columns, so the two mappings
        // have to stay mirror images.
        rec.SetUint("Number1", num("Constant", 2), i);
        rec.SetUint("Number2", num("Collector", 2), i);
        rec.SetUint("Number3", num("Port", 1), i);
        rec.SetUint("Flags", num("Flags", 1), i);
        rec.SetUint("Number4", num("Items", 1), i);
        rec.SetUint("Number5", num("Interval", 1), i);
        rec.SetUint("Number6", num("Digits", 1), i);
    }
}

TConfigAmmeterForm::TConfigAmmeterForm(QWidget* owner)
    : TEditorForm(owner, "TConfigAmmeterForm", QStringLiteral("配置低压居民电表参数"), 63, Buttons::Old()) {
    Build({Ctl::Tree(kList, Columns(), true),
           Ctl::Group(QString(), 6),
           Ctl::Label("", QStringLiteral("电表总数：")),
           Ctl::Label("LCount", QStringLiteral("0")),
           Ctl::Button("BtnAdd", QStringLiteral("增加电表")),
           Ctl::Button("BtnDel", QStringLiteral("删除电表")),
           Ctl::Button("BitBtn1", QStringLiteral("批量导入")),
           Ctl::Check("CheckBox1", QStringLiteral("全选")),
           Ctl::EndGroup()});
    // Build creates the controls, so the look-ups come after it, and the names have to match those
    // given above: findChild returns null for an unknown one.
    EmList = findChild<TTreeList*>(QString::fromLatin1(kList));
    EmList->setSelectionBehavior(QAbstractItemView::SelectRows);
    LCount = findChild<QLabel*>(QStringLiteral("LCount"));
    Query = {TQuerySpec::ByKind, 0x0A, 0};
    auto button = [this](const char* name, void (TConfigAmmeterForm::*click)()) {
        connect(findChild<QPushButton*>(QString::fromLatin1(name)), &QPushButton::clicked, this,
                guarded([this, click] { (this->*click)(); }));
    };
    button("BtnAdd", &TConfigAmmeterForm::BtnAddClick);
    button("BtnDel", &TConfigAmmeterForm::BtnDelClick);
    button("BitBtn1", &TConfigAmmeterForm::BitBtn1Click);
    connect(findChild<QCheckBox*>(QStringLiteral("CheckBox1")), &QCheckBox::clicked, this,
            guarded([this] { CheckBox1Click(); }));
}

const std::vector<std::string>& TConfigAmmeterForm::Fields() {
    static const std::vector<std::string> fields = [] {
        std::vector<std::string> f;
        for (const TGridField& c : Columns()) f.emplace_back(c.Name);
        return f;
    }();
    return fields;
}

void TConfigAmmeterForm::UpdateCount() { LCount->setText(QString::number(EmList->topLevelItemCount())); }

void TConfigAmmeterForm::BtnAddClick() {
    std::unique_ptr<TAddAmmeterForm> dialog(new TAddAmmeterForm(this));
    AddAmmeterForm = dialog.get();
    if (Dialogs::exec(*dialog) != QDialog::Accepted) return;
    std::vector<std::string> cells = MeterColumns(dialog->Record, 0);
    // The dialog does not set the meter number, so the new row takes the next position: after
    // three rows it gets 4. It is added unticked and is not sent until ticked.
    cells[0] = IntToStr(EmList->topLevelItemCount() + 1);
    EmList->AppendRows({RowOf(cells, false)});
    UpdateCount();
}

void TConfigAmmeterForm::BtnDelClick() {
    QTreeWidgetItem* item = EmList->currentItem();
    if (!item || !item->isSelected()) return;
    // takeTopLevelItem hands ownership to the caller, so the item has to be deleted here.
    delete EmList->takeTopLevelItem(EmList->indexOfTopLevelItem(item));
    // Closes the gap in the numbering: 1, 2, 3 without the second row becomes 1, 2. Numbers that
    // came from a file or an answer are replaced as well.
    for (int r = 0; r < EmList->topLevelItemCount(); ++r) EmList->topLevelItem(r)->setText(0, QString::number(r + 1));
    UpdateCount();
}

void TConfigAmmeterForm::CheckBox1Click() {
    EmList->CheckAll(findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->isChecked());
}

void TConfigAmmeterForm::BitBtn1Click() {
    // Cleared before the file is chosen, so a cancelled dialog, a file that does not open or one
    // that is too large also leaves an empty list.
    EmList->clear();
    UpdateCount();
    const QString name = Prompt().OpenFileName(QStringLiteral("批量导入"), {}, QStringLiteral("*.txt (*.txt)"));
    if (name.isEmpty()) return;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return;
    // One byte beyond the limit is enough to tell an oversized file from one exactly at the limit,
    // without loading the rest.
    const QByteArray bytes = file.read(kMaxMeterImportBytes + 1);
    if (bytes.size() > kMaxMeterImportBytes) {
        Prompt().Information(QStringLiteral("文件过大（超过%1字节），未导入：").arg(kMaxMeterImportBytes) + name);
        return;
    }
    for (const std::vector<std::string>& cells :
         ImportMeterFile(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))) {
        // Imported rows start ticked, so they are all sent unless some are unticked first.
        EmList->AppendRows({RowOf(cells, true)});
        UpdateCount();
    }
}

void TConfigAmmeterForm::ShowMeters(const TAFN4_F63_Class& unit) {
    EmList->clear();
    const size_t count = unit.Rec.Uint("Count");
    // The label shows the answer's own Count field, not the number of rows, so UpdateCount is not
    // used here.
    LCount->setText(QString::number(count));
    if (count == 0) return;
    TControlValues::TRows rows;
    for (size_t i = 0; i < unit.Rec.Count("Meter"); ++i) rows.push_back(RowOf(MeterColumns(unit.Rec, i), false));
    EmList->AppendRows(rows);
}

namespace {

void SubscribeF217(TConfigAmmeterForm& form) {
    if (!EditorHost().Replies) return;
    TConfigAmmeterForm* f = &form;
    // The answer is decoded with the F63 class, which lets ShowMeters reuse MeterColumns. The
    // handler holds a bare pointer, so the subscription must not outlive the form.
    SubscribeWhileOpen(*EditorHost().Replies, form, 0x0A, 217,
                       Typed<TAFN4_F63_Class>([f](const TAFN4_F63_Class& unit, const TReplyEvent&) { f->ShowMeters(unit); }));
}

// The AFN 0AH F63 query: a meter count and first number from TMeterForm.
void QueryMeterRange() {
    // To the terminal selected when the command was chosen, whatever the dialog's time selects.
    TSendTarget target = EditorHost().TakeTarget ? EditorHost().TakeTarget() : TSendTarget{};
    std::unique_ptr<TMeterForm> form(new TMeterForm(EditorHost().MainWindow.data()));
    MeterForm = form.get();
    // Resets MeterForm on every way out, including an exception from the number conversion.
    // Declared after form, it is destroyed first, so the pointer is cleared before the dialog is
    // deleted.
    struct TClear {
        ~TClear() { MeterForm = nullptr; }
    } clear;
    if (Dialogs::exec(*form) != QDialog::Accepted) return;
    const TMeterRangeRequest request =
        MeterRangeRequest(static_cast<int>(StrToInt(Trim(form->MeterCount->text().toStdString()))),
                          static_cast<int>(StrToInt(Trim(form->MeterIndex->text().toStdString()))));
    TSendFrameStream stream;
    if (!request.DataUnit.empty()) stream.Write(request.DataUnit.data(), request.DataUnit.size());
    if (EditorHost().SendFrameFor) EditorHost().SendFrameFor(stream, 0x0A, 63, request.Pn, target);
}

[[maybe_unused]] const bool registered = [] {
    RegisterEditor<TConfigAmmeterForm, TAFN4_F63_Class>({
        .MenuItems = {"AFN4FN063"},
        .Fn = 63,
        .Form = &ConfigAmmeterForm,
        .Build = UnitFromValues<TConfigAmmeterForm>(BuildA4F63),
        .Preset = SubscribeF217,
    });
    MenuHandlers().SetByName("AFNAFN063", [](TMainForm&, const TMenuRow&) { QueryMeterRange(); });
    return true;
}();

}  // namespace
