#include "platform/TypedFields.h"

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

std::string FieldRefusal(std::string_view label, std::string_view why) {
    if (label.empty()) return std::string(why);
    return std::string(label) + "：" + std::string(why);
}

double EditValue(const TControlValues& v, const std::string& edit, const TFieldRange& r, std::string_view label) {
    return NamedField(label, [&] { return TypedValue(r, v.Text(edit)); });
}

int64_t EditWhole(const TControlValues& v, const std::string& edit, const TFieldRange& r, std::string_view label) {
    return NamedField(label, [&] { return TypedWhole(r, v.Text(edit)); });
}
