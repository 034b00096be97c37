#include "platform/DateEdit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <QToolTip>
#include <algorithm>

#include "PubDef/Common/Encoding.h"
#include "platform/Guarded.h"
#include "platform/KeyFilter.h"
#include "platform/TypedFields.h"

namespace {
// The characters a typed key may put into a date or time edit: digits, and the separators that
// move on to the next section.
bool TypedKey(QChar c) { return DigitKey(c) || QStringLiteral("-/.:").contains(c); }

// A run of digits in a text, where it stands.
struct TField {
    int Start = 0;
    int Length = 0;
};
// A text split into its fields.
struct TSplit {
    std::array<TField, 3> Fields{};
    int Count = 0;  // fields found; those past it stand, empty, at the end of the text
    // The separators after each field but the last, and the end character when one follows.
    QString Separators;
};

// The runs of ASCII digits of a text between the separators given, end after the last, blanks
// around it passed over; none when it holds anything else or more than three fields. A run of
// all the sections' digits at their widths ("20261218") is split at them.
std::optional<TSplit> Split(const QString& text, const QString& separators, QChar end,
                            const std::array<int, 3>& widths) {
    qsizetype first = 0, last = text.size();
    while (first < last && text[first].isSpace()) ++first;
    while (last > first && text[last - 1].isSpace()) --last;
    const bool ended = !end.isNull() && last > first && text[last - 1] == end;
    if (ended) --last;
    TSplit s;
    s.Count = 1;
    s.Fields[0].Start = static_cast<int>(first);
    for (qsizetype i = first; i < last; ++i) {
        const QChar c = text[i];
        if (DigitKey(c)) {
            ++s.Fields[static_cast<size_t>(s.Count - 1)].Length;
            continue;
        }
        if (s.Count == 3 || !separators.contains(c)) return std::nullopt;
        s.Separators += c;
        s.Fields[static_cast<size_t>(s.Count)].Start = static_cast<int>(i + 1);
        ++s.Count;
    }
    if (ended) s.Separators += end;
    for (int f = s.Count; f < 3; ++f) s.Fields[static_cast<size_t>(f)] = {static_cast<int>(last), 0};
    if (s.Count == 1 && s.Separators.isEmpty() && s.Fields[0].Length == widths[0] + widths[1] + widths[2]) {
        int at = s.Fields[0].Start;
        for (size_t f = 0; f < 3; ++f) {
            s.Fields[f] = {at, widths[f]};
            at += widths[f];
        }
        s.Count = 3;
    }
    return s;
}

// Where a window of size opens beside a field: below it, or above it where the screen has no
// room below, and within the edges of the screen the field is on.
QPoint PopupPlace(const QWidget& field, QSize size) {
    const QRect at(field.mapToGlobal(QPoint(0, 0)), field.size());
    const QScreen* screen = QGuiApplication::screenAt(at.center());
    if (!screen) screen = field.screen();
    if (!screen) return at.bottomLeft() + QPoint(0, 1);
    const QRect room = screen->availableGeometry();
    int y = at.bottom() + 1;
    if (y + size.height() - 1 > room.bottom()) y = at.top() - size.height();
    y = std::clamp(y, room.top(), std::max(room.top(), room.bottom() + 1 - size.height()));
    const int x = std::clamp(at.left(), room.left(), std::max(room.left(), room.right() + 1 - size.width()));
    return {x, y};
}
}  // namespace

// ---- TDateTimeEdit ------------------------------------------------------------------------------

TDateTimeEdit::TDateTimeEdit(QWidget* parent) : TStepEdit(TypedKey, parent, [this](QChar) { TellForm(); }) {}

std::optional<std::array<int, 3>> TDateTimeEdit::Parts(const QString& text) const {
    const TFormat& f = Format();
    std::array<int, 3> widths{};
    for (size_t k = 0; k < 3; ++k) widths[k] = f.Sections[k].Length;
    const std::optional<TSplit> s = Split(text, f.Separators, f.End, widths);
    if (!s) return std::nullopt;
    // The digits of all sections at their widths, or one of the forms.
    if (s->Separators.isEmpty() ? s->Count != 3 : !f.Forms.contains(s->Separators)) return std::nullopt;
    std::array<int, 3> parts{};
    for (size_t k = 0; k < static_cast<size_t>(s->Count); ++k) {
        const TField& field = s->Fields[k];
        if (field.Length < f.Fewest[k] || field.Length > widths[k]) return std::nullopt;
        parts[k] = text.mid(field.Start, field.Length).toInt();
    }
    if (!Valid(parts)) return std::nullopt;
    return parts;
}

