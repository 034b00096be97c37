// The lists of files of the download list and the file-transfer form (the reads and units they
// send: FileSegments.cpp; the run of a transfer: SegmentTransfer.cpp).
#include "tools/FileSegments.h"

#include <QApplication>
#include <QStyle>
#include <QTreeWidgetItem>

#include "platform/FormBuilder.h"
#include "platform/TreeList.h"

// ---------------------------------------------------------------- the lists of files

namespace {
// The item data role that holds the row's state. The state is read back from here, not from the
// icon, which only shows it.
constexpr int kStateRole = Qt::UserRole + 1;

QIcon StateIcon(TRowState state) {
    QStyle* style = QApplication::style();
    switch (state) {
        case TRowState::Sending:
            return style->standardIcon(QStyle::SP_MediaPlay);
        case TRowState::Done:
            return style->standardIcon(QStyle::SP_DialogApplyButton);
        case TRowState::Idle:
            break;
    }
    // Idle leaves the switch and gets the stop picture; so would a stored number that is no known
    // state.
    return style->standardIcon(QStyle::SP_MediaStop);
}
}  // namespace

int TFileRows::Count() const { return list_.topLevelItemCount(); }

int TFileRows::Selected() const {
    const QList<QTreeWidgetItem*> items = list_.selectedItems();
    // With several rows selected the first of the list counts; an item below the top level gives
    // -1 from indexOfTopLevelItem.
    if (!items.isEmpty()) return list_.indexOfTopLevelItem(items.first());
    return -1;
}

// Null for a row out of range, which lets the readers and writers below pass over it without a
// check of their own.
QTreeWidgetItem* TFileRows::Item(int row) const { return Valid(row) ? list_.topLevelItem(row) : nullptr; }

// Finds the column by field name on each call, so callers do not depend on the column order; -1
// when the list has no such field.
int TFileRows::Column(const char* field) const {
    const std::vector<std::string> fields = list_.FieldNames();
    for (size_t c = 0; c < fields.size(); ++c)
        if (fields[c] == field) return static_cast<int>(c);
    return -1;
}

std::string TFileRows::Text(int row, const char* field) const {
    const QTreeWidgetItem* item = Item(row);
    const int c = Column(field);
    return item && c >= 0 ? item->text(c).toStdString() : std::string();
}

void TFileRows::SetText(int row, const char* field, const std::string& text) {
    QTreeWidgetItem* item = Item(row);
    const int c = Column(field);
    if (item && c >= 0) item->setText(c, QString::fromStdString(text));
}

TRowState TFileRows::State(int row) const {
    const QTreeWidgetItem* item = Item(row);
    // A row whose state was not set yet has no data, toInt gives 0, and 0 is Idle.
    return item ? static_cast<TRowState>(item->data(0, kStateRole).toInt()) : TRowState::Idle;
}

void TFileRows::SetState(int row, TRowState state) {
    if (QTreeWidgetItem* item = Item(row)) {
        item->setData(0, kStateRole, static_cast<int>(state));
        item->setIcon(0, StateIcon(state));
    }
}

void TFileRows::Add(const std::vector<std::pair<const char*, std::string>>& fields) {
    TControlValues::TRow row;
    for (const auto& [name, text] : fields) row[name] = text;
    list_.AppendRows({row});
    // AppendRows puts the row last, so Count() - 1 is its index; setting the state also gives it
    // its picture.
    SetState(Count() - 1, TRowState::Idle);
}

// Deleting a QTreeWidgetItem takes it out of its tree, and deleting null does nothing. The rows
// below move up by one, so an index kept elsewhere has to be adjusted.
void TFileRows::Remove(int row) { delete Item(row); }
