#pragma once
// "定时查询日历时钟": starts and stops the console's cyclic clock query (tmrQueryF1, AFN 0CH
// F2) and shows the requests sent and the answers of its terminal received (the main window
// counts them, whether the window exists or not). A window opened again shows the last run:
// its counters, whether it runs, and why it stopped on its own (the notice said so too,
// window or not).
#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class TFQueryF1 : public QDialog {
    Q_OBJECT
public:
    explicit TFQueryF1(QWidget* owner = nullptr);

    // "开始": no terminal selected: the timer off; otherwise the counters reset and the timer
    // on with edtsec milliseconds, for the terminal selected now.
    void btnStartClick();
    // "停止": the timer off, "开始" on, "停止" off.
    void btnStopClick();
    // The counters of the run (the main window counts them, whether this window exists or not).
    Q_INVOKABLE void ShowCounters();
    // The cycle stopped on its own, for why.
    Q_INVOKABLE void StopQuery(const QString& why);

    QLineEdit* edtsec;
    QPushButton* btnStart;
    QPushButton* btnStop;
    QLineEdit* EdtSend;
    QLineEdit* EdtRec;
    QLabel* lblState;

private:
    // A window opened after a run shows that run: its counters, its buttons as it left them,
    // and why it stopped on its own.
    void ShowLastRun();
};

extern QPointer<TFQueryF1> FQueryF1;

// Whether the query timer is switched on. An interval of 0 leaves it switched on without
// ticks: it is marked, not started (a 0 ms timer would fire without pause).
bool QueryTimerEnabled(const QTimer& timer);
