#pragma once
// Typed text read as a number its field takes (TFieldRange, PubDef/DataFormat/FormatValue.h): sent
// as typed, rounded as the field's format keeps it, or refused naming the field as its label
// reads: "电控告警时间：数值范围为0~255"; typed text that travels as GBK goes out whole or is
// refused the same way (EditGbk, TypedGbk of PubDef/Common/Encoding.h). The bindings of a flat form (FormBindings.h) check their
// edits so; a build written by hand reads its edits through these, and a table's cells through
// TTableRow (editors/TableCells.h). A build runs as the form's check (TEditorForm::accept), so a
// refused value keeps the form open with what was typed.
#include <cstddef>
#include <string>
#include <string_view>

#include "PubDef/Checks/PubCheck.h"
#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/DataFormat/FormatValue.h"
#include "platform/ControlValues.h"

class QLineEdit;
class QObject;
class QWidget;

// A caption as it names its field in a refusal: without surrounding blanks and a closing colon
// ("测量点：" is "测量点").
std::string FieldLabel(std::string_view caption);
// FieldRefusal and NamedField, the refusal that names a field: PubDef/Common/Errors.h.

// A whole number typed for a field of range r (TypedWhole); for a format field an integer the
// format holds, decimals refused ("'1.5' 不是有效的整数值").
int64_t TypedInteger(const TFieldRange& r, std::string_view text);

// A decimal number as the IEEE single a field of four bytes holds, rounded to the nearest one; a
// number no single holds is refused ("数值范围为-3.4E38~3.4E38").
float TypedSingle(std::string_view text);

// The label of a field (an edit, a box) as a refusal names it: the caption of the label beside it
// (whose buddy it is), else the name the form gives it (its accessible name: an edit without a
// caption of its own is named by the check box or radio button before it in the control table),
// else its object name.
std::string EditLabel(const QWidget& field);
// The same for the field named edit on a form; the name when the form has none of that name.
std::string EditLabel(const QWidget& form, std::string_view edit);

// ---- an edit's length ----
//
// The characters a field takes, kept on its edit, and the one way an edit is given a length (the
// control table's Ctl::Edit and the edits made by hand call it): the edit itself takes whatever
// is typed, pasted or dropped into it, whole (no Qt max length, which cuts a longer text without
// a word, and none of Qt's default 32767 either), and a text past the length is refused when the
// edit is read for a commit, naming the field, with the edit focused and its text kept:
// "APN：长度为17个字符，最多16个字符". Every reader of an edit does so: ReadControls (FormBuilder.h),
// EditText, the readers of an edit below (EditWhole, EditGbk); the form's OK checks every edit
// first (CheckFieldLengths: TEditorForm, the bindings' Check). 0: any length.
//
// Edits made by hand take their length here too (the address dialog's TermEdit, the meter range
// dialog's edits, each checked on its own OK), and so do those with none (the point dialogs, the
// point field of an editor, the self-update dialogs). Code that reads an edit with a length by
// itself goes through EditText or CheckFieldLengths before it: the upgrade address list, the manual
// calibration's errors, the file download's identifier and command (EditWhole), the calibration
// run's limits (at its start); the openers of the address and meter range dialogs read them once
// their OK has checked them.
void SetFieldLength(QLineEdit& edit, int characters);
int FieldLength(const QLineEdit& edit);
// The edit's text, refused naming the field when it is longer than its field's length; a longer
// text holding a control character (a tab pasted with it) is refused naming that character
// ("终端地址：第9个字符是制表符"), and one too long only by blanks at its end names the first blank
// past the field ("行政区码：最后一个字符是空格"), as the edit shows fewer characters than it holds;
// either is left selected. A text within the length goes to its reader as it stands (a number's
// reader passes over blanks around it).
std::string EditText(const QLineEdit& edit);
// Every edit under form within its field's length; the first that is not is refused as EditText
// refuses it.
void CheckFieldLengths(const QWidget& form);

// The number an edit's text gives a field of range r (TypedValue), refused naming the field.
double EditValue(const TControlValues& v, const std::string& edit, const TFieldRange& r, std::string_view label);
// The same for a field of whole numbers (TypedWhole), exact for every int64; a format field read
// as whole numbers (an A.2 limit typed as an integer) takes an integer its format holds.
int64_t EditWhole(const TControlValues& v, const std::string& edit, const TFieldRange& r, std::string_view label);
// The whole number typed into an edit of a form (a point number a query sends), refused naming the
// edit by the label beside it (a text past the edit's length too).
int64_t EditWhole(const QLineEdit& edit, const TFieldRange& r);

