#pragma once
// The run of a file transfer in AFN 0FH F1 segments, one type that both transfer forms drive
// (文件下装 and 文件传输, its group way too), and the retry rounds it runs after a tick without
// answer.
//
// The run holds what a transfer is: the running row and its open file, the segment last sent
// and not yet confirmed, the terminal it goes to and the watch every frame of it goes through
// (TCommandWatch: an answer, the operator's stop, a channel switch and a terminal that leaves
// the list reach it as they reach every command over time), the no-answer timer, the steps it
// posts to the message loop, its sends under way, its retry rounds and why it stopped on its own
// while a tick or round may resume it. Its form's close (TOnClose) ends it for good, whatever
// wait runs. The form drives it: it says which row and file start, builds each segment's unit
// from its rows and file, and handles what its controls show.
#include <QFile>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PubDef/Receive/ReplySubscriptions.h"
#include "console/SendEngine.h"
#include "platform/Dialogs.h"
#include "platform/SendTarget.h"
#include "platform/UiPrompt.h"
#include "tools/FileSegments.h"

class QObject;
class QTimer;
class QWidget;

// The retry rounds of a transfer after a tick without answer: count rounds of the transfer's
// stop and resume (round), a second apart on the wait clock. They run from the message loop,
// never inside the tick, so the calls and answers of one round are handled before the next;
// a round that would fall inside a call (blocked: a web-service call under way or queued, a
// wait its send would be refused by) waits for the next second and is not used up. over runs
// after the last round. A round that raises ends the rounds.
class TRetryRounds {
public:
    TRetryRounds(QObject* owner, std::function<bool()> blocked, std::function<void()> round,
                 std::function<void()> over);
    // Rounds anew, replacing those still to come.
    void Start(int count);
    void Cancel();
    bool Running() const { return left_ > 0; }
    // Rounds that will still start: inside a round, those after it.
    int ToCome() const { return inRound_ ? left_ - 1 : left_; }

private:
    void Next(int run, int delayMs);
    void Round(int run);
    QObject* owner_;
    std::function<bool()> blocked_;
    std::function<void()> round_;
    std::function<void()> over_;
    int left_ = 0;
    bool inRound_ = false;
    int run_ = 0;  // counts starts and cancels: a round still posted of an earlier one is dropped
};

class TSegmentTransfer {
public:
    // Where the forms' transfers differ.
    struct TWay {
        const char* What = "";  // the tool, as the notice names it
        // Each segment starts the no-answer timer at this many milliseconds of the wait clock;
        // 0: at the interval the form has set.
        int NoAnswerMs = 0;
        // The timer stops once the retry rounds of a tick are over (文件下装); else the rounds
        // come again every tick for as long as the sends fail.
        bool RoundsOnce = false;
        // The last segment stops the timer and, once it went, shows its row done: no answer is
        // awaited for it (文件传输).
        bool LastEndsWait = false;
        // The running row before any start (文件传输: 0, so that the answer to a group start
        // sent before any transfer has ended is taken).
        int FirstRow = -1;
    };
    // A segment's unit as the form built it.
    struct TUnit {
        std::vector<uint8_t> Bytes;
        bool Last = false;        // attribute 01H
        bool NoPassword = false;  // through the download send routine ("无密码区")
    };
    // What the form does for its run.
    struct TDriver {
        std::function<TFileRows()> Rows;
        // The file a start of the row opens.
        std::function<QString(int row)> FileOf;
        // One segment of the row from the run's open file; nothing when the form refused it
        // (and said why).
        std::function<std::optional<TUnit>(int row, int64_t number)> Unit;
        // A retry round's resume, after the run's stop: the form's "续传" as if clicked, to the
        // run's terminal.
        std::function<void()> Resume;
        // An AFN 0FH F1 answer of the run's terminal: the confirmed segment (-1 the terminal's
        // error). Takes (when given) whether the answer reaches the form at all.
        std::function<void(int32_t confirmed)> Answer;
        std::function<bool()> Takes;
    };

    // The timer ("Timer2") is the form's child; AFN 0FH F1 answers are the run's until the form
    // closes (none is explained in the uplink pane).
    TSegmentTransfer(QWidget& form, TWay way, TDriver driver);
    ~TSegmentTransfer();
    TSegmentTransfer(const TSegmentTransfer&) = delete;
    TSegmentTransfer& operator=(const TSegmentTransfer&) = delete;

