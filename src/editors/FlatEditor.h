#pragma once
// A flat editor in one declaration: its form's controls, each bound to a field of its data unit
// (TFormBindings), from which follow the form, its commit checks, the unit built on OK, the
// answer fill and the editor entry. The AFN comes from the unit's family (A4H for TAFNA4_
// units, 04H for TAFN4_ ones; no other family compiles), the Fn from the unit, the menu item
// from both ("AFN4FN005", "AFNA4FN001") unless the declaration names its own.
//
//   [[maybe_unused]] const bool registered = RegisterFlatEditor<TAFN4_F5_Class>({
//       .Form = "TA4F5SetForm",
//       .Caption = QStringLiteral("终端密码设置"),
//       .Controls = {Ctl::Edit("HourEdit", QStringLiteral("消息认证方案号")), ...},
//       .Fields = TFormBindings<TAFN4_F5_Class>().Int("HourEdit", "Scheme", 0, 255).OnBuild() ...,
//   });
//
// The form is a TFlatForm of the unit; a form variable is declared only where other code names
// the form (RegisterFlatEditor takes it as its second argument).
#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "editors/EditorEntry.h"
#include "platform/FormBindings.h"

// The point field at the top of the form (TEditorForm::AddPointField): the Pn of the frame comes
// from it and the query asks for its point; or, ZeroOnly, a disabled field that shows Pn 0,
// which the frame and the query use. Checked: its check comes first on commit. First: made
// before the other controls (it comes first in the focus order).
struct TFlatPoint {
    QString Label{};
    int32_t Min = 1;
    int32_t Max = 64;
    QString CheckName{};
    bool AllPoints = false;
    bool ZeroOnly = false;
    bool Checked = false;
    bool First = false;
    // The point is this edit among the controls rather than a field at the top: the Pn of the
    // frame is its number, and the query checks it (as Checked does on commit) before asking
    // for its point.
    const char* Edit = nullptr;
    // An answer writes its Pn into the point's edit as well.
    bool ShowsAnswerPn = false;
    // The query sends an empty frame with the point (65535 with "全体信息点") instead of a request.
    bool EmptyFrameQuery = false;
    // No field: the point dialog (kind 3) asks for the Pn after OK, where Cancel sends nothing,
    // and the query asks through the same dialog.
    bool Dialog = false;
};

template <class TUnit>
struct TFlatEditor {
    // The form's object name (its name in the index and to dialog scripts) and caption.
    const char* Form = "";
    QString Caption;
    std::vector<TControlDef> Controls{};
    TFormBindings<TUnit> Fields{};
    TButtonNames Buttons = Buttons::Standard();
    std::optional<TFlatPoint> Point = {};
    // Empty: the item of the AFN and Fn.
    std::vector<std::string> MenuItems = {};
    bool (*ForTermType)(int TermType) = nullptr;
    bool AtStartup = false;
    // False: the editor sends without the link check.
    bool LinkCheck = true;
    // The production set-up form's fill of an answer (see TEditorSpec::Produce).
    TProduceAction<TUnit> Produce = {};
};

// The name of a text field of the unit (a literal is checked when compiled).
template <class U>
using TTextNameOf_t = typename std::remove_cvref_t<decltype(std::declval<U&>().Rec)>::TTextName;

// A text field of size bytes (element i) as its GBK text up to the first zero byte; typed text
// back into it as its GBK bytes (TypedGbk), the rest zero, or refused naming the field when it
// does not fit.
TAnyAccess<std::string> GbkAccess(TLayoutField field, size_t size);
template <class TUnit>
TFieldAccess<TUnit, std::string> FieldGbk(TTextNameOf_t<TUnit> name, size_t size, size_t i = 0) {
    return TFieldAccess<TUnit, std::string>(GbkAccess(LayoutField<TUnit>(name, i), size));
}

// The name of a field of the unit that its layout declares in TFormat (a literal is checked when
// compiled).
template <class U, class TFormat>
using TFormatNameOf_t = typename std::remove_cvref_t<decltype(std::declval<U&>().Rec)>::template TFormatName<TFormat>;

// One part of a field in a structured format (the hour of an A.19 time, the unit flag of an A.3
// value): written back with the field's other parts as they stand, so the binding that writes
// the number comes after those that write the other parts. The name is checked when compiled
// against the format the unit's layout declares for it.
template <class TFormat, auto Part, class U>
TFieldAccess<U, int64_t> FormatPart(TFormatNameOf_t<U, TFormat> field) {
    return {[field](const U& u) { return static_cast<int64_t>(u.Rec.template Decode<TFormat>(field).*Part); },
            [field](U& u, int64_t x) {
                auto r = u.Rec.template Decode<TFormat>(field);
                r.*Part = static_cast<std::remove_cvref_t<decltype(r.*Part)>>(x);
                u.Rec.template Encode<TFormat>(field, r);
            }};
}

// The direction bit of an A.4 field as the item of a combo of "上浮" and "下浮": item 1 sets it,
// any other item clears it.
template <class U>
TFieldAccess<U, int64_t> A4Direction(TFormatNameOf_t<U, TDataFormat04Class> field) {
    const auto part = FormatPart<TDataFormat04Class, &TDataFormat04Rec::Direction, U>(field);
    return {[part](const U& u) { return part.Get(&u); },
            [part](U& u, int64_t item) { part.Set(&u, item == 1 ? 1 : 0); }};
}

