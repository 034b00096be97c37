#pragma once
// TAddTermForm: the address dialog of the terminal list. The opener writes the mode into
// Label2 ("1" adding, "2" modifying), may preset TermEdit, and reads TermEdit after OK.
// The opener's Check refuses a text before the dialog closes, saying why; the opener's Rule
// (the address the list takes, with an example) stands under the edit, and the characters the
// key filter dropped are named below it until the edit holds an address that is taken.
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
    // config.AddrType sets the address's length each time the form is shown.
    TAddTermForm(QWidget* owner, const TMainStationConfigRecord& config);

    // 8 characters, or 9 in the decimal address mode.
    void FormShow();
    // Whether a typed character reaches TermEdit: backspace, 0-9 and A-F only (its key filter,
    // platform/KeyFilter.h: a paste goes in whole).
    static bool TermEditKeyPress(QChar key);
    // In mode "1" a complete address moves the focus to SureButton. An address that is taken
    // clears the hint of dropped characters.
    void TermEditChange();
    // Whether the edit holds an address that is taken: Check's verdict, or (no Check) a complete one.
    bool TermEditTaken() const;
    // OK: the text is checked (its length, 8 or 9 characters as shown, then Check); a refusal is
    // shown and the dialog stays open.
    void SureButtonClick();

    // The refusal of a text ("" when it is taken); none: every text is taken.
    std::function<QString(const QString& text)> Check;
    // The address the list takes, shown under the edit (none: no line).
    void SetRule(const QString& rule);

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* TermEdit;
    QLabel* LblRule;  // the address the list takes
    QLabel* LblHint;  // the characters dropped, and why
    QPushButton* SureButton;
    QPushButton* CancelButton;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowDropped(QChar c);
    const TMainStationConfigRecord& config_;
    QString dropped_;  // each dropped character once, in the order typed
};

// The form unit's variable; the terminal list keeps the one instance here.
extern QPointer<TAddTermForm> AddTermForm;
