// F151, the roles of the two RS485 ports (menu "151 485通信口配置").
#include "PubDef/AFN04/TAFN4_F100_Class.h"
#include "editors/FlatEditor.h"

namespace {
using U = TAFN4_F151_Class;
// Neither list has an entry selected at first; item 1 sets the port's bit.
[[maybe_unused]] const bool registered = RegisterFlatEditor<U>({
    .Form = "TA4F151SetForm",
    .Caption = QStringLiteral("终端485通信口配置"),
    .Controls = {Ctl::Combo("cbb1", QStringLiteral("485-1通信口配置"),
                            {QStringLiteral("0-抄表"), QStringLiteral("1-交采被抄口")}, -1),
                 Ctl::Combo("cbb2", QStringLiteral("485-2通信口配置"), {QStringLiteral("0-抄表"), QStringLiteral("1-上传口")},
                            -1)},
    .Fields = TFormBindings<U>().Enum("cbb1", FieldBit<U>("Roles", 0)).Enum("cbb2", FieldBit<U>("Roles", 1)),
    .MenuItems = {"mniN1514851"},
    .AtStartup = true,
});
}  // namespace
