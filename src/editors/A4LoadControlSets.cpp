// The load-control editors with forms of their own (F41, F47, F59, F60); the flat ones (F42,
// F44, F46) are in A4LoadControlLimits.cpp.
#include "editors/A4LoadControlSets.h"

#include <QLineEdit>
#include <string>
#include <type_traits>
#include <vector>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "editors/EditorEntry.h"
#include "editors/FlatEditor.h"
#include "editors/TableCells.h"
#include "platform/TypedFields.h"
#include "PubDef/Common/Errors.h"
#include "platform/UiPrompt.h"
#include "platform/DataSetGrid.h"

// The registrations at the end of the file take the address of each of these. A QPointer reads
// null again once its form is destroyed, so code that goes through it finds no stale form.
QPointer<TA4F41SetForm> A4F41SetForm;
QPointer<TA4F47SetForm> A4F47SetForm;
QPointer<TA4F59SetForm> A4F59SetForm;
QPointer<TA4F60SetForm> A4F60SetForm;

namespace {

using namespace Ctl;

// These texts are both the choices of the USEFLAG columns and the values BuildA4F41 compares with,
// so the two must stay the same. In that comparison, text other than Used counts as not used.
const QString Used = QStringLiteral("有");
const QString Unused = QStringLiteral("无");

// F60's edits in wire order: 21 voltage limits, then 19 current limits.
std::vector<std::string> F60Edits() {
    // The position in this list is the link between edit, caption and wire index. Indexes 0 to 2
    // are the totals, 3 to 11 the even orders 02 to 18, 12 to 20 the odd orders 03 to 19, and 21
    // is edtAllCur, where the current limits begin.
    std::vector<std::string> names{"edtAllVol", "edtOddVol", "edtEvenVol"};
    for (int h = 2; h <= 18; h += 2) names.push_back(Format("edtVol%.2d", h));
    for (int h = 3; h <= 19; h += 2) names.push_back(Format("edtVol%.2d", h));
    names.push_back("edtAllCur");
    for (int h = 2; h <= 18; h += 2) names.push_back(Format("edtCur%.2d", h));
    for (int h = 3; h <= 19; h += 2) names.push_back(Format("edtCur%.2d", h));
    return names;
}

// Their captions, in the same order.
std::vector<std::string> F60Labels() {
    // Each caption is paired with F60Edits by index alone, so an entry added or moved in one list
    // must be added or moved in the other.
    std::vector<std::string> labels{"总畸变电压含有率上限", "奇次谐波电压含有率上限", "偶次谐波电压含有率上限"};
    const auto orders = [&labels](const char* what) {
        // Starting at 2 gives orders 2 to 18 and starting at 3 gives 3 to 19, nine each, which is
        // the even-then-odd order of the edits.
        for (int first : {2, 3})
            for (int h = first; h <= first + 16; h += 2) labels.push_back(Format("%d次谐波%s上限", h, what));
    };
    orders("电压有效值");
    labels.push_back("总畸变电流有效值上限");
    orders("电流有效值");
    return labels;
}

// The same columns lay out the grid and later read its rows in BuildA4F41, so what is shown and
// what is checked can't drift apart.
const TTableColumns& SchemeColumns() {
    static const TTableColumns columns = {{"IDX", QStringLiteral("方案编号")},
                                          {"USEFLAG", QStringLiteral("定值方案"), {Used, Unused}}};
    return columns;
}

const TTableColumns& PeriodColumns() {
    static const TTableColumns columns = {{"IDX", QStringLiteral("方案编号")},
                                          {"TIMERGN", QStringLiteral("时段")},
                                          {"USEFLAG", QStringLiteral("定值方案"), {Used, Unused}},
                                          {"VAL", QStringLiteral("功控定值")}};
    return columns;
}

const TTableColumns& LimitColumns() {
    static const TTableColumns columns = {{"LIMIT1", QStringLiteral("电能量超差阈值")},
                                          {"LIMIT2", QStringLiteral("电能表飞走阈值")}};
    return columns;
}

}  // namespace

// The position in this list is the value sent: BuildA4F47 makes index 1 unit flag 1 and
// A4F47Values turns it back. Reordering the items would change the meaning of the amounts.
const QStringList& LoadUnitItems() {
    static const QStringList items = {QStringLiteral("kWh、厘"), QStringLiteral("MWh、元")};
    return items;
}

// ---- the forms -------------------------------------------------------------------------------

