#pragma once
// The two panes of the main window and their frame logs. The downlink pane gets the frames
// sent and channel events, the uplink pane the frames received and their explanation; with
// logging on, older lines move to text files in Log/ beside the program.
#include <QColor>
#include <QObject>
#include <QTextCharFormat>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPlainTextEdit;

// Colour name for the next uplink lines: "绿色", "红色", "黑色", "紫色" or "橙色".
extern std::string PaneColor;
// While 1, downlink lines are written in red.
extern uint8_t RedText;

// The colour of a PaneColor name; nothing for a name outside the table.
std::optional<QColor> PaneColorValue(const std::string& name);

// One pane: lines of coloured text, one text block per line. Lines are added in the pane's
// current colour, which stays until it is set again.
//
// Laying out a line in the widget costs far more than keeping it, so added lines wait and go
// into the widget together at the next pass of the event loop. Every read here (and Edit())
// puts them in first: read a pane through its TPane, never through the widget alone.
//
// A pane holds at most MaxLines lines: when an added line would pass it, the oldest lines
// leave (a tenth of the cap at once, so that trimming is rare), handed first to Overflow when
// it is set.
class TPane {
public:
    explicit TPane(QPlainTextEdit* edit);
    TPane(const TPane&) = delete;
    TPane& operator=(const TPane&) = delete;

    // The widget, with every added line in it.
    QPlainTextEdit* Edit();
    void SetColor(const QColor& color);
    QColor Color() const;

    // Adds text as one entry; line feeds in it start new lines. The view does not move.
    void Add(const std::string& text);
    // Puts the caret at the end and scrolls it into view (with the lines added).
    void ScrollToEnd();
    int LineCount() const;
    // The line's text; "" past the last line.
    std::string Line(int index);
    // The first count lines, "" for those past the last line.
    std::vector<std::string> FirstLines(int count);
    // The whole text, lines joined by line feeds.
    std::string Text();
    // Removes the first count lines (all when count >= LineCount()).
    void DeleteFirst(int count);
    void Clear();
    // Puts the waiting lines into the widget now.
    void Commit();

    // The cap; 0 for none.
    void SetMaxLines(int lines);
    int MaxLines() const { return maxLines_; }
    // Called with the number of oldest lines that must leave; it removes them (DropFirst),
    // after it wrote them somewhere. Unset: they are dropped.
    std::function<void(int count)> Overflow;
    // The first count lines (fewer when the pane holds fewer), without laying out waiting ones.
    std::vector<std::string> PeekFirst(int count) const;
    // Removes the first count lines without laying out waiting ones.
    void DropFirst(int count);

private:
    struct Entry {
        QString text;
        QTextCharFormat format;
    };
    static constexpr int kLinesPerPass = 2000;
    int WidgetLineCount() const;
    void ScheduleCommit();
    // Puts up to `most` waiting lines (whole entries, one at least) into the widget.
    void Put(int most);
    void Scroll();
    void RemoveWidgetLines(int count);
    void Trim();

    QPlainTextEdit* edit_;
    QTextCharFormat format_;
    std::vector<Entry> pending_;
    int pendingLines_ = 0;
    bool scroll_ = false;
    bool scheduled_ = false;
    bool trimming_ = false;
    int maxLines_ = 0;
    QObject timerContext_;  // cancels a scheduled commit when the pane goes first
};

// Both panes, the text sinks that write into them and their log files.
class TPaneLogs {
public:
    TPaneLogs(QPlainTextEdit* down, QPlainTextEdit* up);

    TPane& Down() { return down_; }
    TPane& Up() { return up_; }

    // Downlink line; red while RedText is 1. Level is not used. Never raises.
    void OutputMessage(const std::string& text, uint8_t level);
    // Uplink line in the PaneColor colour; dropped for a name outside the table. Never raises.
    void OutputMessage2(const std::string& text, uint8_t level);

    // The log switches. Switching on fixes the run's stamp, creates Log/ beside the program
    // (raising "Cannot create<folder>Log" when it cannot) and creates the file, empty the
    // first time in the run; switched on again later in the run, the file is appended to
    // (or created again when it was removed).
    void SetLogDown(bool on);
    void SetLogUp(bool on);
    bool LogDown() const { return downLog_.on; }
    bool LogUp() const { return upLog_.on; }

    // Uplink first, then downlink: a pane whose log is on and holds more than keep lines
    // moves its first (lines - keep + 1) lines to its file (past the last line they are
    // empty) and keeps keep - 1. Raises when a file cannot be appended to; lines that were
    // not written stay in the pane.
    void FlushLogs(int keep);

    // Both panes emptied; nothing goes to the logs.
    void Clear();

    // The cap of each pane (Config.INI [Panes] MaxLines). Lines leave a pane whose log is on
    // only once they are in its file; while the file cannot be written they stay, up to twice
    // the cap.
    static constexpr int DefaultMaxLines = 20000;
    void SetMaxLines(int lines);

    // "yyMMdd-hhmmss" of the run's log files; empty until a log is first switched on.
    std::string FLogStamp;
    std::string LogDownFileName() const;
    std::string LogUpFileName() const;

private:
    struct Log {
        bool on = false;
        bool created = false;  // created in this run
    };
    void Switch(Log& log, bool on, const std::string& fileName);
    void Flush(TPane& pane, const Log& log, const std::string& fileName, int keep);
    // Appends the first count lines of the pane to the file and removes those written; gives
    // how many were written (count when all). Raises when the file cannot be opened.
    static int MoveLines(TPane& pane, const std::string& fileName, int count);
    void Overflow(TPane& pane, const Log& log, const std::string& fileName, int count);

    TPane down_;
    TPane up_;
    Log downLog_;
    Log upLog_;
};