// Which control characters of an edit's text its reader refuses: every one, or only those inside
// the text, where a reader that trims it reads (it passes over those around it).
enum class TControlCharsAt { Anywhere, Inside };
// A control character in the edit's text refused naming the field by label (the edit's own label
// when empty) and the character by its place, the edit focused with it selected: a reader's words
// of its own ("数据不合法") would not say what the edit does not show.
void RefuseEditControlChars(QLineEdit& edit, TControlCharsAt at, std::string_view label = {});
// The whole number typed into a form's edit, for a check that says the range in words of its own
// ("端口号范围：1-31"): a text that is no number is refused naming the field (a control character by
// its place), the edit focused.
int64_t EditInteger(QLineEdit& edit);

// The one-line edit of a field: the field itself, or the edit of a spin, date, time or combo box
// (which hands its keys on to it); none for any other.
QLineEdit* LineEditOf(QObject* field);
// Puts the focus on a field (QWidget::setFocus, kept out of this header); with a place (a
// ConversionError's Place: the character a refusal names, which the edit does not show), that
// character of its edit selected, so that one key removes it.
void FocusField(QWidget& field, size_t place = 0);
// The first control character of a field's edit selected: a refusal in fixed words ("输入的数值
// 不正确!") of a text that holds one is a refusal of that character.
void SelectUnseenChar(QWidget& field);
// The field a refusal names by its label and whose character at the refusal's place is one the
// edit does not show, in the form in use: focused with that character selected. Every refusal
// told by the guard (Guarded.h) passes here, so a refusal made without the field at hand (a
// record's setter, a build from values) still leaves its field ready for the one key.
void FocusRefusedChar(const ConversionError& refusal);
// The result of read(); the field it reads takes the focus when it is refused (ConversionError),
// so that OK's refusal shows which field to put right.
//
//   const int64_t hour = FocusRefused(*edit, [&] { return EditWhole(*edit, TFieldRange::Whole(0, 23)); });
template <class TRead>
auto FocusRefused(QWidget& field, TRead&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const ConversionError& e) {
        FocusField(field, e.Place());
        throw;
    }
}

// A field refused by a check of its own: focused, and ConversionError naming it by its label
// ("长度：请填写每段大小！"); a refusal of one character (why's Place) leaves it selected.
[[noreturn]] void RefuseField(QWidget& field, std::string_view label, std::string_view why);
[[noreturn]] void RefuseField(QWidget& field, std::string_view label, const ConversionError& why);

// Typed text as the GBK bytes it goes out as in a field of at most maxBytes bytes (TypedGbk):
// a control character, a character GBK cannot hold or bytes past the field are refused naming the
// field ("APN：第6个字符是换行符", "信息内容：长度为243字节，最多200字节"). Every text that travels as
// GBK is read so: a record's text field takes only the TGbkText this gives (TRecord::SetGbk). A memo
// whose lines go out takes TypedGbkLines instead.
TGbkText EditGbk(const TControlValues& v, const std::string& edit, size_t maxBytes, std::string_view label);
// The same for a form's own edit, named by the label beside it (a text past the edit's length too).
TGbkText EditGbk(const QLineEdit& edit, size_t maxBytes);

// A typed IPv4 address as the one address reader takes it (ValidateIPEdit: four decimal parts
// 0~255, empty text 0.0.0.0), or ConversionError "IP地址设置不正确" for the caller to name the
// field; EditIp names it by label ("主用IP地址：IP地址设置不正确").
TIPAddress TypedIp(std::string_view text);
TIPAddress EditIp(const TControlValues& v, const std::string& edit, std::string_view label);

// The edit's text into field F (element I) of a record, with the field's range (TRecord::SetText),
// refused naming the field; the record is left as it was.
//
//   PutEdit(unit.Rec, "AlarmTime", v, "TeleTimeEdit", "电控告警时间");
template <class TRecord>
void PutEdit(TRecord& rec, typename TRecord::TName F, const TControlValues& v, const std::string& edit,
             std::string_view label, size_t I = 0, size_t Sub = 0) {
    NamedField(label, [&] { rec.SetText(F, v.Text(edit), I, Sub); });
}
