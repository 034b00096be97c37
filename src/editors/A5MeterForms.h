#pragma once
// The AFN 05H meter command forms: the terminal's meter time setting switched on or off (F30),
// a meter's switch opened or closed (F40), a calibration error for the AC sampling (F54 to
// F58, one form), all events of one event code deleted (F57 of its own item) and the
// communication test request (F90). The forms only check their fields; the entries at the
// end of the source build and send the data unit on OK.
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <string>

#include "editors/EditorBase.h"

class TA5F30SetForm : public TEditorForm {
public:
    explicit TA5F30SetForm(QWidget* owner = nullptr);
};

class TA5F40Form : public TEditorForm {
public:
    explicit TA5F40Form(QWidget* owner = nullptr);
};

class TA5F53setFrm : public TEditorForm {
public:
    explicit TA5F53setFrm(QWidget* owner = nullptr);
};

class TA5F57Frm : public TEditorForm {
public:
    explicit TA5F57Frm(QWidget* owner = nullptr);
};

class TFA5F90 : public TEditorForm {
public:
    explicit TFA5F90(QWidget* owner = nullptr);
};

extern QPointer<TA5F30SetForm> A5F30SetForm;
extern QPointer<TA5F40Form> A5F40Form;
extern QPointer<TA5F53setFrm> A5F53setFrm;
extern QPointer<TA5F57Frm> A5F57Frm;
extern QPointer<TFA5F90> FA5F90;

// The calibration error text as the form accepts it: an integer part of at most two digits or
// a sign and two digits below 80, and, after a ".", one to four fraction digits. A text
// without "." is all integer part.
bool CalibrationTextValid(const QString& text);

// The F40 password: the four hexadecimal digit pairs of the trimmed text, first pair first
// (TypedHex); any other text raises ConversionError naming "密码": a digit without its pair is
// never read as a byte of its own.
std::array<uint8_t, 4> MeterSwitchPassword(const std::string& text);

// Config.INI: the password F40 starts with (empty unless set).
inline constexpr const char* kMeterSwitchSection = "A5F40Set";
inline constexpr const char* kMeterSwitchKey = "Password";

// The forms the program creates at start-up, so that answers find them (owner: window).
void CreateStartupMeterForms(QWidget* window);
