/*
 * Builds the forms for terminal parameter items F17 to F24 and converts between their controls and
 * the data units. Each item has a pair of directions: control values go into a unit for sending,
 * and a received unit is turned back into control values. F18, F21, F22 and F23 have form classes
 * of their own, while the others are described as flat editors by a control list and field
 * bindings. Static registrations at the end tie the forms and converters to their item. F21 also
 * sends its own frame and remembers its period choices between showings.
 */
#include "editors/A4TariffSets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "editors/FlatEditor.h"
#include "editors/TableCells.h"
#include "platform/Guarded.h"
#include "platform/UiPrompt.h"
#include "platform/TreeList.h"
#include "platform/TypedFields.h"

// A QPointer turns null when its form is deleted, so the registrations that take these addresses
// never see a dangling form.
QPointer<TA4F18SetForm> A4F18SetForm;
QPointer<TA4F21SetForm> A4F21SetForm;
QPointer<TA4F22SetForm> A4F22SetForm;
QPointer<TA4F23SetForm> A4F23SetForm;

namespace {

// Half-hours in a day, 24 * 2. The list of rates and the bound in ParseA4F21 use the same number,
// so a change here moves those too.
constexpr int kPeriods = 48;
constexpr const char* kFeiLv = "tlFeiLv";
constexpr size_t kMaxRates = 255;  // the count of the data unit is one byte
// The tree of F22 and BuildA4F22 both read this one table, which keeps the keys "Value" and "Unit"
// the same on both sides. It is built on first use.
const TTableColumns& RateColumns() {
    static const TTableColumns columns = {{"Value", QStringLiteral("费率值")}, {"Unit", QStringLiteral("单位")}};
    return columns;
}

// The number is appended without padding, so "CB" and 7 give "CB7". The builders and readers find
// a control by exactly this name.
std::string Indexed(const char* prefix, int n) { return prefix + IntToStr(n); }

// The half-hour grid of F18 and F21: label and combo per period, four periods to a line.
std::vector<TControlDef> PeriodGrid(const char* label, const char* combo, const char* sep, const QStringList& items) {
    std::vector<TControlDef> defs;
    for (int n = 0; n < kPeriods; ++n) {
        // The hour the period lies in; an even n is its first half, an odd n its second. With ":"
        // as separator, n = 17 gives h = 8 and " 8:30- 9:00", and the last one, n = 47, gives
        // "23:30-24:00".
        const int h = n / 2;
        const std::string text =
            n % 2 == 0 ? Format("%2d%s00-%2d%s30", h, sep, h, sep) : Format("%2d%s30-%2d%s00", h, sep, h + 1, sep);
        const std::string l = Indexed(label, n), c = Indexed(combo, n);
        defs.push_back(Ctl::Label(l.c_str(), QString::fromStdString(text)));
        defs.push_back(Ctl::Combo(c.c_str(), {}, items));
    }
    return defs;
}

// While the box is ticked, it and its combo set every period combo to the combo's index.
void SameForAll(QWidget& form, const char* box, const char* choice, const char* combo) {
    auto* check = form.findChild<QCheckBox*>(QString::fromUtf8(box));
    auto* source = form.findChild<QComboBox*>(QString::fromUtf8(choice));
    // The lambda outlives this call and keeps the bare combo pointer, so callers must pass a
    // string literal or something else that lives as long as the form.
    auto apply = [&form, check, source, combo] {
        // Unticking changes nothing: the periods keep the index they were last given.
        if (!check->isChecked()) return;
        for (int n = 0; n < kPeriods; ++n)
            if (auto* c = form.findChild<QComboBox*>(QString::fromStdString(Indexed(combo, n))))
                c->setCurrentIndex(source->currentIndex());
    };
    // Both signals are needed: ticking the box copies the current choice at once, and a later
    // change of the choice is copied while the box stays ticked. With the form as context, the
    // connections end with it.
    QObject::connect(check, &QCheckBox::toggled, &form, apply);
    QObject::connect(source, &QComboBox::currentIndexChanged, &form, apply);
}

// Item texts count from 1 but indexes from 0, so "费率1" is index 0 and "费率48" is index 47. The
// index is what gets stored and sent.
QStringList RateItems() {
    QStringList items;
    for (int i = 1; i <= kPeriods; ++i) items << QStringLiteral("费率%1").arg(i);
    return items;
}

}  // namespace

