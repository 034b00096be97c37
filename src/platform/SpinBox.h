#pragma once
// The spin edit of the control table (Ctl::Spin): a whole number from a minimum to a maximum,
// stepped by its arrows, the up and down keys, page up and down and the wheel.
//
// Its text is the field's, as an edit's is: typed keys go through the one key filter (KeyFilter.h:
// digits, and '-' where the range takes negatives), and a paste by the paste keys, the menu's 粘贴
// or a drop goes in whole and stays shown as it went in, at focus-out and at Enter too, past the
// range or no number at all. The commit reads what the box shows (Value; ReadControls reads every
// spin edit so): a text that is no whole decimal number within the range is refused naming the
// field as its label reads ("每段大小：数值范围为0~99999999", "长度：'a' 不是有效的整数值"), the box
// focused and its text kept. Blanks and line ends around a number are passed over, as the number
// readers of edits pass them ("25\r\n" is 25), and the box then shows the number it gave ("25"):
// what is sent or saved is what the field shows.
//
//   auto* size = form.findChild<TSpinBox*>("edtSegSize");
//   const int segSize = size->Value();          // refused naming 长度, on OK
//   if (const auto n = size->Number()) ...      // a handler following the keys: silent
#include <cstdint>
#include <optional>

#include "PubDef/DataFormat/FormatValue.h"
#include "platform/StepEdit.h"

class QLineEdit;

class TSpinBox : public TStepEdit {
    Q_OBJECT
public:
    explicit TSpinBox(QWidget* parent = nullptr);

    void setRange(int min, int max);
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    // The numbers the box takes, as a refusal names them.
    TFieldRange Range() const;

    // The number shown, nearest within the range: a form's fill (WriteControls, an answer).
    void setValue(int value);
    // The number the box shows, for a commit: refused naming the field (ConversionError), the box
    // focused and its text kept, unless it is a whole decimal number within the range; blanks
    // around it are passed over and the box shows the number alone from then on. A read that
    // takes the number changes nothing the box means, so it is const.
    int Value() const;
    // The number the box shows when it is one Value takes; none otherwise, without a word: for the
    // handlers that follow the operator's keys (a size no row takes changes nothing yet).
    std::optional<int> Number() const;

    // Numbers shown with the locale's group separators ("2,000"); such a text and the plain digits
    // are both read.
    void setGroupSeparatorShown(bool shown);

    // From the number shown, or the last one the range took when the text is none; a number past
    // the range steps to its nearest end.
    void stepBy(int steps) override;

signals:
    // The box shows another number of its range (typed, pasted, stepped or set).
    void valueChanged(int value);

protected:
    StepEnabled stepEnabled() const override;
    QStringList WidestTexts() const override;
    void TextChanged() override;

private:
    // The text of a number as the box shows it.
    QString Shown(int64_t value) const;
    // The decimal digits (with their sign) the text shows, blanks around them passed over; a text
    // of no such number as it stands, for the reader to refuse.
    QString Digits(const QString& text) const;
    // The whole decimal number the text shows, in or past the range; none for any other text.
    std::optional<int64_t> Whole(const QString& text) const;

    int min_ = 0;
    int max_ = 99;
    // The last number of the range the box showed: where a step starts from a text that is none.
    int last_ = 0;
};