TA4GroupSetForm::TA4GroupSetForm(QWidget* owner, const char* className, const QString& caption, uint16_t fn)
    : TEditorForm(owner, className, caption, fn) {
    AddPointField(QStringLiteral("总加组"), 1, 64, QStringLiteral("总加组"), false);
    // A derived form that assigns Checks replaces this list, so it has to name PointCheck again,
    // as F47 does.
    Checks = {PointCheck()};
    Query.Way = TQuerySpec::PointRequest;
}

TA4F41SetForm::TA4F41SetForm(QWidget* owner) : TA4GroupSetForm(owner, "TA4F41SetForm", QStringLiteral("时段功控定值"), 41) {
    // The period grid is tied to the scheme grid by IDX: it holds the rows of all schemes and
    // shows those of the scheme selected above.
    Build({Grid("MastGrid", "MastDataSet", SchemeColumns()),
           Grid("ItemGrid", "ItemDataSet", PeriodColumns()).LinkedTo("MastGrid", "IDX", "IDX")});
    // Three schemes of eight periods, none used; the shape stays fixed.
    TControlValues v;
    auto& schemes = v.Table("MastDataSet");
    auto& periods = v.Table("ItemDataSet");
    // This gives 3 scheme rows and 24 period rows. Each period repeats its scheme's IDX, which is
    // what the link between the grids goes by.
    for (int s = 1; s <= 3; ++s) {
        schemes.push_back({{"IDX", IntToStr(s)}, {"USEFLAG", Unused.toStdString()}});
        for (int p = 1; p <= 8; ++p)
            periods.push_back(
                {{"IDX", IntToStr(s)}, {"TIMERGN", IntToStr(p)}, {"USEFLAG", Unused.toStdString()}, {"VAL", "0"}});
    }
    SetValues(v);
    for (auto* grid : findChildren<TDataSetGrid*>()) grid->SetFixedRows(true);
    SelectFirstRows();
}

void TA4F41SetForm::SelectFirstRows() {
    // The scheme grid has to come first, as its current row decides which period rows are hidden.
    // The period grid then takes its first visible row, not simply row 0. With no visible row the
    // selection is left alone.
    for (const char* name : {"MastGrid", "ItemGrid"}) {
        auto* grid = findChild<TDataSetGrid*>(QString::fromUtf8(name));
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (!grid->isRowHidden(r)) {
                grid->setCurrentIndex(grid->model()->index(r, 0));
                break;
            }
    }
}

TA4F47SetForm::TA4F47SetForm(QWidget* owner) : TA4GroupSetForm(owner, "TA4F47SetForm", QStringLiteral("购电量控参数"), 47) {
    // The flag combo starts at -1, with nothing chosen, so the operator has to pick append or
    // refresh; BuildA4F47 refuses the form until then.
    Build({Edit("GDNOEdit", QStringLiteral("购电单号")),
           Combo("cmbAddFlag", QStringLiteral("追加/刷新标志"), {QStringLiteral("追加"), QStringLiteral("刷新")}, -1),
           Edit("edtBuyEn", QStringLiteral("购电量（费）值")), Combo("cmbUnitBuyEn", QString(), LoadUnitItems()),
           Edit("edtAlarmLimit", QStringLiteral("报警门限值")), Combo("cmbUnitAlarm", QString(), LoadUnitItems()),
           Edit("edtTrunLimit", QStringLiteral("跳闸门限值")), Combo("cmbUnitTrun", QString(), LoadUnitItems())});
    // This replaces the list set by the base constructor, hence PointCheck once more. Zero passes
    // here and is turned back by the stricter check in BuildA4F47, which starts at 1.
    Checks = {PointCheck(), IntCheck("GDNOEdit", 0, 2147483647), IntCheck("edtBuyEn", 0, 2147483647),
              IntCheck("edtAlarmLimit", 0, 2147483647), IntCheck("edtTrunLimit", 0, 2147483647)};
}

TA4F59SetForm::TA4F59SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F59SetForm", QStringLiteral("电能表异常判别阈值设定"), 59) {
    Build({Grid("MeterErrGrid", "MeterErrClientDataSet", LimitColumns()),
           Edit("Limit3Edit", QStringLiteral("电能表停走阈值(15min)")),
           Edit("Limit4Edit", QStringLiteral("电能表校时阈值(s)"))});
    // One record, as the data-bound edits of the two limits have it.
    TControlValues v;
    // BuildA4F59 reads the first row only, so the grid gets exactly one and its rows are then
    // fixed.
    v.Table("MeterErrClientDataSet").push_back({{"LIMIT1", "0"}, {"LIMIT2", "0"}});
    SetValues(v);
    findChild<TDataSetGrid*>(QStringLiteral("MeterErrGrid"))->SetFixedRows(true);
    // The upper bounds are the largest values of one byte and of two bytes, the widths BuildA4F59
    // casts these numbers to.
    Checks = {IntCheck("Limit3Edit", 0, 255), IntCheck("Limit4Edit", 0, 65535)};
}