// ---- F18 -----------------------------------------------------------------------------------

TA4F18SetForm::TA4F18SetForm(QWidget* owner) : TEditorForm(owner, "TA4F18SetForm", QStringLiteral("终端功控时段"), 18) {
    // The order matters, because the combo index is itself the period state: 0 is no control, 1
    // and 2 are the two control kinds.
    const QStringList states{QStringLiteral("不控制"), QStringLiteral("控制1"), QStringLiteral("控制2")};
    std::vector<TControlDef> defs{Ctl::Group({}, 8)};
    for (TControlDef& d : PeriodGrid("CBLABEL", "CB", ".", states)) defs.push_back(std::move(d));
    defs.push_back(Ctl::EndGroup());
    defs.push_back(Ctl::Combo("cbb1", {}, states));
    defs.push_back(Ctl::Check("chk1", QStringLiteral("全设相同")));
    Build(defs);
    SameForAll(*this, "chk1", "cbb1", "CB");
}

// CB3 at index 2, for example, stores state 2 for period 3, 01:30 to 02:00. The chk1 and cbb1
// controls are only an input aid and do not reach the unit.
void BuildA4F18(const TControlValues& v, TAFN4_F18_Class& unit) {
    for (int n = 0; n < kPeriods; ++n) unit.SetPeriodState(n, v.Index(Indexed("CB", n)));
}

TControlValues A4F18Values(const TAFN4_F18_Class& unit) {
    TControlValues v;
    for (int n = 0; n < kPeriods; ++n) v.SetIndex(Indexed("CB", n), unit.GetPeriodState(n));
    return v;
}

// ---- F21 -----------------------------------------------------------------------------------

TA4F21SetForm::TA4F21SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F21SetForm", QStringLiteral("终端电能量费率时段和费率数"), 21) {
    const QStringList rates = RateItems();
    std::vector<TControlDef> defs{Ctl::Group(QStringLiteral("电能量费率时段"), 8, false, "GroupBox1")};
    for (TControlDef& d : PeriodGrid("FLParaLABEL", "FLParaCheckBox", ":", rates)) defs.push_back(std::move(d));
    defs.push_back(Ctl::EndGroup());
    defs.push_back(Ctl::Edit("edtFeiEdit", QStringLiteral("费率数"), QStringLiteral("4")));
    defs.push_back(Ctl::Combo("ComboBox1", {}, rates));
    defs.push_back(Ctl::Check("CheckBox1", QStringLiteral("全设同一费率")));
    Build(defs);
    SameForAll(*this, "CheckBox1", "ComboBox1", "FLParaCheckBox");
    // This range applies to the rate count alone; the periods are combos limited by their items.
    Checks = {IntCheck("edtFeiEdit", 1, 48)};
    SendsItself = true;
}

// The unit is kept in DataUnit and then written to a stream and handed to the host, with point
// number 0 both times. Without a SendFrame handler the unit is still built, but nothing goes out.
void TA4F21SetForm::Commit() {
    auto unit = TAFN4_ItemBasic_Class::Create<TAFN4_F21_Class>();
    BuildA4F21(Values(), *unit);
    DataUnit = std::move(unit);
    TSendFrameStream stream;
    // unit was moved from just above and is null here, so the stream has to be written through
    // DataUnit.
    DataUnit->WriteToStream(stream, 0);
    if (EditorHost().SendFrame) EditorHost().SendFrame(stream, 0x04, 21, 0);
}

