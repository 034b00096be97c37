// F219 of the Vavodo edition, the LCD settings (menu "219 LCD参数信息(Vavodo)").
#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/AFN04/TAFN4_F219_Class.h"
#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/SysUtils.h"
#include "editors/FlatEditor.h"

namespace {
using U = TAFN4_F219COR_Class;

// The password without the blanks around it, its GBK bytes into 8, the rest zero (refused when
// they do not fit, or when the edit holds a control character, around it too).
TFieldAccess<U, std::string> Password() {
    return {[](const U& u) { return NonZeroBytesToStr(u.Rec.Ptr("LcdPassword"), 8); },
            [](U& u, const std::string& text) {
                RefuseControlChars(text);
                u.Rec.SetGbk("LcdPassword", TypedGbk(Trim(text), 8));
            }};
}

[[maybe_unused]] const bool registered = RegisterFlatEditor<U>({
    .Form = "TA4F219CORSetForm",
    .Caption = QStringLiteral("LCD参数信息"),
    .Controls = {Ctl::Edit("edtpsw", QStringLiteral("lcd密码"), {}, 6),
                 Ctl::Edit("edtlcdtime", QStringLiteral("背光时间"), {}, 1),
                 Ctl::Edit("edtinttime", QStringLiteral("轮显间隔"), {}, 1),
                 Ctl::Edit("edt1", QStringLiteral("键显恢复时间"), {}, 1),
                 Ctl::Edit("edt2", QStringLiteral("轮显页面总数"), {}, 1),
                 Ctl::Edit("edt3", QStringLiteral("密码有效时间"), {}, 2), Ctl::Edit("Edit1", QStringLiteral("PT-CT"), {}, 2),
                 Ctl::Edit("Edit2", QStringLiteral("轮显测量点"), {}, 2)},
    .Fields = TFormBindings<U>()
                  .Text("edtpsw", Password())
                  .Number("edtlcdtime", "Backlight")
                  .Number("edtinttime", "RotationInterval")
                  .Number("edt1", "KeyRecovery")
                  .Number("edt2", "RotationPages")
                  .Number("edt3", "PasswordValidity")
                  .Number("Edit1", "PtCtRatio")
                  .Number("Edit2", "RotationPoint"),
    .MenuItems = {"AFN4FN219COR"},
    .ForTermType = TermTypes::Vavodo,
    .LinkCheck = false,
});
}  // namespace
