#pragma once
// Field bindings of a flat form: each control is bound once to a field of the record the form
// edits, and from the bindings follow what the form shows of a record (Show, Fill), the
// commit checks in binding order (Check) and the record built from the controls (Build,
// Commit).
//
//   TFormBindings<TAFN4_F1_Class> B;
//   B.Int("RTSEdit", "Rts", 0, 255, QStringLiteral("RTS"))
//    .Bits({"cb1type", "cb2type", "cb3type", nullptr, nullptr, nullptr, nullptr, nullptr},
//          FieldNumber<TAFN4_F1_Class>("ConfirmFlags"))
//    .Int("HeartCycleEdit", "Heartbeat", 0, 255);
//
// A field is reached through a getter and a setter on the record: a plain member (Member), a
// named field of a record layout (Named, FieldNumber: the field's number; FieldValue: the
// field as the text its control shows, by the format its layout declares; FieldBit), or any
// two lambdas. Forms with quirks keep hand code next to their bindings (Custom runs a check in
// its place). OnBuild makes the last binding's check run again on the values the record is
// built from, for callers that build without the form.
//
// A typed number goes out as typed or is refused: a field of a record layout brings the numbers
// it takes (TFieldRange, from its layout), an accessor of a plain member is given them, and an
// edit bound to either (Number) refuses a text outside them naming the field as its label reads,
// with the form open and the text kept (platform/TypedFields.h).
//
// The bindings work on the record without its type (TAnyFormBindings, compiled once in
// FormBindings.cpp); TFormBindings<TRec> only checks the record type and field names where
// the bindings are declared, so a form adds little code per record class.
#include <QString>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <optional>

#include "PubDef/Checks/PubCheck.h"
#include "PubDef/Common/Encoding.h"
#include "PubDef/DataFormat/FormatValue.h"
#include "platform/ControlValues.h"

class QWidget;
struct TControlDef;

// A getter and a setter of a value of type T on a record whose type the caller knows, and the
// numbers the field takes where the accessor knows them (a field of a record layout).
template <class T>
struct TAnyAccess {
    std::function<T(const void*)> Get;
    std::function<void(void*, T)> Set;
    std::optional<TFieldRange> Range = {};
};

// A field of a record of type TRec: built from a getter and a setter on the record (two
// lambdas, Member, ...), or from a field of the record's layout (FieldNumber, FieldValue ...).
template <class TRec, class T>
struct TFieldAccess : TAnyAccess<T> {
    TFieldAccess() = default;
    template <class G, class S>
    TFieldAccess(G get, S set)
        : TAnyAccess<T>{[get = std::move(get)](const void* r) -> T { return get(*static_cast<const TRec*>(r)); },
                        [set = std::move(set)](void* r, T v) { set(*static_cast<TRec*>(r), std::move(v)); }} {}
    explicit TFieldAccess(TAnyAccess<T> any) : TAnyAccess<T>(std::move(any)) {}
};

// A plain data member.
template <class T, class TRec, class M>
TFieldAccess<TRec, T> MemberAs(M TRec::*member) {
    return {[member](const TRec& r) { return static_cast<T>(r.*member); },
            [member](TRec& r, T v) { r.*member = static_cast<M>(v); }};
}
template <class TRec, class M>
TFieldAccess<TRec, int64_t> Member(M TRec::*member) {
    return MemberAs<int64_t>(member);
}
// The record of a data unit (its Rec), or the record itself.
template <class TRec>
auto& RecordOf(TRec& r) {
    if constexpr (requires { r.Rec; })
        return r.Rec;
    else
        return r;
}

// The field name type of a record layout, or of a unit's record (a literal is checked when
// compiled); a name for records of any other kind, which take no field names.
template <class TRec, class = void>
struct TFieldNameOf {
    using type = std::string_view;
};
template <class TRec>
struct TFieldNameOf<TRec, std::void_t<typename std::remove_cvref_t<decltype(RecordOf(std::declval<TRec&>()))>::TName>> {
    using type = typename std::remove_cvref_t<decltype(RecordOf(std::declval<TRec&>()))>::TName;
};
template <class TRec>
using TFieldNameOf_t = typename TFieldNameOf<TRec>::type;

