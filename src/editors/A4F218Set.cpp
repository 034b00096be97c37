#include "editors/A4F218Set.h"

#include <QLineEdit>
#include <algorithm>

#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/Common/Errors.h"
#include "editors/EditorEntry.h"
#include "platform/UiPrompt.h"

QPointer<TA4F218SetForm> A4F218SetForm;

namespace {

constexpr size_t kNameBytes = 21;

// A name of 21 bytes or more does not fit its field: the message, the field focused.
void CheckNameLength(TEditorForm& form, const char* edit, const QString& message) {
    QLineEdit* e = form.EditNamed(QString::fromUtf8(edit));
    if (WireText(e->text().toStdString()).size() < kNameBytes) return;
    Prompt().Box(UiPrompt::Icon::Error, QStringLiteral("注意"), message, UiPrompt::Buttons::Ok);
    e->setFocus();
    throw SilentAbort();
}

using TName = TFieldName<Afn4F218Layout>;

// Bytes 4-24 and 25-45 of the unit, across the fields that hold them.
void WriteName(TAFN4_F218_Class& unit, const std::string& text, TName field, TName next) {
    std::string bytes = WireText(text);
    bytes.resize(std::max(bytes.size(), kNameBytes), ' ');
    bytes.resize(kNameBytes);
    std::replace(bytes.begin(), bytes.end(), ' ', '\0');
    unit.Rec.SetBytes(field, bytes.data(), kNameBytes - 1);
    unit.Rec.MutablePtr(next)[0] = static_cast<uint8_t>(bytes[kNameBytes - 1]);
}

std::string ReadName(const TAFN4_F218_Class& unit, TName field, TName next) {
    uint8_t bytes[kNameBytes];
    std::copy_n(unit.Rec.Ptr(field), kNameBytes - 1, bytes);
    bytes[kNameBytes - 1] = unit.Rec.Ptr(next)[0];
    return NonZeroBytesToStr(bytes, kNameBytes);
}

}  // namespace

TA4F218SetForm::TA4F218SetForm(QWidget* owner) : TEditorForm(owner, "TA4F218SetForm", QStringLiteral("扩展参数"), 218) {
    using namespace Ctl;
    Build({Edit("EdtPWDLength", QStringLiteral("密码长度"), QStringLiteral("0"), 1).WithHint(QStringLiteral("0~2")),
           Combo("cbFormat2Proc", QStringLiteral("数据格式2处理"),
                 {QStringLiteral("0-按标准规约"), QStringLiteral("1-过Varnel台体")}),
           Combo("cbRs232defFun", QStringLiteral("终端启动后Rs232默认功能"),
                 {QStringLiteral("0-调试"), QStringLiteral("1-通讯")}),
           Combo("cbFormalVer", QStringLiteral("是否为正式发布版本"), {QStringLiteral("0-不是"), QStringLiteral("1-是")}),
           Edit("EdtmanufactoryName", QStringLiteral("厂家名称")), Edit("EdtproductName", QStringLiteral("产品名称"))});
    Checks = {CustomCheck([](TEditorForm& f) {
        CheckNameLength(f, "EdtmanufactoryName", QStringLiteral("厂家名称超过指定长度!"));
        CheckNameLength(f, "EdtproductName", QStringLiteral("产品名称超过指定长度!"));
    })};
}

void BuildA4F218(const TControlValues& v, TAFN4_F218_Class& unit) {
    unit.Rec.SetUint("PasswordLength", static_cast<uint8_t>(v.Int("EdtPWDLength")));
    unit.Rec.SetUint("Format2", static_cast<uint8_t>(v.Index("cbFormat2Proc")));
    unit.Rec.SetUint("Rs232Default", static_cast<uint8_t>(v.Index("cbRs232defFun")));
    unit.Rec.SetUint("Release", static_cast<uint8_t>(v.Index("cbFormalVer")));
    WriteName(unit, v.Text("EdtmanufactoryName"), "Manufacturer", "Spare");
    WriteName(unit, v.Text("EdtproductName"), "Product", "Rest");
}

TControlValues A4F218Values(const TAFN4_F218_Class& unit) {
    TControlValues v;
    v.SetInt("EdtPWDLength", static_cast<int64_t>(unit.Rec.Uint("PasswordLength")))
        .SetIndex("cbFormat2Proc", static_cast<int>(unit.Rec.Uint("Format2")))
        .SetIndex("cbRs232defFun", static_cast<int>(unit.Rec.Uint("Rs232Default")))
        .SetIndex("cbFormalVer", static_cast<int>(unit.Rec.Uint("Release")))
        .Set("EdtmanufactoryName", ReadName(unit, "Manufacturer", "Spare"))
        .Set("EdtproductName", ReadName(unit, "Product", "Rest"));
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F218SetForm, TAFN4_F218_Class>({
    .MenuItems = {"AFN4FN218"},
    .Fn = 218,
    .Form = &A4F218SetForm,
    .Build = UnitFromValues<TA4F218SetForm>(BuildA4F218),
    .Fill = FillFromValues<TA4F218SetForm>(A4F218Values),
    .AtStartup = true,
});
}  // namespace
