#include "editors/A4F6Set.h"

#include "editors/EditorEntry.h"

#include "PubDef/Common/SysUtils.h"

QPointer<TA4F6SetForm> A4F6SetForm;

namespace {
std::string EditName(int i) { return "A4F6Edit" + IntToStr(i); }
}  // namespace

TA4F6SetForm::TA4F6SetForm(QWidget* owner) : TEditorForm(owner, "TA4F6SetForm", QStringLiteral("终端组地址设置"), 6) {
    std::vector<TControlDef> defs;
    for (int i = 1; i <= 8; ++i) defs.push_back(Ctl::Edit(EditName(i).c_str(), QString::number(i)));
    Build(defs);
}

void BuildA4F6(const TControlValues& v, TAFN4_F6_Class& unit) {
    for (int i = 1; i <= 8; ++i) unit.Rec.SetUint("Address", static_cast<uint16_t>(v.Int(EditName(i))), i - 1);
}

TControlValues A4F6Values(const TAFN4_F6_Class& unit) {
    TControlValues v;
    for (int i = 1; i <= 8; ++i) v.SetInt(EditName(i), unit.Rec.Int("Address", i - 1));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F6SetForm, TAFN4_F6_Class>({
    .MenuItems = {"AFN4FN006"},
    .Fn = 6,
    .Form = &A4F6SetForm,
    .Build = UnitFromValues<TA4F6SetForm>(BuildA4F6),
    .Fill = FillFromValues<TA4F6SetForm>(A4F6Values),
});
}  // namespace
