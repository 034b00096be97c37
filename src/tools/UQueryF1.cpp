#include "tools/UQueryF1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "PubDef/AFN0C/PubACFrmG1.h"
#include "PubDef/Common/SysUtils.h"
#include "console/ToolOpeners.h"
#include "console/UnitMain.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"

QPointer<TFQueryF1> FQueryF1;

namespace {
// Marks the timer switched on while it has no ticks (interval 0).
const char* const kEnabledWithoutTicks = "enabledWithoutTicks";

void SetQueryTimer(QTimer& timer, bool on, int interval = 0) {
    timer.stop();
    timer.setProperty(kEnabledWithoutTicks, on && interval <= 0);
    if (!on) return;
    timer.setInterval(interval);
    if (interval > 0) timer.start();
}

void Increment(QLineEdit& edit) { edit.setText(QString::number(StrToInt(edit.text().toStdString()) + 1)); }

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

    // Only the answers of the terminal the cycle queries count.
    if (TMainForm* window = MainForm.data())
        clockReplies_ = window->ReplyDispatch().Replies().Subscribe(
            0x0C, 2, Typed<TAFNC_F2_Class>([this](const TAFNC_F2_Class&, const TReplyEvent& event) {
                if (const TMainForm* w = MainForm.data(); w && w->QueryF1Target().Answered(event)) CountReceived();
            }));
}

void TFQueryF1::ShowLastRun() {
    const TMainForm* window = MainForm.data();
    const TMainForm::TQueryF1Run* last = LastRun();
    if (!window || !last) return;
    EdtSend->setText(last->Sent);
    EdtRec->setText(last->Received);
    if (QueryTimerEnabled(*window->tmrQueryF1)) {
        btnStart->setEnabled(false);
    } else if (!last->Stopped.isEmpty()) {
        btnStop->setEnabled(false);
        lblState->setText(QStringLiteral("已停止：") + last->Stopped);
    }
}

void TFQueryF1::KeepCounters() {
    if (TMainForm::TQueryF1Run* last = LastRun()) {
        last->Sent = EdtSend->text();
        last->Received = EdtRec->text();
    }
}

void TFQueryF1::btnStartClick() {
    TMainForm* window = MainForm.data();
    if (!window) return;
    if (!window->CheckTermSelected()) {
        SetQueryTimer(*window->tmrQueryF1, false);
        return;
    }
    btnStart->setEnabled(false);
    btnStop->setEnabled(true);
    lblState->clear();
    EdtSend->setText(QStringLiteral("0"));
    EdtRec->setText(QStringLiteral("0"));
    KeepCounters();
    if (TMainForm::TQueryF1Run* last = LastRun()) last->Stopped.clear();
    // A text that is no number raises here, with the buttons already switched.
    const int interval = StrToInt(edtsec->text().toStdString());
    window->TakeQueryF1Target();
    SetQueryTimer(*window->tmrQueryF1, true, interval);
}

void TFQueryF1::btnStopClick() {
    if (TMainForm* window = MainForm.data()) SetQueryTimer(*window->tmrQueryF1, false);
    btnStart->setEnabled(true);
    btnStop->setEnabled(false);
}

void TFQueryF1::CountSent() {
    Increment(*EdtSend);
    KeepCounters();
}

void TFQueryF1::StopQuery(const QString& why) {
    btnStopClick();
    lblState->setText(QStringLiteral("已停止：") + why);
}

void TFQueryF1::CountReceived() {
    Increment(*EdtRec);
    KeepCounters();
}

namespace {
[[maybe_unused]] const bool registered = RegisterToolForm<TFQueryF1>("mniN6", &FQueryF1);
}  // namespace
