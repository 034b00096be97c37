#pragma once
// The date and time edits of the forms: a date "yyyy-MM-dd" (TDateEdit) and a time "HH:mm:ss"
// (TTimeEdit), stepped by their arrows, the up and down keys, page up and down and the wheel, the
// section under the cursor (year, month or day; hour, minute or second) within its own range; a
// date edit may open a calendar below it (setCalendarPopup).
//
// Its text is the field's, as an edit's is: typed keys go through the one key filter (KeyFilter.h:
// digits and the format's separator), and a paste by the paste keys, the menu's 粘贴 or a drop goes
// in whole and stays shown as it went in, at focus-out and at Enter too, whatever it holds. The
// commit reads what the edit shows (Date, Time): a text that is no date or time in the edit's format
// is refused naming the field as its label reads ("起始日期：'2026-13-45' 不是有效的日期"), and so is
// a date whose year a frame's two digits do not carry (2000~2099), the edit focused and its text
// kept. Blanks and line ends around a valid text are passed over, and the edit then shows the value
// alone ("2026-12-18\r\n" is 2026-12-18): what is sent is what the field shows.
//
//   auto* begin = new TDateEdit(QDate::currentDate());
//   const QDate d = begin->Date();              // refused naming 起始日期, on OK
//   if (const auto shown = begin->Shown()) ...  // a handler that follows the keys: silent
#include <QDate>
#include <QTime>
#include <array>
#include <optional>

#include "PubDef/Common/Errors.h"
#include "platform/StepEdit.h"

class QCalendarWidget;
class QLineEdit;

class TDateTimeEdit : public TStepEdit {
    Q_OBJECT
public:
    // From the value shown, or the last valid one when the text is none.
    void stepBy(int steps) override;

protected:
    // The sections of the format, each its place in the text and its range.
    struct TSection {
        int Start;
        int Length;
        int Min;
        int Max;
    };
    TDateTimeEdit(QChar separator, QWidget* parent);

    // The section values of a text in the format ("2026-12-18": 2026, 12, 18), blanks around it
    // passed over; none for any other text, a value no section takes or no valid date or time.
    virtual std::optional<std::array<int, 3>> Parts(const QString& text) const = 0;
    // The values as the edit shows them.
    virtual QString Text(const std::array<int, 3>& parts) const = 0;
    // The values after one section is set, the others kept valid (a day within its month).
    virtual std::array<int, 3> WithSection(std::array<int, 3> parts, int section, int value) const = 0;
    virtual const std::array<TSection, 3>& Sections() const = 0;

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

private:
    // The section the cursor is in.
    int CurrentSection() const;

    // The last valid values the edit showed: where a step starts from a text that is none.
    std::array<int, 3> last_{};
};

class TDateEdit final : public TDateTimeEdit {
    Q_OBJECT
public:
    explicit TDateEdit(const QDate& date = QDate::currentDate(), QWidget* parent = nullptr);

    // The date shown (a form's fill, an answer); a date outside 2000~2099 shows its nearest end.
    void setDate(const QDate& date);
    // The date the edit shows, for a commit: refused naming the field (ConversionError), the edit
    // focused and its text kept, unless it is a date "yyyy-MM-dd" of 2000~2099; blanks around it
    // are passed over and the edit shows the date alone from then on.
    QDate Date() const;
    // The date shown when it is one Date takes; none otherwise, without a word.
    std::optional<QDate> Shown() const;

    // A calendar below the edit, opened by its arrow, alt+down or F4, instead of the spin arrows.
    void setCalendarPopup(bool popup);
    bool calendarPopup() const { return popup_; }
    // The open calendar, or none.
    QCalendarWidget* Calendar() const;
    QSize sizeHint() const override;

protected:
    std::optional<std::array<int, 3>> Parts(const QString& text) const override;
    QString Text(const std::array<int, 3>& parts) const override;
    std::array<int, 3> WithSection(std::array<int, 3> parts, int section, int value) const override;
    const std::array<TSection, 3>& Sections() const override;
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
    // kept, unless it is a time "HH:mm:ss"; blanks around it passed over, as a date's.
    QTime Time() const;
    std::optional<QTime> Shown() const;

protected:
    std::optional<std::array<int, 3>> Parts(const QString& text) const override;
    QString Text(const std::array<int, 3>& parts) const override;
    std::array<int, 3> WithSection(std::array<int, 3> parts, int section, int value) const override;
    const std::array<TSection, 3>& Sections() const override;
};
