// F211, the energy of a monthly energy control turn (menu "211  月电量控轮次电量").
#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "editors/FlatEditor.h"

namespace {
using U = TAFN4_F211_Class;
// Reading keeps the decoded value alone; writing puts 0 in the format's second member. The cast to
// int32_t relies on the range that the binding below gives the edit.
const TFieldAccess<U, int64_t> turnEnergy = {
    [](const U& u) { return int64_t{u.Rec.Decode<TDataFormat03Class>("TurnEnergy").Value}; },
    [](U& u, int64_t v) { u.Rec.Encode<TDataFormat03Class>("TurnEnergy", {static_cast<int32_t>(v), 0}); }};

// The range is symmetric, so negative energies are accepted down to -MaxValue. The turn, 1 to 64,
// is the unit's point and not part of the record.
[[maybe_unused]] const bool registered = RegisterFlatEditor<U>({
    .Form = "TA4F211SetForm",
    .Caption = QStringLiteral("月电量控轮次电量"),
    .Controls = {Ctl::Edit("PowerValueEdit", QStringLiteral("月电量控轮次电量"))},
    .Fields = TFormBindings<U>().Number("PowerValueEdit", turnEnergy,
                                        TFieldRange::Whole(-TDataFormat03Class::MaxValue, TDataFormat03Class::MaxValue)),
    .Point = TFlatPoint{QStringLiteral("控制轮次"), 1, 64, QStringLiteral("信息点标识")},
});
}  // namespace
