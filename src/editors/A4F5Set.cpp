/*
 * Binds two number edits to the Scheme and Param fields, limited to 0 to 255 and 0 to 65535, and
 * leaves all conversion in both directions to the flat editor.
 */
#include "editors/A4F5Set.h"

namespace {
using U = TAFN4_F5_Class;
[[maybe_unused]] const bool registered = RegisterFlatEditor<U>({
    .Form = "TA4F5SetForm",
    .Caption = QStringLiteral("终端密码设置"),
    .Controls = {Ctl::Edit("HourEdit", QStringLiteral("消息认证方案号")),
                 Ctl::Edit("MinEdit", QStringLiteral("消息认证方案参数"))},
    .Fields = TFormBindings<U>().Int("HourEdit", "Scheme", 0, 255).OnBuild().Int("MinEdit", "Param", 0, 65535).OnBuild(),
});
}  // namespace

void BuildA4F5(const TControlValues& v, TAFN4_F5_Class& unit) { BuildFlat(v, unit); }
TControlValues A4F5Values(const TAFN4_F5_Class& unit) { return FlatValues(unit); }
