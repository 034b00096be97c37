#include "editors/A4F203GSet.h"

#include "editors/EditorEntry.h"

QPointer<TA4F203GSetForm> A4F203GSetForm;

TA4F203GSetForm::TA4F203GSetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F203GSetForm", QStringLiteral("通讯端口2配置参数"), 203) {
    Build({Ctl::Combo("CBPort", QStringLiteral("端口配置属性"),
                      {QStringLiteral("0-抄表"), QStringLiteral("1-通讯（包括级联） "), QStringLiteral("2-本地调试")})});
}

void BuildA4F203G(const TControlValues& v, TAFN4_F203G_Class& unit) {
    unit.Rec.SetUint("PortUse", static_cast<uint8_t>(v.Index("CBPort")));
}

TControlValues A4F203GValues(const TAFN4_F203G_Class& unit) {
    TControlValues v;
    v.SetIndex("CBPort", unit.Rec.Int("PortUse"));
    return v;
}

namespace {
[[maybe_unused]] const bool registered = RegisterEditor<TA4F203GSetForm, TAFN4_F203G_Class>({
    .MenuItems = {"AFN4FN203G"},
    .Fn = 203,
    .Form = &A4F203GSetForm,
    .Build = UnitFromValues<TA4F203GSetForm>(BuildA4F203G),
    .Fill = FillFromValues<TA4F203GSetForm>(A4F203GValues),
    .ForTermType = TermTypes::NotVavodo,
});
}  // namespace
