#include "platform/DateEdit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <algorithm>

#include "platform/Guarded.h"
#include "platform/KeyFilter.h"
#include "platform/TypedFields.h"

namespace {
// Three fields of two or more ASCII digits each, as wide as the format's, between the separators.
std::optional<std::array<int, 3>> SplitParts(const QString& text, QChar separator, const std::array<int, 3>& widths) {
    const QString t = text.trimmed();
    const QStringList fields = t.split(separator);
    if (fields.size() != 3) return std::nullopt;
    std::array<int, 3> parts{};
    for (size_t i = 0; i < 3; ++i) {
        const QString& f = fields[static_cast<qsizetype>(i)];
        if (f.size() != widths[i]) return std::nullopt;
        for (const QChar c : f)
            if (c < u'0' || c > u'9') return std::nullopt;
        parts[i] = f.toInt();
    }
    return parts;
}

QString TwoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
}  // namespace

// ---- TDateTimeEdit ------------------------------------------------------------------------------

TDateTimeEdit::TDateTimeEdit(QChar separator, QWidget* parent)
    : TStepEdit([separator](QChar c) { return DigitKey(c) || c == separator; }, parent) {}

void TDateTimeEdit::Show(const std::array<int, 3>& parts) {
    const QString text = Text(Within(parts));
    if (lineEdit()->text() != text) lineEdit()->setText(text);
}

std::array<int, 3> TDateTimeEdit::Read(TValueKind kind) const {
    const QString text = lineEdit()->text();
    // Focusing the field is no change of what it holds.
    auto& self = const_cast<TDateTimeEdit&>(*this);
    const std::array<int, 3> parts = FocusRefused(self, [&] {
        return NamedField(EditLabel(*this), [&] {
            const std::optional<std::array<int, 3>> p = Parts(text);
            if (!p) throw InvalidValue(text.trimmed().toStdString(), kind);
            CheckRange(*p);
            return *p;
        });
    });
    // What goes is what the edit shows: the value alone, the blanks around it passed over.
    self.Show(parts);
    return parts;
}

void TDateTimeEdit::CheckRange(const std::array<int, 3>&) const {}

std::array<int, 3> TDateTimeEdit::Within(std::array<int, 3> parts) const {
    for (int s = 0; s < 3; ++s) parts = WithSection(parts, s, parts[static_cast<size_t>(s)]);
    return parts;
}

int TDateTimeEdit::CurrentSection() const {
    const int at = lineEdit()->cursorPosition();
    const std::array<TSection, 3>& sections = Sections();
    for (int s = 0; s < 2; ++s) {
        const TSection& next = sections[static_cast<size_t>(s + 1)];
        if (at < next.Start) return s;
    }
    return 2;
}

void TDateTimeEdit::stepBy(int steps) {
    const std::optional<std::array<int, 3>> shown = ShownParts();
    const std::array<int, 3> from = shown ? Within(*shown) : last_;
    const int s = CurrentSection();
    const int at = lineEdit()->cursorPosition();
    // A value past its field's range steps to its nearest end first.
    const std::array<int, 3> to =
        shown && from != *shown ? from : WithSection(from, s, from[static_cast<size_t>(s)] + steps);
    Show(to);
    const TSection& section = Sections()[static_cast<size_t>(s)];
    if (style()->styleHint(QStyle::SH_SpinBox_SelectOnStep, nullptr, this))
        lineEdit()->setSelection(section.Start, section.Length);
    else
        lineEdit()->setCursorPosition(std::min(at, static_cast<int>(lineEdit()->text().size())));
}

QAbstractSpinBox::StepEnabled TDateTimeEdit::stepEnabled() const {
    if (isReadOnly()) return StepNone;
    const std::optional<std::array<int, 3>> shown = ShownParts();
    if (!shown || Within(*shown) != *shown) return StepUpEnabled | StepDownEnabled;
    const auto s = static_cast<size_t>(CurrentSection());
    const int v = (*shown)[s];
    StepEnabled can = StepNone;
    if (WithSection(*shown, static_cast<int>(s), v + 1)[s] != v) can |= StepUpEnabled;
    if (WithSection(*shown, static_cast<int>(s), v - 1)[s] != v) can |= StepDownEnabled;
    return can;
}

