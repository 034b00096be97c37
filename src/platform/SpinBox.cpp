#include "platform/SpinBox.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/SysUtils.h"
#include "platform/Guarded.h"
#include "platform/KeyFilter.h"
#include "platform/TypedFields.h"

namespace {
// Decimal digits after an optional sign, nothing else.
bool SpinDecimal(const QString& text) {
    qsizetype i = !text.isEmpty() && (text.front() == u'-' || text.front() == u'+') ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9') return false;
    return true;
}
}  // namespace

TSpinBox::TSpinBox(QWidget* parent)
    : TStepEdit([this](QChar c) { return DigitKey(c) || (c == u'-' && min_ < 0); }, parent) {
    lineEdit()->setText(Shown(last_));
}

void TSpinBox::setRange(int min, int max) {
    min_ = min;
    max_ = std::max(min, max);
    last_ = std::clamp(last_, min_, max_);
    // A number shown keeps within the new range, as a fill would put it.
    if (const std::optional<int64_t> n = Whole(lineEdit()->text()))
        setValue(static_cast<int>(std::clamp<int64_t>(*n, min_, max_)));
    updateGeometry();
}

TFieldRange TSpinBox::Range() const { return TFieldRange::Whole(min_, max_); }

void TSpinBox::setValue(int value) { lineEdit()->setText(Shown(std::clamp(value, min_, max_))); }

int TSpinBox::Value() const {
    const QString digits = Digits(lineEdit()->text());
    // Focusing the field is no change of what it holds.
    auto& self = const_cast<TSpinBox&>(*this);
    const int64_t value = FocusRefused(self, [&] {
        return NamedField(EditLabel(*this), [&] {
            // The box shows decimal numbers: "0x10" is none of them (an edit's reader takes 16).
            // A character the box does not show is named by its place as the box holds it.
            if (!SpinDecimal(digits))
                throw InvalidValue(lineEdit()->text().toStdString(), digits.toStdString(), TValueKind::Integer);
            return TypedWhole(Range(), digits.toStdString());
        });
    });
    // What goes is what the box shows: the number alone, the blanks around it passed over.
    if (lineEdit()->text() != Shown(value)) lineEdit()->setText(Shown(value));
    return static_cast<int>(value);
}

std::optional<int> TSpinBox::Number() const {
    const std::optional<int64_t> n = Whole(lineEdit()->text());
    if (!n || *n < min_ || *n > max_) return std::nullopt;
    return static_cast<int>(*n);
}

void TSpinBox::setGroupSeparatorShown(bool shown) {
    const std::optional<int> n = Number();
    QAbstractSpinBox::setGroupSeparatorShown(shown);
    if (n) lineEdit()->setText(Shown(*n));
    updateGeometry();
}

void TSpinBox::stepBy(int steps) {
    const std::optional<int64_t> shown = Whole(lineEdit()->text());
    const int64_t from = shown ? *shown : last_;
    const int64_t to = from > max_ ? max_ : from < min_ ? min_ : std::clamp<int64_t>(from + steps, min_, max_);
    lineEdit()->setText(Shown(to));
    if (style()->styleHint(QStyle::SH_SpinBox_SelectOnStep, nullptr, this)) selectAll();
}

QAbstractSpinBox::StepEnabled TSpinBox::stepEnabled() const {
    if (isReadOnly()) return StepNone;
    const std::optional<int64_t> n = Whole(lineEdit()->text());
    if (!n) return StepUpEnabled | StepDownEnabled;
    StepEnabled can = StepNone;
    if (*n < max_) can |= StepUpEnabled;
    if (*n > min_) can |= StepDownEnabled;
    return can;
}

QStringList TSpinBox::WidestTexts() const { return {Shown(min_), Shown(max_)}; }

QString TSpinBox::Shown(int64_t value) const {
    if (!isGroupSeparatorShown()) return QString::number(value);
    QLocale locale = this->locale();
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::NumberOptions(QLocale::OmitGroupSeparator));
    return locale.toString(static_cast<qlonglong>(value));
}

QString TSpinBox::Digits(const QString& text) const {
    const QString t = text.trimmed();
    if (SpinDecimal(t) || !isGroupSeparatorShown()) return t;
    // "2,000" as the box shows it; "2,0,00" is no number.
    QString plain = t;
    plain.remove(locale().groupSeparator());
    if (!SpinDecimal(plain)) return t;
    const std::optional<int64_t> n = TryStrToInt64(plain.toStdString());
    return n && Shown(*n) == t ? plain : t;
}

std::optional<int64_t> TSpinBox::Whole(const QString& text) const {
    const QString digits = Digits(text);
    if (!SpinDecimal(digits)) return std::nullopt;
    return TryStrToInt64(digits.toStdString());
}

void TSpinBox::TextChanged() {
    const std::optional<int> n = Number();
    if (!n || *n == last_) return;
    last_ = *n;
    emit valueChanged(*n);
}
