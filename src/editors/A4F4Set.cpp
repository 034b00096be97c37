/*
 * Edits two phone numbers, each stored as sixteen separate digits, through the shared flat editor.
 * DigitsOf makes the field access for either number from a getter and setter pair, and A4F4Digits
 * parses the typed text for it. The registered bindings use both, so the editor and the Build and
 * Values functions share one conversion.
 */
#include "editors/A4F4Set.h"

#include <vector>

#include "PubDef/Common/SysUtils.h"
#include "platform/TypedFields.h"

namespace {
using U = TAFN4_F4_Class;

constexpr int Digits = 16;

// Digit i is character i of the text; the positions after the text are the filler FH. Shown:
// digits 0 to 11 as their decimal text, the fillers 12 to 15 left out.
TFieldAccess<U, std::string> DigitsOf(int (U::*get)(int) const, void (U::*set)(int, int), const char* label) {
    return {[get](const U& u) {
                std::string s;
                for (int i = 0; i < Digits; ++i)
                    if (const int d = (u.*get)(i); d <= 11) s += IntToStr(d);
                return s;
            },
            [set, label](U& u, const std::string& text) {
                // Every digit is read before the unit changes.
                const std::vector<int> digits = NamedField(label, [&] { return A4F4Digits(text); });
                // All sixteen positions are written, so nothing of a longer earlier number
                // remains. "138" sets 1, 3, 8 and then thirteen times 15; empty text sets 15
                // throughout.
                for (int i = 0; i < Digits; ++i)
                    (u.*set)(i, static_cast<size_t>(i) < digits.size() ? digits[static_cast<size_t>(i)] : 15);
            }};
}

}  // namespace

std::vector<int> A4F4Digits(const std::string& text) {
    RefuseControlChars(text);
    const QString t = QString::fromStdString(text);
    const size_t count = CharCount(text);
    std::vector<int> d;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        // Everything before this character was a plain digit, so the index plus one is its true
        // place: the blank in "12 4" is at place 3 of 4.
        const auto place = static_cast<size_t>(i) + 1;
        if (c == u' ') throw ConversionError(CharPlaceText(place, count) + "是空格", place);
        if (c < u'0' || c > u'9') throw InvalidValue(QString(c).toStdString(), TValueKind::Integer);
        d.push_back(c.digitValue());
    }
    // A seventeenth digit is refused, not dropped.
    if (d.size() > static_cast<size_t>(Digits)) throw ConversionError("至多16位数字");
    return d;
}

namespace {
[[maybe_unused]] const bool registered = RegisterFlatEditor<U>({
    .Form = "TA4F4SetForm",
    .Caption = QStringLiteral("主站电话号码和短信中心号码"),
    .Controls = {Ctl::Edit("ZEdit", QStringLiteral("主站手机号码"), QStringLiteral("0000000000000000")),
                 Ctl::Edit("SMEdit", QStringLiteral("短信中心号码"), QStringLiteral("0000000000000000"))},
    .Fields = TFormBindings<U>()
                  .Text("ZEdit", DigitsOf(&U::GetPhoneDigit, &U::SetPhoneDigit, "主站手机号码"))
                  .Text("SMEdit", DigitsOf(&U::GetSmsCenterDigit, &U::SetSmsCenterDigit, "短信中心号码")),
    .Produce = [](const U& unit) {
        TProduceFill p;
        p.Values = FlatValues(unit);
        p.MemoBefore = {"接收：参数F4返回"};
        return p;
    },
});
}  // namespace

void BuildA4F4(const TControlValues& v, TAFN4_F4_Class& unit) { BuildFlat(v, unit); }
TControlValues A4F4Values(const TAFN4_F4_Class& unit) { return FlatValues(unit); }