QStringList TDateTimeEdit::WidestTexts() const {
    std::array<int, 3> widest{};
    for (size_t s = 0; s < 3; ++s) widest[s] = Sections()[s].Max;
    return {Text(widest)};
}

void TDateTimeEdit::TextChanged() {
    const std::optional<std::array<int, 3>> shown = ShownParts();
    if (shown && Within(*shown) == *shown) last_ = *shown;
}

// ---- TDateEdit ----------------------------------------------------------------------------------

namespace {
// The years a frame's two-digit year carries.
constexpr int kFirstYear = 2000;
constexpr int kLastYear = 2099;
}  // namespace

TDateEdit::TDateEdit(const QDate& date, QWidget* parent) : TDateTimeEdit(u'-', parent) { setDate(date); }

void TDateEdit::setDate(const QDate& date) {
    const QDate d = date.isValid() ? date : QDate(kFirstYear, 1, 1);
    Show({d.year(), d.month(), d.day()});
}

QDate TDateEdit::Date() const {
    const std::array<int, 3> p = Read(TValueKind::Date);
    return {p[0], p[1], p[2]};
}

std::optional<QDate> TDateEdit::Shown() const {
    const std::optional<std::array<int, 3>> p = ShownParts();
    if (!p || Within(*p) != *p) return std::nullopt;
    return QDate((*p)[0], (*p)[1], (*p)[2]);
}

std::optional<std::array<int, 3>> TDateEdit::Parts(const QString& text) const {
    const std::optional<std::array<int, 3>> p = SplitParts(text, u'-', {4, 2, 2});
    if (!p || !QDate::isValid((*p)[0], (*p)[1], (*p)[2])) return std::nullopt;
    return p;
}

QString TDateEdit::Text(const std::array<int, 3>& parts) const {
    return QStringLiteral("%1-%2-%3")
        .arg(parts[0], 4, 10, QLatin1Char('0'))
        .arg(TwoDigits(parts[1]), TwoDigits(parts[2]));
}

std::array<int, 3> TDateEdit::WithSection(std::array<int, 3> parts, int section, int value) const {
    const TSection& s = Sections()[static_cast<size_t>(section)];
    parts[static_cast<size_t>(section)] = std::clamp(value, s.Min, s.Max);
    parts[0] = std::clamp(parts[0], kFirstYear, kLastYear);
    parts[1] = std::clamp(parts[1], 1, 12);
    // The day within its month.
    parts[2] = std::clamp(parts[2], 1, QDate(parts[0], parts[1], 1).daysInMonth());
    return parts;
}

const std::array<TDateTimeEdit::TSection, 3>& TDateEdit::Sections() const {
    static const std::array<TSection, 3> sections = {TSection{0, 4, kFirstYear, kLastYear}, TSection{5, 2, 1, 12},
                                                     TSection{8, 2, 1, 31}};
    return sections;
}

void TDateEdit::CheckRange(const std::array<int, 3>& parts) const {
    if (parts[0] < kFirstYear || parts[0] > kLastYear)
        throw ConversionError("年份范围为" + std::to_string(kFirstYear) + "~" + std::to_string(kLastYear));
}

void TDateEdit::setCalendarPopup(bool popup) {
    popup_ = popup;
    // The calendar's arrow takes the place of the spin arrows; the keys and the wheel still step.
    setButtonSymbols(popup ? NoButtons : UpDownArrows);
    PlaceEdit();
    updateGeometry();
    update();
}

QSize TDateEdit::sizeHint() const {
    if (!popup_) return TDateTimeEdit::sizeHint();
    const int width = TextWidth();
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.frame = hasFrame();
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(width, lineEdit()->sizeHint().height()), this);
}

QCalendarWidget* TDateEdit::Calendar() const { return calendar_ && calendar_->isVisible() ? calendar_ : nullptr; }

QRect TDateEdit::ArrowRect() const {
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
}

