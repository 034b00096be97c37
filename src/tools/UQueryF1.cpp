/*
 * Drives the main window's tmrQueryF1 from a small dialog and shows the figures of its run. The
 * timer, the counters and the reason for a stop belong to the main window, so this dialog keeps no
 * state of the run and reads it back through LastRun when it is built. Without a main window the
 * buttons and displays have nothing to work on, and the methods skip that part.
 */
#include "tools/UQueryF1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>

#include "PubDef/Common/SysUtils.h"
#include "console/ToolOpeners.h"
#include "console/UnitMain.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/TypedFields.h"

QPointer<TFQueryF1> FQueryF1;

namespace {
// Marks the timer switched on while it has no ticks (interval 0).
const char* const kEnabledWithoutTicks = "enabledWithoutTicks";

// The mark is written before the early return, so switching off clears it as well. On with 60
// starts the timer unmarked; on with 0 leaves it stopped but marked, and QueryTimerEnabled answers
// true for both.
void SetQueryTimer(QTimer& timer, bool on, int interval = 0) {
    timer.stop();
    timer.setProperty(kEnabledWithoutTicks, on && interval <= 0);
    if (!on) return;
    timer.setInterval(interval);
    if (interval > 0) timer.start();
}

// The main window's record of the cycle's last run, for a window opened later.
TMainForm::TQueryF1Run* LastRun() {
    TMainForm* window = MainForm.data();
    return window ? &window->QueryF1Last : nullptr;
}
}  // namespace

bool QueryTimerEnabled(const QTimer& timer) {
    return timer.isActive() || timer.property(kEnabledWithoutTicks).toBool();
}

TFQueryF1::TFQueryF1(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TFQueryF1"));
    setWindowTitle(QStringLiteral("定时查询日历时钟"));
    auto* layout = new QVBoxLayout(this);
    BuildControls(*this, *layout,
                  {Ctl::Edit("edtsec", QStringLiteral("循环时间"), QStringLiteral("60")),
                   Ctl::Label("", QStringLiteral("毫秒")),
                   Ctl::Button("btnStart", QStringLiteral("开始")),
                   Ctl::Button("btnStop", QStringLiteral("停止")),
                   Ctl::Group(QStringLiteral("统计"), 2),
                   Ctl::Edit("EdtSend", QStringLiteral("发出:"), QStringLiteral("0")),
                   Ctl::Label("", QStringLiteral("条")),
                   Ctl::Edit("EdtRec", QStringLiteral("收到:"), QStringLiteral("0")),
                   Ctl::Label("", QStringLiteral("条")),
                   Ctl::EndGroup(),
                   Ctl::Label("lblState", {})});
    edtsec = findChild<QLineEdit*>(QStringLiteral("edtsec"));
    btnStart = findChild<QPushButton*>(QStringLiteral("btnStart"));
    btnStop = findChild<QPushButton*>(QStringLiteral("btnStop"));
    EdtSend = findChild<QLineEdit*>(QStringLiteral("EdtSend"));
    EdtRec = findChild<QLineEdit*>(QStringLiteral("EdtRec"));
    lblState = findChild<QLabel*>(QStringLiteral("lblState"));
    lblState->setWordWrap(true);
    connect(btnStart, &QPushButton::clicked, this, guarded([this] { btnStartClick(); }));
    connect(btnStop, &QPushButton::clicked, this, guarded([this] { btnStopClick(); }));
    ShowLastRun();
}

// While the cycle runs, "开始" is disabled so it can't be started twice. A recorded reason means it
// stopped on its own, and then "停止" is disabled instead. With neither, the buttons stay as built.
void TFQueryF1::ShowLastRun() {
    const TMainForm* window = MainForm.data();
    const TMainForm::TQueryF1Run* last = LastRun();
    if (!window || !last) return;
    ShowCounters();
    if (QueryTimerEnabled(*window->tmrQueryF1)) {
        btnStart->setEnabled(false);
    } else if (!last->Stopped.isEmpty()) {
        btnStop->setEnabled(false);
        lblState->setText(QStringLiteral("已停止：") + last->Stopped);
    }
}

void TFQueryF1::ShowCounters() {
    if (const TMainForm::TQueryF1Run* last = LastRun()) {
        EdtSend->setText(QString::number(last->Sent));
        EdtRec->setText(QString::number(last->Received));
    }
}

void TFQueryF1::btnStartClick() {
    TMainForm* window = MainForm.data();
    if (!window) return;
    // A failed selection check also ends a cycle that was running, and leaves the buttons and
    // counters alone.
    if (!window->CheckTermSelected()) {
        SetQueryTimer(*window->tmrQueryF1, false);
        return;
    }
    // Read before anything changes: a text that is no number is refused naming 循环时间, the
    // buttons, the counters and the timer as they were.
    const int interval = static_cast<int>(
        EditWhole(*edtsec, TFieldRange::Whole(std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    btnStart->setEnabled(false);
    btnStop->setEnabled(true);
    lblState->clear();
    // Resetting the whole record drops the old stop reason along with the counters, so a window
    // opened later doesn't show it for this run. The timer is switched on last, once the record
    // and the target are set.
    if (TMainForm::TQueryF1Run* last = LastRun()) *last = {};
    ShowCounters();
    window->TakeQueryF1Target();
    SetQueryTimer(*window->tmrQueryF1, true, interval);
}

void TFQueryF1::btnStopClick() {
    // The timer goes off before the main window is told. The buttons are set even when there is no
    // main window.
    if (TMainForm* window = MainForm.data()) {
        SetQueryTimer(*window->tmrQueryF1, false);
        window->StopQueryF1ByOperator();
    }
    btnStart->setEnabled(true);
    btnStop->setEnabled(false);
}

// The reason is just displayed here and not stored; ShowLastRun takes it from the main window's
// record.
void TFQueryF1::StopQuery(const QString& why) {
    if (TMainForm* window = MainForm.data()) SetQueryTimer(*window->tmrQueryF1, false);
    btnStart->setEnabled(true);
    btnStop->setEnabled(false);
    lblState->setText(QStringLiteral("已停止：") + why);
}

namespace {
[[maybe_unused]] const bool registered = RegisterToolForm<TFQueryF1>("mniN6", &FQueryF1);
}  // namespace
