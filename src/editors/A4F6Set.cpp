/*
 * Declares a form of eight edits, one per element of Address, registers it as a flat editor, and
 * hands building and reading to the shared flat functions.
 */
#include "editors/A4F6Set.h"

namespace {
using U = TAFN4_F6_Class;
constexpr const char* kEdits[8] = {"A4F6Edit1", "A4F6Edit2", "A4F6Edit3", "A4F6Edit4",
                                   "A4F6Edit5", "A4F6Edit6", "A4F6Edit7", "A4F6Edit8"};

TFlatEditor<U> Declaration() {
    TFlatEditor<U> d{.Form = "TA4F6SetForm", .Caption = QStringLiteral("终端组地址设置")};
    for (size_t i = 0; i < 8; ++i) {
        // Captions count from 1 and elements from 0: A4F6Edit3 is captioned 3 and bound to element
        // 2.
        d.Controls.push_back(Ctl::Edit(kEdits[i], QString::number(i + 1)));
        d.Fields.Number(kEdits[i], "Address", i);
    }
    return d;
}
[[maybe_unused]] const bool registered = RegisterFlatEditor<U>(Declaration());
}  // namespace

void BuildA4F6(const TControlValues& v, TAFN4_F6_Class& unit) { BuildFlat(v, unit); }
TControlValues A4F6Values(const TAFN4_F6_Class& unit) { return FlatValues(unit); }
