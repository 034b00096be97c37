#pragma once
// The date and time edits of the forms: a date "yyyy-MM-dd" (TDateEdit) and a time "HH:mm:ss"
// (TTimeEdit), stepped by their arrows, the up and down keys, page up and down and the wheel, the
// section under the cursor (year, month or day; hour, minute or second) within its own range; a
// date edit may open a calendar beside it (setCalendarPopup), below it or above it where the
// screen has no room below, always whole on the edit's screen.
//
// Typed keys go through the one key filter (KeyFilter.h) and type as a date picker does: a digit
// goes over the section under the cursor (the first one typed there starts it anew, shown
// zero-padded: "1" in the month shows 01), and the cursor moves to the next section once the
// section is full (its width, or no further digit keeps it within its range: a month starting
// with 2-9); a separator typed ('-', '/', '.', ':') moves to the next section, unless the section
// before it filled by itself just then. With the whole text selected, "2026/12/18", "20261218"
// and "2026-1-5" typed give 2026-12-18, 2026-12-18 and 2026-01-05. A key the edit does not take
// (a letter, a blank) shows the form wanted in a tip beside the edit ("请按yyyy-MM-dd输入，如
// 2026-01-05"), which goes with the next key the edit takes or when the focus leaves.
//
// A paste by the paste keys, the menu's 粘贴 or a drop goes in whole and stays shown as it went
// in, at focus-out and at Enter too, whatever it holds. The commit reads what the edit shows
// (Date, Time): the edit's own form, or a text plainly a date or time in another common form
// ("2026/12/18", "2026.12.18", "2026-1-5", "2026年1月5日", "20261218"; "8:05", "8:05:07",
// "080507"); anything else is refused naming the field as its label reads and the form wanted
// ("起始日期：'abc' 不是有效的日期，请按yyyy-MM-dd输入，如2026-01-05"), and so is a control character
// inside the text, by its place ("起始日期：第11个字符是制表符"), and a date whose year a frame's two
// digits do not carry (2000~2099), the edit focused and its text kept. Blanks and line ends around
// a valid text are passed over, and the edit then shows the value alone in its own form
// ("2026/12/18\r\n" is 2026-12-18): what is sent is what the field shows.
//
//   auto* begin = new TDateEdit(QDate::currentDate());
//   const QDate d = begin->Date();              // refused naming 起始日期, on OK
//   if (const auto shown = begin->Shown()) ...  // a handler that follows the keys: silent
#include <QDate>
#include <QStringList>
#include <QTime>
#include <array>
#include <optional>

#include "PubDef/Common/Errors.h"
#include "platform/StepEdit.h"

class QCalendarWidget;
class QLabel;
class QLineEdit;

class TDateTimeEdit : public TStepEdit {
    Q_OBJECT
public:
    // From the value shown, or the last valid one when the text is none.
    void stepBy(int steps) override;

protected:
    // A section of the format: its place in the edit's own text and its range.
    struct TSection {
        int Start;
        int Length;
        int Min;
        int Max;
    };
    // What the edit shows and what it reads.
    struct TFormat {
        std::array<TSection, 3> Sections;
        QChar Separator;  // between the sections as the edit shows them
        // What stands between the fields of a text pasted into the edit, and what may follow the
        // last one (日), or none.
        QString Separators;
        QChar End;
        // The texts read as a value besides the digits of all sections at their widths: their
        // separators, each after its field ("--", "年月日"), and the fewest digits of each field.
        QStringList Forms;
        std::array<int, 3> Fewest;
        // The form wanted, as a refusal and the tip say it.
        QString Hint;
    };
    explicit TDateTimeEdit(QWidget* parent);

    virtual const TFormat& Format() const = 0;
    // Whether the values are a date or time at all (2026-02-29 is not).
    virtual bool Valid(const std::array<int, 3>& parts) const = 0;
    // The values after one section is set, the others kept valid (a day within its month).
    virtual std::array<int, 3> WithSection(std::array<int, 3> parts, int section, int value) const = 0;

