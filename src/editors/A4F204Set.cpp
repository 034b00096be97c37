/*
 * Edits one meter's port settings, login and settlement day, and converts them to and from a fixed
 * F204 record. BuildA4F204 and A4F204Values mirror each other field by field, so an offset or
 * coding changed in one must change in the other. The point the request addresses comes from
 * ControlEdit, apart from the meter's own point number inside the data unit.
 */
#include "editors/A4F204Set.h"

#include <QLineEdit>

#include "PubDef/Common/SysUtils.h"
#include "editors/EditorEntry.h"
#include "platform/TypedFields.h"

QPointer<TA4F204SetForm> A4F204SetForm;

// The constructor calls this for the initial text, so a form that already exists keeps the
// password it started with.
std::string DefaultMeterPassword() { return ReadRemembered("Vavodo", "MeterPassword", "Tqzv"); }

TA4F204SetForm::TA4F204SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F204SetForm", QStringLiteral("终端电能表/交流采样装置增补"), 204) {
    using namespace Ctl;
    Build({Edit("EdtMPNum", QStringLiteral("测量点号码"), QStringLiteral("1")),
           Combo("CbDataBits", QStringLiteral("通信数据位"),
                 {QStringLiteral("5位"), QStringLiteral("6位"), QStringLiteral("7位"), QStringLiteral("8位")}),
           Combo("CbParity", QStringLiteral("通信校验方式"),
                 {QStringLiteral("0-无校验"), QStringLiteral("1-奇校验"), QStringLiteral("2-偶校验")}),
           Combo("CbStopBits", QStringLiteral("通信停止位"),
                 {QStringLiteral("0-1位"), QStringLiteral("1-1.5位"), QStringLiteral("2-2位")}),
           Edit("EdtUserName", QStringLiteral("电能表通讯用户名"), QStringLiteral("User")),
           Edit("EdtUserPwd", QStringLiteral("电能表通讯密码"), QString::fromStdString(DefaultMeterPassword())),
           Edit("EdtMonCountDay", QStringLiteral("月结算日电能表结算日"), QStringLiteral("1")),
           Group(QStringLiteral("有效标志"), 2), Radio("RbTrue", QStringLiteral("是"), true),
           Radio("RbFalse", QStringLiteral("否")), EndGroup()});
    // This point, limited to 1 to 64, is separate from EdtMPNum above, whose value is stored in
    // the record as Point.
    AddPointField(QStringLiteral("测量点号"), 1, 64, {}, true);
}

void TA4F204SetForm::QueryButtonClick() {
    // Takes the point from ControlEdit, the same source the registration names for sending, so
    // query and setting address the same point.
    const uint16_t pn = EditPn(*ControlEdit);
    // The hook may be unset, in which case the click sends nothing.
    if (EditorHost().SendRequest) EditorHost().SendRequest(0x0A, 204, pn);
}

void BuildA4F204(const TControlValues& v, TAFN4_F204_Class& unit) {
    PutEdit(unit.Rec, "Point", v, "EdtMPNum", "测量点号码");
    // The first item stands for 5 data bits, so the index is shifted: item 3, "8位", is sent as 8,
    // and A4F204Values subtracts 5 to get back to item 3.
    unit.Rec.SetUint("DataBits", static_cast<uint8_t>(v.Index("CbDataBits") + 5));
    unit.Rec.SetUint("Parity", static_cast<uint8_t>(v.Index("CbParity")));
    unit.Rec.SetUint("StopBits", static_cast<uint8_t>(v.Index("CbStopBits")));
    // The limit counts GBK bytes, not characters, and a Chinese character takes two: eight of them
    // fill the field. Fifteen letters followed by one Chinese character would need 17 bytes, so
    // that last character is left out.
    unit.Rec.SetGbk("UserName", EditGbk(v, "EdtUserName", 16, "电能表通讯用户名"));
    unit.Rec.SetGbk("Password", EditGbk(v, "EdtUserPwd", 16, "电能表通讯密码"));
    PutEdit(unit.Rec, "SettleDay", v, "EdtMonCountDay", "月结算日电能表结算日");
    unit.Rec.SetUint("Valid", v.Checked("RbTrue") ? 1 : 0);
}

TControlValues A4F204Values(const TAFN4_F204_Class& unit) {
    // Just the value 1 counts as valid. Any other byte, such as 0 or 2, selects "否", and building
    // from that display sends 0.
    const bool valid = unit.Rec.Uint("Valid") == 1;
    TControlValues v;
    v.SetInt("EdtMPNum", static_cast<int64_t>(unit.Rec.Uint("Point")))
        .SetIndex("CbDataBits", static_cast<int>(unit.Rec.Uint("DataBits")) - 5)
        .SetIndex("CbParity", static_cast<int>(unit.Rec.Uint("Parity")))
        .SetIndex("CbStopBits", static_cast<int>(unit.Rec.Uint("StopBits")))
        .Set("EdtUserName", unit.Rec.Text("UserName"))
        .Set("EdtUserPwd", unit.Rec.Text("Password"))
        .SetInt("EdtMonCountDay", static_cast<int64_t>(unit.Rec.Uint("SettleDay")))
        .SetChecked("RbTrue", valid)
        .SetChecked("RbFalse", !valid);
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

// Static initialisation enters the editor here; Pn must stay on ControlEdit as long as
// QueryButtonClick reads its point there.
[[maybe_unused]] const bool registered = RegisterEditor<TA4F204SetForm, TAFN4_F204_Class>({
    .MenuItems = {"AFN4FN204"},
    .Fn = 204,
    .Form = &A4F204SetForm,
    .Pn = TPnSource::ControlEdit,
    .Build = UnitFromValues<TA4F204SetForm>(BuildA4F204),
    .Fill = FillFromValues<TA4F204SetForm>(A4F204Values),
    .ForTermType = TermTypes::Vavodo,
});
}  // namespace
