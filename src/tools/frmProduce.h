#pragma once
// "生产调试": on the production line, a terminal's communication parameters (F1, F3, F4, F7)
// from stored plans, its address and clock, its reset, the check of its parameter CRC against
// an image file, and the calibration commands F220-F223, all sent to the terminal selected
// in the main console. Answers come back into the form while it shows; its verdicts (the
// confirmation, the clock's error, the CRC check) only from the terminal it asked.
#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/CommandWatch.h"
#include "platform/Dialogs.h"
#include "platform/SendTarget.h"

class QTimer;
class TSendFrameStream;
struct TReplyEvent;

class TProduceForm : public QDialog {
    Q_OBJECT
public:
    explicit TProduceForm(QWidget* owner = nullptr);

    // The plan entries of CBPlan ("方案5" twice: entries 5 and 6 are separate plans).
    static const std::vector<std::string>& PlanNames();

    // The computer's clock (tests give their own).
    static std::function<QDateTime()> Clock;

    void BtnCommParamSetClick();
    void BtnCommParamGetClick();
    void BtnOKClick();
    void CBLockClick();
    void BtnPlanClick();
    void CBPlanSelect();
    void BtnAddrParamSetClick();
    void BtnAddrParamGetClick();
    void rb201Click();
    void rb250Click();
    void BtnSetTimeClick();
    void BtnGetTimeClick();
    void BtnResetClick();
    void BtnSeekFileClick();
    void BtnCheckClick();
    void Button1Click();
    void RadioButtonClick();

    // The plan of CBPlan's entry index into the controls, and the address Fn.
    void LoadPlan(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Info(const std::string& line);
    void ClearInfo();
    // To the selected terminal, or inside a sequence to the terminal it started for; that
    // terminal is the one asked. linkCheck: the front-end link is opened first when it is down.
    void SendUnit(uint8_t afn, uint16_t fn, const std::function<void(TSendFrameStream&)>& write,
                  bool linkCheck = false);
    void Query(uint8_t afn, uint16_t fn);
    // A command of several frames with pauses between takes the selected terminal while the
    // object lives: each of its frames goes there, whatever frames select meanwhile, through
    // the form's watch (run_), kept after the sequence while its calls may end.
    class TSequence {
    public:
        explicit TSequence(TProduceForm& form);
        ~TSequence() { form_.inSequence_ = false; }
        TSequence(const TSequence&) = delete;
        TSequence& operator=(const TSequence&) = delete;

    private:
        TProduceForm& form_;
    };
    // The pause between the frames of a sequence; a sequence that ended meanwhile (a call of
    // it failed, the window closed) goes no further, at once.
    void Pause(unsigned ms);
    // A single request whose send would wait: refused while another wait runs, before the
    // message pane changes.
    void RefuseIfRequestWaits();
    void SetLocked(bool locked);
    void SubscribeAnswers();
    void SubscribeAddressFills();
    void RefreshSysTime();

    // Whether an answer is the asked terminal's (its address, on its connection).
    bool FromAsked(const TReplyEvent& event) const;

    QTimer* FClock = nullptr;
    // The terminal the last command asked (the sequence's, while one is under way); empty
    // before the first.
    TSendTarget asked_;
    bool inSequence_ = false;
    TCommandWatch run_;  // sends a sequence's frames, ends it at its first that did not go
    // Closing the window is the operator's stop of its sequence: what it queued does not go.
    TOnClose closed_{*this, [this] { run_.Disarm(); }};
};

extern QPointer<TProduceForm> ProduceForm;
