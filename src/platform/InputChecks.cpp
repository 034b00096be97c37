#include "platform/InputChecks.h"

#include <QLineEdit>
#include <QWidget>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/SysUtils.h"
#include "platform/TypedFields.h"
#include "platform/UiPrompt.h"

namespace {

std::string Utf8(const QString& s) { return s.toStdString(); }

// A control character inside what a check reads is what makes the text no value, and the box's
// fixed words would not say so: refused first, naming the field and the character.
void RefuseInnerChar(QLineEdit* edit) { RefuseEditControlChars(*edit, TControlCharsAt::Inside); }

// The trimmed text goes back into the edit before anything is judged.
std::string TrimBack(QLineEdit* edit) {
    RefuseInnerChar(edit);
    const std::string s = Trim(Utf8(edit->text()));
    const QString trimmed = QString::fromStdString(s);
    if (edit->text() != trimmed) edit->setText(trimmed);
    return s;
}

// Shows a failed result: focus and box in the check's order, then abandon the handler.
void RaiseCheckResult(const TCheckResult& result, QWidget* control) {
    if (result.Ok) return;
    // A text holding a character the edit does not show is refused for it: it is left selected.
    if (control && result.Focus == TCheckFocus::Before) {
        control->setFocus();
        SelectUnseenChar(*control);
    }
    const QString msg = QString::fromStdString(result.Msg);
    if (result.Box == TCheckBox::Plain)
        Prompt().Message(msg);
    else
        Prompt().Information(msg);
    if (control && result.Focus == TCheckFocus::After) {
        control->setFocus();
        SelectUnseenChar(*control);
    }
    throw SilentAbort();
}

}  // namespace

void CheckIntEdit(QLineEdit* edit, int32_t& value, int32_t min, int32_t max, const QString& name, bool allowNegative) {
    const std::string s = TrimBack(edit);
    RaiseCheckResult(ValidateIntEdit(s, value, min, max, Utf8(name), allowNegative), edit);
}

void CheckNamedIntEdit(QLineEdit* edit, int32_t& value, int32_t min, int32_t max, const QString& name) {
    const std::string s = TrimBack(edit);
    RaiseCheckResult(NamedRefusal(ValidateIntEdit(s, value, min, max, Utf8(name), false), Utf8(name)), edit);
}

void CheckIntMaskEdit(QLineEdit* edit, int32_t& value, int32_t min, int32_t max, const QString& name,
                      bool allowNegative) {
    CheckIntEdit(edit, value, min, max, name, allowNegative);
}

void CheckFloatEdit(QLineEdit* edit, bool allowEmpty, bool allowNegative) {
    const std::string s = TrimBack(edit);
    RaiseCheckResult(ValidateFloatEdit(s, allowEmpty, allowNegative), edit);
}

void CheckIPEdit(QLineEdit* edit, TIPAddress& address) {
    RefuseInnerChar(edit);
    RaiseCheckResult(ValidateIPEdit(Utf8(edit->text()), address), edit);
}

void RaiseValuesCheck(const TCheckResult& result) { RaiseCheckResult(result, nullptr); }

void ShowCheckError(bool failed, const QString& msg, QWidget* control) {
    RaiseCheckResult(ValidateCheckError(failed, Utf8(msg)), control);
}

void CheckIntRange(QLineEdit* edit, int32_t min, int32_t max) {
    RefuseEditControlChars(*edit, TControlCharsAt::Anywhere);
    CheckIntRange(edit->text(), min, max);
}

void CheckInt64Range(QLineEdit* edit, int64_t min, int64_t max) {
    RefuseInnerChar(edit);
    CheckInt64Range(QString::fromStdString(Trim(Utf8(edit->text()))), min, max);
}

void CheckFloatRange(QLineEdit* edit, double min, double max) {
    RefuseEditControlChars(*edit, TControlCharsAt::Anywhere);
    CheckFloatRange(edit->text(), min, max);
}

void CheckIntRange(const QString& s, int32_t min, int32_t max) {
    RaiseCheckResult(ValidateIntRange(Utf8(s), min, max), nullptr);
}

void CheckInt64Range(const QString& s, int64_t min, int64_t max) {
    RaiseCheckResult(ValidateInt64Range(Utf8(s), min, max), nullptr);
}

void CheckFloatRange(const QString& s, double min, double max) {
    RaiseCheckResult(ValidateFloatRange(Utf8(s), min, max), nullptr);
}
