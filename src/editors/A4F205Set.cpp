// F205, a measuring point's base readings of the total and tariffs 1 to 14 (menu "205  测量点
// 各费率电能量底数配置").
#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "editors/FlatEditor.h"

namespace {
using U = TAFN4_F205_Class;
constexpr size_t kReadings = 15;

std::string ReadingEdit(size_t i) { return i == 0 ? "PreValueEdit" : "PreValue" + std::to_string(i) + "Edit"; }

// Each reading checked as a number (empty and negative allowed) when the unit is built, then its
// integer value as A.3: an empty or decimal text fails the conversion.
TFieldAccess<U, std::string> Reading(size_t i) {
    return {[i](const U& u) { return IntToStr(u.Rec.Decode<TDataFormat03Class>("Reading", i).Value); },
            [i](U& u, std::string text) {
                u.Rec.Encode<TDataFormat03Class>("Reading", {static_cast<int32_t>(StrToInt(text)), 0}, i);
            }};
}

TFlatEditor<U> Declaration() {
    TFlatEditor<U> d;
    d.Form = "TA4F205SetForm";
    d.Caption = QStringLiteral("测量点各费率电能量底数配置");
    d.Point = TFlatPoint{QStringLiteral("测量点号"), 1, 64, QStringLiteral("信息点标识")};
    for (size_t i = 0; i < kReadings; ++i) {
        const std::string edit = ReadingEdit(i);
        d.Controls.push_back(
            Ctl::Edit(edit.c_str(), i == 0 ? QStringLiteral("总底度") : QStringLiteral("第%1费率").arg(i)));
        d.Fields.Float(edit.c_str(), Reading(i), {.AllowEmpty = true, .AllowNegative = true}).OnBuildOnly();
    }
    return d;
}

[[maybe_unused]] const bool registered = RegisterFlatEditor<U>(Declaration());
}  // namespace