TA4F60SetForm::TA4F60SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F60SetForm", QStringLiteral("谐波限值"), 60, Buttons::Standard(QStringLiteral("设置(&O)"))) {
    const std::vector<std::string> edits = F60Edits();
    const std::vector<std::string> labels = F60Labels();
    std::vector<TControlDef> defs{Pages("PageControl1"), Page(QStringLiteral("电压"), "TabSheet1")};
    for (size_t i = 0; i < edits.size(); ++i) {
        // Index 21 is the first current limit, so the second page opens just before it and takes
        // the remaining 19 edits.
        if (i == 21) defs.push_back(Page(QStringLiteral("电流"), "TabSheet2"));
        defs.push_back(Edit(edits[i].c_str(), QString::fromStdString(labels[i]), QStringLiteral("0")));
    }
    defs.push_back(EndPages());
    Build(defs);
}

// The unit is filled while still local and moved to DataUnit last. If an edit is refused by an
// exception on the way, DataUnit stays as it was.
void TA4F60SetForm::Commit() {
    auto unit = NewUnit<TAFN4_F60_Class>();
    BuildA4F60(Values(), *unit);
    DataUnit = std::move(unit);
}

void TA4F60SetForm::ShowParams(TAFN4_ItemBasic_Class& obj, uint16_t) {
    // The cast is not checked at run time: the caller must pass a TAFN4_F60_Class.
    SetValues(A4F60Values(static_cast<TAFN4_F60_Class&>(obj)));
}

// ---- controls to units and back ------------------------------------------------------------

void BuildA4F41(const TControlValues& v, TAFN4_F41Item_Class& unit) {
    // The loop below writes used schemes and used periods only, so whatever the unit held before
    // has to go first.
    unit.Clear();
    const auto& periods = v.Rows("ItemDataSet");
    for (const TTableRow& scheme : TableRows(v.Rows("MastDataSet"), SchemeColumns())) {
        const std::string key = scheme.Text("IDX");
        // IDX is read twice: as text to find the scheme's periods, and as a number from 1 to 3
        // that becomes the zero-based index s - 1.
        const int64_t s = scheme.Int("IDX", 1, 3);
        if (QString::fromStdString(scheme.Text("USEFLAG")) == Used) unit.Edit.SetUint("SchemeUsed", 1, s - 1);
        // A scheme's periods are counted as its period grid shows them.
        size_t n = 0;
        for (const auto& row : periods) {
            if (Cell(row, "IDX") != key) continue;
            // The count n restarts for each scheme and also advances over unused periods, so a
            // message names the row as the operator sees it. The 11th row of the table, for
            // example, is the third period of scheme 2 and gets n = 2.
            const TTableRow period(row, n++, PeriodColumns(), "方案" + Trim(key) + "的");
            // The period number is checked before the flag, so a number outside 1 to 8 is refused
            // even in an unused row.
            const int64_t p = period.Int("TIMERGN", 1, 8);
            if (QString::fromStdString(period.Text("USEFLAG")) != Used) continue;
            // Scheme 2, period 3 goes to indexes 1 and 2. The scheme's own flag plays no part
            // here: a used period is written even when its scheme is marked unused. For an unused
            // period the limit is not read at all.
            unit.Edit.SetUint("PeriodUsed", 1, s - 1, p - 1);
            period.Put(unit.Edit, "Limit", "VAL", s - 1, p - 1);
        }
    }
    // This comes last, after the flags and limits have all been put into Edit.
    unit.BuildRecord();
}

TControlValues A4F41Values(const TAFN4_F41Item_Class& unit) {
    TControlValues v;
    auto& schemes = v.Table("MastDataSet");
    auto& periods = v.Table("ItemDataSet");
    auto flag = [](bool used) { return (used ? Used : Unused).toStdString(); };
    // Used or not, all 3 schemes and 24 periods are listed, the same fixed shape the constructor
    // sets up. Indexes count from 0 in the unit and from 1 in the grid.
    for (int s = 0; s < 3; ++s) {
        schemes.push_back({{"IDX", IntToStr(s + 1)}, {"USEFLAG", flag(unit.IsSchemeUsed(s))}});
        for (int p = 0; p < 8; ++p)
            periods.push_back({{"IDX", IntToStr(s + 1)},
                               {"TIMERGN", IntToStr(p + 1)},
                               {"USEFLAG", flag(unit.IsPeriodUsed(s, p))},
                               {"VAL", FloatToStr(unit.Edit.Value("Limit", s, p))}});
    }
    return v;
}

