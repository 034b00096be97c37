/*
 * Registers the form for one settlement-day field, whose text is either "FF" or a number, and
 * exposes the conversions between control values and the unit.
 */
#include "editors/AA4F1Set.h"

#include "PubDef/Common/SysUtils.h"
#include "platform/TypedFields.h"

QPointer<TFlatForm<TAFNA4_F1_Class>> AA4F1SetForm;

namespace {
using U = TAFNA4_F1_Class;
// "FF" (the meter's settlement day) or the day's number, refused past the byte.
const TFieldAccess<U, std::string> day = {
    [](const U& u) { return u.Rec.Uint("Day") == 0xFF ? std::string("FF") : std::to_string(u.Rec.Uint("Day")); },
    [](U& u, std::string text) {
        // Tested before the number path because "FF" is not decimal; the match is case-sensitive.
        if (text == "FF") return u.Rec.SetUint("Day", 0xFF);
        NamedField("月数据指定日", [&] { u.Rec.SetText("Day", text); });
    }};

// Initialised at program start for its side effect. It must stay below the day accessor, which it
// uses, because initialisers in one source file run from top to bottom.
[[maybe_unused]] const bool registered = RegisterFlatEditor<U>(
    {
        .Form = "TAA4F1SetForm",
        .Caption = QStringLiteral("月数据指定日"),
        .Controls = {Ctl::Edit("edtMonthDate", QStringLiteral("月数据指定日")),
                     Ctl::Label("", QStringLiteral("0-未指定 1-31正常指定日 FF-电表结算日"))},
        .Fields = TFormBindings<U>().Text("edtMonthDate", day),
        .Buttons = Buttons::SetQueryCancel(),
    },
    &AA4F1SetForm);
}  // namespace

void BuildAA4F1(const TControlValues& v, TAFNA4_F1_Class& unit) { BuildFlat(v, unit); }
TControlValues AA4F1Values(const TAFNA4_F1_Class& unit) { return FlatValues(unit); }
