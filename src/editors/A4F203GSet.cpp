/*
 * Declares an editor with a single combo box bound to PortUse and registers it during static
 * initialisation for terminal types other than Vavodo. The two functions at the end pass no
 * declaration along, so the generic conversion has to find it through the unit's type.
 */
#include "editors/A4F203GSet.h"

namespace {
using U = TAFN4_F203G_Class;
[[maybe_unused]] const bool registered = RegisterFlatEditor<U>({
    .Form = "TA4F203GSetForm",
    .Caption = QStringLiteral("通讯端口2配置参数"),
    .Controls = {Ctl::Combo("CBPort", QStringLiteral("端口配置属性"),
                            {QStringLiteral("0-抄表"), QStringLiteral("1-通讯（包括级联） "), QStringLiteral("2-本地调试")})},
    .Fields = TFormBindings<U>().Enum("CBPort", FieldNumber<U>("PortUse")),
    .MenuItems = {"AFN4FN203G"},
    .ForTermType = TermTypes::NotVavodo,
});
}  // namespace

void BuildA4F203G(const TControlValues& v, TAFN4_F203G_Class& unit) { BuildFlat(v, unit); }
TControlValues A4F203GValues(const TAFN4_F203G_Class& unit) { return FlatValues(unit); }
