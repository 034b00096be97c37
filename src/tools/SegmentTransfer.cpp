#include "tools/SegmentTransfer.h"

#include <QTimer>
#include <QWidget>
#include <utility>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/SysUtils.h"
#include "console/UnitMain.h"
#include "platform/Guarded.h"
#include "platform/WaitLoop.h"

namespace {
const QString kChooseFile = QStringLiteral("请先选择要下传的文件！");
}  // namespace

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

// ---------------------------------------------------------------- the run

TSegmentTransfer::TSegmentTransfer(QWidget& form, TWay way, TDriver driver)
    : form_(&form),
      way_(way),
      driver_(std::move(driver)),
      timer_(new QTimer(&form)),
      row_(way.FirstRow),
      rounds_(&form, [this] { return TickBlocked(); }, [this] { Round(); }, [this] { RoundsOver(); }),
      closed_(form, [this] { Close(); }) {
    timer_->setObjectName(QStringLiteral("Timer2"));
    // The run exists for its form's one showing; the answers reach it until the form closes.
    if (TMainForm* window = MainForm.data())
        replies_ = window->ReplyDispatch().Replies().Subscribe(0x0F, 1, [this](const TReplyEvent& event) {
            event.Taken = true;
            if (driver_.Takes && !driver_.Takes()) return;
            // Only the answer of the run's terminal moves it on.
            if (!target_.Answered(event)) return;
            const TToldAbout about(About());
            if (const auto confirmed = ConfirmedSegment(event)) RunGuarded([&] { driver_.Answer(*confirmed); });
        });
}

TSegmentTransfer::~TSegmentTransfer() {
    replies_.Reset();
    timer_->stop();
    CloseFile();
}

void TSegmentTransfer::Close() {
    // Whatever wait runs, nothing of the run goes after its window closed: what it queued is
    // dropped, its timer, rounds and posted steps end, its file is closed, and later answers no
    // longer reach it. Nothing is told: the operator closed it.
    rounds_.Cancel();
    watch_.Disarm();
    timer_->stop();
    ++serial_;
    startSent_ = false;
    why_.clear();
    TFileRows rows = driver_.Rows();
    if (rows.Valid(row_) && rows.State(row_) == TRowState::Sending) rows.SetState(row_, TRowState::Idle);
    row_ = -1;
    CloseFile();
    replies_.Reset();
}

TAbout TSegmentTransfer::About() const { return {QString::fromStdString(target_.Address), form_->windowTitle()}; }

void TSegmentTransfer::CloseFile() {
    if (file_.isOpen()) file_.close();
}

void TSegmentTransfer::Removed(int row) {
    if (row_ > row) --row_;
}

bool TSegmentTransfer::TickBlocked() const {
    if (sending_ > 0) return true;
    TMainForm* window = MainForm.data();
    return window && window->SendEngine().TickGivesWay();
}

void TSegmentTransfer::Arm() {
    why_.clear();
    TMainForm* window = MainForm.data();
    if (!window) return;
    target_ = window->SendEngine().TakeTarget();
    // Every way the run ends on its own (its terminal gone, a frame that did not go with no tick
    // or round left to resume it) ends here and is told once by the watch; a stop after a
    // failed send is one when nothing resumes it.
    watch_.Arm(
        window->SendEngine(), {target_}, way_.What,
        [this](const TSendOutcome&) {
            const bool stopped = !why_.empty();
            why_.clear();
            return End() || stopped;
        },
        [this](const TSendOutcome& why) { return NotSent(why); });
}

bool TSegmentTransfer::End() {
    TFileRows rows = driver_.Rows();
    // A group transfer whose last segment went is done, though its row stays the running one.
    const bool done = rows.Valid(row_) && rows.State(row_) == TRowState::Done;
    const bool running = (file_.isOpen() && !done) || timer_->isActive() || rounds_.Running() ||
                         (startSent_ && row_ != -1);
    startSent_ = false;
    timer_->stop();
    ++serial_;
    rounds_.Cancel();
    if (rows.Valid(row_) && !done) rows.SetState(row_, TRowState::Idle);
    row_ = -1;
    CloseFile();
    return running;
}

void TSegmentTransfer::Abandon(int row) {
    timer_->stop();
    ++serial_;
    CloseFile();
    row_ = -1;
    driver_.Rows().SetState(row, TRowState::Idle);
}

