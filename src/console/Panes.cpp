/*
 * Queues text in memory, lays it out in a read-only text widget in passes of the event loop, and
 * moves lines over a cap into log files. Add appends to pending_ and Put later carries entries
 * into the document, so the document holds the oldest lines and pending_ the newest. Methods that
 * read the document commit the queue first, while PeekFirst and DropFirst work across both parts.
 * TPaneLogs gives each of two panes a log: a pane over its cap calls its Overflow hook, which,
 * with the log on, appends the oldest lines to the file before dropping them.
 */
#include "console/Panes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/ProgramDir.h"

std::string PaneColor = "黑色";
uint8_t RedText = 0;

namespace {
// A block that holds a line added here; tells an empty first line from an empty pane.
constexpr int kLineState = 1;

// The pair goes first: replacing the single carriage return first would turn one "\r\n" into two
// line breaks. Afterwards a line feed is the only break, which the line counts of TPane rely on.
QString ToPaneText(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}
}  // namespace

// Names match exactly. For an unknown one OutputMessage2 adds no line at all, it only scrolls.
std::optional<QColor> PaneColorValue(const std::string& name) {
    if (name == "绿色") return QColor(0, 100, 255);
    if (name == "红色") return QColor(255, 0, 0);
    if (name == "黑色") return QColor(0, 0, 0);
    if (name == "紫色") return QColor(255, 0, 255);
    if (name == "橙色") return QColor(255, 0, 100);
    return std::nullopt;
}

TPane::TPane(QPlainTextEdit* edit) : edit_(edit) {
    edit_->setReadOnly(true);
    edit_->setUndoRedoEnabled(false);
    format_.setForeground(QColor(0, 0, 0));
}

QPlainTextEdit* TPane::Edit() {
    Commit();
    return edit_;
}

// Takes effect for lines added from now on and stays until the next call; queued entries keep the
// format they were added with.
void TPane::SetColor(const QColor& color) { format_.setForeground(color); }

QColor TPane::Color() const { return format_.foreground().color(); }

// pendingLines_ must stay the sum of the lines of all queued entries. An entry counts one line
// more than it has line feeds, so "a\nb" is two lines, and so is "a\n", the second one empty.
void TPane::Add(const std::string& text) {
    Entry e{ToPaneText(text), format_};
    pendingLines_ += 1 + static_cast<int>(e.text.count(QLatin1Char('\n')));
    pending_.push_back(std::move(e));
    ScheduleCommit();
    if (maxLines_ > 0 && LineCount() > maxLines_) Trim();
}

void TPane::SetMaxLines(int lines) {
    maxLines_ = lines > 0 ? lines : 0;
    if (maxLines_ > 0 && LineCount() > maxLines_) Trim();
}

void TPane::Trim() {
    if (trimming_) return;
    trimming_ = true;
    const int keep = maxLines_ - maxLines_ / 10;
    const int count = LineCount() - keep;
    try {
        if (Overflow)
            Overflow(count);
        else
            DropFirst(count);
    } catch (...) {
        trimming_ = false;
        throw;
    }
    trimming_ = false;
}

// Reads the document first, then the queue, without committing, so lines on their way to a log
// need no layout. Returns fewer than count lines when the pane has fewer.
std::vector<std::string> TPane::PeekFirst(int count) const {
    std::vector<std::string> lines;
    if (count <= 0) return lines;
    lines.reserve(static_cast<size_t>(std::min(count, LineCount())));
    for (QTextBlock b = edit_->document()->firstBlock();
         b.isValid() && static_cast<int>(lines.size()) < std::min(count, WidgetLineCount()); b = b.next())
        lines.push_back(b.text().toStdString());
    for (const Entry& e : pending_) {
        if (static_cast<int>(lines.size()) >= count) break;
        for (const QString& l : e.text.split(QLatin1Char('\n'))) {
            if (static_cast<int>(lines.size()) >= count) break;
            lines.push_back(l.toStdString());
        }
    }
    return lines;
}

