/*
 * Joins each meter command dialog to the code that turns its fields into a data unit. The
 * constructors lay out and check the fields, and the array at the end registers menu item, Fn,
 * form pointer and build function while static objects are initialised. UnitFromValues adapts the
 * builders that fill a unit from the form's values; F30 has no unit and writes its byte straight
 * to the stream. The calibration commands share one form and one pair of templates.
 */
#include "editors/A5MeterForms.h"

#include <QLineEdit>
#include <algorithm>

#include "PubDef/AFN05/TAFN5_Basic_Class.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Share/PubShare.h"
#include "editors/EditorEntry.h"
#include "platform/InputChecks.h"
#include "platform/KeyFilter.h"
#include "platform/TypedFields.h"

// The editor entries below store the addresses of these pointers, not the forms, so they can be
// registered while every pointer is still null.
QPointer<TA5F30SetForm> A5F30SetForm;
QPointer<TA5F40Form> A5F40Form;
QPointer<TA5F53setFrm> A5F53setFrm;
QPointer<TA5F57Frm> A5F57Frm;
QPointer<TFA5F90> FA5F90;

namespace {

// "确定" and "取消", no query button.
TButtonNames OkCancel() {
    TButtonNames b = Buttons::Standard(QStringLiteral("确定"));
    b.CloseCaption = QStringLiteral("取消");
    b.Query = "";
    return b;
}

bool IsInteger(const QString& s) { return TryStrToInt(s.toStdString()).has_value(); }

}  // namespace

TA5F30SetForm::TA5F30SetForm(QWidget* owner)
    : TEditorForm(owner, "TA5F30SetForm", QStringLiteral("终端对电能表对时功能开启状态"), 30, [] {
          // The buttons are an argument of the base constructor, so they are prepared in a lambda
          // that is called on the spot.
          TButtonNames b = Buttons::Standard();
          b.Query = "";
          return b;
      }()) {
    // BuildA5F30 sends the index of the chosen entry as it is, so the order must match the codes
    // 00 and 01 in the captions.
    Build({Ctl::Combo("ComboBox1", QStringLiteral("对时功能"), {QStringLiteral("00－关闭"), QStringLiteral("01－开启")},
                      0)});
}

TA5F40Form::TA5F40Form(QWidget* owner) : TEditorForm(owner, "TA5F40Form", QStringLiteral("对电表拉闸"), 40, OkCancel()) {
    using namespace Ctl;
    // Opening the switch is preselected. The remembered password is put into its edit without
    // passing the key filter, so MeterSwitchPassword has to judge the text in any case.
    Build({Edit("Ind", QStringLiteral("电表序号"), QStringLiteral("1"), 5), Group(QStringLiteral("拉合闸标志"), 2),
           Radio("R1", QStringLiteral("拉闸"), true), Radio("R2", QStringLiteral("合闸")), EndGroup(),
           Edit("PW", QStringLiteral("密码"),
                QString::fromStdString(ReadRemembered(kMeterSwitchSection, kMeterSwitchKey, "")), 8)});
    // Only digits (and backspace) are typed into the index and the password; a paste goes in
    // whole, and OK reads it as the build does, naming the field.
    for (const char* name : {"Ind", "PW"}) SetKeyFilter(*EditNamed(QString::fromLatin1(name)), DigitKey);
}

TA5F53setFrm::TA5F53setFrm(QWidget* owner) : TEditorForm(owner, "TA5F53setFrm", QStringLiteral("误差"), 54, OkCancel()) {
    Build({Ctl::Edit("WCEdit", QStringLiteral("误差"))});
    // The check hands over the raw text, because the rule depends on how the number is written
    // (sign, digits, point) and not just on its value.
    Checks = {CustomCheck([](TEditorForm& form) {
        QLineEdit* edit = form.EditNamed(QStringLiteral("WCEdit"));
        ShowCheckError(!CalibrationTextValid(edit->text()), QStringLiteral("数据不合法!!!"), edit);
    })};
}

// Splits the text at the first point and judges the halves separately. "-79.5" passes: "-79" has a
// sign and 79 is below 80, and "5" is a short enough fraction. "-80" and "100" are refused.
bool CalibrationTextValid(const QString& text) {
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? text : text.left(dot);
    if (whole.size() == 3 && !whole.startsWith(QLatin1Char('-'))) return false;
    if (whole.size() >= 4) return false;
    if (whole.size() == 3) {
        // The sign is cut off first, so the comparison is between plain digits. IsInteger stands
        // before StrToInt so that only text known to convert reaches it.
        const QString digits = whole.mid(1);
        if (!IsInteger(digits) || StrToInt(digits.toStdString()) >= 80) return false;
    }
    if (dot < 0) return true;
    const QString fraction = text.mid(dot + 1);
    // Up to four characters that read as an integer are accepted. A second point ends up in this
    // part and makes it fail.
    return fraction.size() < 5 && IsInteger(fraction);
}

TA5F57Frm::TA5F57Frm(QWidget* owner)
    : TEditorForm(owner, "TA5F57Frm", QStringLiteral("删除指定事件代码ERC下的全部事件"), 57, OkCancel()) {
    Build({Ctl::Edit("seerc", QStringLiteral("事件代码ERC"), QStringLiteral("1"))});
    Checks = {IntCheck("seerc", 1, 255)};
}

