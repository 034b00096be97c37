#pragma once
// The input checks every editor runs before it builds a data unit. A check that fails shows
// its message through the UiPrompt, puts the focus on the offending field where it has one,
// and raises SilentAbort, so the handler ends with nothing half built or sent. A check that
// returns has valid input. A check of an edit refuses a control character inside its text first,
// naming the field and the character (ConversionError), the edit focused with it selected.
#include <cstdint>

#include <QString>

#include "PubDef/Checks/PubCheck.h"

class QLineEdit;
class QWidget;

// Trims the edit's text, writes it back, and gives the integer in Value. Max < Min skips the
// range test; an empty Name reads "数值" in the range message.
void CheckIntEdit(QLineEdit* edit, int32_t& value, int32_t min, int32_t max, const QString& name, bool allowNegative);
// The same, and every refusal names the field (see NamedRefusal): for a form whose fields
// share one box, where "输入的数值不正确!" alone would not tell which.
void CheckNamedIntEdit(QLineEdit* edit, int32_t& value, int32_t min, int32_t max, const QString& name);
// The same on an edit with an input mask.
void CheckIntMaskEdit(QLineEdit* edit, int32_t& value, int32_t min, int32_t max, const QString& name,
                      bool allowNegative);
// Trims the edit's text, writes it back, and validates it as a floating number.
void CheckFloatEdit(QLineEdit* edit, bool allowEmpty, bool allowNegative);
// The dotted address in the edit (left as typed) into Address; empty text is 0.0.0.0.
void CheckIPEdit(QLineEdit* edit, TIPAddress& address);
// A failed check of values (no control to focus): its message in its box, then SilentAbort.
void RaiseValuesCheck(const TCheckResult& result);
// When Failed: focus Control (when given), show Msg, abandon.
void ShowCheckError(bool failed, const QString& msg, QWidget* control = nullptr);
// Text against a closed range, reported in the plain message box; no focus.
void CheckIntRange(const QString& s, int32_t min, int32_t max);
// The same for an edit's text (trimmed); a control character inside it is refused first naming the
// field, as every edit's check here refuses one (the edit focused with it selected).
void CheckIntRange(QLineEdit* edit, int32_t min, int32_t max);
void CheckInt64Range(QLineEdit* edit, int64_t min, int64_t max);
void CheckFloatRange(QLineEdit* edit, double min, double max);
void CheckInt64Range(const QString& s, int64_t min, int64_t max);
void CheckFloatRange(const QString& s, double min, double max);
