/*
 * Edits the terminal's address and related words, in forms for F201, F89, F250, F224, F240 and F85
 * of AFN 04H. Typed text passes through range checks into a data unit, and where an entry has a
 * fill function, answers come back the other way as four-digit hex. F201, F89 and F250 share one
 * form class, one form pointer and one unit type; the entry's Preset tells the form which function
 * it stands for. The entries register themselves during static initialization.
 */
#include "editors/A4AddressForms.h"

#include <QLineEdit>

#include "PubDef/AFN04/PubA4FrmG11.h"
#include "PubDef/Common/SysUtils.h"
#include "console/ReplyDispatch.h"
#include "editors/FlatEditor.h"
#include "platform/TypedFields.h"

QPointer<TA4F201SetForm> A4F201SetForm;
QPointer<TA4F224SetForm> A4F224SetForm;

namespace {

// Typed digits as hexadecimal, at most four of them: a fifth is refused naming the field.
uint64_t Bcd(const TControlValues& v, const char* name, std::string_view label) {
    // The typed digits become the nibbles of the word: "1234" is stored as 1234H, which is 4660 in
    // decimal.
    return static_cast<uint64_t>(EditWhole(v, name, TFieldRange::OfHexDigits(4), label));
}
// Opposite of Bcd, padded so that leading zeros survive the round trip: 12H shows as "0012".
std::string Hex4(uint64_t word) { return IntToHex(word, 4); }

// The supply codes of the items "单相供电", "三相三线", "三相四线".
constexpr uint8_t kSupply[] = {1, 3, 4};

}  // namespace

// ---- F201, F250 and F89 -------------------------------------------------------------

TA4F201SetForm::TA4F201SetForm(QWidget* owner) : TEditorForm(owner, "TA4F201SetForm", QStringLiteral("终端地址"), 201) {
    Build({Ctl::Edit("xzqhEdit", QStringLiteral("行政区码")), Ctl::Edit("AddrEdit", QStringLiteral("终端地址(H)"))});
}

// The division is read as up to four hex digits for each function. F250 alone checks the address
// against a two-byte range instead of four hex digits.
void BuildA4F201(const TControlValues& v, uint16_t fn, TAFN4_RegionAddress_Class& unit) {
    unit.Rec.SetUint("Division", Bcd(v, "xzqhEdit", "行政区码"));
    unit.Rec.SetUint("Address",
                     fn == 250 ? static_cast<uint64_t>(EditWhole(v, "AddrEdit", TFieldRange::OfBytes(2), "终端地址(H)"))
                               : Bcd(v, "AddrEdit", "终端地址(H)"));
}

// ---- F224 (Ostrel) -------------------------------------------------------------------------

TA4F224SetForm::TA4F224SetForm(QWidget* owner) : TEditorForm(owner, "TA4F224SetForm", QStringLiteral("终端地址"), 224) {
    Build({Ctl::Edit("xzqhEdit", QStringLiteral("行政区码(H)"), {}, 4),
           Ctl::Edit("AddrEdit", QStringLiteral("终端地址(H)"), {}, 4),
           Ctl::Combo("cbbPowerStyleComboBox", QStringLiteral("供电方式"),
                      {QStringLiteral("单相供电"), QStringLiteral("三相三线"), QStringLiteral("三相四线")})});
}

void BuildA4F224(const TControlValues& v, TAFN4_F224_Class& unit) {
    const int item = v.Index("cbbPowerStyleComboBox");
    unit.Rec.SetUint("Division", Bcd(v, "xzqhEdit", "行政区码(H)"));
    unit.Rec.SetUint("Address", Bcd(v, "AddrEdit", "终端地址(H)"));
    // The check keeps the array read in bounds: an empty choice (-1) or any other position outside
    // 0 to 2 counts as the first item, code 1.
    unit.Rec.SetUint("Supply", kSupply[item >= 0 && item <= 2 ? item : 0]);
}