    // The values of a text that is plainly a value of the edit (Format), blanks around it passed
    // over; none for any other text or no valid date or time.
    std::optional<std::array<int, 3>> Parts(const QString& text) const;
    // The values as the edit shows them.
    QString Text(const std::array<int, 3>& parts) const;
    const std::array<TSection, 3>& Sections() const { return Format().Sections; }

    void Show(const std::array<int, 3>& parts);
    // The values shown, or refused naming the field (kind: what the text is not), focused, the
    // text kept; the edit then shows the values alone.
    std::array<int, 3> Read(TValueKind kind) const;
    // Refuses values the text holds but the field does not carry (ConversionError).
    virtual void CheckRange(const std::array<int, 3>& parts) const;
    std::optional<std::array<int, 3>> ShownParts() const { return Parts(lineEdit()->text()); }
    // The values with each section within its range.
    std::array<int, 3> Within(std::array<int, 3> parts) const;

    StepEnabled stepEnabled() const override;
    QStringList WidestTexts() const override;
    void TextChanged() override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The section being typed: its digits so far, and the text and cursor the last typed key
    // left (any other change of them ends the typing).
    struct TTyping {
        int Section = 0;  // 3: past the last
        QString Digits;
        std::array<int, 3> Parts{};  // the values the edit shows
        // The section before filled by itself and the cursor moved on: a separator typed next is
        // that move.
        bool MovedOn = false;
        QString Text;
        int Cursor = 0;
    };

    // The section the cursor is in.
    int CurrentSection() const;
    // A digit or a separator typed.
    void Type(QChar c);
    // The typing a key starts where none goes on: the section under the cursor (the first with
    // the whole text selected) and the values the text holds, or the last valid ones.
    TTyping BeginTyping();
    // The edit shows the typing's values, the cursor at cursor.
    void LeaveTyping(TTyping typing, int cursor);
    // The form wanted, in a tip beside the edit.
    void TellForm();
    void HideForm();

    // The last valid values the edit showed: where a step starts from a text that is none.
    std::array<int, 3> last_{};
    std::optional<TTyping> typing_;
    QLabel* tip_ = nullptr;
};

class TDateEdit final : public TDateTimeEdit {
    Q_OBJECT
public:
    explicit TDateEdit(const QDate& date = QDate::currentDate(), QWidget* parent = nullptr);

    // The date shown (a form's fill, an answer); a date outside 2000~2099 shows its nearest end.
    void setDate(const QDate& date);
    // The date the edit shows, for a commit: refused naming the field (ConversionError), the edit
    // focused and its text kept, unless it is plainly a date of 2000~2099; the edit then shows
    // it alone as "yyyy-MM-dd".
    QDate Date() const;
    // The date shown when it is one Date takes; none otherwise, without a word or a change.
    std::optional<QDate> Shown() const;

    // A calendar beside the edit, opened by its arrow, alt+down or F4, instead of the spin arrows.
    void setCalendarPopup(bool popup);
    bool calendarPopup() const { return popup_; }
    // The open calendar, or none.
    QCalendarWidget* Calendar() const;
    QSize sizeHint() const override;

protected:
    const TFormat& Format() const override;
    bool Valid(const std::array<int, 3>& parts) const override;
    std::array<int, 3> WithSection(std::array<int, 3> parts, int section, int value) const override;
    void CheckRange(const std::array<int, 3>& parts) const override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect ArrowRect() const;
    // The edit beside the calendar's arrow.
    void PlaceEdit();
    void OpenCalendar();

    bool popup_ = false;
    QCalendarWidget* calendar_ = nullptr;
};

class TTimeEdit final : public TDateTimeEdit {
    Q_OBJECT
public:
    explicit TTimeEdit(const QTime& time = QTime::currentTime(), QWidget* parent = nullptr);

    // The time shown, to the second (a form's fill, an answer).
    void setTime(const QTime& time);
    // The time the edit shows, for a commit: refused naming the field, the edit focused and its text
    // kept, unless it is plainly a time; the edit then shows it alone as "HH:mm:ss".
    QTime Time() const;
    std::optional<QTime> Shown() const;

protected:
    const TFormat& Format() const override;
    bool Valid(const std::array<int, 3>& parts) const override;
    std::array<int, 3> WithSection(std::array<int, 3> parts, int section, int value) const override;
};
