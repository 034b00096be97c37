/*
 * Moves data between a record, held as an untyped pointer, and the named controls of a form. Each
 * binding call appends an entry of closures: record to control values, control values to record,
 * and a check on the live form. The helpers that attach a check or a build-time flag work on the
 * entry added last, so call order matters. Filling goes from the record through the entries into
 * TControlValues and on to the controls; committing checks the form, reads its controls and builds
 * the record. Build also works on values alone, checking typed numbers and entries marked by
 * OnBuild before its first write.
 */
#include "platform/FormBindings.h"

#include <QLineEdit>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/FormatValue.h"
#include "platform/FormBuilder.h"
#include "platform/InputChecks.h"
#include "platform/TypedFields.h"

namespace {

// The search covers nested children too, so an edit inside a group box is found. A name without an
// edit is a mistake in the bindings, not in the input, hence std::logic_error and not a
// ConversionError.
QLineEdit* EditOf(QWidget& form, const std::string& name) {
    auto* e = form.findChild<QLineEdit*>(QString::fromStdString(name));
    if (!e) throw std::logic_error("no edit named " + name);
    return e;
}

// The number form of the format the field's layout declares, when it has one.
const TFormatCodec* CodecOf(const TLayoutField& f) {
    const int no = f.Ops->FormatOf(f.Index);
    if (no == 0) return nullptr;
    const TFormatCodec& c = FormatCodec(no);
    // A codec with neither function counts as none, so callers may get one that only decodes or
    // only encodes and must test the one they need.
    return c.Decode || c.Encode ? &c : nullptr;
}

// The range an integer edit checks: the one given (max < min: none) within the numbers the
// field takes, where its accessor knows them.
std::pair<int32_t, int32_t> IntRangeWithin(int32_t min, int32_t max, const std::optional<TFieldRange>& field) {
    if (!field) return {min, max};
    const auto clamp = [](double v) {
        // Clamped as a double before the cast, because converting a double outside int32_t is
        // undefined: 4294967295 becomes 2147483647.
        return static_cast<int32_t>(std::clamp(v, double{std::numeric_limits<int32_t>::min()},
                                               double{std::numeric_limits<int32_t>::max()}));
    };
    // Decimal limits are rounded inwards, so that each whole number let through lies within the
    // codec's range: -0.5 to 99.9 gives 0 to 99.
    const int32_t lo = field->Decimal() ? clamp(std::ceil(field->Codec->Min)) : clamp(static_cast<double>(field->Min));
    const int32_t hi = field->Decimal() ? clamp(std::floor(field->Codec->Max)) : clamp(static_cast<double>(field->Max));
    if (max < min) return {lo, hi};
    // The overlap of both ranges: 0 to 300 on a field of 0 to 255 gives 0 to 255, while 300 to 400
    // gives 300 to 255 and trips the assertion.
    const std::pair<int32_t, int32_t> within{std::max(min, lo), std::min(max, hi)};
    TB_ASSERT(within.first <= within.second, "an integer edit's range lies outside its field");
    return within;
}

// The label a typed number's refusal names: its own, else on a form the text of the label
// whose buddy is its edit, else the edit's name.
std::string LabelOf(const std::string& label, const std::string& edit, QWidget* form) {
    // Build passes a null form, having only values, so there an unlabelled field is named by its
    // edit.
    if (!label.empty()) return label;
    return form ? EditLabel(*form, edit) : edit;
}

}  // namespace

TAnyAccess<int64_t> NumberAccess(TLayoutField f) {
    // Read once, when the accessor is made. The closures copy f but not what f.Ops points to,
    // which has to outlive them.
    const TFieldRange range = f.Ops->UintRange(f.Index);
    return {[f](const void* r) { return static_cast<int64_t>(f.Ops->Uint(r, f.Index, f.Element)); },
            [f, range](void* r, int64_t v) {
                // -1, a combo box without an item, sets every bit of the field.
                const uint64_t u = v == -1 ? static_cast<uint64_t>(range.Max) : static_cast<uint64_t>(v);
                // No range is enforced here; the checks get it through the accessor's Range. With
                // a Max of 255, -1 writes 255.
                f.Ops->SetUint(r, f.Index, u, f.Element);
            },
            range};
}

TAnyAccess<int64_t> BitAccess(TLayoutField f, unsigned bit) {
    // Only 1 sets the bit: the -1 of a combo box without an item clears it. No Range is given, so
    // an integer edit on it keeps the limits of its binding.
    return {[f, bit](const void* r) { return int64_t{f.Ops->Bit(r, f.Index, bit)}; },
            [f, bit](void* r, int64_t v) { f.Ops->SetBit(r, f.Index, bit, v == 1); }};
}

