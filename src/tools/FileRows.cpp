// The lists of files of the download list and the file-transfer form, the run of one row and
// the retry rounds (the reads and units they send: FileSegments.cpp).
#include "tools/FileSegments.h"

#include <QApplication>
#include <QStyle>
#include <QTimer>
#include <QTreeWidgetItem>

#include "PubDef/Common/SysUtils.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/UiPrompt.h"
#include "platform/TreeList.h"
#include "platform/WaitLoop.h"

// ---------------------------------------------------------------- the lists of files

namespace {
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
    return style->standardIcon(QStyle::SP_MediaStop);
}
}  // namespace

int TFileRows::Count() const { return list_.topLevelItemCount(); }

int TFileRows::Selected() const {
    const QList<QTreeWidgetItem*> items = list_.selectedItems();
    if (!items.isEmpty()) return list_.indexOfTopLevelItem(items.first());
    return -1;
}

QTreeWidgetItem* TFileRows::Item(int row) const { return Valid(row) ? list_.topLevelItem(row) : nullptr; }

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
    SetState(Count() - 1, TRowState::Idle);
}

void TFileRows::Remove(int row) { delete Item(row); }

// ---------------------------------------------------------------- the run of one row

void TSegmentRun::OnAnswer(TFileRows& rows, int32_t confirmed, const QString& refusedAtStart,
                           const std::function<void(int64_t)>& send, const std::function<void()>& afterRefusal) {
    if (confirmed == Current) {
        if (Current == StrToInt(rows.Text(Row, kSegmentsField)) - 1) {
            rows.SetState(Row, TRowState::Done);
            Row = -1;
            Current = 0;
            CloseFile();
        } else {
            ++Current;
            rows.SetText(Row, kCurSegField, std::to_string(Current));
            send(Current);
        }
    } else if (confirmed == -1) {
        if (Current == 0) {
            Prompt().Message(refusedAtStart);
        } else {
            rows.SetText(Row, kCurSegField, std::to_string(Current + 1));
            if (afterRefusal) afterRefusal();
            rows.SetState(Row, TRowState::Idle);
        }
    } else {
        send(Current);
    }
}

// ---------------------------------------------------------------- retry rounds

TRetryRounds::TRetryRounds(QObject* owner, std::function<bool()> blocked, std::function<void()> round,
                           std::function<void()> over)
    : owner_(owner), blocked_(std::move(blocked)), round_(std::move(round)), over_(std::move(over)) {}

void TRetryRounds::Start(int count) {
    left_ = count;
    Next(++run_, 0);
}

void TRetryRounds::Cancel() {
    left_ = 0;
    ++run_;
}

void TRetryRounds::Next(int run, int delayMs) {
    QTimer::singleShot(delayMs > 0 ? ClockInterval(delayMs) : 0, owner_, guarded([this, run] { Round(run); }));
}

void TRetryRounds::Round(int run) {
    if (run != run_ || left_ <= 0) return;
    if (blocked_ && blocked_()) return Next(run, 1000);
    inRound_ = true;
    try {
        round_();
    } catch (...) {
        inRound_ = false;
        Cancel();
        throw;
    }
    inRound_ = false;
    // The round ended the rounds (a stop, the transfer gone).
    if (run != run_) return;
    if (--left_ > 0) return Next(run, 1000);
    if (over_) over_();
}