// What the bindings do with a layout field of a record (a unit or a record of a layout) whose
// type they do not know: one table of functions per record class.
struct TRecordOps {
    int (*FormatOf)(size_t f);
    TFieldRange (*UintRange)(size_t f);
    uint64_t (*Uint)(const void* rec, size_t f, size_t i);
    void (*SetUint)(void* rec, size_t f, uint64_t v, size_t i);
    double (*Value)(const void* rec, size_t f, size_t i);
    void (*SetValue)(void* rec, size_t f, double x, size_t i);
    bool (*Bit)(const void* rec, size_t f, unsigned bit);
    void (*SetBit)(void* rec, size_t f, unsigned bit, bool on);
    const uint8_t* (*Ptr)(const void* rec, size_t f, size_t i);
    bool (*IsEE)(const void* rec, size_t f, size_t i);
    // A text field (its name checked when the binding was made) takes typed text's GBK bytes.
    void (*SetGbk)(void* rec, size_t f, const TGbkText& text, size_t i);
};

// Element Element of field Index of a record with the functions Ops.
struct TLayoutField {
    const TRecordOps* Ops = nullptr;
    size_t Index = 0;
    size_t Element = 0;
};

namespace bindings_detail {
// The field name of index f (a name holds only its index; the index came from a checked name).
template <class R>
typename R::TName NameAt(size_t f) {
    static_assert(sizeof(typename R::TName) == sizeof(size_t) && std::is_trivially_copyable_v<typename R::TName>);
    return std::bit_cast<typename R::TName>(f);
}
template <class TRec>
using TRecordType = std::remove_cvref_t<decltype(RecordOf(std::declval<TRec&>()))>;
template <class TRec>
const auto& RecOf(const void* r) {
    return RecordOf(*static_cast<const TRec*>(r));
}
template <class TRec>
auto& RecOf(void* r) {
    return RecordOf(*static_cast<TRec*>(r));
}
}  // namespace bindings_detail

template <class TRec>
const TRecordOps* RecordOpsOf() {
    using namespace bindings_detail;
    using R = TRecordType<TRec>;
    static constexpr TRecordOps ops{
        [](size_t f) { return R::FormatOf(NameAt<R>(f)); },
        [](size_t f) { return R::UintRange(NameAt<R>(f)); },
        [](const void* r, size_t f, size_t i) { return RecOf<TRec>(r).Uint(NameAt<R>(f), i); },
        [](void* r, size_t f, uint64_t v, size_t i) { RecOf<TRec>(r).SetUint(NameAt<R>(f), v, i); },
        [](const void* r, size_t f, size_t i) { return RecOf<TRec>(r).Value(NameAt<R>(f), i); },
        [](void* r, size_t f, double x, size_t i) { RecOf<TRec>(r).SetValue(NameAt<R>(f), x, i); },
        [](const void* r, size_t f, unsigned bit) { return RecOf<TRec>(r).Bit(NameAt<R>(f), bit); },
        [](void* r, size_t f, unsigned bit, bool on) { RecOf<TRec>(r).SetBit(NameAt<R>(f), bit, on); },
        [](const void* r, size_t f, size_t i) { return RecOf<TRec>(r).Ptr(NameAt<R>(f), i); },
        [](const void* r, size_t f, size_t i) { return RecOf<TRec>(r).IsEE(NameAt<R>(f), i); },
        [](void* r, size_t f, const TGbkText& t, size_t i) {
            RecOf<TRec>(r).SetGbk(R::TTextName::Checked(NameAt<R>(f)), t, i);
        },
    };
    return &ops;
}
template <class TRec>
TLayoutField LayoutField(TFieldNameOf_t<TRec> name, size_t i = 0) {
    return {RecordOpsOf<TRec>(), name.Index(), i};
}

// The numbers a named field (of a record layout, or of a unit's record) takes: TRecord::Range.
template <class TRec>
TFieldRange FieldRangeOf(TFieldNameOf_t<TRec> name) {
    return bindings_detail::TRecordType<TRec>::Range(name);
}

// The accessors of a layout field, compiled once, with the numbers the field takes.
TAnyAccess<int64_t> NumberAccess(TLayoutField field);
TAnyAccess<int64_t> BitAccess(TLayoutField field, unsigned bit);
TAnyAccess<std::string> ValueAccess(TLayoutField field);
// ValueAccess, a field whose bytes are all EEH (no data) shown as noData.
TAnyAccess<std::string> ValueAccessOr(TLayoutField field, std::string noData);

// A number field of a record layout by its name (checked when compiled): Named<TRecord<L>>("Field").
template <class TRec>
TFieldAccess<TRec, int64_t> Named(typename TRec::TName name) {
    return TFieldAccess<TRec, int64_t>(NumberAccess(LayoutField<TRec>(name)));
}

// A named number field (element i) of a record layout, or of a unit's record.
template <class TRec>
TFieldAccess<TRec, int64_t> FieldNumber(TFieldNameOf_t<TRec> name, size_t i = 0) {
    return TFieldAccess<TRec, int64_t>(NumberAccess(LayoutField<TRec>(name, i)));
}

