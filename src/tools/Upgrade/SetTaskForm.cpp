/*
 * Edits a working copy of the console's terminal address list. Showing the dialog splits the
 * console's joined text into entries_; typing, a range or a spreadsheet then adds to it, and
 * Backspace or the clear button takes away. Additions go through AddEntry, which keeps out
 * duplicates and holds the limit. The tree only displays entries_, row for row in the same order,
 * and deletion relies on that. The console's settings stay as they were until butSaveClick cuts
 * the list into pieces and hands them over.
 */
#include "tools/Upgrade/SetTaskForm.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Errors.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/KeyFilter.h"
#include "platform/ProgramDir.h"
#include "platform/Spreadsheet.h"
#include "platform/TypedFields.h"
#include "platform/UiPrompt.h"
#include "tools/UnitUpdate.h"
#include "platform/TreeList.h"

namespace {
// Column key shared by the tree's definition and the rows ShowEntries builds; the two must agree
// for the text to appear.
constexpr const char* kField = "Addr";

// Reads the text as base 16, so "0010" is 16. Text that is no number throws instead of counting as
// 0, which would start or end a range at the wrong terminal.
int HexNumber(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 16);
    if (!ok) throw InvalidValue(text.toStdString(), TValueKind::Integer);
    return n;
}
}  // namespace

Tfrm_SetTask::Tfrm_SetTask(TfrmUpdate& console, QWidget* parent) : QDialog(parent), console_(console) {
    setObjectName(QStringLiteral("frm_SetTask"));
    setWindowTitle(QStringLiteral("添加升级终端"));
    auto* layout = new QVBoxLayout(this);
    BuildControls(*this, *layout,
                  {Ctl::Group(QStringLiteral("终端起始地址"), 2),
                   Ctl::Edit("Code", QStringLiteral("行政区码"), QStringLiteral("9101"), 4),
                   Ctl::Edit("edtTermAddr", QStringLiteral("终端地址"), QStringLiteral("0001"), 4),
                   Ctl::Group(QStringLiteral("终端结束地址"), 2),
                   Ctl::Edit("Code1", QStringLiteral("行政区码"), QStringLiteral("9101"), 4).AsReadOnly(),
                   Ctl::Edit("edtTermAddr1", QStringLiteral("终端地址"), QStringLiteral("0001"), 4),
                   Ctl::EndGroup(),
                   Ctl::Check("cbBatch", QStringLiteral("批量添加终端")),
                   Ctl::Check("CbBQ", QStringLiteral("省级编号")),
                   Ctl::Tree("ListView_Task", {{kField, QStringLiteral("升级终端地址列表")}})
                       .WithHint(QStringLiteral("按退格键删除终端")),
                   Ctl::Button("butAdd", QStringLiteral("添  加")),
                   Ctl::Button("butSave", QStringLiteral("保  存")),
                   Ctl::Button("RzBitBtn1", QStringLiteral("清除")),
                   Ctl::Button("RzBitBtn2", QStringLiteral("导入Excel")),
                   Ctl::Progress("ProgressBar1")});
    // The lookups go by object name and give null when nothing matches, so a control renamed in
    // the list above must be renamed here too; the pointers are used without a check.
    code_ = findChild<QLineEdit*>(QStringLiteral("Code"));
    code1_ = findChild<QLineEdit*>(QStringLiteral("Code1"));
    addr_ = findChild<QLineEdit*>(QStringLiteral("edtTermAddr"));
    addr1_ = findChild<QLineEdit*>(QStringLiteral("edtTermAddr1"));
    batch_ = findChild<QCheckBox*>(QStringLiteral("cbBatch"));
    provincial_ = findChild<QCheckBox*>(QStringLiteral("CbBQ"));
    import_ = findChild<QPushButton*>(QStringLiteral("RzBitBtn2"));
    progress_ = findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    list_ = findChild<TTreeList*>(QStringLiteral("ListView_Task"));

    // Only digits are typed into the code; a paste goes in whole, and "添  加" checks it.
    SetKeyFilter(*code_, DigitKey);
    connect(code_, &QLineEdit::textChanged, code1_, &QLineEdit::setText);
    // A change to the start address also overwrites the end address, so for a range the end has to
    // be entered after the start.
    connect(addr_, &QLineEdit::textChanged, addr1_, &QLineEdit::setText);
    addr1_->setEnabled(false);
    connect(batch_, &QCheckBox::toggled, addr1_, &QLineEdit::setEnabled);
    // toggled fires only on a change, so the state that matches an unticked box has to be set by
    // hand here, as for addr1_ above.
    import_->setEnabled(false);
    connect(provincial_, &QCheckBox::toggled, import_, &QPushButton::setEnabled);
    // Key presses go to the focused tree, not to the dialog, so Backspace has to be caught by a
    // filter on the tree.
    list_->installEventFilter(this);

    // Enter in an address edit adds, and must not also press a button.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    const auto add = guarded([this] { butAddClick(); });
    connect(code_, &QLineEdit::returnPressed, this, add);
    connect(addr_, &QLineEdit::returnPressed, this, add);
    connect(findChild<QPushButton*>(QStringLiteral("butAdd")), &QPushButton::clicked, this, add);
    connect(findChild<QPushButton*>(QStringLiteral("butSave")), &QPushButton::clicked, this,
            guarded([this] { butSaveClick(); }));
    connect(findChild<QPushButton*>(QStringLiteral("RzBitBtn1")), &QPushButton::clicked, this,
            guarded([this] { RzBitBtn1Click(); }));
    connect(import_, &QPushButton::clicked, this, guarded([this] { RzBitBtn2Click(); }));
}