    QTimer* Timer() const { return timer_; }
    int Row() const { return row_; }
    int64_t Current() const { return current_; }
    QFile& File() { return file_; }
    // Whether the row is being sent (its file open): it may not be deleted.
    bool Sends(int row) const { return row == row_ && file_.isOpen(); }
    // A row before the running one was deleted.
    void Removed(int row);

    // A new transfer, taken by the operator: to the terminal selected now, through a watch armed
    // anew (what the last one still had queued does not go); why the last stopped is forgotten.
    void Arm();
    // "重新下传"/"续传" (resume: from the row's 当前段; round: a retry round's) on the selected row,
    // its file the form's; arm: taken by the operator (Arm). A file that does not open or a send
    // that raises ends the start without a message of its own; a round keeps why, for the stop.
    void Start(bool resume, bool round, bool arm);
    // Builds (the form's Unit) and sends one segment of the row through the watch: the timer as
    // after a send whether it went or not. A segment that did not go stops the run (the row
    // stopped, the file closed) and a tick or round resumes it, or the run has ended, told once.
    void SendSegment(int row, int64_t number);
    // The group way's start unit, its answer awaited; one that did not go ends the run.
    void SendStart(const std::vector<uint8_t>& unit);
    // The group start was answered: the segments follow.
    void StartAnswered() { startSent_ = false; }
    // A frame to the run's terminal outside the run (the clear unit): what does not go is told
    // as for any single send.
    void SendAlone(const std::vector<uint8_t>& unit);
    // step from the message loop, dropped when the run was stopped, sent or started anew
    // meanwhile; it waits while a tick would give way.
    void Later(std::function<void()> step);

    // An answer of the run's terminal: the timer and the retry rounds stop. Whether a row runs
    // to take it.
    bool TakeAnswer();
    // The confirmation of the running row's segment: the last confirmed ends the run (row done,
    // file closed); another steps to the next segment (当前段 := it), which leaves from the
    // message loop; -1 at segment 0 shows refusedAtStart, later it sets 当前段 to the next
    // segment, runs afterRefusal and shows the row stopped, the run kept until stopped; any
    // other number sends the current segment again.
    void Confirmed(int32_t confirmed, const QString& refusedAtStart, const std::function<void()>& afterRefusal = {});

    // The timer's tick: nothing while it would fall inside a call (the run's own, under way or
    // queued, or another wait its send would be refused by), while rounds run, or once the run
    // has ended; else step (the group way's next segment) or three retry rounds. A tick that
    // raises stops the timer.
    void Tick(const std::function<void()>& step = {});
    // The group way's tick on the row: its next segment, no answer awaited (the file opened
    // again after a segment that did not go); after the last, the row done and the timer off.
    void NextUnanswered(int row);
    bool TickBlocked() const;

    // "停止下传"/"取消/停止" as clicked: the rounds stop and what the run still has queued does
    // not go; then StopRow.
    void Stop();
    // The timer and the row stop ("^_^还没开始下传文件^_^" when nothing runs); a round's stop.
    void StopRow();

private:
    // The form closed: the run ends for good, untold.
    void Close();
    // What a message of the run is about: the form and the run's terminal.
    TAbout About() const;
    // The watch's end: everything of the run stops. Whether it was under way.
    bool End();
    // A start that raised: the row stopped, its file closed, the timer off.
    void Abandon(int row);
    // A frame of the run did not go: the run stops, the row stopped and the file closed, the
    // timer running on as the send left it. Whether a tick or round will resume it.
    bool NotSent(const TSendOutcome& why);
    // A run stopped on its own that no tick or round resumes has ended: told once.
    void EndIfNothingResumes();
    void RoundsOver();
    void Round();
    void SendLater(int64_t segment);
    void Step(int serial, const std::function<void()>& step);
    // One unit through the watch to the run's terminal.
    TSendOutcome Deliver(const std::vector<uint8_t>& unit, bool checkLink, bool noPassword);
    void CloseFile();

    QWidget* form_;
    TWay way_;
    TDriver driver_;
    QTimer* timer_;
    int row_;
    int64_t current_ = 0;
    QFile file_;
    TSendTarget target_;
    TCommandWatch watch_;  // ends the run when it stops on its own, and says so
    // Counts starts, stops and sends: a posted step is taken only when none of them came since.
    int serial_ = 0;
    int sending_ = 0;           // segment sends running
    bool startSent_ = false;    // a group start went and its answer was not taken yet
    TRetryRounds rounds_;
    // Why the run stopped on its own (a segment that did not go, a round's start that failed),
    // while a tick or round may resume it; cleared by a send that goes and by the operator's
    // start and stop.
    std::string why_;
    TReplySubscription replies_;
    TOnClose closed_;
};