void TDateEdit::paintEvent(QPaintEvent* event) {
    if (!popup_) return TDateTimeEdit::paintEvent(event);
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.frame = hasFrame();
    option.subControls = QStyle::SC_ComboBoxFrame | QStyle::SC_ComboBoxEditField | QStyle::SC_ComboBoxArrow;
    if (Calendar()) option.state |= QStyle::State_On;
    QPainter painter(this);
    style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, this);
}

void TDateEdit::resizeEvent(QResizeEvent* event) {
    TDateTimeEdit::resizeEvent(event);
    PlaceEdit();
}

void TDateEdit::PlaceEdit() {
    if (!popup_) return;
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.frame = hasFrame();
    lineEdit()->setGeometry(style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this));
}

void TDateEdit::mousePressEvent(QMouseEvent* event) {
    if (popup_ && event->button() == Qt::LeftButton && ArrowRect().contains(event->position().toPoint())) {
        OpenCalendar();
        event->accept();
        return;
    }
    TDateTimeEdit::mousePressEvent(event);
}

void TDateEdit::keyPressEvent(QKeyEvent* event) {
    const bool open =
        event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier));
    if (popup_ && open) {
        OpenCalendar();
        event->accept();
        return;
    }
    TDateTimeEdit::keyPressEvent(event);
}

void TDateEdit::OpenCalendar() {
    if (!calendar_) {
        calendar_ = new QCalendarWidget(this);
        calendar_->setObjectName(QStringLiteral("Calendar"));
        calendar_->setWindowFlags(Qt::Popup);
        calendar_->setDateRange(QDate(kFirstYear, 1, 1), QDate(kLastYear, 12, 31));
        // A day chosen (clicked, or Enter on it) is the edit's date.
        const auto choose = [this](QDate d) {
            setDate(d);
            calendar_->close();
            setFocus();
            update();
        };
        connect(calendar_, &QCalendarWidget::clicked, this, guarded(choose));
        connect(calendar_, &QCalendarWidget::activated, this, guarded(choose));
    }
    const std::optional<QDate> shown = Shown();
    calendar_->setSelectedDate(shown ? *shown : QDate::currentDate());
    calendar_->adjustSize();
    calendar_->move(mapToGlobal(rect().bottomLeft()));
    calendar_->show();
    calendar_->setFocus();
    update();
}

// ---- TTimeEdit ----------------------------------------------------------------------------------

TTimeEdit::TTimeEdit(const QTime& time, QWidget* parent) : TDateTimeEdit(u':', parent) { setTime(time); }

void TTimeEdit::setTime(const QTime& time) {
    const QTime t = time.isValid() ? time : QTime(0, 0);
    Show({t.hour(), t.minute(), t.second()});
}

QTime TTimeEdit::Time() const {
    const std::array<int, 3> p = Read(TValueKind::Time);
    return {p[0], p[1], p[2]};
}

std::optional<QTime> TTimeEdit::Shown() const {
    const std::optional<std::array<int, 3>> p = ShownParts();
    if (!p) return std::nullopt;
    return QTime((*p)[0], (*p)[1], (*p)[2]);
}

std::optional<std::array<int, 3>> TTimeEdit::Parts(const QString& text) const {
    const std::optional<std::array<int, 3>> p = SplitParts(text, u':', {2, 2, 2});
    if (!p || !QTime::isValid((*p)[0], (*p)[1], (*p)[2])) return std::nullopt;
    return p;
}

QString TTimeEdit::Text(const std::array<int, 3>& parts) const {
    return TwoDigits(parts[0]) + u':' + TwoDigits(parts[1]) + u':' + TwoDigits(parts[2]);
}

std::array<int, 3> TTimeEdit::WithSection(std::array<int, 3> parts, int section, int value) const {
    const TSection& s = Sections()[static_cast<size_t>(section)];
    parts[static_cast<size_t>(section)] = std::clamp(value, s.Min, s.Max);
    return parts;
}

const std::array<TDateTimeEdit::TSection, 3>& TTimeEdit::Sections() const {
    static const std::array<TSection, 3> sections = {TSection{0, 2, 0, 23}, TSection{3, 2, 0, 59},
                                                     TSection{6, 2, 0, 59}};
    return sections;
}