TAnyAccess<std::string> ValueAccess(TLayoutField f) {
    const TFormatCodec* codec = CodecOf(f);
    // Reading and writing are chosen separately: a format that only decodes shows its decoded
    // value but is written as a whole number through SetUint.
    const bool decodes = codec && codec->Decode;
    // A format that writes a number takes what it holds; any other field what SetUint writes.
    const TFieldRange range = codec && codec->Encode ? TFieldRange{codec, 0, 0} : f.Ops->UintRange(f.Index);
    return {[f, decodes](const void* r) {
                return decodes ? FloatToStr(f.Ops->Value(r, f.Index, f.Element))
                               : std::to_string(f.Ops->Uint(r, f.Index, f.Element));
            },
            [f, range](void* r, std::string text) {
                // The text is converted before the setter is called, so a refused text leaves the
                // field as it was.
                if (range.Decimal())
                    f.Ops->SetValue(r, f.Index, TypedValue(range, text), f.Element);
                else
                    f.Ops->SetUint(r, f.Index, static_cast<uint64_t>(TypedWhole(range, text)), f.Element);
            },
            range};
}

TAnyAccess<std::string> ValueAccessOr(TLayoutField f, std::string noData) {
    TAnyAccess<std::string> value = ValueAccess(f);
    // The old getter is moved into the new closure before the assignment replaces it. Only reading
    // changes: noData, if it comes back as input, is converted like other text.
    value.Get = [f, get = std::move(value.Get), noData = std::move(noData)](const void* r) {
        return f.Ops->IsEE(r, f.Index, f.Element) ? noData : get(r);
    };
    return value;
}

void TAnyFormBindings::Add(decltype(TEntry::Show) show, decltype(TEntry::Build) build, decltype(TEntry::Check) check) {
    // A null closure means the entry takes no part in that pass; Show, Build and Check each skip
    // it.
    entries_.push_back({std::move(show), std::move(build), std::move(check)});
}

void TAnyFormBindings::Int(const char* edit, TAnyAccess<int64_t> field, int32_t min, int32_t max,
                           const QString& name, bool allowNegative) {
    // With min 1, max 0 (none) and a field of 0 to 65535, the edit is checked against 0 to 65535.
    const auto [lo, hi] = IntRangeWithin(min, max, field.Range);
    const std::string n = edit;
    Add([n, get = field.Get](const void* r, TControlValues& v) { v.SetInt(n, get(r)); },
        [n, set = field.Set](const TControlValues& v, void* r) { set(r, StrToInt(v.Text(n))); }, nullptr);
    IntCheck(edit, lo, hi, name, allowNegative);
}

void TAnyFormBindings::IntText(const char* edit, TAnyAccess<std::string> field, int32_t min, int32_t max,
                               const QString& name, bool allowNegative) {
    // The range has to be taken before the accessor is moved into Text below.
    const auto [lo, hi] = IntRangeWithin(min, max, field.Range);
    Text(edit, std::move(field));
    IntCheck(edit, lo, hi, name, allowNegative);
}

void TAnyFormBindings::Number(const char* edit, TAnyAccess<int64_t> field, TFieldRange range, const QString& name) {
    TB_ASSERT(!range.Decimal(), "an integer accessor takes whole numbers");
    const std::string n = edit;
    Add([n, get = field.Get](const void* r, TControlValues& v) { v.SetInt(n, get(r)); },
        [n, set = field.Set, range](const TControlValues& v, void* r) { set(r, TypedWhole(range, v.Text(n))); },
        nullptr);
    TypedCheck(edit, range, name);
}

void TAnyFormBindings::NumberText(const char* edit, TAnyAccess<std::string> field, TFieldRange range,
                                  const QString& name) {
    // The given range governs the check only; the accessor's setter does its own conversion when
    // the record is built.
    Text(edit, std::move(field));
    TypedCheck(edit, range, name);
}

void TAnyFormBindings::Text(const char* edit, TAnyAccess<std::string> field) {
    const std::string n = edit;
    Add([n, get = field.Get](const void* r, TControlValues& v) { v.Set(n, get(r)); },
        [n, set = field.Set](const TControlValues& v, void* r) { set(r, v.Text(n)); }, nullptr);
    // A text its field refuses (a GBK text that does not fit) is named as a typed number is.
    entries_.back().Edit = n;
}

