#include "platform/TypedFields.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <cmath>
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

std::string EditLabel(const QWidget& form, std::string_view edit) {
    const QString name = QString::fromUtf8(edit.data(), static_cast<qsizetype>(edit.size()));
    for (const QLabel* l : form.findChildren<QLabel*>())
        if (l->buddy() && l->buddy()->objectName() == name) return FieldLabel(l->text().toStdString());
    return std::string(edit);
}

int64_t EditWhole(const QLineEdit& edit, const TFieldRange& r) {
    const std::string name = edit.objectName().toStdString();
    return NamedField(EditLabel(*edit.window(), name), [&] { return TypedInteger(r, edit.text().toStdString()); });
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
    const std::string name = edit.objectName().toStdString();
    return NamedField(EditLabel(*edit.window(), name), [&] { return TypedGbk(edit.text().toStdString(), maxBytes); });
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
