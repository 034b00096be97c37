// F243, the terminal's SIM card number (menu "243 终端sim卡号码").
#include "PubDef/AFN04/TAFN4_F100_Class.h"
#include "editors/A4F152Set.h"

namespace {
using U = TAFN4_F243_Class;
// No number shows as sixteen "0".
const TFieldAccess<U, std::string> number = {
    [](const U& u) {
        // An empty text from SimNumberText becomes the same sixteen zeros the control starts with.
        const std::string text = SimNumberText(u.Rec.Ptr("Number"));
        return text.empty() ? std::string(16, '0') : text;
    },
    [](U& u, std::string text) {
        // The field is written with exactly the bytes SimNumberBytes returns, so that function
        // decides their number.
        const auto bytes = SimNumberBytes(text);
        u.Rec.SetBytes("Number", bytes.data(), bytes.size());
    }};

// Registered during static initialisation; the one control goes through the accessor pair above.
[[maybe_unused]] const bool registered = RegisterFlatEditor<U>({
    .Form = "TA4F243SetForm",
    .Caption = QStringLiteral("终端sim卡号码"),
    .Controls = {Ctl::Edit("EdtSIMNo", QStringLiteral("sim卡号码"), QStringLiteral("0000000000000000"), 16)},
    .Fields = TFormBindings<U>().Text("EdtSIMNo", number),
});
}  // namespace
