// F209, CT short- and open-circuit references of phases A, B and C (menu "209  CT参数配置").
#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "editors/FlatEditor.h"

namespace {
using U = TAFN4_F209_Class;
// Static initialization runs this, so the editor is registered without a call from elsewhere. The
// six edits share one repeated field, two elements per phase with short circuit before open
// circuit: phase B's open-circuit edit is element 1*2+1 = 3. Each name in the bindings must match
// a declared control.
[[maybe_unused]] const bool registered = RegisterFlatEditor<U>({
    .Form = "TA4F209SetForm",
    .Caption = QStringLiteral("CT参数配置"),
    .Controls = {Ctl::Edit("AKEdit", QStringLiteral("A相CT短路参考值")), Ctl::Edit("ADEdit", QStringLiteral("A相CT开路参考值")),
                 Ctl::Edit("BKEdit", QStringLiteral("B相CT短路参考值")), Ctl::Edit("BDEdit", QStringLiteral("B相CT开路参考值")),
                 Ctl::Edit("CKEdit", QStringLiteral("C相CT短路参考值")), Ctl::Edit("CDEdit", QStringLiteral("C相CT开路参考值"))},
    .Fields = TFormBindings<U>()
                  .Number("AKEdit", "CtReference", 0)
                  .Number("ADEdit", "CtReference", 1)
                  .Number("BKEdit", "CtReference", 2)
                  .Number("BDEdit", "CtReference", 3)
                  .Number("CKEdit", "CtReference", 4)
                  .Number("CDEdit", "CtReference", 5),
});
}  // namespace