// Takes the oldest lines from the document, then from the queue. With 5 lines in the widget and
// count 8, the widget is cleared and 3 queued lines go.
void TPane::DropFirst(int count) {
    if (count <= 0) return;
    const int widget = WidgetLineCount();
    if (count < widget) {
        RemoveWidgetLines(count);
        return;
    }
    if (widget > 0) {
        edit_->clear();
        edit_->setUndoRedoEnabled(false);
    }
    count -= widget;
    size_t gone = 0;
    for (; gone < pending_.size() && count > 0; ++gone) {
        Entry& e = pending_[gone];
        const int lines = 1 + static_cast<int>(e.text.count(QLatin1Char('\n')));
        if (lines > count) {
            // Part of the entry goes: the text after its count-th line feed stays.
            int at = -1;
            // For "a\nb\nc" and count 2, at becomes 1, then 3, and "c" stays. The entry is not
            // counted in gone, so the erase below keeps it.
            for (int i = 0; i < count; ++i) at = static_cast<int>(e.text.indexOf(QLatin1Char('\n'), at + 1));
            e.text = e.text.mid(at + 1);
            pendingLines_ -= count;
            count = 0;
            break;
        }
        pendingLines_ -= lines;
        count -= lines;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(gone));
}

// Only notes the wish: the scroll waits until the queue is empty, as the end is not known before
// all lines are in the document.
void TPane::ScrollToEnd() {
    scroll_ = true;
    ScheduleCommit();
}

void TPane::ScheduleCommit() {
    if (scheduled_) return;
    scheduled_ = true;
    // A pass of the message loop lays out a bounded number of lines: under a flood the rest
    // waits, and what the cap drops meanwhile is never laid out at all.
    QTimer::singleShot(0, &timerContext_, [this] {
        scheduled_ = false;
        Put(kLinesPerPass);
        if (pending_.empty())
            Scroll();
        else
            ScheduleCommit();
    });
}

// Lays out the whole queue at once. A timer started earlier still fires and then handles whatever
// is queued by that time.
void TPane::Commit() {
    scheduled_ = false;
    Put(std::numeric_limits<int>::max());
    Scroll();
}

// Moves whole entries until at least most lines are in, so a long entry can exceed the limit. The
// first entry is taken whatever its size, so every pass makes progress.
void TPane::Put(int most) {
    if (pending_.empty()) return;
    QTextCursor c(edit_->document());
    c.beginEditBlock();
    c.movePosition(QTextCursor::End);
    bool first = WidgetLineCount() == 0;
    // Lines of one colour go in as one text: far cheaper than a block each.
    QString run;
    size_t taken = 0;
    int lines = 0;
    while (taken < pending_.size() && (lines < most || taken == 0)) {
        const Entry& e = pending_[taken];
        if (first) {
            // The document's first block becomes the first line.
            c.setBlockCharFormat(e.format);
            c.block().setUserState(kLineState);
            first = false;
        } else {
            run += QLatin1Char('\n');
        }
        run += e.text;
        lines += 1 + static_cast<int>(e.text.count(QLatin1Char('\n')));
        ++taken;
        // Must match the loop's own end condition, otherwise the last run would be left uninserted
        // although its entries are erased below. Red A, red B and black C go in as "A\nB" and then
        // "\nC".
        const bool end = taken == pending_.size() || lines >= most;
        if (end || pending_[taken].format != e.format) {
            c.insertText(run, e.format);
            run.clear();
        }
    }
    c.endEditBlock();
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(taken));
    pendingLines_ -= lines;
}

void TPane::Scroll() {
    if (!scroll_) return;
    scroll_ = false;
    edit_->moveCursor(QTextCursor::End);
    edit_->ensureCursorVisible();
}

// A new document already has one empty block, whose length is 1 for its separator. Without the
// state mark that block counts as no line.
int TPane::WidgetLineCount() const {
    const QTextDocument* doc = edit_->document();
    const QTextBlock first = doc->firstBlock();
    if (doc->blockCount() == 1 && first.length() <= 1 && first.userState() != kLineState) return 0;
    return doc->blockCount();
}

