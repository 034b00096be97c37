#include "platform/TypedFields.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <cmath>
#include <limits>
#include <optional>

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
    if (!n) throw InvalidValue(t, TValueKind::Integer);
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
        // A text with a control character shows fewer characters than it holds: the operator is
        // told that character, not a length the edit does not show. Focusing the field is no
        // change of what it holds.
        std::string why = ControlCharRefusal(text.toStdString());
        if (why.empty())
            why = "长度为" + std::to_string(Characters(text)) + "个字符，最多" + std::to_string(length) + "个字符";
        RefuseField(const_cast<QLineEdit&>(edit), EditLabel(edit), why);
    }
    return text.toStdString();
}

void CheckFieldLengths(const QWidget& form) {
    for (const QLineEdit* e : form.findChildren<QLineEdit*>())
        if (FieldLength(*e) > 0) EditText(*e);
}

int64_t EditWhole(const QLineEdit& edit, const TFieldRange& r) {
    const std::string text = EditText(edit);
    return NamedField(EditLabel(edit), [&] { return TypedInteger(r, text); });
}

void FocusField(QWidget& field) { field.setFocus(); }

void RefuseField(QWidget& field, std::string_view label, std::string_view why) {
    FocusField(field);
    throw ConversionError(FieldRefusal(label, why));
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
    if (!r.Ok) throw ConversionError(r.Msg);
    return a;
}

TIPAddress EditIp(const TControlValues& v, const std::string& edit, std::string_view label) {
    return NamedField(label, [&] { return TypedIp(v.Text(edit)); });
}
