#include "editors/A4F210Set.h"

#include "editors/EditorEntry.h"

QPointer<TA4F210SetForm> A4F210SetForm;

namespace {
std::string PortCombo(int k) { return "CBPort" + std::to_string(k); }
}  // namespace

TA4F210SetForm::TA4F210SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F210SetForm", QStringLiteral("脉冲/状态量端口配置"), 210) {
    std::vector<std::string> names;
    for (int k = 1; k <= 8; ++k) names.push_back(PortCombo(k));
    std::vector<TControlDef> defs;
    for (int k = 1; k <= 8; ++k)
        defs.push_back(Ctl::Combo(names[k - 1].c_str(), QStringLiteral("第%1路脉冲/状态量").arg(k),
                                  {QStringLiteral("0-状态量输入"), QStringLiteral("1-脉冲量输入")}));
    Build(defs);
}

void BuildA4F210(const TControlValues& v, TAFN4_F210_Class& unit) {
    uint8_t flags = 0;
    for (int k = 1; k <= 8; ++k)
        if (v.Index(PortCombo(k)) == 1) flags |= static_cast<uint8_t>(1u << (k - 1));
    unit.Rec.SetUint("PulseFlags", flags);
}

TControlValues A4F210Values(const TAFN4_F210_Class& unit) {
    const auto flags = unit.Rec.Uint("PulseFlags");
    TControlValues v;
    for (int k = 1; k <= 8; ++k) v.SetIndex(PortCombo(k), static_cast<int>(flags >> (k - 1) & 1));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F210SetForm, TAFN4_F210_Class>({
    .MenuItems = {"AFN4FN210"},
    .Fn = 210,
    .Form = &A4F210SetForm,
    .Build = UnitFromValues<TA4F210SetForm>(BuildA4F210),
    .Fill = FillFromValues<TA4F210SetForm>(A4F210Values),
});
}  // namespace