int TPane::LineCount() const { return WidgetLineCount() + pendingLines_; }

std::string TPane::Line(int index) {
    Commit();
    if (index < 0 || index >= LineCount()) return {};
    return edit_->document()->findBlockByNumber(index).text().toStdString();
}

// Returns exactly count lines, filled up with empty ones past the end; a negative count gives
// none.
std::vector<std::string> TPane::FirstLines(int count) {
    Commit();
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(std::max(count, 0)));
    const int have = LineCount();
    QTextBlock b = edit_->document()->firstBlock();
    for (int i = 0; i < count; ++i) {
        if (i < have && b.isValid()) {
            lines.push_back(b.text().toStdString());
            b = b.next();
        } else {
            lines.emplace_back();
        }
    }
    return lines;
}

std::string TPane::Text() {
    Commit();
    return LineCount() == 0 ? std::string() : edit_->toPlainText().toStdString();
}

void TPane::DeleteFirst(int count) {
    Commit();
    if (count <= 0) return;
    if (count >= LineCount()) {
        Clear();
        return;
    }
    RemoveWidgetLines(count);
}

// Needs 0 < count < WidgetLineCount(), as block number count must exist; both callers see to it.
// The mark is set again because the first kept line may be empty and would otherwise count as no
// line.
void TPane::RemoveWidgetLines(int count) {
    QTextCursor c(edit_->document());
    c.movePosition(QTextCursor::Start);
    // One selection up to the first kept line; moving block by block is far slower.
    c.setPosition(edit_->document()->findBlockByNumber(count).position(), QTextCursor::KeepAnchor);
    c.beginEditBlock();
    c.removeSelectedText();
    c.endEditBlock();
    edit_->document()->firstBlock().setUserState(kLineState);
}

// The queue and its line count are reset together; a stale pendingLines_ would make LineCount()
// wrong from then on.
void TPane::Clear() {
    pending_.clear();
    pendingLines_ = 0;
    edit_->clear();
    edit_->setUndoRedoEnabled(false);
}

// The hooks capture this, so the object must stay at its address. They build the file name at each
// call, and so pick up a stamp that is set only later. They are in place before the cap that can
// trigger them.
TPaneLogs::TPaneLogs(QPlainTextEdit* down, QPlainTextEdit* up) : down_(down), up_(up) {
    down_.Overflow = [this](int count) { Overflow(down_, downLog_, LogDownFileName(), count); };
    up_.Overflow = [this](int count) { Overflow(up_, upLog_, LogUpFileName(), count); };
    SetMaxLines(DefaultMaxLines);
}

// Nothing thrown while a line is added or trimmed gets out to the caller, so output cannot break
// off the work that reports it.
void TPaneLogs::OutputMessage(const std::string& text, uint8_t) {
    try {
        if (RedText == 1) down_.SetColor(QColor(255, 0, 0));
        down_.Add(text);
        down_.ScrollToEnd();
    } catch (...) {}
}

void TPaneLogs::OutputMessage2(const std::string& text, uint8_t) {
    try {
        if (const auto color = PaneColorValue(PaneColor)) {
            up_.SetColor(*color);
            up_.Add(text);
        }
        up_.ScrollToEnd();
    } catch (...) {}
}

std::string TPaneLogs::LogDownFileName() const { return ProgramFile("Log/" + FLogStamp + "-LogDown.txt"); }

std::string TPaneLogs::LogUpFileName() const { return ProgramFile("Log/" + FLogStamp + "-LogUp.txt"); }

void TPaneLogs::SetLogDown(bool on) { Switch(downLog_, on, "-LogDown.txt"); }

void TPaneLogs::SetLogUp(bool on) { Switch(upLog_, on, "-LogUp.txt"); }

