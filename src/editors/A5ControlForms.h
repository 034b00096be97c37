#pragma once
// The AFN 05H control command forms (remote trip, closing permission, power control, power
// keeping, clock setting, Chinese message, capacitors, meter-reading ports, meter clock,
// self-maintenance, AT command, meter parameter maintenance), the AFN 01H reset form and the
// AFN 54H F1 form. The forms only check their fields; the entries at the end of the source
// build and send the data unit on OK.
#include <QPointer>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "editors/EditorBase.h"

class QPlainTextEdit;
class QTimer;
class TDateEdit;
class TMainForm;
class TMenuHandlers;
class TTimeEdit;

// The range check these forms share: a non-negative number that is not empty, then the
// integer read from it inside min..max, else message.
TFieldCheck ControlRangeCheck(const char* control, int32_t min, int32_t max, const QString& message);
// The number of a checked edit for the one-byte field the entries write; uncut, so that the
// field's setter refuses a number the edit's check let past.
inline uint64_t Byte(const TControlValues& v, const char* name) { return static_cast<uint64_t>(v.Int(name)); }

class TA5F1SetForm : public TEditorForm {
public:
    explicit TA5F1SetForm(QWidget* owner = nullptr);
};

class TA5F2SetForm : public TEditorForm {
public:
    explicit TA5F2SetForm(QWidget* owner = nullptr);
};

class TA5F9SetForm : public TEditorForm {
public:
    explicit TA5F9SetForm(QWidget* owner = nullptr);
};

class TA5F12SetForm : public TEditorForm {
public:
    explicit TA5F12SetForm(QWidget* owner = nullptr);
};

class TA5F25SetForm : public TEditorForm {
public:
    explicit TA5F25SetForm(QWidget* owner = nullptr);
};

class TA5F31SetForm : public TEditorForm {
public:
    explicit TA5F31SetForm(QWidget* owner = nullptr);
    TDateEdit* DateTimePicker1;
    TTimeEdit* DateTimePicker2;
    QTimer* Timer1;
    // Both pickers to the current time (every tick of Timer1 while "自动与时钟同步" is ticked).
    void Synchronize();
};

class TA5F32SetForm : public TEditorForm {
public:
    explicit TA5F32SetForm(QWidget* owner = nullptr);
    QPlainTextEdit* Memo1;
};

// F41 and F42 share the layout.
class TA5CapacitorForm : public TEditorForm {
public:
    TA5CapacitorForm(QWidget* owner, const char* className, const QString& caption, uint16_t fn);
};
class TA5F41SetForm : public TA5CapacitorForm {
public:
    explicit TA5F41SetForm(QWidget* owner = nullptr);
};
class TA5F42SetForm : public TA5CapacitorForm {
public:
    explicit TA5F42SetForm(QWidget* owner = nullptr);
};

class TA5F49Frm : public TEditorForm {
public:
    explicit TA5F49Frm(QWidget* owner = nullptr);
};

class TA5F56Frm : public TEditorForm {
public:
    explicit TA5F56Frm(QWidget* owner = nullptr);
};

class TA5F63SetForm : public TEditorForm {
public:
    explicit TA5F63SetForm(QWidget* owner = nullptr);
};

class TA5F88SetForm : public TEditorForm {
public:
    explicit TA5F88SetForm(QWidget* owner = nullptr);
    QPlainTextEdit* Memo1;
};

class TFA5F149 : public TEditorForm {
public:
    explicit TFA5F149(QWidget* owner = nullptr);
};

class TA1SetForm : public TEditorForm {
public:
    explicit TA1SetForm(QWidget* owner = nullptr);
    // F4 hidden for the types 0, 5 and 6, F9 and F10 shown for all others.
    void ShowChoicesFor(int termType);
    // The Fn of the checked choice.
    uint16_t ChosenFn() const;
};

class TA54F1SetForm : public TEditorForm {
public:
    explicit TA54F1SetForm(QWidget* owner = nullptr);
};

extern QPointer<TA5F1SetForm> A5F1SetForm;
extern QPointer<TA5F2SetForm> A5F2SetForm;
extern QPointer<TA5F9SetForm> A5F9SetForm;
extern QPointer<TA5F12SetForm> A5F12SetForm;
extern QPointer<TA5F25SetForm> A5F25SetForm;
extern QPointer<TA5F31SetForm> A5F31SetForm;
extern QPointer<TA5F32SetForm> A5F32SetForm;
extern QPointer<TA5F41SetForm> A5F41SetForm;
extern QPointer<TA5F42SetForm> A5F42SetForm;
extern QPointer<TA5F49Frm> A5F49Frm;
extern QPointer<TA5F56Frm> A5F56Frm;
extern QPointer<TA5F63SetForm> A5F63SetForm;
extern QPointer<TA5F88SetForm> A5F88SetForm;
extern QPointer<TFA5F149> FA5F149;
extern QPointer<TA1SetForm> A1SetForm;
extern QPointer<TA54F1SetForm> A54F1SetForm;

// The F9 total-add groups of the comma-separated text, as (DA1, DA2) per group of eight in
// ascending order; a number outside 1..2040 shows its message and abandons (SilentAbort).
std::vector<std::pair<uint8_t, uint8_t>> F9Groups(const std::string& text);

// The bytes F61 writes to the serial port: "rs232", LF, CR.
const std::vector<uint8_t>& Rs232Command();
// F61: the terminal's console switched to RS232 over the serial component.
void SwitchToRs232(TMainForm& window);

// The commands of this file that have no editor entry (F61) into the menu dispatch.
void RegisterControlCommands(TMenuHandlers& handlers);
// The forms the program creates at start-up, so that answers find them (owner: window).
void CreateStartupControlForms(QWidget* window);
