#pragma once
// "手动校表": the terminal's own AC sampling calibrated by hand. The form sends its commands
// while it stays open; AFN 00H answers and the AFN 0CH F25 readings come back into it.
#include <QDialog>
#include <QPointer>
#include <cstdint>

#include "platform/CommandWatch.h"
#include "platform/Dialogs.h"

class QLabel;
class QLineEdit;
class QRadioButton;

class TA5F5XForm : public QDialog {
    Q_OBJECT
public:
    explicit TA5F5XForm(QWidget* owner);

    QLabel* LHint = nullptr;

    void BtnInitClick();
    void BtnCaliClick();
    void BtnCaliCVClick();
    void BtnClearAllClick();
    void BtnClearClick();

    // The pause between the F202 command and the F25 request, once F202 has gone; nothing is
    // processed meanwhile.
    static constexpr unsigned kCaliPauseMs = 4000;

private:
    void Hint(const char* text);
    void SubscribeAnswers();
    TCommandWatch watch_;  // sends 校电压电流's two frames: the second only after the first went
    // Closing the window is the operator's stop of its command: what it queued does not go.
    TOnClose closed_{*this, [this] { watch_.Disarm(); }};
};

// The form variable; the opener frees the form when it closes with Cancel.
extern QPointer<TA5F5XForm> A5F5XForm;

// The error command of each radio button: AFN 05H F203 to F208.
struct TA5F5XChoice {
    const char* Radio;
    const char* Edit;
    uint16_t Fn;
};
inline constexpr TA5F5XChoice kA5F5XChoices[] = {
    {"RBA10", "EdtA10", 203}, {"RBB10", "EdtB10", 204}, {"RBC10", "EdtC10", 205},
    {"RBA05", "EdtA05", 206}, {"RBB05", "EdtB05", 207}, {"RBC05", "EdtC05", 208},
};
