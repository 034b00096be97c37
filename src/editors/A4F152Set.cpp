/*
 * Converts a SIM card number between typed text and its eight-byte field, and registers a one-edit
 * form whose binding uses these two conversions.
 */
#include "editors/A4F152Set.h"

#include <algorithm>

#include "PubDef/Share/PubShare.h"
#include "platform/TypedFields.h"

std::array<uint8_t, 8> SimNumberBytes(const std::string& text) {
    return NamedField("sim卡号码", [&] {
        // Sixteen digits fill the field: a longer number is refused rather than cut to its last sixteen.
        if (text.size() > 16) throw ConversionError("至多16位");
        // The length check has to come first: with more than 16 characters this unsigned
        // subtraction would wrap to a huge count. "12345" becomes 00 00 00 00 00 01 23 45.
        const std::string digits = std::string(16 - text.size(), '0') + text;
        const std::vector<uint8_t> pairs = TypedHex(digits, 8);
        std::array<uint8_t, 8> out{};
        std::copy(pairs.begin(), pairs.end(), out.begin());
        return out;
    });
}

std::string SimNumberText(const uint8_t* bytes) {
    const std::string hex = HexDigits(bytes, 8);
    // For eight zero bytes the search returns npos, and min turns that into the length, so the
    // result is empty instead of an exception from substr.
    return hex.substr(std::min(hex.find_first_not_of('0'), hex.size()));
}

namespace {
using U = TAFN4_F152_Class;
const TFieldAccess<U, std::string> number = {
    [](const U& u) { return SimNumberText(u.Rec.Ptr("Number")); },
    [](U& u, std::string text) {
        const auto bytes = SimNumberBytes(text);
        u.Rec.SetBytes("Number", bytes.data(), bytes.size());
    }};

[[maybe_unused]] const bool registered = RegisterFlatEditor<U>({
    .Form = "TA4F152SetForm",
    .Caption = QStringLiteral("sim卡号码"),
    .Controls = {Ctl::Edit("xzqhEdit", QStringLiteral("sim卡号码"))},
    .Fields = TFormBindings<U>().Text("xzqhEdit", number),
    .MenuItems = {"mniN152sim1"},
    .AtStartup = true,
});
}  // namespace
