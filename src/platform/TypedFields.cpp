#include "platform/TypedFields.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/SysUtils.h"

std::string FieldLabel(std::string_view caption) {
    std::string label = Trim(caption);
    for (std::string_view colon : {std::string_view("："), std::string_view(":")})
        if (label.size() >= colon.size() && label.compare(label.size() - colon.size(), colon.size(), colon) == 0) {
            label.resize(label.size() - colon.size());
            return Trim(label);
        }
    return label;
}

double EditValue(const TControlValues& v, const std::string& edit, const TFieldRange& r, std::string_view label) {
    return NamedField(label, [&] { return TypedValue(r, v.Text(edit)); });
}

int64_t TypedInteger(const TFieldRange& r, std::string_view text) {
    if (!r.Decimal()) return TypedWhole(r, text);
    const std::string t = Trim(text);
    const std::optional<int64_t> n = TryStrToInt64(t);
    if (!n) throw InvalidValue(text, t, TValueKind::Integer);
    if (!r.Holds(static_cast<double>(*n))) throw ConversionError(RangeRefusal(r));
    return *n;
}

float TypedSingle(std::string_view text) {
    const auto x = static_cast<float>(StrToFloat(Trim(text)));
    if (!std::isfinite(x)) throw ConversionError("数值范围为-3.4E38~3.4E38");
    return x;
}

int64_t EditWhole(const TControlValues& v, const std::string& edit, const TFieldRange& r, std::string_view label) {
    return NamedField(label, [&] { return TypedInteger(r, v.Text(edit)); });
}

std::string EditLabel(const QWidget& field) {
    for (const QLabel* l : field.window()->findChildren<QLabel*>())
        if (l->buddy() == &field) return FieldLabel(l->text().toStdString());
    if (!field.accessibleName().isEmpty()) return FieldLabel(field.accessibleName().toStdString());
    return field.objectName().toStdString();
}

std::string EditLabel(const QWidget& form, std::string_view edit) {
    const QWidget* field = form.findChild<QWidget*>(QString::fromUtf8(edit.data(), static_cast<qsizetype>(edit.size())));
    return field ? EditLabel(*field) : std::string(edit);
}

// ---- lengths -------------------------------------------------------------------------------

namespace {
// The property an edit keeps its field's length in.
constexpr const char* kFieldLength = "fieldLength";

// Characters as the operator counts them: a character outside the BMP is one.
qsizetype Characters(const QString& text) {
    qsizetype n = 0;
    for (const QChar c : text)
        if (!c.isLowSurrogate()) ++n;
    return n;
}
}  // namespace

void SetFieldLength(QLineEdit& edit, int characters) {
    // Nothing the edit holds is cut: the length is the commit's to check.
    edit.setMaxLength(std::numeric_limits<int>::max());
    edit.setProperty(kFieldLength, characters > 0 ? characters : 0);
}

int FieldLength(const QLineEdit& edit) { return edit.property(kFieldLength).toInt(); }

std::string EditText(const QLineEdit& edit) {
    const QString text = edit.text();
    const int length = FieldLength(edit);
    if (length > 0 && Characters(text) > length) {
        // A text with a control character, or with blanks at its end, shows fewer characters than
        // it holds: the operator is told that character, not a length the edit does not show.
        // Focusing the field is no change of what it holds.
        auto& field = const_cast<QLineEdit&>(edit);
        const std::string utf8 = text.toStdString();
        try {
            RefuseControlChars(utf8);
        } catch (const ConversionError& e) {
            RefuseField(field, EditLabel(edit), e);
        }
        const auto fits = [length](size_t n) { return n <= static_cast<size_t>(length); };
        if (const std::optional<ConversionError> blank = TrailingBlankRefusal(utf8, fits))
            RefuseField(field, EditLabel(edit), *blank);
        RefuseField(field, EditLabel(edit),
                    "长度为" + std::to_string(Characters(text)) + "个字符，最多" + std::to_string(length) + "个字符");
    }
    return text.toStdString();
}

void RefuseEditControlChars(QLineEdit& edit, TControlCharsAt at, std::string_view label) {
    FocusRefused(edit, [&] {
        NamedField(label.empty() ? EditLabel(edit) : std::string(label), [&] {
            const std::string text = edit.text().toStdString();
            at == TControlCharsAt::Inside ? RefuseInnerControlChars(text) : RefuseControlChars(text);
        });
    });
}

int64_t EditInteger(QLineEdit& edit) {
    RefuseEditControlChars(edit, TControlCharsAt::Anywhere);
    return FocusRefused(edit, [&] {
        return NamedField(EditLabel(edit), [&] { return StrToInt(Trim(edit.text().toStdString())); });
    });
}

void CheckFieldLengths(const QWidget& form) {
    for (const QLineEdit* e : form.findChildren<QLineEdit*>())
        if (FieldLength(*e) > 0) EditText(*e);
}

int64_t EditWhole(const QLineEdit& edit, const TFieldRange& r) {
    const std::string text = EditText(edit);
    return NamedField(EditLabel(edit), [&] { return TypedInteger(r, text); });
}

