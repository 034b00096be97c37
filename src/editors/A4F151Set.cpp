#include "editors/A4F151Set.h"

#include "editors/EditorEntry.h"

QPointer<TA4F151SetForm> A4F151SetForm;

TA4F151SetForm::TA4F151SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F151SetForm", QStringLiteral("终端485通信口配置"), 151) {
    using namespace Ctl;
    // Neither list has an entry selected at first.
    Build({Combo("cbb1", QStringLiteral("485-1通信口配置"), {QStringLiteral("0-抄表"), QStringLiteral("1-交采被抄口")}, -1),
           Combo("cbb2", QStringLiteral("485-2通信口配置"), {QStringLiteral("0-抄表"), QStringLiteral("1-上传口")}, -1)});
}

void BuildA4F151(const TControlValues& v, TAFN4_F151_Class& unit) {
    unit.Rec.SetBit("Roles", 0, v.Index("cbb1") == 1);
    unit.Rec.SetBit("Roles", 1, v.Index("cbb2") == 1);
}

TControlValues A4F151Values(const TAFN4_F151_Class& unit) {
    TControlValues v;
    v.SetIndex("cbb1", unit.Rec.Bit("Roles", 0) ? 1 : 0).SetIndex("cbb2", unit.Rec.Bit("Roles", 1) ? 1 : 0);
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F151SetForm, TAFN4_F151_Class>({
    .MenuItems = {"mniN1514851"},
    .Fn = 151,
    .Form = &A4F151SetForm,
    .Build = UnitFromValues<TA4F151SetForm>(BuildA4F151),
    .Fill = FillFromValues<TA4F151SetForm>(A4F151Values),
    .AtStartup = true,
});
}  // namespace