QString TDateTimeEdit::Text(const std::array<int, 3>& parts) const {
    const TFormat& f = Format();
    QString text;
    for (size_t k = 0; k < 3; ++k) {
        if (k > 0) text += f.Separator;
        text += QStringLiteral("%1").arg(parts[k], f.Sections[k].Length, 10, QLatin1Char('0'));
    }
    return text;
}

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
            const QString value = text.trimmed();
            // A control character inside the text (a line end or a tab between two cells) is
            // named at its place in the edit; the blanks and line ends around it pass.
            RefuseControlChars((QString(text.indexOf(value), u' ') + value).toStdString());
            const std::optional<std::array<int, 3>> p = Parts(text);
            if (!p)
                throw ConversionError(std::string(InvalidValue(value.toStdString(), kind).what()) + "，" +
                                      Format().Hint.toStdString());
            CheckRange(*p);
            return *p;
        });
    });
    // What goes is what the edit shows: the value alone in the edit's own form.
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
    // The tip goes once the operator changes the text, by whatever way.
    HideForm();
    const std::optional<std::array<int, 3>> shown = ShownParts();
    if (shown && Within(*shown) == *shown) last_ = *shown;
}

void TDateTimeEdit::keyPressEvent(QKeyEvent* event) {
    // With ctrl a key is a command (select all ...), unless alt is held too (AltGr types).
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool command =
        mods.testFlag(Qt::MetaModifier) || (mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::AltModifier));
    const QString text = event->text();
    if (!isReadOnly() && !command && text.size() == 1 && TypedKey(text.front())) {
        Type(text.front());
        event->accept();
        return;
    }
    TStepEdit::keyPressEvent(event);
}

void TDateTimeEdit::focusOutEvent(QFocusEvent* event) {
    typing_.reset();
    HideForm();
    TStepEdit::focusOutEvent(event);
}

void TDateTimeEdit::hideEvent(QHideEvent* event) {
    HideForm();
    TStepEdit::hideEvent(event);
}

void TDateTimeEdit::Type(QChar c) {
    HideForm();
    const QLineEdit* edit = lineEdit();
    const bool goesOn = typing_ && !edit->hasSelectedText() && edit->text() == typing_->Text &&
                        edit->cursorPosition() == typing_->Cursor;
    const bool digit = DigitKey(c);
    if (!digit && goesOn && typing_->MovedOn) {
        // The move the separator asks for was made as the section before filled.
        typing_->MovedOn = false;
        return;
    }
    // Past the last section a digit starts the one under the cursor anew.
    TTyping t = goesOn && (!digit || typing_->Section < 3) ? *typing_ : BeginTyping();
    t.MovedOn = false;
    const int s = t.Section;
    if (s >= 3) return;
    if (digit) {
        const TSection& section = Sections()[static_cast<size_t>(s)];
        t.Digits += c;
        const int value = t.Digits.toInt();
        t.Parts[static_cast<size_t>(s)] = value;
        // Full: its width typed, or no further digit keeps it within its range.
        const bool full = t.Digits.size() >= section.Length || (section.Length == 2 && value * 10 > section.Max);
        if (!full) return LeaveTyping(std::move(t), section.Start + section.Length);
        t.MovedOn = true;
    }
    t.Section = s + 1;
    t.Digits.clear();
    const int next =
        t.Section < 3 ? Sections()[static_cast<size_t>(t.Section)].Start : static_cast<int>(Text(t.Parts).size());
    LeaveTyping(std::move(t), next);
}

TDateTimeEdit::TTyping TDateTimeEdit::BeginTyping() {
    const QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    const TFormat& f = Format();
    TTyping t;
    t.Parts = last_;
    const bool whole = text.trimmed().isEmpty() || (edit->hasSelectedText() && edit->selectedText() == text);
    std::array<int, 3> widths{};
    for (size_t k = 0; k < 3; ++k) widths[k] = f.Sections[k].Length;
    // The fields of a text in the edit's form or near it (pasted "2026/1/5", "2026-12-1" left by a
    // backspace) are the sections; any other text starts over from the last valid values.
    std::optional<TSplit> split = Split(text, f.Separators, f.End, widths);
    for (size_t k = 0; split && k < 3; ++k)
        if (split->Fields[k].Length > widths[k]) split.reset();
    if (split && !whole) {
        for (size_t k = 0; k < static_cast<size_t>(split->Count); ++k)
            if (const TField& field = split->Fields[k]; field.Length > 0)
                t.Parts[k] = text.mid(field.Start, field.Length).toInt();
        const int at = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        while (t.Section < 2 && at > split->Fields[static_cast<size_t>(t.Section)].Start +
                                         split->Fields[static_cast<size_t>(t.Section)].Length)
            ++t.Section;
        // The cursor right after a section not yet full goes on with its digits.
        const TField& field = split->Fields[static_cast<size_t>(t.Section)];
        if (!edit->hasSelectedText() && field.Length < widths[static_cast<size_t>(t.Section)] &&
            at == field.Start + field.Length)
            t.Digits = text.mid(field.Start, field.Length);
    }
    return t;
}