void TA4F21SetForm::ShowParams(TAFN4_ItemBasic_Class& obj, uint16_t) {
    // A unit of another type makes the cast null and leaves the form unchanged.
    if (auto* unit = dynamic_cast<TAFN4_F21_Class*>(&obj)) SetValues(A4F21Values(*unit));
}

// Reads the remembered rate indexes, 48 numbers separated by "|". The result is either complete or
// empty: one bad part rejects the whole text, so a caller only has to test for empty.
std::vector<int> ParseA4F21(const std::string& text) {
    std::vector<std::string> parts;
    size_t from = 0;
    // Each pass takes the text before the next bar. "3|0|" gives "3" and "0" and leaves from at
    // the end of the text, so no empty last part is added below.
    for (size_t bar; (bar = text.find('|', from)) != std::string::npos; from = bar + 1)
        parts.push_back(text.substr(from, bar - from));
    // The value ends with "|" (written) or without (the default).
    if (from < text.size()) parts.push_back(text.substr(from));
    std::vector<int> out;
    if (parts.size() != kPeriods) return {};
    for (const std::string& p : parts) {
        const std::string t = Trim(p);
        // At most two plain digits pass, so the conversion below can neither meet a sign nor
        // overflow.
        if (t.empty() || t.size() > 2 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return {};
        const int i = static_cast<int>(StrToInt(t));
        // Two digits reach 99, but the combos end at index 47.
        if (i >= kPeriods) return {};
        out.push_back(i);
    }
    return out;
}

// Puts a bar after every number, the last included: 3 and 0 become "3|0|", which ParseA4F21 reads
// back.
std::string FormatA4F21(const std::vector<int>& indexes) {
    std::string s;
    for (int i : indexes) s += IntToStr(i) + "|";
    return s;
}

void TA4F21SetForm::LoadPeriods() {
    std::string zeros;
    // The default for a first use: 48 zeros without a closing bar, so every period starts at the
    // first rate.
    for (int n = 0; n < kPeriods; ++n) zeros += n ? "|0" : "0";
    const std::vector<int> indexes = ParseA4F21(ReadRemembered("FormParam", "A4F21", zeros));
    // Unreadable text is reported and the combos stay as they are.
    if (indexes.empty()) {
        Prompt().Message(QStringLiteral("参数不正确,请联系开发人员！"));
        return;
    }
    // Only the period combos are put in; the rate count is not part of the remembered text.
    TControlValues v;
    for (int n = 0; n < kPeriods; ++n) v.SetIndex(Indexed("FLParaCheckBox", n), indexes[static_cast<size_t>(n)]);
    SetValues(v);
}

void TA4F21SetForm::SavePeriods() {
    const TControlValues v = Values();
    std::vector<int> indexes;
    for (int n = 0; n < kPeriods; ++n) indexes.push_back(v.Index(Indexed("FLParaCheckBox", n)));
    WriteRemembered("FormParam", "A4F21", FormatA4F21(indexes));
}

void TA4F21SetForm::showEvent(QShowEvent* event) {
    TEditorForm::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. Skipping them keeps such a restore from replacing edits with the remembered
    // values.
    if (!event->spontaneous()) RunGuarded([this] { LoadPeriods(); });
}

void TA4F21SetForm::hideEvent(QHideEvent* event) {
    // Saves on any hide made by the program, whether or not Commit ran, so unsent choices are
    // remembered too.
    if (!event->spontaneous()) RunGuarded([this] { SavePeriods(); });
    TEditorForm::hideEvent(event);
}

// The combo index goes out unchanged as the tariff byte: "费率1" is written as 0. The rate count
// comes from its own edit and is not derived from the rates chosen.
void BuildA4F21(const TControlValues& v, TAFN4_F21_Class& unit) {
    for (int n = 0; n < kPeriods; ++n)
        unit.Rec.SetUint("Tariff", static_cast<uint8_t>(v.Index(Indexed("FLParaCheckBox", n))), static_cast<size_t>(n));
    PutEdit(unit.Rec, "TariffCount", v, "edtFeiEdit", "费率数");
}

TControlValues A4F21Values(const TAFN4_F21_Class& unit) {
    TControlValues v;
    for (int n = 0; n < kPeriods; ++n)
        v.SetIndex(Indexed("FLParaCheckBox", n), static_cast<int>(unit.Rec.Uint("Tariff", static_cast<size_t>(n))));
    return v.SetInt("edtFeiEdit", static_cast<int64_t>(unit.Rec.Uint("TariffCount")));
}

// ---- F22 -----------------------------------------------------------------------------------

TA4F22SetForm::TA4F22SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F22SetForm", QStringLiteral("终端电能量费率"), 22,
                  Buttons::Standard(QStringLiteral("设置(&O)"))) {
    Build({Ctl::Tree(kFeiLv, RateColumns(), false, true), Ctl::Label("", QStringLiteral("费率数：")),
           Ctl::Label("lblCount", QStringLiteral("0")), Ctl::Button("btnAdd", QStringLiteral("添加")),
           Ctl::Button("btnDel", QStringLiteral("删除"))});
    // Lets several rows be selected, which btnDelClick then removes in one go.
    findChild<TTreeList*>(QString::fromUtf8(kFeiLv))->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(findChild<QPushButton*>(QStringLiteral("btnAdd")), &QPushButton::clicked, this,
            guarded([this] { btnAddClick(); }));
    connect(findChild<QPushButton*>(QStringLiteral("btnDel")), &QPushButton::clicked, this,
            guarded([this] { btnDelClick(); }));
}