bool TSegmentTransfer::NotSent(const TSendOutcome& why) {
    ++serial_;
    TFileRows rows = driver_.Rows();
    if (rows.Valid(row_)) rows.SetState(row_, TRowState::Idle);
    row_ = -1;
    CloseFile();
    why_ = why.Why;
    // A round still to come tries again; so does the tick after the rounds when they come every
    // tick. Outside the rounds, the timer's tick tries again.
    if (rounds_.Running()) return rounds_.ToCome() > 0 || !way_.RoundsOnce;
    return timer_->isActive();
}

void TSegmentTransfer::EndIfNothingResumes() {
    if (row_ == -1 && !timer_->isActive() && !rounds_.Running() && !why_.empty()) watch_.Stop(why_);
}

void TSegmentTransfer::Start(bool resume, bool round, bool arm) {
    TFileRows rows = driver_.Rows();
    const int row = rows.Selected();
    if (row < 0) {
        if (round) why_ = kChooseFile.toStdString();
        return Prompt().Message(kChooseFile);
    }
    if (arm) Arm();
    // A retry round or the group transfer of a terminal that has gone does not start.
    if (watch_.Gone()) return;
    // A transfer still running is replaced: its file goes first.
    CloseFile();
    ++serial_;
    rows.SetState(row, TRowState::Sending);
    row_ = row;
    std::string why;
    try {
        current_ = resume ? StrToInt(rows.Text(row, kCurSegField)) : 0;
        const QString name = driver_.FileOf(row);
        if (!OpenForReading(file_, name)) {
            why = CannotOpenText(name).toStdString();
            throw SilentAbort();
        }
        SendSegment(row, current_);
    } catch (...) {
        Abandon(row);
        if (round) why_ = StartFailureText(why);
    }
}

TSendOutcome TSegmentTransfer::Deliver(const std::vector<uint8_t>& unit, bool checkLink, bool noPassword) {
    TMainForm* window = MainForm.data();
    TSendFrameStream stream;
    stream.Write(unit.data(), unit.size());
    return watch_.Send([&] {
        if (!window) return;
        if (checkLink) window->CheckFrontLink();
        TSendEngine& engine = window->SendEngine();
        if (noPassword)
            engine.SendDownloadFrameFor(stream, 0x0F, 1, 0, target_);
        else
            engine.SendFrameFor(stream, 0x0F, 1, 0, target_);
    });
}

void TSegmentTransfer::SendSegment(int row, int64_t number) {
    if (!MainForm.data() || watch_.Gone()) return;
    // A step still posted is not taken after this send; a tick while it runs gives way.
    ++serial_;
    ++sending_;
    struct TEnd {
        int& n;
        ~TEnd() { --n; }
    } end{sending_};
    const std::optional<TUnit> unit = driver_.Unit(row, number);
    if (!unit) return;
    // The timer as after a send, whether the segment goes or not, so that its tick goes on
    // (retry rounds, or the group way's next segment). An answer that comes while the frame is
    // sent stops it.
    const bool last = way_.LastEndsWait && unit->Last;
    if (last)
        timer_->stop();
    else if (way_.NoAnswerMs > 0)
        timer_->start(ClockInterval(way_.NoAnswerMs));
    else
        timer_->start();
    // A segment that did not go (a link that is down, the terminal offline, its call failed
    // later) stops the run (NotSent), told about the run.
    if (!Deliver(unit->Bytes, true, unit->NoPassword).Left()) return;
    why_.clear();
    TFileRows rows = driver_.Rows();
    if (last && rows.Valid(row_)) rows.SetState(row_, TRowState::Done);
}

void TSegmentTransfer::SendStart(const std::vector<uint8_t>& unit) {
    // The group transfer's first frame: one that did not go (or whose call fails) ends it, told
    // once.
    startSent_ = Deliver(unit, false, false).Left();
}

void TSegmentTransfer::SendAlone(const std::vector<uint8_t>& unit) {
    TMainForm* window = MainForm.data();
    if (!window) return;
    TSendFrameStream stream;
    stream.Write(unit.data(), unit.size());
    window->SendEngine().SendFrameFor(stream, 0x0F, 1, 0, target_);
}

void TSegmentTransfer::Later(std::function<void()> step) {
    const int serial = serial_;
    QTimer::singleShot(0, form_, guarded([this, serial, step = std::move(step)] { Step(serial, step); }));
}

