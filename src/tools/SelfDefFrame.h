#pragma once
// "自定义报文": a whole or partial frame typed in hex, sent by the console once, a given
// number of times or until stopped. A period send goes on while its window is closed; one
// that stops on its own (its terminal gone, a send or a web-service call that failed) says why
// in lblState and, once, in the notice, shown or closed. A closed window is freed once its
// period send has ended; the menu shows a closed window whose period send runs again, or a
// new one showing the last run of one freed after its period send stopped on its own unseen
// (its counters, its inputs and why it stopped, kept by the main window meanwhile).
#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/SendEngine.h"
#include "console/ToolOpeners.h"
#include "platform/SendTarget.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class TMainForm;

class TSelfDefForm : public QDialog, public TToolRun {
    Q_OBJECT
public:
    explicit TSelfDefForm(QWidget* owner = nullptr);

    void FormCreate();
    // "确定": a text that is no hex pairs (a pair that is no hex number, a last digit without its
    // pair) is refused naming it by DataL, and nothing starts or changes; else the count
    // restarts; period 0 sends once, a positive period sends now and on every tick; any error
    // stops the timer and hides "停止发送", a web-service call that failed
    // (its time-out, an HTTP error, the service's exception answer) too. The frames go to the
    // terminals selected now, whatever is selected later; when one of them leaves the list the
    // sending stops. A period send that stops on its own says why in lblState and the notice.
    void Button1Click();
    // "完全自定义报文" (also bound to "不校验合法性", which leaves the label) and
    // "部分自定义报文": the label of the text.
    void Radio1Click();
    void Radio2Click();
    // One send of the cycle; a tick while a web-service call is under way or queued (the
    // tool's own, or the operator's) is skipped without being counted.
    void tmr1Timer();
    // "停止发送": the timer off; the button stays.
    void btnStopClick();
    // "取消": the window closed (a period send goes on; the window is freed once it has ended).
    void btnCancelClick();

    QPlainTextEdit* Frame;
    QLabel* DataL;
    QRadioButton* Radio1;
    QRadioButton* Radio2;
    QRadioButton* Radio3;
    QLineEdit* edttime;
    QComboBox* cbbUnit;
    QLineEdit* edtSendCount;
    QLineEdit* edt1;
    QPushButton* Button1;
    QPushButton* btnStop;
    QPushButton* btnCancel;
    QLabel* lblState;  // why the period send stopped on its own
    QTimer* tmr1;

    // What the menu shows for owner rather than a new window: the newest of the closed windows
    // whose period send runs and of the runs that stopped on their own unseen (a new window
    // showing that run); null when there is none.
    static TSelfDefForm* OpenAgain(QWidget& owner);

    // The period send runs, or a send of the tool is under way.
    bool RunGoesOn() const override;

    int32_t SendLimit() const { return FSendLimit; }
    int32_t SentCount() const { return FSentCount; }
    int32_t SendNumber() const { return FSendNumber; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // One frame through the console; one of a period send that did not go stops it (told once,
    // the failing send's words with it).
    void SendStep();
    // The lines of the text as typed.
    std::vector<std::string> FrameLines() const;
    void SendOnce(TMainForm& window);
    void StopSending();
    // Closed and nothing of it runs: freed; a period send that stopped on its own unseen is
    // kept by the owner for the next opening.
    void FreeIfEnded();
    // A send now would fall inside a send of the tool's own, or behind a web-service call.
    bool TickBlocked() const;
    // The terminals of a sending that starts now, watched until the next.
    void TakeTargets();

    int32_t FSendLimit = 0;
    int32_t FSentCount = 0;
    int32_t FSendNumber = 0;
    bool inCall_ = false;  // a send of this tool runs
    std::vector<TSendTarget> targets_;
    TCommandWatch watch_;  // sends the period send's frames, ends it when it stops on its own
    bool stoppedUnseen_ = false;  // the period send stopped on its own while hidden
    // The windows in the order they were made, for OpenAgain.
    uint64_t serial_;
};