void BuildA4F47(const TControlValues& v, TAFN4_F47Item_Class& unit) {
    const int32_t order = OpenerIntCheck(v, "GDNOEdit", 1, 2147483647);
    // The results are dropped, since this pass only applies the wide range. An amount of 12345678
    // passes here and is refused by the seven-digit check below.
    for (const char* edit : {"edtBuyEn", "edtAlarmLimit", "edtTrunLimit"}) OpenerIntCheck(v, edit, 1, 2147483647);
    // A.3 holds seven digits: a larger amount is refused, not cut.
    const auto amount = [&v](const char* edit, std::string_view label) {
        return static_cast<int32_t>(EditWhole(v, edit, TFieldRange::Whole(1, TDataFormat03Class::MaxValue), label));
    };
    const int32_t bought = amount("edtBuyEn", "购电量（费）值");
    const int32_t alarm = amount("edtAlarmLimit", "报警门限值");
    const int32_t trip = amount("edtTrunLimit", "跳闸门限值");
    const int flag = v.Index("cmbAddFlag");
    // An index of -1 means nothing is chosen. The operator is told here, so the exception that
    // stops the commit is a silent one.
    if (flag != 0 && flag != 1) {
        Prompt().Information(QStringLiteral("请选择一项!"));
        throw SilentAbort();
    }
    // The number and flag checks all stand before this first write, so a form they refuse leaves
    // the unit untouched.
    unit.Rec.SetUint("OrderNo", static_cast<uint32_t>(order));
    unit.Rec.SetUint("AppendFlag", flag == 0 ? 0x55 : 0xAA);
    // Index 1 gives flag 1; any other index, an empty choice included, gives 0.
    auto unitFlag = [&](const char* combo) { return v.Index(combo) == 1 ? 1u : 0u; };
    unit.Rec.Encode<TDataFormat03Class>("Purchased", {bought, unitFlag("cmbUnitBuyEn")});
    unit.Rec.Encode<TDataFormat03Class>("AlarmLimit", {alarm, unitFlag("cmbUnitAlarm")});
    unit.Rec.Encode<TDataFormat03Class>("TripLimit", {trip, unitFlag("cmbUnitTrun")});
}

TControlValues A4F47Values(const TAFN4_F47Item_Class& unit) {
    TControlValues v;
    // A flag byte that is neither 55H nor AAH leaves the combo without a choice, so the operator
    // must choose before the values can be sent again.
    const uint64_t flag = unit.Rec.Uint("AppendFlag");
    v.Set("GDNOEdit", IntToStr(static_cast<int64_t>(unit.Rec.Uint("OrderNo"))))
        .SetIndex("cmbAddFlag", flag == 0x55 ? 0 : flag == 0xAA ? 1 : -1);
    // Each row ties a field of the unit to its amount edit and unit combo, and has to agree with
    // the three Encode calls in BuildA4F47.
    const struct {
        TFieldName<Afn4F47ItemLayout> field;
        const char* edit;
        const char* combo;
    } values[] = {{"Purchased", "edtBuyEn", "cmbUnitBuyEn"},
                  {"AlarmLimit", "edtAlarmLimit", "cmbUnitAlarm"},
                  {"TripLimit", "edtTrunLimit", "cmbUnitTrun"}};
    for (const auto& x : values) {
        const TDataFormat03Rec r = unit.Rec.Decode<TDataFormat03Class>(x.field);
        v.SetInt(x.edit, r.Value).SetIndex(x.combo, r.UnitFlag ? 1 : 0);
    }
    return v;
}

void BuildA4F59(const TControlValues& v, TAFN4_F59_Class& unit) {
    const auto& rows = v.Rows("MeterErrClientDataSet");
    // With an empty table this row without cells stands in, because front() must not be called on
    // an empty list. It is a named object so that it lives as long as the row reader built on it.
    const TControlValues::TRow missing;
    const TTableRow row(rows.empty() ? missing : rows.front(), 0, LimitColumns());
    row.Put(unit.Rec, "EnergyExcess", "LIMIT1");
    row.Put(unit.Rec, "FastRun", "LIMIT2");
    // Both casts keep the value whole, as the range checked just before is that of the target
    // type.
    unit.Rec.SetUint("Stop", static_cast<uint8_t>(OpenerIntCheck(v, "Limit3Edit", 0, 255)));
    unit.Rec.SetUint("ClockSeconds", static_cast<uint16_t>(OpenerIntCheck(v, "Limit4Edit", 0, 65535)));
}