// Takes the number from the tree itself, so it must be called after each change to the rows.
void TA4F22SetForm::ShowCount() {
    auto* list = findChild<TTreeList*>(QString::fromUtf8(kFeiLv));
    findChild<QLabel*>(QStringLiteral("lblCount"))->setText(QString::number(list->topLevelItemCount()));
}

void TA4F22SetForm::btnAddClick() {
    auto* list = findChild<TTreeList*>(QString::fromUtf8(kFeiLv));
    // Beyond this the row count would no longer fit the unit's one-byte Count.
    if (static_cast<size_t>(list->topLevelItemCount()) >= kMaxRates) return;
    list->AppendRows({{{"Value", "0"}, {"Unit", "元"}}});
    ShowCount();
}

void TA4F22SetForm::btnDelClick() {
    auto* list = findChild<TTreeList*>(QString::fromUtf8(kFeiLv));
    const auto selected = list->selectedItems();
    if (selected.isEmpty()) return;
    // Deleting a tree item also takes it out of its tree. The selection is a separate list, so it
    // stays valid while the items go.
    qDeleteAll(selected);
    ShowCount();
}

// Only stores the unit; the registration below fetches it from the form through FormDataUnit.
void TA4F22SetForm::Commit() {
    auto unit = TAFN4_ItemBasic_Class::Create<TAFN4_F22_Class>();
    BuildA4F22(Values(), *unit);
    DataUnit = std::move(unit);
}

void TA4F22SetForm::ShowParams(TAFN4_ItemBasic_Class& obj, uint16_t) {
    if (auto* unit = dynamic_cast<TAFN4_F22_Class*>(&obj)) ShowRates(*unit);
}

void TA4F22SetForm::ShowRates(const TAFN4_F22_Class& unit) {
    WriteControls(*this, A4F22Rows(unit), TRowFill::Append);
    // The label is not among the values A4F22Rows returns, so it is refreshed here.
    ShowCount();
}

