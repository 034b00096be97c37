// F198, the terminal's running identification code (menu "198 设置系统运行标识码").
#include "PubDef/AFN04/TAFN4_F100_Class.h"
#include "editors/FlatEditor.h"

namespace {
using U = TAFN4_F198_Class;
// The edit is tied to its field by name, so "xzqhEdit" must be spelled alike in Controls and
// Fields; the binding limits the code to the 20 bytes of RunId.
[[maybe_unused]] const bool registered = RegisterFlatEditor<U>({
    .Form = "TA4F198SetForm",
    .Caption = QStringLiteral("终端运行标志码"),
    .Controls = {Ctl::Group(QStringLiteral("终端运行标识码")), Ctl::Edit("xzqhEdit", QStringLiteral("终端运行标识码")),
                 Ctl::EndGroup()},
    .Fields = TFormBindings<U>().Text("xzqhEdit", FieldGbk<U>("RunId", 20)),
    .MenuItems = {"N1981"},
    .AtStartup = true,
});
}  // namespace
