#include "editors/frm04F16.h"

#include "editors/EditorEntry.h"


#include "PubDef/AFN04/PubA4Texts.h"

QPointer<TVLanUserForm> VLanUserForm;

TVLanUserForm::TVLanUserForm(QWidget* owner)
    : TEditorForm(owner, "TVLanUserForm", QStringLiteral("虚拟专网用户名、密码"), 16, Buttons::Old()) {
    using namespace Ctl;
    Build({
        Edit("EdtUser", QStringLiteral("虚拟专网用户名：")),
        Edit("EdtPassword", QStringLiteral("虚拟专网密码：")),
    });
}

void TVLanUserForm::Commit() { Account = A4F16Account(Values()); }

std::array<uint8_t, 64> A4F16Account(const TControlValues& v) {
    std::array<uint8_t, 64> a{};
    EditToField(v, "EdtUser", "虚拟专网用户名", a.data(), 32);
    EditToField(v, "EdtPassword", "虚拟专网密码", a.data() + 32, 32);
    return a;
}

void BuildA4F16(const std::array<uint8_t, 64>& account, TAFN4_F16_Class& unit) {
    unit.Rec.SetBytes("UserName", account.data(), 32);
    unit.Rec.SetBytes("Password", account.data() + 32, 32);
}

TControlValues A4F16Values(const TAFN4_F16_Class& unit) {
    TControlValues v;
    v.Set("EdtUser", unit.Rec.Text("UserName"));
    v.Set("EdtPassword", unit.Rec.Text("Password"));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {
void BuildFromAccount(TVLanUserForm& form, TSendFrameStream& stream) {
    auto unit = TAFN4_ItemBasic_Class::Create<TAFN4_F16_Class>();
    BuildA4F16(form.Account, *unit);
    unit->WriteToStream(stream, 0);
}

[[maybe_unused]] const bool registered = RegisterEditor<TVLanUserForm, TAFN4_F16_Class>({
    .MenuItems = {"AFN4FN016"},
    .Fn = 16,
    .Form = &VLanUserForm,
    .Build = BuildFromAccount,
    .Fill = FillFromValues<TVLanUserForm>(A4F16Values),
});
}  // namespace
