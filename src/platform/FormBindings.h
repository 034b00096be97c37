#pragma once
// Field bindings of a flat form: each control is bound once to a field of the record the form
// edits, and from the bindings follow what the form shows of a record (Show, Fill), the
// commit checks in binding order (Check) and the record built from the controls (Build,
// Commit).
//
//   TFormBindings<TAFN4_F1_Class> B;
//   B.Int("RTSEdit", Member(&TAFN4_F1_Class::RTS), 0, 255, "RTS")
//    .Bits({"cb1type", "cb2type", "cb3type", nullptr, nullptr, nullptr, nullptr, nullptr},
//          Member(&TAFN4_F1_Class::Flags))
//    .Enum("cbProxyType", Member(&TAFN4_F1_Class::ProxyType));
//
// A field is reached through a getter and a setter on the record: a plain member (Member), a
// named field of a record layout (Named, FieldNumber: Uint / SetUint by name; FieldValue: the
// field as the text its control shows; FieldBit), or any two lambdas. Forms with quirks keep hand code next to their
// bindings (Custom runs a check in its place). OnBuild makes the last binding's check run
// again on the values the record is built from, for callers that build without the form.
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/Checks/PubCheck.h"
#include "PubDef/Common/SysUtils.h"
#include "platform/FormBuilder.h"
#include "platform/InputChecks.h"

template <class TRec, class T>
struct TFieldAccess {
    std::function<T(const TRec&)> Get;
    std::function<void(TRec&, T)> Set;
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

// A number field of a record layout by its name (checked when compiled): Named<TRecord<L>>("Field").
template <class TRec>
TFieldAccess<TRec, int64_t> Named(typename TRec::TName name) {
    return {[name](const TRec& r) { return static_cast<int64_t>(r.Uint(name)); },
            [name](TRec& r, int64_t v) { r.SetUint(name, static_cast<uint64_t>(v)); }};
}

// A named number field (element i) of a record layout, or of a unit's record.
template <class TRec>
TFieldAccess<TRec, int64_t> FieldNumber(TFieldNameOf_t<TRec> name, size_t i = 0) {
    return {[name, i](const TRec& r) { return static_cast<int64_t>(RecordOf(r).Uint(name, i)); },
            [name, i](TRec& r, int64_t v) { RecordOf(r).SetUint(name, static_cast<uint64_t>(v), i); }};
}

// One bit of a named field as 0 or 1; any value but 1 clears it (a combo box whose item 1 sets
// the bit).
template <class TRec>
TFieldAccess<TRec, int64_t> FieldBit(TFieldNameOf_t<TRec> name, unsigned bit) {
    return {[name, bit](const TRec& r) { return int64_t{RecordOf(r).Bit(name, bit)}; },
            [name, bit](TRec& r, int64_t v) { RecordOf(r).SetBit(name, bit, v == 1); }};
}

// A named number field (element i) as the text its control shows, and that text back into the
// field (its low bytes; a text that is no number raises ConversionError). The one place where a
// bound field's value becomes control text and back.
template <class TRec>
TFieldAccess<TRec, std::string> FieldValue(TFieldNameOf_t<TRec> name, size_t i = 0) {
    return {[name, i](const TRec& r) { return std::to_string(RecordOf(r).Uint(name, i)); },
            [name, i](TRec& r, std::string text) {
                RecordOf(r).SetUint(name, static_cast<uint64_t>(StrToInt(text)), i);
            }};
}

// A values check: raises (SilentAbort after its message) when the values fail it.
using TValuesCheck = std::function<void(const TControlValues&)>;

template <class TRec>
class TFormBindings {
public:
    using TInt = TFieldAccess<TRec, int64_t>;
    using TText = TFieldAccess<TRec, std::string>;
    using TBool = TFieldAccess<TRec, bool>;
    using TIp = TFieldAccess<TRec, TIPAddress>;