QLineEdit* LineEditOf(QObject* field) {
    if (auto* edit = qobject_cast<QLineEdit*>(field)) return edit;
    if (!field || !(field->inherits("QAbstractSpinBox") || field->inherits("QComboBox"))) return nullptr;
    return field->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

namespace {

// The index in text of the character at place (counted from 1 as Characters counts), and its
// length; none past the end.
std::optional<std::pair<int, int>> PlaceIn(const QString& text, size_t place) {
    size_t n = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].isLowSurrogate()) continue;
        if (++n < place) continue;
        const int length = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        return std::make_pair(i, length);
    }
    return std::nullopt;
}

// A character a refusal may name: a control character or a blank, both of which the edit shows
// as nothing the operator can tell.
bool Unseen(QChar c) { return c == u' ' || c.category() == QChar::Other_Control; }
}  // namespace

void FocusField(QWidget& field, size_t place) {
    field.setFocus();
    if (place == 0) return;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(&field)) {
        if (const auto at = PlaceIn(memo->toPlainText(), place)) {
            QTextCursor cursor = memo->textCursor();
            cursor.setPosition(at->first);
            cursor.setPosition(at->first + at->second, QTextCursor::KeepAnchor);
            memo->setTextCursor(cursor);
        }
        return;
    }
    QLineEdit* edit = LineEditOf(&field);
    if (!edit) return;
    if (const auto at = PlaceIn(edit->text(), place)) edit->setSelection(at->first, at->second);
}

void SelectUnseenChar(QWidget& field) {
    QLineEdit* edit = LineEditOf(&field);
    if (!edit) return;
    const QString text = edit->text();
    for (int i = 0; i < text.size(); ++i)
        if (text[i].category() == QChar::Other_Control) return edit->setSelection(i, 1);
}

namespace {
// How well an edit's label matches the field a refusal names: 2 the label itself, 1 the label
// with a unit the refusal leaves out ("帧调试超时时间（秒）") or within a name the refusal gives it
// with its group ("主用IP地址端口" of a 端口, "经度（秒）" of a 秒), 0 none.
int LabelMatch(const std::string& label, const std::string& field) {
    if (label == field) return 2;
    if (label.empty()) return 0;
    const std::string_view unit = std::string_view(label).substr(std::min(field.size(), label.size()));
    if (label.starts_with(field) && (unit.starts_with("（") || unit.starts_with("("))) return 1;
    return field.find(label) != std::string::npos ? 1 : 0;
}
}  // namespace

void FocusRefusedChar(const ConversionError& refusal) {
    if (refusal.Place() == 0) return;
    const std::string why = refusal.what();
    const size_t colon = why.find("：");
    if (colon == std::string::npos) return;
    const std::string label = why.substr(0, colon);
    // The form in use first, then any other window shown.
    QWidgetList windows = {QApplication::activeModalWidget(), QApplication::activeWindow(),
                           QApplication::focusWidget() ? QApplication::focusWidget()->window() : nullptr};
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) windows.push_back(w);
    for (QWidget* window : windows) {
        if (!window) continue;
        // The field whose label matches best and whose character at the place is one it does not
        // show; without a label that matches, the one field that holds such a character there.
        QWidget* best = nullptr;
        int bestMatch = 0;
        std::vector<QWidget*> holding;
        const auto consider = [&](QWidget& field, const QString& text) {
            const auto at = PlaceIn(text, refusal.Place());
            if (!at || !Unseen(text[at->first])) return;
            holding.push_back(&field);
            const int match = LabelMatch(EditLabel(field), label);
            if (match <= bestMatch) return;
            best = &field;
            bestMatch = match;
        };
        for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
            // A spin, date or combo box is named as the box.
            QWidget* box = edit->parentWidget();
            consider(box && LineEditOf(box) == edit ? *box : *edit, edit->text());
        }
        // A memo's lines are its own; any other control character in them is refused so too.
        for (QPlainTextEdit* memo : window->findChildren<QPlainTextEdit*>()) consider(*memo, memo->toPlainText());
        if (!best && holding.size() == 1) best = holding.front();
        if (best) return FocusField(*best, refusal.Place());
    }
}

void RefuseField(QWidget& field, std::string_view label, std::string_view why) {
    FocusField(field);
    throw ConversionError(FieldRefusal(label, why));
}

void RefuseField(QWidget& field, std::string_view label, const ConversionError& why) {
    FocusField(field, why.Place());
    throw ConversionError(FieldRefusal(label, why.what()), why.Place());
}

TGbkText EditGbk(const TControlValues& v, const std::string& edit, size_t maxBytes, std::string_view label) {
    return NamedField(label, [&] { return TypedGbk(v.Text(edit), maxBytes); });
}

TGbkText EditGbk(const QLineEdit& edit, size_t maxBytes) {
    const std::string text = EditText(edit);
    return NamedField(EditLabel(edit), [&] { return TypedGbk(text, maxBytes); });
}

TIPAddress TypedIp(std::string_view text) {
    TIPAddress a{};
    const TCheckResult r = ValidateIPEdit(text, a);
    if (!r.Ok) {
        // A line end or tab between the parts is named by its place, as the field does not show it.
        RefuseControlChars(text);
        throw ConversionError(r.Msg);
    }
    return a;
}

TIPAddress EditIp(const TControlValues& v, const std::string& edit, std::string_view label) {
    return NamedField(label, [&] { return TypedIp(v.Text(edit)); });
}