TFA5F90::TFA5F90(QWidget* owner) : TEditorForm(owner, "TFA5F90", QStringLiteral("终端启动通信测试请求"), 90, OkCancel()) {
    Build({Ctl::Edit("edtInfo", QStringLiteral("附加信息："), QStringLiteral("00000000"), 8), Ctl::Label("", "H")});
}

std::array<uint8_t, 4> MeterSwitchPassword(const std::string& text) {
    // TypedHex is asked for exactly four bytes, and the copy below depends on that, as the array
    // has no room for more. "12345678" becomes 12H, 34H, 56H, 78H.
    const std::vector<uint8_t> bytes = NamedField("密码", [&] { return TypedHex(Trim(text), 4); });
    std::array<uint8_t, 4> pw{};
    std::copy(bytes.begin(), bytes.end(), pw.begin());
    return pw;
}

void CreateStartupMeterForms(QWidget* window) {
    if (!A5F30SetForm) A5F30SetForm = new TA5F30SetForm(window);
    if (!A5F57Frm) A5F57Frm = new TA5F57Frm(window);
}

// ---- the data units ------------------------------------------------------------------------------

namespace {

// The index of the combo box, written straight into the stream.
void BuildA5F30(TA5F30SetForm& form, TSendFrameStream& stream) {
    // There is no data unit to check the value here (the entry uses TNoUnit): index 0 sends 00H,
    // index 1 sends 01H.
    stream.WriteByte(static_cast<uint8_t>(form.Values().Index("ComboBox1")));
}

void BuildA5F40(const TControlValues& v, TAFN5_F40_Class& unit) {
    PutEdit(unit.Rec, "MeterNo", v, "Ind", "电表序号");
    // Closing is 1 and opening is 0, the reverse of the order in which the buttons stand on the
    // form.
    unit.Rec.SetUint("Action", v.Checked("R2") ? 1 : 0);
    const auto pw = MeterSwitchPassword(v.Text("PW"));
    unit.Rec.SetBytes("Password", pw.data(), pw.size());
}

// The limits come from the unit's own Error field, so units with different ranges can share this
// code. The caption is passed along to name the field in a refusal.
template <class TUnit>
void BuildCalibration(const TControlValues& v, TUnit& unit) {
    unit.SetError(EditValue(v, "WCEdit", unit.Rec.Range("Error"), "误差"));
}

// Instantiated once per calibration unit, with the Fn taken from the unit's Key. All these entries
// use the same form object, so Preset must set its Fn anew; otherwise the Fn of the command used
// before would remain.
template <class TUnit>
bool RegisterCalibration(const char* item) {
    return RegisterEditor<TA5F53setFrm, TUnit>({
        .MenuItems = {item},
        .Afn = 0x05,
        .Fn = TUnit::Key,
        .Form = &A5F53setFrm,
        .Build = UnitFromValues<TA5F53setFrm>(BuildCalibration<TUnit>),
        .Preset = [](TA5F53setFrm& form) { form.Fn = TUnit::Key; },
    });
}

void BuildA5F57(const TControlValues& v, TAFN5_F57AA_Class& unit) {
    PutEdit(unit.Rec, "Erc", v, "seerc", "事件代码ERC");
}

void BuildA5F90(const TControlValues& v, TAFN5_F90_Class& unit) {
    // The whole number travels as a double, which is exact up to 2^53 and so loses nothing of an
    // eight-digit value.
    unit.Rec.SetValue("Info", static_cast<double>(EditWhole(v, "edtInfo", unit.Rec.Range("Info"), "附加信息")));
}

// The values are not read; the array exists so that its initialisers run the registrations before
// the menu is used. Fn 57 occurs in two entries, a calibration unit and the deletion of events,
// which differ in menu item, form and unit class.
[[maybe_unused]] const bool registered[] = {
    RegisterEditor<TA5F30SetForm, TNoUnit>({
        .MenuItems = {"AFN5FN030COR"},
        .Afn = 0x05,
        .Fn = 30,
        .Form = &A5F30SetForm,
        .Build = BuildA5F30,
    }),
    RegisterEditor<TA5F40Form, TAFN5_F40_Class>({
        .MenuItems = {"AFN5FN040"},
        .Afn = 0x05,
        .Fn = 40,
        .Form = &A5F40Form,
        .Build = UnitFromValues<TA5F40Form>(BuildA5F40),
    }),
    RegisterCalibration<TAFN5_F54_Class>("AFN5FN054C"),
    RegisterCalibration<TAFN5_F55_Class>("AFN5FN055C"),
    RegisterCalibration<TAFN5_F56_Class>("AFN5FN056C"),
    RegisterCalibration<TAFN5_F57_Class>("AFN5FN057C"),
    RegisterCalibration<TAFN5_F58_Class>("AFN5FN058C"),
    RegisterEditor<TA5F57Frm, TAFN5_F57AA_Class>({
        .MenuItems = {"mniF57ERC1"},
        .Afn = 0x05,
        .Fn = 57,
        .Form = &A5F57Frm,
        .LinkCheck = false,
        .Build = UnitFromValues<TA5F57Frm>(BuildA5F57),
    }),
    RegisterEditor<TFA5F90, TAFN5_F90_Class>({
        .MenuItems = {"AFN5FN090"},
        .Afn = 0x05,
        .Fn = 90,
        .Form = &FA5F90,
        .LinkCheckFirst = true,
        .Build = UnitFromValues<TFA5F90>(BuildA5F90),
    }),
};

}  // namespace