// Writes the row count and then one rate per row. "元" sets the unit flag to 1 and any other text
// gives 0, so a row "125", "元" is encoded as value 125 with flag 1. Values over seven digits are
// outside the range passed to the row reader.
void BuildA4F22(const TControlValues& v, TAFN4_F22_Class& unit) {
    const auto& rows = v.Rows(kFeiLv);
    unit.Rec.SetUint("Count", static_cast<uint8_t>(rows.size()));
    // A.3 holds seven digits and a sign.
    for (const TTableRow& row : TableRows(rows, RateColumns()))
        unit.Rec.Encode<TDataFormat03Class>("Rate",
                                            {static_cast<int32_t>(row.Int("Value", -MaxOfDigits(7), MaxOfDigits(7))),
                                             row.Text("Unit") == "元" ? 1u : 0u},
                                            row.Index());
}

TControlValues A4F22Rows(const TAFN4_F22_Class& unit) {
    TControlValues v;
    auto& rows = v.Table(kFeiLv);
    // Runs over the rates actually loaded, not over the Count field.
    for (size_t i = 0; i < unit.Rec.Loaded("Rate"); ++i) {
        const TDataFormat03Rec r = unit.Rec.Decode<TDataFormat03Class>("Rate", i);
        rows.push_back({{"Value", IntToStr(r.Value)},
                        {"Unit", r.UnitFlag == 1   ? "元"
                                 : r.UnitFlag == 0 ? "厘"
                                                   : "未知"}});
    }
    return v;
}

// ---- F23 -----------------------------------------------------------------------------------

TA4F23SetForm::TA4F23SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F23SetForm", QStringLiteral("终端催费告警参数"), 23) {
    std::vector<TControlDef> defs{Ctl::Group({}, 4)};
    for (int h = 0; h < 24; ++h) {
        // Box names count from 1 and hours from 0: AlmParaCheckBox1 stands for " 0.00- 1.00" and
        // AlmParaCheckBox24 for "23.00-24.00".
        const std::string name = Indexed("AlmParaCheckBox", h + 1);
        defs.push_back(Ctl::Check(name.c_str(), QString::fromStdString(Format("%2d.00-%2d.00", h, h + 1))));
    }
    defs.push_back(Ctl::EndGroup());
    defs.push_back(Ctl::Check("cbSelectAll", QStringLiteral("全选")));
    Build(defs);
    auto* all = findChild<QCheckBox*>(QStringLiteral("cbSelectAll"));
    // Works in one direction: ticking sets all 24 boxes and unticking clears them, while changing
    // a single box leaves "全选" as it is.
    connect(all, &QCheckBox::toggled, this, [this](bool on) {
        for (int h = 1; h <= 24; ++h)
            if (auto* b = findChild<QCheckBox*>(QString::fromStdString(Indexed("AlmParaCheckBox", h))))
                b->setChecked(on);
    });
}

// Shifts from box number to hour: box 9 sets the flag of hour 8. A4F23Values must use the same
// shift.
void BuildA4F23(const TControlValues& v, TAFN4_F23_Class& unit) {
    for (int h = 0; h < 24; ++h) unit.SetHourFlag(h, v.Checked(Indexed("AlmParaCheckBox", h + 1)));
}

TControlValues A4F23Values(const TAFN4_F23_Class& unit) {
    TControlValues v;
    for (int h = 0; h < 24; ++h) v.SetChecked(Indexed("AlmParaCheckBox", h + 1), unit.GetHourFlag(h));
    return v;
}

// ---- the entries ---------------------------------------------------------------------------

