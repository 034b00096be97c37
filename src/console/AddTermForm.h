#pragma once
// TAddTermForm: the address dialog of the terminal list. The opener writes the mode into
// Label2 ("1" adding, "2" modifying), may preset TermEdit, and reads TermEdit after OK.
// The opener's Check refuses a text before the dialog closes, saying why; the opener's Rule
// (the address the list takes, with an example) stands under the edit, and a character the key
// filter drops is explained below it.
#include <QDialog>
#include <QPointer>
#include <functional>

#include "console/Config.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TAddTermForm : public QDialog {
    Q_OBJECT
public:
    // config.AddrType sets the length limit each time the form is shown.
    TAddTermForm(QWidget* owner, const TMainStationConfigRecord& config);

    // 8 characters, or 9 in the decimal address mode.
    void FormShow();
    // Whether a typed character reaches TermEdit: backspace, 0-9 and A-F only.
    static bool TermEditKeyPress(QChar key);
    // In mode "1" a complete address moves the focus to SureButton.
    void TermEditChange();
    // OK: the text is checked (Check); a refusal is shown and the dialog stays open.
    void SureButtonClick();

    // The refusal of a text ("" when it is taken); none: every text is taken.
    std::function<QString(const QString& text)> Check;
    // The address the list takes, shown under the edit (none: no line).
    void SetRule(const QString& rule);

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* TermEdit;
    QLabel* LblRule;  // the address the list takes
    QLabel* LblHint;  // why a typed character was dropped
    QPushButton* SureButton;
    QPushButton* CancelButton;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const TMainStationConfigRecord& config_;
};

// The form unit's variable; the terminal list keeps the one instance here.
extern QPointer<TAddTermForm> AddTermForm;
