/*
 * Declares the editor of the extended parameters as a table of controls and bindings, which static
 * initialization registers together with the pointer to the form. The number and the combo boxes
 * bind directly to record fields. The two names pass through an accessor that converts between
 * text and GBK bytes, while a custom check measures them on the form itself, where it can show a
 * message and put the focus on the edit at fault.
 */
#include "editors/A4F218Set.h"

#include <QLineEdit>
#include <algorithm>
#include <limits>

#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Errors.h"
#include "editors/EditorEntry.h"
#include "platform/TypedFields.h"
#include "platform/UiPrompt.h"

QPointer<TFlatForm<TAFN4_F218_Class>> A4F218SetForm;

namespace {

using U = TAFN4_F218_Class;
// The full width of a name field. Text may fill at most 20 of the 21 bytes, so both the check and
// the accessor must be derived from this one constant.
constexpr size_t kNameBytes = 21;

// A name of 21 bytes or more does not fit its field: the message, the field focused. A
// character GBK lacks is refused naming the field.
void CheckNameLength(QWidget& form, const char* edit, const QString& message) {
    auto* e = form.findChild<QLineEdit*>(QString::fromUtf8(edit));
    // The limit is lifted here so that this comparison, with its own message, decides about long
    // names. It counts GBK bytes, not characters: ten Chinese characters make 20 bytes and pass,
    // eleven make 22 and are refused.
    if (EditGbk(*e, std::numeric_limits<size_t>::max()).size() < kNameBytes) return;
    Prompt().Box(UiPrompt::Icon::Error, QStringLiteral("注意"), message, UiPrompt::Buttons::Ok);
    e->setFocus();
    // The user has already seen the message box, so the exception only has to stop the work.
    throw SilentAbort();
}

// Bytes 4-24 or 25-45 of the unit: at most 20 bytes of text, every blank sent as a zero byte,
// the rest zero.
TFieldAccess<U, std::string> Name(TTextFieldName<Afn4F218Layout> field) {
    // Both lambdas capture the field by value, since they outlive this call inside the bindings.
    return {[field](const U& unit) { return NonZeroBytesToStr(unit.Rec.Ptr(field), kNameBytes); },
            [field](U& unit, const std::string& text) {
                unit.Rec.SetGbk(field, TypedGbk(text, kNameBytes - 1).BlanksAsZeros());
            }};
}

[[maybe_unused]] const bool registered = RegisterFlatEditor<U>(
    {
        .Form = "TA4F218SetForm",
        .Caption = QStringLiteral("扩展参数"),
        .Controls = {Ctl::Edit("EdtPWDLength", QStringLiteral("密码长度"), QStringLiteral("0"), 1)
                         .WithHint(QStringLiteral("0~2")),
                     Ctl::Combo("cbFormat2Proc", QStringLiteral("数据格式2处理"),
                                {QStringLiteral("0-按标准规约"), QStringLiteral("1-过Varnel台体")}),
                     Ctl::Combo("cbRs232defFun", QStringLiteral("终端启动后Rs232默认功能"),
                                {QStringLiteral("0-调试"), QStringLiteral("1-通讯")}),
                     Ctl::Combo("cbFormalVer", QStringLiteral("是否为正式发布版本"),
                                {QStringLiteral("0-不是"), QStringLiteral("1-是")}),
                     Ctl::Edit("EdtmanufactoryName", QStringLiteral("厂家名称")),
                     Ctl::Edit("EdtproductName", QStringLiteral("产品名称"))},
        .Fields = TFormBindings<U>()
                      .Number("EdtPWDLength", "PasswordLength")
                      .Enum("cbFormat2Proc", FieldNumber<U>("Format2"))
                      .Enum("cbRs232defFun", FieldNumber<U>("Rs232Default"))
                      .Enum("cbFormalVer", FieldNumber<U>("Release"))
                      .Text("EdtmanufactoryName", Name("Manufacturer"))
                      .Text("EdtproductName", Name("Product"))
                      .Custom([](QWidget& f) {
                          // The first name that is too long throws, so the second is not checked
                          // and one message appears at a time.
                          CheckNameLength(f, "EdtmanufactoryName", QStringLiteral("厂家名称超过指定长度!"));
                          CheckNameLength(f, "EdtproductName", QStringLiteral("产品名称超过指定长度!"));
                      }),
        .AtStartup = true,
    },
    &A4F218SetForm);

}  // namespace