// One bit of a named field as 0 or 1; any value but 1 clears it (a combo box whose item 1 sets
// the bit).
template <class TRec>
TFieldAccess<TRec, int64_t> FieldBit(TFieldNameOf_t<TRec> name, unsigned bit) {
    return TFieldAccess<TRec, int64_t>(BitAccess(LayoutField<TRec>(name), bit));
}

// A named field (element i) as the text its control shows, and that text back into the field:
// a field whose layout declares a format with a number form by that format (Value, SetValue),
// any other as its whole number. A text that is no such number, or one the field does not take
// (its Range), raises ConversionError saying why. The one place where a bound field's value
// becomes control text and back.
template <class TRec>
TFieldAccess<TRec, std::string> FieldValue(TFieldNameOf_t<TRec> name, size_t i = 0) {
    return TFieldAccess<TRec, std::string>(ValueAccess(LayoutField<TRec>(name, i)));
}

// A values check: raises (SilentAbort after its message) when the values fail it.
using TValuesCheck = std::function<void(const TControlValues&)>;

// The bindings on a record whose type the caller knows (a pointer to it), compiled once.
class TAnyFormBindings {
public:
    void Int(const char* edit, TAnyAccess<int64_t> field, int32_t min, int32_t max, const QString& name,
             bool allowNegative);
    void IntText(const char* edit, TAnyAccess<std::string> field, int32_t min, int32_t max, const QString& name,
                 bool allowNegative);
    void Number(const char* edit, TAnyAccess<int64_t> field, TFieldRange range, const QString& name);
    void NumberText(const char* edit, TAnyAccess<std::string> field, TFieldRange range, const QString& name);
    void Text(const char* edit, TAnyAccess<std::string> field);
    void Ip(const char* edit, TAnyAccess<TIPAddress> field);
    void IpCheck(const char* edit);
    void Check(const char* box, TAnyAccess<bool> field);
    void Bits(const std::array<const char*, 8>& boxes, TAnyAccess<int64_t> field);
    void Enum(const char* combo, TAnyAccess<int64_t> field, std::vector<int64_t> codes);
    void OnBuild();
    void OnBuildOnly();
    void Custom(std::function<void(QWidget&)> check);
    // The bindings without a name of their own take the caption of their control: the label the
    // operator reads, which their refusals name.
    void NameFrom(const std::vector<TControlDef>& controls);

    TControlValues Show(const void* r) const;
    void Build(const TControlValues& v, void* r) const;
    void Check(QWidget& form) const;
    void Fill(QWidget& form, const void* r) const;
    void Commit(QWidget& form, void* r) const;

private:
    struct TEntry {
        std::function<void(const void*, TControlValues&)> Show;
        std::function<void(const TControlValues&, void*)> Build;
        std::function<void(QWidget&)> Check;
        TValuesCheck Validate = {};
        bool ValidateOnBuild = false;
        // The control whose text the check takes without blanks (an integer edit).
        std::string Trimmed = {};
        // A typed number or text: its edit, the numbers it takes, the label its refusals name,
        // and whether the form's check reads it (OnBuildOnly: only the build).
        std::string Edit = {};
        std::optional<TFieldRange> Typed = {};
        std::string Label = {};
        bool TypedOnForm = true;
    };
    void Add(decltype(TEntry::Show) show, decltype(TEntry::Build) build, decltype(TEntry::Check) check);
    void IntCheck(const char* edit, int32_t min, int32_t max, const QString& name, bool allowNegative);
    void TypedCheck(const char* edit, TFieldRange range, const QString& name);

    std::vector<TEntry> entries_;
};

template <class TRec>
class TFormBindings {
public:
    using TInt = TFieldAccess<TRec, int64_t>;
    using TText = TFieldAccess<TRec, std::string>;
    using TBool = TFieldAccess<TRec, bool>;
    using TIp = TFieldAccess<TRec, TIPAddress>;

