/*
 * Moves a user name and password between two edits and an F16 unit: Commit stores the checked
 * texts in Account, the registered build function sends that stored copy rather than the live
 * edits, and A4F16Values turns a received unit back into edit values.
 */
#include "editors/frm04F16.h"

#include "PubDef/AFN04/PubA4Texts.h"
#include "editors/EditorEntry.h"
#include "platform/TypedFields.h"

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

TA4F16Account A4F16Account(const TControlValues& v) {
    // The limit of 32 counts GBK bytes, not characters: a Chinese character takes two, so 16 of
    // them fill a field, while plain ASCII text may have 32.
    return {EditGbk(v, "EdtUser", 32, "虚拟专网用户名"), EditGbk(v, "EdtPassword", 32, "虚拟专网密码")};
}

void BuildA4F16(const TA4F16Account& account, TAFN4_F16_Class& unit) {
    unit.Rec.SetGbk("UserName", account.User);
    unit.Rec.SetGbk("Password", account.Password);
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
