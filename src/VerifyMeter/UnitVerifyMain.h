#pragma once
// "自动校表": up to 16 terminals on a test bench calibrated in one run. The bench is raised,
// each ticked position connected and told to initialise and calibrate voltage and current,
// its AFN 0CH F25 readings checked against the bench, then per phase and power factor the
// bench's measured error sent back (AFN 05H F203-F208) until it lies inside the limits.
// Frames go to the terminal selected in the main console when "校  表" was pressed, whatever
// frames select meanwhile, and only that terminal's answers (its denial, its F25 readings)
// count; waits run on the wait clock.
#include <QDialog>
#include <QPointer>
#include <array>
#include <cstdint>
#include <string>

#include "platform/CommandWatch.h"
#include "platform/Dialogs.h"
#include "platform/SendTarget.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class THP8320;
class TSendFrameStream;
struct TReplyEvent;

class TfrmVerifyMain : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVerifyMain(QWidget* owner = nullptr);
    ~TfrmVerifyMain() override;

    static constexpr int kPositions = 16;

    // The F25 check: 0 none, 1 readings inside the limits, 2 outside.
    uint8_t F25Result() const { return FF25Result; }
    // The terminal's readings of an AFN 0CH F25 answer (whole volts, amperes).
    void CheckF25Reply(int Ua, int Ub, int Uc, double Ia, double Ib, double Ic);
    // The run's terminal denied a request (AFN 00H F2 or F3): the log says to start again, and
    // the run ends at once.
    void Denied();

    void butVerifyClick();
    void butSourceClick();
    void butCloseSourceClick();
    void butStopClick();
    void cbTermTypeChange();
    void cbEstradeChange();
    void cbMetersChange();

    // The whole sequence on the bench "凯 普 台 体"; false when the bench did not rise (the
    // caller logs how the run ended).
    bool RunAutoCalibration();
    // One power step: phase "IA", "IB" or "IC", the error frame's Fn, at 0.5L or 1.0L.
    void PowerStep(const QString& phase, uint16_t fn, bool pf05);

    // Lets the window process its messages for ms on the wait clock; during a run a stop
    // ends the run at once.
    void WaitProcessing(unsigned ms);

    void Log(const std::string& line);
    THP8320& Bench() { return *FBench; }
    bool Marked(int position) const;
    bool Succeeded(int position) const { return FSuccess[static_cast<size_t>(position - 1)]; }

private:
    struct TStopped {};
    bool FourWire() const;
    bool Ticked(int position) const;
    void Mark(int position, bool on);
    void SetSucceeded(int position, bool on);
    void ThrowIfStopped() const;
    // Whether an answer is the running run's terminal's (its address, on its connection).
    bool RunsTerminal(const TReplyEvent& event) const;
    void Stop();
    void SendError(uint16_t fn, double error);
    // A frame of the run, to its terminal, through the run's watch.
    // linkCheck: the front-end link is opened first when it is down.
    void SendToTarget(TSendFrameStream& stream, uint8_t afn, uint16_t fn, uint16_t pn, bool linkCheck = false);
    bool TryRaise();

    THP8320* FBench;
    QComboBox* cbTermType = nullptr;
    QComboBox* cbEstrade = nullptr;
    QComboBox* cbMeters = nullptr;
    std::array<QCheckBox*, kPositions> cb{};
    std::array<QLineEdit*, kPositions> edtError{};
    QLineEdit* edtPlusMin = nullptr;
    QLineEdit* edtPlusMax = nullptr;
    QLineEdit* edtCurrMin = nullptr;
    QLineEdit* edtCurrMax = nullptr;
    QPushButton* butSource = nullptr;
    QPushButton* butVerify = nullptr;
    QPlainTextEdit* memoLog = nullptr;

    bool FStop = false;
    bool FRunning = false;
    int FWake = 0;
    uint8_t FF25Result = 0;
    TSendTarget FTarget;  // the terminal of the run
    // Sends the run's frames; ends the run at its first that did not go (its call's failure
    // too), told once, and its log says why.
    TCommandWatch FWatch;
    std::array<bool, kPositions> FSuccess{};
    // Closing the window is the operator's stop: a run in progress ends at once (its wait, or a
    // frame's wait for the link), and what it queued does not go.
    TOnClose FClosed{*this, [this] {
                         Stop();
                         FWatch.Disarm();
                     }};
};

// The form variable: set while the window exists.
extern QPointer<TfrmVerifyMain> frmVerifyMain;