TControlValues A4F59Values(const TAFN4_F59_Class& unit) {
    TControlValues v;
    v.SetInt("Limit3Edit", static_cast<int64_t>(unit.Rec.Uint("Stop")))
        .SetInt("Limit4Edit", static_cast<int64_t>(unit.Rec.Uint("ClockSeconds")));
    v.Table("MeterErrClientDataSet")
        .push_back({{"LIMIT1", FloatToStr(unit.Rec.Value("EnergyExcess"))},
                    {"LIMIT2", FloatToStr(unit.Rec.Value("FastRun"))}});
    return v;
}

void BuildA4F60(const TControlValues& v, TAFN4_F60_Class& unit) {
    const std::vector<std::string> edits = F60Edits();
    const std::vector<std::string> labels = F60Labels();
    // The loop index is the wire index within each field. Current starts again at 0, so its edits
    // sit 21 further on: Current 18 is edits[39], which is edtCur19.
    for (size_t i = 0; i < 21; ++i) PutEdit(unit.Rec, "Voltage", v, edits[i], labels[i], i);
    for (size_t i = 0; i < 19; ++i) PutEdit(unit.Rec, "Current", v, edits[21 + i], labels[21 + i], i);
}

TControlValues A4F60Values(const TAFN4_F60_Class& unit) {
    const std::vector<std::string> edits = F60Edits();
    TControlValues v;
    // An element marked EE shows as 0, the same text an untouched edit has. The mark isn't kept:
    // on the next commit the edit is read like a typed 0.
    for (size_t i = 0; i < 21; ++i)
        v.Set(edits[i], unit.Rec.IsEE("Voltage", i) ? "0" : FloatToStr(unit.Rec.Value("Voltage", i)));
    for (size_t i = 0; i < 19; ++i)
        v.Set(edits[21 + i],
              unit.Rec.IsEE("Current", i) ? "0" : FloatToStr(unit.Rec.Value("Current", i)));
    return v;
}

// ---- the entries ---------------------------------------------------------------------------

namespace {

template <class TForm, class TUnit>
bool RegisterGroupEditor(const char* item, uint16_t fn, QPointer<TForm>* form,
                         void (*build)(const TControlValues&, TUnit&), TControlValues (*values)(const TUnit&)) {
    // Both group editors take their point from ControlEdit, the group field that TA4GroupSetForm
    // adds.
    return RegisterEditor<TForm, TUnit>({
        .MenuItems = {item},
        .Fn = fn,
        .Form = form,
        .Pn = TPnSource::ControlEdit,
        .Build = UnitFromValues<TForm>(build),
        .Fill =
            [values](TForm& f, const TUnit& unit) {
                f.SetValues(values(unit));
                // The selection follows SetValues because it needs the new rows. The constexpr
                // test drops the call for F47, whose form has no SelectFirstRows.
                if constexpr (std::is_same_v<TForm, TA4F41SetForm>) f.SelectFirstRows();
            },
    });
}

// Initialising this constant is what registers the editors, so its value is never read. The &&
// chain runs in order, and a registration returning false would keep the later ones from running.
// The form pointers and texts used here are defined higher up and so are constructed first. F60
// differs from the rest: its unit is built by the form's Commit and taken from there.
[[maybe_unused]] const bool registered =
    RegisterGroupEditor("AFN4FN041", 41, &A4F41SetForm, BuildA4F41, A4F41Values) &&
    RegisterGroupEditor("AFN4FN047", 47, &A4F47SetForm, BuildA4F47, A4F47Values) &&
    RegisterEditor<TA4F59SetForm, TAFN4_F59_Class>({
        .MenuItems = {"AFN4FN059"},
        .Fn = 59,
        .Form = &A4F59SetForm,
        .Build = UnitFromValues<TA4F59SetForm>(BuildA4F59),
        .Fill = FillFromValues<TA4F59SetForm>(A4F59Values),
    }) &&
    RegisterEditor<TA4F60SetForm, TAFN4_F60_Class>({
        .MenuItems = {"AFN4FN060"},
        .Fn = 60,
        .Form = &A4F60SetForm,
        .Build = FormDataUnit<TA4F60SetForm>(),
        .Fill = [](TA4F60SetForm& f, const TAFN4_F60_Class& u) { f.SetValues(A4F60Values(u)); },
    });
}  // namespace