    // An edit of an integer, checked as CheckIntEdit (max < min: no range test).
    TFormBindings& Int(const char* edit, TInt field, int32_t min, int32_t max, const QString& name = {},
                       bool allowNegative = false) {
        Number(edit, field);
        return IntCheck(edit, min, max, name, allowNegative);
    }
    // The same bound to a named number field of the record (FieldValue).
    TFormBindings& Int(const char* edit, TFieldNameOf_t<TRec> field, int32_t min, int32_t max, const QString& name = {},
                       bool allowNegative = false) {
        Text(edit, FieldValue<TRec>(field));
        return IntCheck(edit, min, max, name, allowNegative);
    }
    // An edit of an integer without a check of its own: text that is no number raises
    // ConversionError when the record is built.
    TFormBindings& Number(const char* edit, TInt field) {
        const std::string n = edit;
        Add([n, field](const TRec& r, TControlValues& v) { v.SetInt(n, field.Get(r)); },
            [n, field](const TControlValues& v, TRec& r) { field.Set(r, StrToInt(v.Text(n))); }, nullptr);
        return *this;
    }
    // An edit of a text, as it stands; floatCheck runs CheckFloatEdit(allowEmpty, allowNegative).
    struct TFloatCheck {
        bool AllowEmpty = false;
        bool AllowNegative = false;
    };
    TFormBindings& Text(const char* edit, TText field) {
        const std::string n = edit;
        Add([n, field](const TRec& r, TControlValues& v) { v.Set(n, field.Get(r)); },
            [n, field](const TControlValues& v, TRec& r) { field.Set(r, v.Text(n)); }, nullptr);
        return *this;
    }
    TFormBindings& Float(const char* edit, TText field, TFloatCheck check) {
        Text(edit, field);
        const std::string n = edit;
        entries_.back().Check = [n, check](QWidget& form) {
            CheckFloatEdit(EditOf(form, n), check.AllowEmpty, check.AllowNegative);
        };
        entries_.back().Validate = [n, check](const TControlValues& v) {
            RaiseValuesCheck(ValidateFloatEdit(v.Text(n), check.AllowEmpty, check.AllowNegative));
        };
        return *this;
    }
    // A dotted IPv4 edit, checked as CheckIPEdit.
    TFormBindings& Ip(const char* edit, TIp field) {
        const std::string n = edit;
        Add(
            [n, field](const TRec& r, TControlValues& v) {
                const TIPAddress a = field.Get(r);
                v.Set(n, A4DottedIp(a.data()));
            },
            [n, field](const TControlValues& v, TRec& r) {
                TIPAddress a{};
                ParseInetAddr(v.Text(n), a);
                field.Set(r, a);
            },
            [n](QWidget& form) {
                TIPAddress a{};
                CheckIPEdit(EditOf(form, n), a);
            });
        entries_.back().Validate = [n](const TControlValues& v) {
            TIPAddress a{};
            RaiseValuesCheck(ValidateIPEdit(v.Text(n), a));
        };
        return *this;
    }
    // One check box to a flag.
    TFormBindings& Check(const char* box, TBool field) {
        const std::string n = box;
        Add([n, field](const TRec& r, TControlValues& v) { v.SetChecked(n, field.Get(r)); },
            [n, field](const TControlValues& v, TRec& r) { field.Set(r, v.Checked(n)); }, nullptr);
        return *this;
    }
    // Eight check boxes to a bit byte: box i is bit i; a null name leaves its bit 0.
    TFormBindings& Bits(const std::array<const char*, 8>& boxes, TInt field) {
        std::array<std::string, 8> n;
        for (size_t i = 0; i < 8; ++i) n[i] = boxes[i] ? boxes[i] : "";
        Add(
            [n, field](const TRec& r, TControlValues& v) {
                const int64_t b = field.Get(r);
                for (size_t i = 0; i < 8; ++i)
                    if (!n[i].empty()) v.SetChecked(n[i], (b >> i) & 1);
            },
            [n, field](const TControlValues& v, TRec& r) {
                int64_t b = 0;
                for (size_t i = 0; i < 8; ++i)
                    if (!n[i].empty() && v.Checked(n[i])) b |= int64_t{1} << i;
                field.Set(r, b);
            },
            nullptr);
        return *this;
    }
    // A combo box to an enumeration: item i stands for codes[i] (for i when codes is empty).
    // A value without an item selects none; no item selected builds -1.
    TFormBindings& Enum(const char* combo, TInt field, std::vector<int64_t> codes = {}) {
        const std::string n = combo;
        Add(
            [n, field, codes](const TRec& r, TControlValues& v) {
                const int64_t value = field.Get(r);
                int index = -1;
                if (codes.empty())
                    index = value >= 0 && value <= INT32_MAX ? static_cast<int>(value) : -1;
                else
                    for (size_t i = 0; i < codes.size(); ++i)
                        if (codes[i] == value) index = static_cast<int>(i);
                v.SetIndex(n, index);
            },
            [n, field, codes](const TControlValues& v, TRec& r) {
                const int i = v.Index(n);
                if (codes.empty() || i < 0)
                    field.Set(r, i);
                else
                    field.Set(r, static_cast<size_t>(i) < codes.size() ? codes[i] : -1);
            },
            nullptr);
        return *this;
    }
    // An edit of a named number field (element i) of the record, without a check of its own.
    TFormBindings& Number(const char* edit, TFieldNameOf_t<TRec> field, size_t i = 0) {
        return Text(edit, FieldValue<TRec>(field, i));
    }
    // The last binding's check runs on the values too when the record is built.
    TFormBindings& OnBuild() {
        TB_ASSERT(!entries_.empty() && entries_.back().Validate, "OnBuild follows a binding with a check");
        entries_.back().ValidateOnBuild = true;
        return *this;
    }
    // The last binding's check runs on the values when the record is built, and not on the form.
    TFormBindings& OnBuildOnly() {
        OnBuild();
        entries_.back().Check = nullptr;
        return *this;
    }
    // A check of the form's own, run in its place among the bindings.
    TFormBindings& Custom(std::function<void(QWidget&)> check) {
        Add(nullptr, nullptr, std::move(check));
        return *this;
    }