void TAnyFormBindings::Ip(const char* edit, TAnyAccess<TIPAddress> field) {
    const std::string n = edit;
    Add(
        [n, get = field.Get](const void* r, TControlValues& v) {
            // Kept in a local so that the bytes outlive the call that reads them by pointer.
            const TIPAddress a = get(r);
            v.Set(n, A4DottedIp(a.data()));
        },
        [n, set = field.Set](const TControlValues& v, void* r) {
            // Built from the text as the check read it (trimmed; blank is 0.0.0.0).
            TIPAddress a{};
            ValidateIPEdit(v.Text(n), a);
            set(r, a);
        },
        [n](QWidget& form) {
            TIPAddress a{};
            CheckIPEdit(EditOf(form, n), a);
        });
    // Has no effect until OnBuild marks the entry; until then only the form's check refuses a bad
    // address.
    entries_.back().Validate = [n](const TControlValues& v) {
        TIPAddress a{};
        RaiseValuesCheck(ValidateIPEdit(v.Text(n), a));
    };
}

void TAnyFormBindings::IpCheck(const char* edit) {
    const std::string n = edit;
    // Neither shows nor builds: the entry only checks, and the record does not change through it.
    Add(nullptr, nullptr, [n](QWidget& form) {
        TIPAddress a{};
        CheckIPEdit(EditOf(form, n), a);
    });
    // Named by its label in a refusal of a character its address does not show.
    entries_.back().Edit = n;
    entries_.back().Validate = [n](const TControlValues& v) {
        RefuseInnerControlChars(v.Text(n));
        TIPAddress a{};
        RaiseValuesCheck(ValidateIPEdit(v.Text(n), a));
    };
}

void TAnyFormBindings::Check(const char* box, TAnyAccess<bool> field) {
    const std::string n = box;
    Add([n, get = field.Get](const void* r, TControlValues& v) { v.SetChecked(n, get(r)); },
        [n, set = field.Set](const TControlValues& v, void* r) { set(r, v.Checked(n)); }, nullptr);
}

void TAnyFormBindings::Bits(const std::array<const char*, 8>& boxes, TAnyAccess<int64_t> field) {
    std::array<std::string, 8> n;
    for (size_t i = 0; i < 8; ++i) n[i] = boxes[i] ? boxes[i] : "";
    Add(
        [n, get = field.Get](const void* r, TControlValues& v) {
            const int64_t b = get(r);
            for (size_t i = 0; i < 8; ++i)
                if (!n[i].empty()) v.SetChecked(n[i], (b >> i) & 1);
        },
        [n, set = field.Set](const TControlValues& v, void* r) {
            // Starts from zero, not from the record, so a bit without a box is written as 0. Boxes
            // 0 and 3 ticked give 1 + 8 = 9.
            int64_t b = 0;
            for (size_t i = 0; i < 8; ++i)
                if (!n[i].empty() && v.Checked(n[i])) b |= int64_t{1} << i;
            set(r, b);
        },
        nullptr);
}

void TAnyFormBindings::Enum(const char* combo, TAnyAccess<int64_t> field, std::vector<int64_t> codes) {
    const std::string n = combo;
    Add(
        [n, get = field.Get, codes](const void* r, TControlValues& v) {
            const int64_t value = get(r);
            int index = -1;
            // Without codes the value is itself the index, bounded so that the cast to int cannot
            // overflow. With codes 1, 3, 5 a value of 3 selects index 1 and a value of 2 selects
            // no item.
            if (codes.empty())
                index = value >= 0 && value <= INT32_MAX ? static_cast<int>(value) : -1;
            else
                for (size_t i = 0; i < codes.size(); ++i)
                    if (codes[i] == value) index = static_cast<int>(i);
            v.SetIndex(n, index);
        },
        [n, set = field.Set, codes](const TControlValues& v, void* r) {
            const int i = v.Index(n);
            // No item goes on as -1, as does an index past the codes; NumberAccess turns it into
            // the field's maximum.
            if (codes.empty() || i < 0)
                set(r, i);
            else
                set(r, static_cast<size_t>(i) < codes.size() ? codes[i] : -1);
        },
        nullptr);
}

void TAnyFormBindings::OnBuild() {
    // Text, Check, Bits, Enum and Custom set no Validate, so OnBuild cannot follow them directly.
    TB_ASSERT(!entries_.empty() && entries_.back().Validate, "OnBuild follows a binding with a check");
    entries_.back().ValidateOnBuild = true;
}

void TAnyFormBindings::OnBuildOnly() {
    OnBuild();
    // Both ways a form check can run are switched off, the closure and the typed test. Commit
    // still meets the refusal, but from Build.
    entries_.back().Check = nullptr;
    entries_.back().TypedOnForm = false;
}

void TAnyFormBindings::Custom(std::function<void(QWidget&)> check) { Add(nullptr, nullptr, std::move(check)); }