    // An edit of an integer, checked as CheckIntEdit (max < min: no range test) within the
    // numbers the field takes where its accessor knows them (a layout field: its Range).
    TFormBindings& Int(const char* edit, TInt field, int32_t min, int32_t max, const QString& name = {},
                       bool allowNegative = false) {
        any_.Int(edit, std::move(field), min, max, name, allowNegative);
        return *this;
    }
    // The same bound to a named field of the record (FieldValue), within the field's Range.
    TFormBindings& Int(const char* edit, TFieldNameOf_t<TRec> field, int32_t min, int32_t max, const QString& name = {},
                       bool allowNegative = false) {
        any_.IntText(edit, ValueAccess(LayoutField<TRec>(field)), min, max, name, allowNegative);
        return *this;
    }
    // An edit of a named field (element i) of the record (FieldValue): a typed number within the
    // field's Range, rounded as its format keeps it, or refused naming the field as name (by
    // default the caption of the edit) reads: "电控告警时间：数值范围为0~255".
    TFormBindings& Number(const char* edit, TFieldNameOf_t<TRec> field, size_t i = 0, const QString& name = {}) {
        const TAnyAccess<std::string> value = ValueAccess(LayoutField<TRec>(field, i));
        any_.NumberText(edit, value, *value.Range, name);
        return *this;
    }
    // The same, a field without data (all its bytes EEH) shown as noData ("", "无").
    TFormBindings& NumberOr(const char* edit, TFieldNameOf_t<TRec> field, const char* noData, size_t i = 0,
                            const QString& name = {}) {
        const TAnyAccess<std::string> value = ValueAccessOr(LayoutField<TRec>(field, i), noData);
        any_.NumberText(edit, value, *value.Range, name);
        return *this;
    }
    // The same through an accessor (a plain member, a field written by hand), with the numbers
    // it takes.
    TFormBindings& Number(const char* edit, TInt field, TFieldRange range, const QString& name = {}) {
        any_.Number(edit, std::move(field), range, name);
        return *this;
    }
    TFormBindings& Number(const char* edit, TText field, TFieldRange range, const QString& name = {}) {
        any_.NumberText(edit, std::move(field), range, name);
        return *this;
    }
    // An edit of a text, as it stands (a number is bound with Number, which checks it). A text
    // its field refuses (a ConversionError of its setter: a GBK field, FieldGbk) is refused on
    // build naming the field as its label reads.
    TFormBindings& Text(const char* edit, TText field) {
        any_.Text(edit, std::move(field));
        return *this;
    }
    // A dotted IPv4 edit, checked as CheckIPEdit.
    TFormBindings& Ip(const char* edit, TIp field) {
        any_.Ip(edit, std::move(field));
        return *this;
    }
    // A dotted IPv4 edit that is checked as CheckIPEdit and bound to no field (an address the
    // form asks for and the record does not hold).
    TFormBindings& IpCheck(const char* edit) {
        any_.IpCheck(edit);
        return *this;
    }
    // One check box to a flag.
    TFormBindings& Check(const char* box, TBool field) {
        any_.Check(box, std::move(field));
        return *this;
    }
    // Eight check boxes to a bit byte: box i is bit i; a null name leaves its bit 0.
    TFormBindings& Bits(const std::array<const char*, 8>& boxes, TInt field) {
        any_.Bits(boxes, std::move(field));
        return *this;
    }
    // A combo box to an enumeration: item i stands for codes[i] (for i when codes is empty).
    // A value without an item selects none; no item selected builds -1.
    TFormBindings& Enum(const char* combo, TInt field, std::vector<int64_t> codes = {}) {
        any_.Enum(combo, std::move(field), std::move(codes));
        return *this;
    }
    // The last binding's check runs on the values too when the record is built.
    TFormBindings& OnBuild() {
        any_.OnBuild();
        return *this;
    }
    // The last binding's check runs on the values when the record is built, and not on the form.
    TFormBindings& OnBuildOnly() {
        any_.OnBuildOnly();
        return *this;
    }
    // A check of the form's own, run in its place among the bindings.
    TFormBindings& Custom(std::function<void(QWidget&)> check) {
        any_.Custom(std::move(check));
        return *this;
    }

    // What the controls show for a record.
    TControlValues Show(const TRec& r) const { return any_.Show(&r); }
    // The record from what the controls hold (checked before).
    // The bindings marked OnBuild check their values first, in binding order; an integer they
    // checked is built from its text without blanks, as the form's check leaves it.
    void Build(const TControlValues& v, TRec& r) const { any_.Build(v, &r); }
    // The checks in binding order, after the lengths of the form's edits (CheckFieldLengths): the
    // first that fails shows its message, focuses its control and abandons the handler
    // (SilentAbort, or the ConversionError of a length).
    void Check(QWidget& form) const { any_.Check(form); }
    void Fill(QWidget& form, const TRec& r) const { any_.Fill(form, &r); }
    void Commit(QWidget& form, TRec& r) const { any_.Commit(form, &r); }

    // The bindings without the record type.
    const TAnyFormBindings& Any() const { return any_; }
    TAnyFormBindings& Any() { return any_; }

private:
    TAnyFormBindings any_;
};