    // What the controls show for a record.
    TControlValues Show(const TRec& r) const {
        TControlValues v;
        for (const TEntry& e : entries_)
            if (e.Show) e.Show(r, v);
        return v;
    }
    // The record from what the controls hold (checked before).
    // The bindings marked OnBuild check their values first, in binding order; an integer they
    // checked is built from its text without blanks, as the form's check leaves it.
    void Build(const TControlValues& v, TRec& r) const {
        TControlValues checked = v;
        for (const TEntry& e : entries_)
            if (e.ValidateOnBuild) {
                e.Validate(v);
                if (!e.Trimmed.empty()) checked.Set(e.Trimmed, Trim(v.Text(e.Trimmed)));
            }
        for (const TEntry& e : entries_)
            if (e.Build) e.Build(checked, r);
    }
    // The checks in binding order: the first that fails shows its message, focuses its control
    // and abandons the handler (SilentAbort).
    void Check(QWidget& form) const {
        for (const TEntry& e : entries_)
            if (e.Check) e.Check(form);
    }
    void Fill(QWidget& form, const TRec& r) const { WriteControls(form, Show(r)); }
    void Commit(QWidget& form, TRec& r) const {
        Check(form);
        Build(ReadControls(form), r);
    }

private:
    struct TEntry {
        std::function<void(const TRec&, TControlValues&)> Show;
        std::function<void(const TControlValues&, TRec&)> Build;
        std::function<void(QWidget&)> Check;
        TValuesCheck Validate = {};
        bool ValidateOnBuild = false;
        // The control whose text the check takes without blanks (an integer edit).
        std::string Trimmed = {};
    };
    void Add(decltype(TEntry::Show) show, decltype(TEntry::Build) build, decltype(TEntry::Check) check) {
        entries_.push_back({std::move(show), std::move(build), std::move(check)});
    }
    // The integer check of the last binding, on the form and on values.
    TFormBindings& IntCheck(const char* edit, int32_t min, int32_t max, const QString& name, bool allowNegative) {
        const std::string n = edit;
        // The form's check writes the trimmed text back before the record is built.
        entries_.back().Check = [n, min, max, name, allowNegative](QWidget& form) {
            int32_t value = 0;
            CheckIntEdit(EditOf(form, n), value, min, max, name, allowNegative);
        };
        entries_.back().Validate = [n, min, max, label = name.toStdString(), allowNegative](const TControlValues& v) {
            int32_t value = 0;
            RaiseValuesCheck(ValidateIntEdit(Trim(v.Text(n)), value, min, max, label, allowNegative));
        };
        entries_.back().Trimmed = n;
        return *this;
    }
    static QLineEdit* EditOf(QWidget& form, const std::string& name) {
        auto* e = form.findChild<QLineEdit*>(QString::fromStdString(name));
        if (!e) throw std::logic_error("no edit named " + name);
        return e;
    }

    std::vector<TEntry> entries_;
};
