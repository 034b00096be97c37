// F226 of the Vavodo edition, the control module's own settings.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "PubDef/AFN04/TAFN4_F219_Class.h"
#include "PubDef/Common/SysUtils.h"
#include "editors/FlatEditor.h"
#include "platform/TypedFields.h"

namespace {
using U = TAFN4_F226COR_Class;

// The turn energy is a single float: shown with the fewest digits that read back to it.
std::string SingleText(float f) {
    // Nine significant digits are enough to bring any finite float back exactly, so the loop ends
    // with a matching text at the latest at digits = 9. For 12.5 it tries "1e+01" and "12", which
    // read back as other values, and stops at "12.5".
    char buf[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return buf;
}

// The record holds the float as a raw 32-bit integer, so both directions move the bit pattern and
// not the value: 1.0 is stored as 0x3F800000, where a plain cast would store 1. memcpy does this
// without breaking the aliasing rules.
TFieldAccess<U, std::string> TurnEnergy() {
    return {[](const U& u) {
                const auto bits = static_cast<uint32_t>(u.Rec.Uint("TurnEnergy"));
                float energy = 0;
                std::memcpy(&energy, &bits, sizeof energy);
                return SingleText(energy);
            },
            [](U& u, const std::string& text) {
                // A text that does not convert is reported under the control's caption, and
                // SetUint is then not reached.
                const float energy = NamedField("月电控轮次电量", [&] { return TypedSingle(text); });
                uint32_t bits = 0;
                std::memcpy(&bits, &energy, sizeof bits);
                u.Rec.SetUint("TurnEnergy", bits);
            }};
}

// Static initialisation registers the editor, and nothing reads the variable afterwards. The turn
// energy needs its own accessor; the other seven controls are bound straight to a record field by
// name.
[[maybe_unused]] const bool registered = RegisterFlatEditor<U>({
    .Form = "TA4F226CORSetForm",
    .Caption = QStringLiteral("控制模块自定义参数"),
    .Controls = {Ctl::Edit("edtpsw", QStringLiteral("月电控轮次电量"), {}, 5),
                 Ctl::Edit("edtlcdtime", QStringLiteral("购电单号")),
                 Ctl::Edit("edtinttime", QStringLiteral("电控告警持续时间")),
                 Ctl::Edit("edt1", QStringLiteral("跳闸告警前功率超限维持时间")),
                 Ctl::Edit("edt2", QStringLiteral("合闸前低功率维持时间")),
                 Ctl::Edit("edt3", QStringLiteral("跳闸输出方式中的跳闸时间")),
                 Ctl::Edit("Edit1", QStringLiteral("上电后保电(0不保电,其它保电时间) ")),
                 Ctl::Edit("Edit2", QStringLiteral("功率降下来后是否合闸"))},
    .Fields = TFormBindings<U>()
                  .Text("edtpsw", TurnEnergy())
                  .Number("edtlcdtime", "OrderNo")
                  .Number("edtinttime", "AlarmMinutes")
                  .Number("edt1", "OverLimitHold")
                  .Number("edt2", "LowPowerHold")
                  .Number("edt3", "TripTime")
                  .Number("Edit1", "PowerOnProtect")
                  .Number("Edit2", "CloseAfterDrop"),
    .MenuItems = {"AFN4FN226COR"},
    .LinkCheck = false,
});
}  // namespace
