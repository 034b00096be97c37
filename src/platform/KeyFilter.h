#pragma once
// A key filter on an edit, or on a spin edit (TSpinBox, and the date and time edits of DateEdit.h,
// whose keys reach the box): the characters the operator's typed keys may put into it ("only
// digits and backspace are typed"). A typed key whose character the field does not take is
// dropped, and told where the form names what it dropped; every other key passes. A paste is no
// typed key: the paste keys (QKeySequence::Paste: ctrl+V, shift+Insert), the edit's menu 粘贴 and
// a drop put their text in whole, and the commit checks what the edit then holds, naming the field
// (the readers of TypedFields.h, a spin edit's Value, a date edit's Date): nothing pasted is thrown
// away for the old value, as a validator would. A text an input method commits is typed too, and
// loses the characters the field does not take.
//
// This is the one way an edit filters what goes into it: no edit of the program has a validator or
// a key filter of its own (FormToolkitTest scans the sources).
//
//   SetKeyFilter(*code, DigitKey);
//   SetKeyFilter(*TermEdit, &TAddTermForm::TermEditKeyPress, [this](QChar c) { ShowDropped(c); });
#include <QString>
#include <functional>

class QWidget;

// Whether a typed character reaches the edit.
using TKeyTakes = std::function<bool(QChar)>;
// A typed character the filter dropped.
using TKeyDropped = std::function<void(QChar)>;

void SetKeyFilter(QWidget& edit, TKeyTakes takes, TKeyDropped dropped = {});

// The digits 0-9.
bool DigitKey(QChar c);
// The characters listed: KeysOf(QStringLiteral("0123456789.")) for a dotted address.
TKeyTakes KeysOf(QString characters);