void TDateTimeEdit::LeaveTyping(TTyping typing, int cursor) {
    typing.Text = Text(typing.Parts);
    typing.Cursor = cursor;
    if (lineEdit()->text() != typing.Text) lineEdit()->setText(typing.Text);
    lineEdit()->setCursorPosition(cursor);
    typing_ = std::move(typing);
}

void TDateTimeEdit::TellForm() {
    if (!tip_) {
        // A tip of the edit's own: it stays while the operator reads it, where a tool tip goes
        // at the key's release.
        tip_ = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        tip_->setObjectName(QStringLiteral("FormTip"));
        tip_->setAttribute(Qt::WA_ShowWithoutActivating);
        tip_->setPalette(QToolTip::palette());
        tip_->setFont(QToolTip::font());
        tip_->setFrameShape(QFrame::Box);
        tip_->setMargin(3);
    }
    tip_->setText(Format().Hint);
    tip_->adjustSize();
    tip_->move(PopupPlace(*this, tip_->size()));
    tip_->show();
}

void TDateTimeEdit::HideForm() {
    if (tip_) tip_->hide();
}

// ---- TDateEdit ----------------------------------------------------------------------------------

namespace {
// The years a frame's two-digit year carries.
constexpr int kFirstYear = 2000;
constexpr int kLastYear = 2099;
}  // namespace

TDateEdit::TDateEdit(const QDate& date, QWidget* parent) : TDateTimeEdit(parent) { setDate(date); }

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

const TDateTimeEdit::TFormat& TDateEdit::Format() const {
    static const TFormat format{
        {TSection{0, 4, kFirstYear, kLastYear}, TSection{5, 2, 1, 12}, TSection{8, 2, 1, 31}},
        u'-',
        QStringLiteral("-/.:年月"),
        u'日',
        {QStringLiteral("--"), QStringLiteral("//"), QStringLiteral(".."), QStringLiteral("年月日")},
        {4, 1, 1},
        QStringLiteral("请按yyyy-MM-dd输入，如2026-01-05")};
    return format;
}

bool TDateEdit::Valid(const std::array<int, 3>& parts) const { return QDate::isValid(parts[0], parts[1], parts[2]); }

std::array<int, 3> TDateEdit::WithSection(std::array<int, 3> parts, int section, int value) const {
    const TSection& s = Sections()[static_cast<size_t>(section)];
    parts[static_cast<size_t>(section)] = std::clamp(value, s.Min, s.Max);
    parts[0] = std::clamp(parts[0], kFirstYear, kLastYear);
    parts[1] = std::clamp(parts[1], 1, 12);
    // The day within its month.
    parts[2] = std::clamp(parts[2], 1, QDate(parts[0], parts[1], 1).daysInMonth());
    return parts;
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
        // No frame: where it opens is where it shows.
        calendar_->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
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
    calendar_->move(PopupPlace(*this, calendar_->size()));
    calendar_->show();
    calendar_->setFocus();
    update();
}

// ---- TTimeEdit ----------------------------------------------------------------------------------

TTimeEdit::TTimeEdit(const QTime& time, QWidget* parent) : TDateTimeEdit(parent) { setTime(time); }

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

const TDateTimeEdit::TFormat& TTimeEdit::Format() const {
    static const TFormat format{{TSection{0, 2, 0, 23}, TSection{3, 2, 0, 59}, TSection{6, 2, 0, 59}},
                                u':',
                                QStringLiteral("-/.:"),
                                QChar(),
                                {QStringLiteral("::"), QStringLiteral(":")},
                                {1, 2, 2},
                                QStringLiteral("请按HH:mm:ss输入，如08:05:00")};
    return format;
}

bool TTimeEdit::Valid(const std::array<int, 3>& parts) const { return QTime::isValid(parts[0], parts[1], parts[2]); }

std::array<int, 3> TTimeEdit::WithSection(std::array<int, 3> parts, int section, int value) const {
    const TSection& s = Sections()[static_cast<size_t>(section)];
    parts[static_cast<size_t>(section)] = std::clamp(value, s.Min, s.Max);
    return parts;
}
