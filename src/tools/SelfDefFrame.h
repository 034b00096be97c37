#pragma once
// "自定义报文": a whole or partial frame typed in hex, sent by the console once, a given
// number of times or until stopped. A period send that stops on its own (its terminal gone, a
// send or a web-service call that failed) says why in lblState and, once, in the notice, shown
// or hidden; the menu shows a hidden window whose period send runs, or stopped unseen, again.
#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/SendEngine.h"
#include "platform/SendTarget.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

class TSelfDefForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelfDefForm(QWidget* owner = nullptr);

    void FormCreate();
    // "确定": the count restarts; period 0 sends once, a positive period sends now and on
    // every tick; any error stops the timer and hides "停止发送", a web-service call that failed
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
    // "取消": the window hidden.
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

    // The newest hidden window of owner whose period send runs or stopped while it was
    // hidden; null when none.
    static TSelfDefForm* Unseen(QWidget& owner);

    int32_t SendLimit() const { return FSendLimit; }
    int32_t SentCount() const { return FSentCount; }
    int32_t SendNumber() const { return FSendNumber; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // One frame through the console; one of a period send that did not go stops it (told once,
    // the failing send's words with it).
    void SendStep();
    void StopSending();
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
};
