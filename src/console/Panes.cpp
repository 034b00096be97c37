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
#include <stdexcept>

#include "platform/ProgramDir.h"

std::string PaneColor = "黑色";
uint8_t RedText = 0;

namespace {
// A block that holds a line added here; tells an empty first line from an empty pane.
constexpr int kLineState = 1;

QString ToPaneText(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}
}  // namespace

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

void TPane::SetColor(const QColor& color) { format_.setForeground(color); }

QColor TPane::Color() const { return format_.foreground().color(); }

void TPane::Add(const std::string& text) {
    Entry e{ToPaneText(text), format_};
    pendingLines_ += 1 + static_cast<int>(e.text.count(QLatin1Char('\n')));
    pending_.push_back(std::move(e));
    ScheduleCommit();
}

void TPane::ScrollToEnd() {
    scroll_ = true;
    ScheduleCommit();
}

void TPane::ScheduleCommit() {
    if (scheduled_) return;
    scheduled_ = true;
    QTimer::singleShot(0, &timerContext_, [this] { Commit(); });
}

void TPane::Commit() {
    scheduled_ = false;
    if (!pending_.empty()) {
        QTextCursor c(edit_->document());
        c.beginEditBlock();
        c.movePosition(QTextCursor::End);
        bool first = WidgetLineCount() == 0;
        // Lines of one colour go in as one text: far cheaper than a block each.
        QString run;
        for (size_t i = 0; i < pending_.size(); ++i) {
            const Entry& e = pending_[i];
            if (first) {
                // The document's first block becomes the first line.
                c.setBlockCharFormat(e.format);
                c.block().setUserState(kLineState);
                first = false;
            } else {
                run += QLatin1Char('\n');
            }
            run += e.text;
            if (i + 1 == pending_.size() || pending_[i + 1].format != e.format) {
                c.insertText(run, e.format);
                run.clear();
            }
        }
        c.endEditBlock();
        pending_.clear();
        pendingLines_ = 0;
    }
    if (scroll_) {
        scroll_ = false;
        edit_->moveCursor(QTextCursor::End);
        edit_->ensureCursorVisible();
    }
}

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
    QTextCursor c(edit_->document());
    c.movePosition(QTextCursor::Start);
    // One selection up to the first kept line; moving block by block is far slower.
    c.setPosition(edit_->document()->findBlockByNumber(count).position(), QTextCursor::KeepAnchor);
    c.beginEditBlock();
    c.removeSelectedText();
    c.endEditBlock();
    edit_->document()->firstBlock().setUserState(kLineState);
}

void TPane::Clear() {
    pending_.clear();
    pendingLines_ = 0;
    edit_->clear();
    edit_->setUndoRedoEnabled(false);
}

TPaneLogs::TPaneLogs(QPlainTextEdit* down, QPlainTextEdit* up) : down_(down), up_(up) {}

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

void TPaneLogs::Flush(TPane& pane, const Log& log, const std::string& fileName, int keep) {
    if (!log.on) return;
    const int have = pane.LineCount();
    if (have <= keep) return;
    const int count = have - keep + 1;
    QFile f(QString::fromStdString(fileName));
    // Appending never re-creates a log that was removed behind our back.
    if (!f.exists() || !f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw std::runtime_error("File not found: " + fileName);
    const std::vector<std::string> lines = pane.FirstLines(count);
    int written = 0;
    for (; written < count; ++written) {
        const std::string line = lines[static_cast<size_t>(written)] + "\n";
        if (f.write(line.data(), static_cast<qint64>(line.size())) != static_cast<qint64>(line.size()) || !f.flush())
            break;
    }
    pane.DeleteFirst(written);
    pane.ScrollToEnd();
    if (written < count) throw std::runtime_error("Write error: " + fileName);
}

void TPaneLogs::FlushLogs(int keep) {
    Flush(up_, upLog_, LogUpFileName(), keep);
    Flush(down_, downLog_, LogDownFileName(), keep);
}

void TPaneLogs::Clear() {
    down_.Clear();
    up_.Clear();
}