// An unknown supply code leaves the list as it is.
TControlValues A4F224Values(const TAFN4_F224_Class& unit) {
    TControlValues v;
    v.Set("xzqhEdit", Hex4(unit.Rec.Uint("Division"))).Set("AddrEdit", Hex4(unit.Rec.Uint("Address")));
    // Searches the table backwards, from code to position: code 4 selects item 2.
    for (int i = 0; i < 3; ++i)
        if (unit.Rec.Uint("Supply") == kSupply[i]) v.SetIndex("cbbPowerStyleComboBox", i);
    return v;
}

// ---- the entries ---------------------------------------------------------------------------

namespace {

// The editor's side of the answer, and the production form's: "接收：终端地址参数", the code,
// and the address in decimal when the form's decimal button (radio) is checked, else in hex.
template <class TForm>
void ShowAddress(TForm& f, const TAFN4_RegionAddress_Class& u, const char* codeEdit) {
    f.SetValues(TControlValues()
                    .Set(codeEdit, Hex4(u.Rec.Uint("Division")))
                    .Set("AddrEdit", Hex4(u.Rec.Uint("Address"))));
}

// These control names belong to the production form and differ from the editor's xzqhEdit and
// AddrEdit.
TProduceFill ProduceAddress(const TAFN4_RegionAddress_Class& u, const char* decimalRadio) {
    TProduceFill p;
    p.MemoBefore = {"接收：终端地址参数"};
    p.Values.Set("XzqhEdit", Hex4(u.Rec.Uint("Division"))).Set("RtuAddrEdit", Hex4(u.Rec.Uint("Address")));
    p.ByRadio = decimalRadio;
    // Replaces the hex text when the radio is checked: address 1234H then shows as "4660" instead
    // of "1234".
    p.WhenChecked.Set("RtuAddrEdit", u.Rec.Text("Address"));
    return p;
}

// The form takes the answers of F89 and F201 however it was opened.
void SubscribeAddressAnswers(TA4F201SetForm& f, std::initializer_list<uint16_t> fns) {
    // A host without a reply dispatcher leaves the form usable, but it takes no answers this way.
    if (!EditorHost().Replies) return;
    // The handler outlives this call, so it captures a pointer to the form; the subscription is
    // tied to the form being open.
    TA4F201SetForm* form = &f;
    for (uint16_t fn : fns)
        SubscribeWhileOpen(*EditorHost().Replies, f, 0x0A, fn,
                           Typed<TAFN4_F201_Class>([form](const TAFN4_F201_Class& u, const TReplyEvent&) {
                               ShowAddress(*form, u, "xzqhEdit");
                           }));
}

// The function number is a template argument so that each entry can name a ready function as its
// Build. It only changes how the address is read; the unit type stays the same.
template <uint16_t Fn>
void BuildAddress(TA4F201SetForm& f, TSendFrameStream& s) {
    auto unit = NewUnit<TAFN4_F201_Class>();
    BuildA4F201(f.Values(), Fn, *unit);
    WriteUnit(*unit, s);
}

// Preset sets Fn because the shared constructor starts with 201 whichever entry opens the form. It
// subscribes to F89 only, as answers to F201 itself arrive through Fill.
[[maybe_unused]] const bool registered201 = RegisterEditor<TA4F201SetForm, TAFN4_F201_Class>({
    .MenuItems = {"AFN4FN201"},
    .Fn = 201,
    .Form = &A4F201SetForm,
    .Build = BuildAddress<201>,
    .Preset = [](TA4F201SetForm& f) { f.Fn = 201, SubscribeAddressAnswers(f, {89}); },
    .Fill = [](TA4F201SetForm& f, const TAFN4_F201_Class& u) { ShowAddress(f, u, "xzqhEdit"); },
    .Produce = [](const TAFN4_F201_Class& u) { return ProduceAddress(u, "rb10"); },
});

// Mirror of the F201 entry: F89 answers come through Fill, so the extra subscription is for F201.
[[maybe_unused]] const bool registered89 = RegisterEditor<TA4F201SetForm, TAFN4_F201_Class>({
    .MenuItems = {"AFN4FN089COR"},
    .Fn = 89,
    .Form = &A4F201SetForm,
    .Build = BuildAddress<89>,
    .Preset = [](TA4F201SetForm& f) { f.Fn = 89, SubscribeAddressAnswers(f, {201}); },
    .Fill = [](TA4F201SetForm& f, const TAFN4_F201_Class& u) { ShowAddress(f, u, "xzqhEdit"); },
    .Produce = [](const TAFN4_F201_Class& u) { return ProduceAddress(u, "rb10"); },
});

// F250 answers fill no form; an open F250 editor still takes those of F89 and F201.
[[maybe_unused]] const bool registered250 = RegisterEditor<TA4F201SetForm, TAFN4_F201_Class>({
    .MenuItems = {"AFN4FN250"},
    .Fn = 250,
    .Form = &A4F201SetForm,
    .Build = BuildAddress<250>,
    .Preset = [](TA4F201SetForm& f) { f.Fn = 250, SubscribeAddressAnswers(f, {89, 201}); },
});

// A word field as four hexadecimal digits, typed digits read as hexadecimal (at most four).
const TFieldRange kHexWord = TFieldRange::OfHexDigits(4);
// Builds the getter and setter pair for one word field of a flat editor. The field name is
// captured by value, since both lambdas are kept after this call. The setter checks the range
// again, so text such as "12345" is refused there too.
template <class TUnit>
TFieldAccess<TUnit, std::string> HexWord(TFieldNameOf_t<TUnit> name) {
    return {[name](const TUnit& u) { return Hex4(u.Rec.Uint(name)); },
            [name](TUnit& u, std::string text) { u.Rec.SetUint(name, static_cast<uint64_t>(TypedWhole(kHexWord, text))); }};
}

using U240 = TAFN4_F240_Class;
// This entry copies kHexWord while static objects are being initialized. Within one source file
// that runs from top to bottom, so kHexWord has to stay defined above the entries that use it.
[[maybe_unused]] const bool registered240 = RegisterFlatEditor<U240>({
    .Form = "TA4F240SetForm",
    .Caption = QStringLiteral("终端逻辑地址"),
    .Controls = {Ctl::Edit("xzqhmEdit", QStringLiteral("行政区划码A1")),
                 Ctl::Edit("AddrEdit", QStringLiteral("采集器地址A2"))},
    .Fields = TFormBindings<U240>()
                  .Number("xzqhmEdit", HexWord<U240>("Division"), kHexWord)
                  .Number("AddrEdit", HexWord<U240>("Address"), kHexWord),
    .AtStartup = true,
    .Produce = [](const U240& u) { return ProduceAddress(u, "rb240"); },
});

using U85 = TAFN4_F85_Class;
// The manufacturer and division are hex words, but the address is bound by its field name alone
// and does not go through HexWord.
[[maybe_unused]] const bool registered85 = RegisterFlatEditor<U85>({
    .Form = "TA4F85CORSetForm",
    .Caption = QStringLiteral("终端地址"),
    .Controls = {Ctl::Edit("Edit1", QStringLiteral("厂商编码")), Ctl::Edit("xzqhEdit", QStringLiteral("行政区码")),
                 Ctl::Edit("AddrEdit", QStringLiteral("终端地址"))},
    .Fields = TFormBindings<U85>()
                  .Number("Edit1", HexWord<U85>("Manufacturer"), kHexWord)
                  .Number("xzqhEdit", HexWord<U85>("Division"), kHexWord)
                  .Number("AddrEdit", "Address"),
    .MenuItems = {"AFN4FN085_QV"},
});

// Both directions go through control values: BuildA4F224 and A4F224Values never touch the form,
// and the two adapters connect them to it.
[[maybe_unused]] const bool registered224 = RegisterEditor<TA4F224SetForm, TAFN4_F224_Class>({
    .MenuItems = {"AFN4FN224"},
    .Fn = 224,
    .Form = &A4F224SetForm,
    .LinkCheck = false,
    .Build = UnitFromValues<TA4F224SetForm>(BuildA4F224),
    .Fill = FillFromValues<TA4F224SetForm>(A4F224Values),
    .ForTermType = TermTypes::NotVavodo,
    .AtStartup = true,
});

}  // namespace