void TSegmentTransfer::Step(int serial, const std::function<void()>& step) {
    if (serial != serial_) return;
    const TToldAbout about(About());
    // Inside a call its send would be refused or fall behind it: it goes once that call has
    // ended.
    if (TickBlocked()) {
        QTimer::singleShot(ClockInterval(100), form_, guarded([this, serial, step] { Step(serial, step); }));
        return;
    }
    step();
}

void TSegmentTransfer::SendLater(int64_t segment) {
    Later([this, segment] {
        if (row_ != -1) SendSegment(row_, segment);
    });
}

bool TSegmentTransfer::TakeAnswer() {
    timer_->stop();
    // The terminal answered: no round of a tick without answer is needed any more.
    rounds_.Cancel();
    return row_ != -1 && !watch_.Gone();
}

void TSegmentTransfer::Confirmed(int32_t confirmed, const QString& refusedAtStart,
                                 const std::function<void()>& afterRefusal) {
    TFileRows rows = driver_.Rows();
    if (!rows.Valid(row_)) return;
    // The next segment (or the same again) leaves once this answer's handler has returned.
    if (confirmed == current_) {
        if (current_ == StrToInt(rows.Text(row_, kSegmentsField)) - 1) {
            rows.SetState(row_, TRowState::Done);
            row_ = -1;
            current_ = 0;
            CloseFile();
        } else {
            ++current_;
            rows.SetText(row_, kCurSegField, std::to_string(current_));
            SendLater(current_);
        }
    } else if (confirmed == -1) {
        // After a refusal the row stays the running one, its file open, until stopped.
        if (current_ == 0) {
            Prompt().Message(refusedAtStart);
        } else {
            rows.SetText(row_, kCurSegField, std::to_string(current_ + 1));
            if (afterRefusal) afterRefusal();
            rows.SetState(row_, TRowState::Idle);
        }
    } else {
        SendLater(current_);
    }
}

void TSegmentTransfer::Tick(const std::function<void()>& step) {
    // A tick of a run whose terminal has gone ends it (once).
    if (watch_.Gone()) return;
    // A tick inside a call, or while the rounds of a tick before run, gives way: nothing is
    // sent, counted or shown, and the timer goes on.
    if (TickBlocked() || rounds_.Running()) return;
    const TToldAbout about(About());
    try {
        // No answer within the time: three rounds of stop and resume, a second apart, from the
        // message loop, never inside this tick.
        if (step)
            step();
        else
            rounds_.Start(3);
    } catch (...) {
        timer_->stop();
        throw;
    }
}

void TSegmentTransfer::NextUnanswered(int row) {
    TFileRows rows = driver_.Rows();
    row_ = row;
    if (current_ != StrToInt(rows.Text(row, kSegmentsField)) - 1) {
        // After a segment that did not go (its file closed) the run goes on with the next: the
        // file is opened again, as a start opens it.
        if (!file_.isOpen()) {
            const QString name = driver_.FileOf(row);
            if (!OpenForReading(file_, name)) {
                row_ = -1;
                timer_->stop();
                why_ = CannotOpenText(name).toStdString();
                return EndIfNothingResumes();
            }
            rows.SetState(row, TRowState::Sending);
        }
        ++current_;
        rows.SetText(row, kCurSegField, std::to_string(current_));
        SendSegment(row, current_);
    } else {
        rows.SetState(row, TRowState::Done);
        row_ = -1;
        current_ = 0;
        CloseFile();
        timer_->stop();
    }
}

void TSegmentTransfer::Round() {
    if (watch_.Gone()) return rounds_.Cancel();
    const TToldAbout about(About());
    // What a round tells (its stop's "^_^还没开始下传文件^_^" when a failed send had stopped the
    // run, a send that fails again) is the notice's, about the run; a repeat counts on its entry.
    const TToldHold notice(About());
    try {
        StopRow();
        driver_.Resume();
    } catch (...) {
        timer_->stop();
        throw;
    }
}

void TSegmentTransfer::RoundsOver() {
    if (way_.RoundsOnce) timer_->stop();
    // A last round whose call is still under way ends the run when that call fails.
    EndIfNothingResumes();
}

void TSegmentTransfer::Stop() {
    rounds_.Cancel();
    watch_.Disarm();
    StopRow();
}

void TSegmentTransfer::StopRow() {
    timer_->stop();
    why_.clear();
    startSent_ = false;
    if (row_ == -1) return Prompt().Message(QStringLiteral("^_^还没开始下传文件^_^"));
    ++serial_;
    driver_.Rows().SetState(row_, TRowState::Idle);
    row_ = -1;
    CloseFile();
}