// The AFN of a unit's family: A4H for the TAFNA4_ classes, 04H for the TAFN4_ ones. A flat
// editor of a unit of any other family does not compile (it would be sent with the wrong AFN).
template <class TUnit>
constexpr uint8_t FlatUnitAfn() {
    constexpr std::string_view name = TUnit::StaticClassName();
    static_assert(name.starts_with("TAFN4_") || name.starts_with("TAFNA4_"),
                  "a flat editor edits a unit of AFN 04H (TAFN4_) or A4H (TAFNA4_)");
    return name.starts_with("TAFNA4_") ? 0xA4 : 0x04;
}

// A flat editor's declaration without its unit type, kept for the life of the program.
struct TAnyFlatEditor {
    const char* Form = "";
    QString Caption;
    std::vector<TControlDef> Controls{};
    TAnyFormBindings Fields;
    TButtonNames Buttons = Buttons::Standard();
    std::optional<TFlatPoint> Point = {};
    std::vector<std::string> MenuItems = {};
    bool (*ForTermType)(int TermType) = nullptr;
    bool AtStartup = false;
    bool LinkCheck = true;
    std::function<TProduceFill(const void* unit)> Produce;
};

// The shared part of every flat form, compiled once.
class TFlatFormBase : public TEditorForm {
public:
    TFlatFormBase(QWidget* owner, const TAnyFlatEditor& editor, uint16_t fn, uint8_t afn);
    void QueryButtonClick() override;

private:
    const TAnyFlatEditor& editor_;
};

template <class TUnit>
class TFlatForm : public TFlatFormBase {
public:
    explicit TFlatForm(QWidget* owner = nullptr)
        : TFlatFormBase(owner, Declared(), static_cast<uint16_t>(TUnit::Key), FlatUnitAfn<TUnit>()) {}

    static TAnyFlatEditor& Declared() {
        static TAnyFlatEditor editor;
        return editor;
    }
};

// The unit built from the values of a flat editor, and what its form shows of a unit.
template <class TUnit>
void BuildFlat(const TControlValues& v, TUnit& unit) {
    TFlatForm<TUnit>::Declared().Fields.Build(v, &unit);
}
template <class TUnit>
TControlValues FlatValues(const TUnit& unit) {
    return TFlatForm<TUnit>::Declared().Fields.Show(&unit);
}

// The menu item of an AFN and Fn: "AFN4FN005", "AFNA4FN001".
std::string FlatMenuItem(uint8_t afn, uint16_t fn);

// What a flat editor's entry needs of its unit and form types; the entry itself is made once,
// in FlatEditor.cpp.
struct TFlatTypes {
    uint8_t Afn = 0x04;
    uint16_t Fn = 0;
    TFormVar Form;
    // A new unit built from the form's values, into the stream.
    void (*Build)(TEditorForm& form, TSendFrameStream& stream) = nullptr;
    // The answer's unit (filled into the form by the bindings).
    TAnswerUnit AnswerUnit = nullptr;
    std::vector<uint8_t> (*DefaultUnit)() = nullptr;
    const std::type_info* FormType = nullptr;
    const std::type_info* UnitType = nullptr;
};
bool RegisterAnyFlatEditor(const TAnyFlatEditor& editor, const TFlatTypes& types, const char* file);

namespace flat_detail {
template <class TUnit>
void Build(TEditorForm& form, TSendFrameStream& stream) {
    auto unit = NewUnit<TUnit>();
    BuildFlat(form.Values(), *unit);
    WriteUnit(*unit, stream);
}
}  // namespace flat_detail

template <class TUnit>
bool RegisterFlatEditor(TFlatEditor<TUnit> editor, QPointer<TFlatForm<TUnit>>* var = nullptr,
                        const char* file = __builtin_FILE()) {
    using TForm = TFlatForm<TUnit>;
    static QPointer<TForm> own;
    TAnyFlatEditor& d = TForm::Declared();
    d.Form = editor.Form;
    d.Caption = std::move(editor.Caption);
    d.Controls = std::move(editor.Controls);
    d.Fields = std::move(editor.Fields.Any());
    d.Fields.NameFrom(d.Controls);
    d.Buttons = std::move(editor.Buttons);
    d.Point = std::move(editor.Point);
    d.MenuItems = std::move(editor.MenuItems);
    d.ForTermType = editor.ForTermType;
    d.AtStartup = editor.AtStartup;
    d.LinkCheck = editor.LinkCheck;
    d.Produce = std::move(editor.Produce.Fn);
    return RegisterAnyFlatEditor(d,
                                 {.Afn = FlatUnitAfn<TUnit>(),
                                  .Fn = static_cast<uint16_t>(TUnit::Key),
                                  .Form = TFormVar::Of(var ? *var : own),
                                  .Build = &flat_detail::Build<TUnit>,
                                  .AnswerUnit = &AnswerUnitOf<TUnit>,
                                  .DefaultUnit = &DefaultUnitBytes<TUnit>,
                                  .FormType = &typeid(TForm),
                                  .UnitType = &typeid(TUnit)},
                                 file);
}