// The first log switched on fixes the stamp, and both file names use it from then on. Switching a
// log off and on again keeps its file and contents; the file is created anew only if it was not
// made yet or has gone.
void TPaneLogs::Switch(Log& log, bool on, const std::string& suffix) {
    log.on = on;
    if (!on) return;
    if (FLogStamp.empty())
        FLogStamp = QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd-hhmmss")).toStdString();
    const std::string folder = ProgramFile("Log");
    if (!QDir().mkpath(QString::fromStdString(folder))) throw std::runtime_error("Cannot create" + folder);
    const std::string name = ProgramFile("Log/" + FLogStamp + suffix);
    if (log.created && QFile::exists(QString::fromStdString(name))) return;
    QFile f(QString::fromStdString(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("Cannot create file " + name);
    log.created = true;
}

// Appends the first count lines to the file, then drops from the pane just those of fully written
// blocks, so a line leaves the pane only after its write. Returns their number, which is below
// count after a failed write. A missing file throws before the pane is touched. Count must not be
// negative, as it is cast to size_t.
int TPaneLogs::MoveLines(TPane& pane, const std::string& fileName, int count) {
    QFile f(QString::fromStdString(fileName));
    // Appending never re-creates a log that was removed behind our back.
    if (!f.exists() || !f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        throw std::runtime_error("File not found: " + fileName);
    std::vector<std::string> lines = pane.PeekFirst(count);
    lines.resize(static_cast<size_t>(count));  // past the last line they are empty
    // Written in blocks, not line by line: thousands of lines leave in a few writes. A block
    // that fails keeps its lines in the pane.
    constexpr size_t kBlock = 64 * 1024;
    int written = 0;
    std::string block;
    int inBlock = 0;
    // Runs one step past the last line to write the remaining block: three short lines are
    // collected at i = 0 to 2 and written together at i = 3.
    for (int i = 0; i <= count; ++i) {
        if (i == count || (block.size() >= kBlock && inBlock > 0)) {
            if (f.write(block.data(), static_cast<qint64>(block.size())) != static_cast<qint64>(block.size())) break;
            written += inBlock;
            block.clear();
            inBlock = 0;
            if (i == count) break;
        }
        block += lines[static_cast<size_t>(i)];
        block += '\n';
        ++inBlock;
    }
    pane.DropFirst(written);
    return written;
}

void TPaneLogs::Flush(TPane& pane, const Log& log, const std::string& fileName, int keep) {
    if (!log.on) return;
    const int have = pane.LineCount();
    if (have <= keep) return;
    // Leaves one line less than keep: with 120 lines and keep 100, 21 lines go and 99 stay.
    const int count = have - keep + 1;
    const int written = MoveLines(pane, fileName, count);
    pane.ScrollToEnd();
    if (written < count) throw std::runtime_error("Write error: " + fileName);
}

// Runs from the Add that crossed the cap, so a file error is held back here. With a cap of 1000
// and failing writes the pane grows to 2000 lines; at 2001 the oldest 1001 are dropped unwritten.
void TPaneLogs::Overflow(TPane& pane, const Log& log, const std::string& fileName, int count) {
    int written = 0;
    if (log.on) {
        try {
            written = MoveLines(pane, fileName, count);
        } catch (const std::exception&) {
            // Reported by the next timed flush.
        }
    }
    // Without a log they go; with one they stay unwritten up to twice the cap.
    if (!log.on)
        pane.DropFirst(count);
    else if (written < count && pane.LineCount() > 2 * pane.MaxLines())
        pane.DropFirst(pane.LineCount() - pane.MaxLines());
}

void TPaneLogs::SetMaxLines(int lines) {
    up_.SetMaxLines(lines);
    down_.SetMaxLines(lines);
}

void TPaneLogs::FlushLogs(int keep) {
    Flush(up_, upLog_, LogUpFileName(), keep);
    Flush(down_, downLog_, LogDownFileName(), keep);
}

void TPaneLogs::Clear() {
    down_.Clear();
    up_.Clear();
}
