// F199, the terminal's four preset APNs (menu "199 终端预设APN").
#include "PubDef/AFN04/TAFN4_F100_Class.h"
#include "editors/FlatEditor.h"

namespace {
using U = TAFN4_F199_Class;
// The last argument of FieldGbk picks the slot in Apn, counted from 0. The edit names do not
// follow that count: edt1 is the third APN and so takes index 2, and edt2 takes index 3.
[[maybe_unused]] const bool registered = RegisterFlatEditor<U>({
    .Form = "TA4F199SetForm",
    .Caption = QStringLiteral("终端预设APN"),
    .Controls = {Ctl::Edit("xzqhEdit", QStringLiteral("APN1")), Ctl::Edit("AddrEdit", QStringLiteral("APN2")),
                 Ctl::Edit("edt1", QStringLiteral("APN3")), Ctl::Edit("edt2", QStringLiteral("APN4"))},
    .Fields = TFormBindings<U>()
                  .Text("xzqhEdit", FieldGbk<U>("Apn", 16, 0))
                  .Text("AddrEdit", FieldGbk<U>("Apn", 16, 1))
                  .Text("edt1", FieldGbk<U>("Apn", 16, 2))
                  .Text("edt2", FieldGbk<U>("Apn", 16, 3)),
    .MenuItems = {"N199APN1"},
    .AtStartup = true,
});
}  // namespace
