// F205, a measuring point's base readings of the total and tariffs 1 to 14 (menu "205  测量点
// 各费率电能量底数配置").
#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "editors/FlatEditor.h"

namespace {
using U = TAFN4_F205_Class;
constexpr size_t kReadings = 15;

std::string ReadingEdit(size_t i) { return i == 0 ? "PreValueEdit" : "PreValue" + std::to_string(i) + "Edit"; }

// Each reading a whole number of A.3's seven digits (negative allowed), checked when the unit is
// built.
TFieldAccess<U, int64_t> Reading(size_t i) {
    return {[i](const U& u) { return int64_t{u.Rec.Decode<TDataFormat03Class>("Reading", i).Value}; },
            [i](U& u, int64_t v) { u.Rec.Encode<TDataFormat03Class>("Reading", {static_cast<int32_t>(v), 0}, i); }};
}
const TFieldRange kReading = TFieldRange::Whole(-TDataFormat03Class::MaxValue, TDataFormat03Class::MaxValue);

TFlatEditor<U> Declaration() {
    TFlatEditor<U> d;
    d.Form = "TA4F205SetForm";
    d.Caption = QStringLiteral("测量点各费率电能量底数配置");
    d.Point = TFlatPoint{QStringLiteral("测量点号"), 1, 64, QStringLiteral("信息点标识")};
    for (size_t i = 0; i < kReadings; ++i) {
        const std::string edit = ReadingEdit(i);
        d.Controls.push_back(
            Ctl::Edit(edit.c_str(), i == 0 ? QStringLiteral("总底度") : QStringLiteral("第%1费率").arg(i)));
        d.Fields.Number(edit.c_str(), Reading(i), kReading).OnBuildOnly();
    }
    return d;
}

[[maybe_unused]] const bool registered = RegisterFlatEditor<U>(Declaration());
}  // namespace