// Each show event reloads the list from the console, dropping changes that were not saved.
void Tfrm_SetTask::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    RunGuarded([this] { FormShow(); });
}

bool Tfrm_SetTask::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
        DeleteFocused();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrm_SetTask::FormShow() {
    entries_.clear();
    const QString all = QString::fromStdString(console_.UpdatePara.JoinedAddrList());
    // Only a text followed by "," is an entry.
    qsizetype start = 0;
    for (qsizetype comma = all.indexOf(QLatin1Char(',')); comma >= 0; comma = all.indexOf(QLatin1Char(','), start)) {
        const QString entry = all.mid(start, comma - start);
        // Empty pieces, as between two commas in a row, are skipped. Repeated entries are dropped
        // by AddEntry, so saving afterwards writes the list without them.
        if (!entry.isEmpty()) AddEntry(entry);
        start = comma + 1;
    }
    ShowEntries();
}

// Also false once the list is full. Entries are compared as exact text, so upper and lower case
// hexadecimal digits count as different.
bool Tfrm_SetTask::AddEntry(const QString& Entry) {
    if (entries_.size() >= kMaxEntries) return false;
    if (std::find(entries_.begin(), entries_.end(), Entry) != entries_.end()) return false;
    entries_.push_back(Entry);
    return true;
}

void Tfrm_SetTask::ShowEntries() {
    TControlValues::TRows rows;
    rows.reserve(entries_.size());
    for (const QString& e : entries_) rows.push_back({{kField, e.toStdString()}});
    list_->SetRows(rows);
}

// The edits are read through EditText: a code or an address pasted past its 4 characters is
// refused naming it, never cut to another terminal's. The code is up to four digits: a paste that
// put anything else there is refused naming it too, never replaced by the code before it; a tab
// or a blank by its place, as the refusal could not show it.
QString Tfrm_SetTask::AreaCode() const {
    const std::string code = EditText(*code_);
    if (code.find_first_not_of("0123456789") != std::string::npos)
        RefuseField(*code_, EditLabel(*code_), InvalidValue(code, TValueKind::Integer));
    // Padding on the left gives short codes the four-digit form: "12" becomes "0012", and an empty
    // edit becomes "0000".
    return QString::fromStdString(code).rightJustified(4, QLatin1Char('0'));
}

