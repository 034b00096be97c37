// F210, each of eight ports a state or a pulse input (menu "210  脉冲/状态量端口配置").
#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "editors/FlatEditor.h"

namespace {
using U = TAFN4_F210_Class;

// Port k's combo box: item 1 sets bit k-1 of the flags.
TFlatEditor<U> Declaration() {
    TFlatEditor<U> d{.Form = "TA4F210SetForm", .Caption = QStringLiteral("脉冲/状态量端口配置")};
    constexpr const char* combos[8] = {"CBPort1", "CBPort2", "CBPort3", "CBPort4",
                                       "CBPort5", "CBPort6", "CBPort7", "CBPort8"};
    for (unsigned k = 0; k < 8; ++k) {
        d.Controls.push_back(Ctl::Combo(combos[k], QStringLiteral("第%1路脉冲/状态量").arg(k + 1),
                                        {QStringLiteral("0-状态量输入"), QStringLiteral("1-脉冲量输入")}));
        d.Fields.Enum(combos[k], FieldBit<U>("PulseFlags", k));
    }
    return d;
}
[[maybe_unused]] const bool registered = RegisterFlatEditor<U>(Declaration());
}  // namespace