namespace {

// F19 and F20: the A.4 byte of RatioEdit, its direction from ComboBox1 (item 1 "下浮" sets it;
// no item clears it).
template <class U>
TFlatEditor<U> Coefficient(const char* form, const QString& caption) {
    // F19 and F20 differ only in form name, caption and unit class, so a change here affects both.
    // The edit accepts 0 to 79.
    return {.Form = form,
            .Caption = caption,
            .Controls = {Ctl::Edit("RatioEdit", QStringLiteral("时段功控定值浮动系数"), QStringLiteral("1")),
                         Ctl::Label("", QStringLiteral("%")),
                         Ctl::Combo("ComboBox1", {}, {QStringLiteral("上浮"), QStringLiteral("下浮")})},
            .Fields = TFormBindings<U>()
                          .Int("RatioEdit", FormatPart<TDataFormat04Class, &TDataFormat04Rec::Value, U>("Coefficient"),
                               0, 79)
                          .Enum("ComboBox1", A4Direction<U>("Coefficient"))};
}

// F17: a value without data shows an empty field.
[[maybe_unused]] const bool registered17 = RegisterFlatEditor<TAFN4_F17_Class>({
    .Form = "TA4F17SetForm",
    .Caption = QStringLiteral("终端保安定值"),
    .Controls = {Ctl::Edit("BAValueEdit", QStringLiteral("保安定值"), QStringLiteral("1"))},
    .Fields = TFormBindings<TAFN4_F17_Class>().NumberOr("BAValueEdit", "Limit", ""),
});
// The bool exists for its initialiser, which registers the editor during static initialisation.
[[maybe_unused]] const bool registered18 = RegisterEditor<TA4F18SetForm, TAFN4_F18_Class>({
    .MenuItems = {"AFN4FN018"},
    .Fn = 18,
    .Form = &A4F18SetForm,
    .Build = UnitFromValues<TA4F18SetForm>(BuildA4F18),
    .Fill = FillFromValues<TA4F18SetForm>(A4F18Values),
});
[[maybe_unused]] const bool registered19 = RegisterFlatEditor(Coefficient<TAFN4_F19_Class>(
    "TA4F19SetForm", QStringLiteral("终端时段功控定值浮动系数")));
[[maybe_unused]] const bool registered20 = RegisterFlatEditor(Coefficient<TAFN4_F20_Class>(
    "TA4F20SetForm", QStringLiteral("终端月电能量控定值浮动系数")));
// Sends by itself: the command only shows it.
[[maybe_unused]] const bool registered21 = RegisterEditor<TA4F21SetForm, TAFN4_F21_Class>({
    .MenuItems = {"AFN4FN021"},
    .Fn = 21,
    .Form = &A4F21SetForm,
    .Fill = FillFromValues<TA4F21SetForm>(A4F21Values),
});
// Unlike F18 and F23, the unit comes from the form's own Commit, and filling goes through
// ShowRates so that the count label follows the rows.
[[maybe_unused]] const bool registered22 = RegisterEditor<TA4F22SetForm, TAFN4_F22_Class>({
    .MenuItems = {"AFN4FN022"},
    .Fn = 22,
    .Form = &A4F22SetForm,
    .Build = FormDataUnit<TA4F22SetForm>(),
    .Fill = [](TA4F22SetForm& form, const TAFN4_F22_Class& unit) { form.ShowRates(unit); },
});
[[maybe_unused]] const bool registered23 = RegisterEditor<TA4F23SetForm, TAFN4_F23_Class>({
    .MenuItems = {"AFN4FN023"},
    .Fn = 23,
    .Form = &A4F23SetForm,
    .Build = UnitFromValues<TA4F23SetForm>(BuildA4F23),
    .Fill = FillFromValues<TA4F23SetForm>(A4F23Values),
});
// No menu shows its item; dispatch and tests reach it.
[[maybe_unused]] const bool registered24 = RegisterFlatEditor<TAFN4_F24_Class>({
    .Form = "TA4F24SetForm",
    .Caption = QStringLiteral("终端抄表间隔设置"),
    .Controls = {Ctl::Edit("IntvEdit", QStringLiteral("抄表间隔"), QStringLiteral("5"))},
    .Fields = TFormBindings<TAFN4_F24_Class>().Int("IntvEdit", "Interval", 1, 60),
});

}  // namespace

// F19 has no conversion code of its own; the flat helpers work from the bindings set up in
// Coefficient.
void BuildA4F19(const TControlValues& v, TAFN4_F19_Class& unit) { BuildFlat(v, unit); }
TControlValues A4F19Values(const TAFN4_F19_Class& unit) { return FlatValues(unit); }
