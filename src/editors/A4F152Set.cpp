#include "editors/A4F152Set.h"

#include <algorithm>

#include "editors/EditorEntry.h"

QPointer<TA4F152SetForm> A4F152SetForm;

TA4F152SetForm::TA4F152SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F152SetForm", QStringLiteral("sim卡号码"), 152) {
    Build({Ctl::Edit("xzqhEdit", QStringLiteral("sim卡号码"))});
}

std::array<uint8_t, 8> SimNumberBytes(const std::string& text) {
    std::string digits = std::string(16 - std::min<size_t>(text.size(), 16), '0') + text;
    digits = digits.substr(digits.size() - 16);
    const std::vector<uint8_t> pairs = HexPairs(digits, 8);
    std::array<uint8_t, 8> out{};
    std::copy(pairs.begin(), pairs.end(), out.begin());
    return out;
}

std::string SimNumberText(const uint8_t* bytes) {
    const std::string hex = HexDigits(bytes, 8);
    return hex.substr(std::min(hex.find_first_not_of('0'), hex.size()));
}

void BuildA4F152(const TControlValues& v, TAFN4_F152_Class& unit) {
    const auto number = SimNumberBytes(v.Text("xzqhEdit"));
    unit.Rec.SetBytes("Number", number.data(), number.size());
}

TControlValues A4F152Values(const TAFN4_F152_Class& unit) {
    TControlValues v;
    v.Set("xzqhEdit", SimNumberText(unit.Rec.Ptr("Number")));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F152SetForm, TAFN4_F152_Class>({
    .MenuItems = {"mniN152sim1"},
    .Fn = 152,
    .Form = &A4F152SetForm,
    .Build = UnitFromValues<TA4F152SetForm>(BuildA4F152),
    .Fill = FillFromValues<TA4F152SetForm>(A4F152Values),
    .AtStartup = true,
});
}  // namespace
