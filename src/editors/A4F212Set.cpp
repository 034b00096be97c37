// F212, control switch timing (menu "212  控制开关参数").
#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "editors/FlatEditor.h"

namespace {
using U = TAFN4_F212_Class;
// The closing time is the word of bytes 1-2 (the unit's closing byte and the one after it).
const TFieldAccess<U, int64_t> closing = {
    [](const U& u) { return static_cast<int64_t>(u.Rec.Uint("Closing") | u.Rec.Uint("Spare") << 8); },
    [](U& u, int64_t v) {
        const auto turn = static_cast<uint16_t>(v);
        u.Rec.SetUint("Closing", turn & 0xFF);
        u.Rec.SetUint("Spare", turn >> 8);
    }};

[[maybe_unused]] const bool registered = RegisterFlatEditor<U>({
    .Form = "TA4F212SetForm",
    .Caption = QStringLiteral("控制开关参数"),
    .Controls = {Ctl::Edit("AddCycleEdit", QStringLiteral("补跳间隔周期（分钟）")),
                 Ctl::Edit("TurnTimeEdit", QStringLiteral("合闸持续时间（毫秒）"))},
    .Fields = TFormBindings<U>()
                  .Number("AddCycleEdit", "TripInterval")
                  .Number("TurnTimeEdit", closing, TFieldRange::OfBytes(2)),
});
}  // namespace