void Tfrm_SetTask::butAddClick() {
    const QString area = AreaCode();
    const QString address = QString::fromStdString(EditText(*addr_));
    if (batch_->isChecked()) {
        // Both ends are converted before the first entry is added, so a bad end address leaves the
        // list unchanged.
        const int first = HexNumber(address);
        const int last = HexNumber(QString::fromStdString(EditText(*addr1_)));
        // A range needs at least two addresses; equal ends are turned down like reversed ones.
        if (last - first <= 0) {
            Prompt().Information(QStringLiteral("要添加的终端数量不对！"), QStringLiteral("提示信息"));
            return;
        }
        // Counts in hexadecimal with both ends included: 00FE to 0101 adds 00FE, 00FF, 0100 and
        // 0101. Addresses already listed are passed over and use up none of the limit.
        for (int a = first; a <= last && entries_.size() < kMaxEntries; ++a)
            AddEntry(area + QLatin1Char('-') + QStringLiteral("%1").arg(a, 4, 16, QLatin1Char('0')).toUpper());
    } else {
        AddEntry(area + QLatin1Char('-') + address);
    }
    ShowEntries();
}

void Tfrm_SetTask::DeleteFocused() {
    QTreeWidgetItem* item = list_->currentItem();
    if (!item) return;
    // The row number serves as the index into entries_, so the entry and its row must go together.
    // Deleting the item takes it out of the tree without a redraw.
    const int i = list_->indexOfTopLevelItem(item);
    if (i < 0 || static_cast<size_t>(i) >= entries_.size()) return;
    entries_.erase(entries_.begin() + i);
    delete item;
}

void Tfrm_SetTask::RzBitBtn1Click() {
    // Empties only the working copy; the console keeps its list until the save button is pressed.
    entries_.clear();
    ShowEntries();
}

void Tfrm_SetTask::butSaveClick() {
    QString all;
    for (const QString& e : entries_) all += e + QLatin1Char(',');
    // The pieces hold 5 * 2000 = 10000 characters, exactly 1000 entries of nine characters with
    // their commas. Raising kMaxEntries means raising this room too.
    if (all.size() > kPieces * kPieceLength) return;
    // Starts from a copy of the current settings, so the ones not edited here are passed back
    // unchanged.
    TxSocketPara p = console_.UpdatePara;
    // All the pieces are written, since mid past the end gives an empty text and so clears what a
    // longer list left behind. 2500 characters become 2000, 500 and three empty pieces.
    for (int i = 0; i < kPieces; ++i) p.TermAddrList[i] = all.mid(i * kPieceLength, kPieceLength).toStdString();
    console_.SaveUpdatePara(p);
}

void Tfrm_SetTask::RzBitBtn2Click() {
    const QString file = Prompt().OpenFileName(QStringLiteral("请选择你要导入的Excel文件："),
                                               QString::fromStdString(ProgramDir()),
                                               QStringLiteral("Microsoft Excel文件（*.xlsx *.xls）"));
    if (file.isEmpty()) return;
    if (Prompt().Question(QStringLiteral("是否确定导入终端地址？"), QStringLiteral("注意")) != UiPrompt::Answer::Yes)
        return;
    Spreadsheet::Sheet rows;
    try {
        rows = Spreadsheet::ReadXlsx(file.toStdString());
    } catch (const Spreadsheet::Error& e) {
        Prompt().Error(QString::fromStdString(e.what()), QStringLiteral("注意"));
        return;
    }
    // Checked before anything is added, so too large a sheet leaves the list untouched. Blank rows
    // within the count are included.
    if (rows.RowCount() > kMaxEntries) {
        Prompt().Error(QStringLiteral("超过1000条!"), QStringLiteral("注意"));
        return;
    }
    const size_t count = rows.RowCount();
    // An empty sheet gets the range 0 to 1, because Qt shows a busy indicator when both ends are
    // 0.
    progress_->setRange(count == 0 ? 0 : 1, std::max<int>(1, static_cast<int>(count)));
    for (size_t i = 0; i < count && entries_.size() < kMaxEntries; ++i) {
        const QString cell = QString::fromStdString(rows.Text(i, 0)).trimmed();
        progress_->setValue(static_cast<int>(i) + 1);
        if (cell.isEmpty()) continue;
        // The first two characters of the cell are skipped, the next four are the area code and
        // the four after them the address: "0091010001" becomes "9101-0001".
        const QString code = cell.mid(2, 4).rightJustified(4, QLatin1Char('0'));
        AddEntry(code + QLatin1Char('-') + cell.mid(6, 4));
    }
    ShowEntries();
    Prompt().Information(QStringLiteral("导入完成!"), QStringLiteral("注意"));
}