void TAnyFormBindings::NameFrom(const std::vector<TControlDef>& controls) {
    for (TEntry& e : entries_) {
        // Labels given by the binding win, and entries without an Edit, such as those of Int, are
        // passed over. Call it after the bindings are added, since later ones are not seen.
        if (e.Edit.empty() || !e.Label.empty()) continue;
        for (const TControlDef& c : controls)
            if (c.Name.toStdString() == e.Edit && !c.Caption.isEmpty()) e.Label = FieldLabel(c.Caption.toStdString());
    }
}

TControlValues TAnyFormBindings::Show(const void* r) const {
    TControlValues v;
    for (const TEntry& e : entries_)
        if (e.Show) e.Show(r, v);
    return v;
}

void TAnyFormBindings::Build(const TControlValues& v, void* r) const {
    // A copy, so that the setters get the trimmed text the check accepted: " 12 " is validated as
    // "12" and must reach StrToInt as "12" too.
    TControlValues checked = v;
    for (const TEntry& e : entries_)
        if (e.ValidateOnBuild && !e.Typed) {
            if (e.Label.empty())
                e.Validate(v);
            else
                NamedField(e.Label, [&] { e.Validate(v); });
            if (!e.Trimmed.empty()) checked.Set(e.Trimmed, Trim(v.Text(e.Trimmed)));
        }
    // Every typed number is checked before the record changes.
    for (const TEntry& e : entries_)
        if (e.Typed) NamedField(LabelOf(e.Label, e.Edit, nullptr), [&] { TypedValue(*e.Typed, v.Text(e.Edit)); });
    // Writing starts only after both passes above have let the values through. An entry with an
    // Edit has its setter's refusal named after the field.
    for (const TEntry& e : entries_) {
        if (!e.Build) continue;
        if (!e.Edit.empty())
            NamedField(LabelOf(e.Label, e.Edit, nullptr), [&] { e.Build(checked, r); });
        else
            e.Build(checked, r);
    }
}

void TAnyFormBindings::Check(QWidget& form) const {
    // A text past its field's length is named before a check reads it as a number.
    CheckFieldLengths(form);
    for (const TEntry& e : entries_) {
        if (e.Typed && e.TypedOnForm) {
            QLineEdit* edit = EditOf(form, e.Edit);
            try {
                // Converted only to see whether it is refused; the number is dropped, and Build
                // converts the text again.
                TypedValue(*e.Typed, edit->text().toStdString());
            } catch (const ConversionError& x) {
                ShowCheckError(true, QString::fromStdString(FieldRefusal(LabelOf(e.Label, e.Edit, &form), x.what())),
                               edit);
            }
        }
        if (e.Check) e.Check(form);
    }
}

void TAnyFormBindings::Fill(QWidget& form, const void* r) const { WriteControls(form, Show(r)); }

void TAnyFormBindings::Commit(QWidget& form, void* r) const {
    // Must come before ReadControls: the integer checks write trimmed text back to the edits, and
    // values read earlier would still hold the blanks. A check that raises leaves the record
    // untouched.
    Check(form);
    Build(ReadControls(form), r);
}

// The integer check of the last binding, on the form and on values.
void TAnyFormBindings::IntCheck(const char* edit, int32_t min, int32_t max, const QString& name,
                                bool allowNegative) {
    const std::string n = edit;
    // The form's check writes the trimmed text back before the record is built.
    entries_.back().Check = [n, min, max, name, allowNegative](QWidget& form) {
        int32_t value = 0;
        CheckIntEdit(EditOf(form, n), value, min, max, name, allowNegative);
    };
    // Trims for itself, since values that come without a form have not been through the check that
    // writes the text back.
    entries_.back().Validate = [n, min, max, label = name.toStdString(), allowNegative](const TControlValues& v) {
        int32_t value = 0;
        RaiseValuesCheck(ValidateIntEdit(Trim(v.Text(n)), value, min, max, label, allowNegative));
    };
    // Tells Build which text to trim in its copy, once this entry is marked by OnBuild.
    entries_.back().Trimmed = n;
}

// The typed-number check of the last binding: on the form (focus, message, SilentAbort) and
// on the values it is built from (a ConversionError naming the field).
void TAnyFormBindings::TypedCheck(const char* edit, TFieldRange range, const QString& name) {
    TEntry& e = entries_.back();
    e.Edit = edit;
    e.Label = FieldLabel(name.toStdString());
    // Setting Typed enrols the entry in the typed tests of both Check and Build, so no Check
    // closure is needed.
    e.Typed = range;
    // Lets OnBuild accept the entry, though Build skips this closure for typed entries and tests
    // them in its own pass. The name is copied, as entries may move when the vector grows.
    e.Validate = [n = e.Edit, range](const TControlValues& v) { TypedValue(range, v.Text(n)); };
}
