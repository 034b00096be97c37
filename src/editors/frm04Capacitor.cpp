/*
 * Editors for the capacitor and DC analog parameters, F73 to F76 and F81 to F83. F73, F76 and F81
 * have form classes with functions that build a unit from the form and fill the form from an
 * answer; the others are described wholly by the tables in the registration at the end. F73 and
 * F76 keep their state in form members: Commit or a click writes it, the build function reads it,
 * and an answer updates both the members and the controls.
 */
#include "editors/frm04Capacitor.h"

#include <QLineEdit>
#include <optional>
#include <string>
#include <vector>

#include "PubDef/Common/SysUtils.h"
#include "editors/EditorEntry.h"
#include "editors/FlatEditor.h"
#include "editors/TableCells.h"
#include "platform/DataSetGrid.h"
#include "platform/FormBindings.h"
#include "platform/TypedFields.h"
#include "platform/RadioGroupBox.h"

// The registration below receives the addresses of these pointers. Each turns null when its form
// is destroyed.
QPointer<TCapacitorForm> CapacitorForm;
QPointer<TSelectControlForm> SelectControlForm;
QPointer<TRateForm> RateForm;

namespace {

using namespace Ctl;

// The position in this list is the mode's code everywhere: the Idx of the hidden lookup table,
// ModeIndex of a group and the row of Phases. Reordering one without the others would send the
// wrong phases.
const QStringList Modes = {QStringLiteral("共补"),     QStringLiteral("分补A相"),  QStringLiteral("分补B相"),
                           QStringLiteral("分补C相"),  QStringLiteral("分补AB相"), QStringLiteral("分补AC相"),
                           QStringLiteral("分补BC相")};

// Phases (A, B, C) of the separate modes 1-6.
constexpr bool Phases[7][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}};

// Built once and used twice, to create the grid and to read its rows in Commit, so cell names and
// labels agree. LookVal is limited to the texts of Modes.
const TTableColumns& GroupColumns() {
    static const TTableColumns columns = {{"Dxp", QStringLiteral("组号")},
                                          {"LookVal", QStringLiteral("补偿方式"), Modes},
                                          {"Val", QStringLiteral("补偿数值")},
                                          {"Flag", QStringLiteral("Flag")}};
    return columns;
}

// The common button set with only the query button renamed, since the DC forms do not all use the
// same name for it.
TButtonNames DcButtons(const char* query) {
    TButtonNames b = Buttons::Old();
    b.Query = query;
    return b;
}

// The point field of the capacitor editors: any point or all, queried with an empty frame.
TFlatPoint CapacitorPoint() {
    // The flat editors F74 and F75 share this; its range of 0 to 65535 equals that of the point
    // fields the two capacitor form classes add themselves.
    return {.Label = QStringLiteral("测量点号"), .Min = 0, .Max = 65535, .AllPoints = true, .First = true,
            .EmptyFrameQuery = true};
}

}  // namespace

// ---- the forms -------------------------------------------------------------------------------

TCapacitorForm::TCapacitorForm(QWidget* owner)
    : TEditorForm(owner, "TCapacitorForm", QStringLiteral("电容器参数设置"), 73, Buttons::Old()) {
    AddPointField(QStringLiteral("测量点号"), 0, 65535, QString(), true);
    Build({Grid("DBGrid1", "ClientDataSet1", GroupColumns()),
           Grid("DBGrid2", "ClientDataSet2", {{"Idx", QStringLiteral("Idx")}, {"Dep", QStringLiteral("Dep")}})});
    // The second grid is never shown. It carries the code and text pairs that Commit and FillA4F73
    // look modes up in, by way of Values().
    findChild<TDataSetGrid*>(QStringLiteral("DBGrid2"))->hide();
    TControlValues v;
    auto& rows = v.Table("ClientDataSet1");
    // One row per group of the unit, labelled "组1" onwards, with value 0 and no mode. An empty
    // mode cell means that Commit leaves the group's mode alone.
    for (int g = 1; g <= TAFN4_F73_Class::Groups; ++g) rows.push_back({{"Dxp", "组" + IntToStr(g)}, {"Val", "0"}});
    auto& modes = v.Table("ClientDataSet2");
    for (int i = 0; i < Modes.size(); ++i) modes.push_back({{"Idx", IntToStr(i)}, {"Dep", Modes[i].toStdString()}});
    SetValues(v);
    // Rows are matched to groups by position alone, so their number has to stay as filled here.
    for (auto* grid : findChildren<TDataSetGrid*>()) grid->SetFixedRows(true);
    Query.Way = TQuerySpec::EmptyFrameWithPn;
}

void TCapacitorForm::Commit() {
    const TControlValues v = Values();
    // Works in three passes: convert the values, copy mode index and value into the groups, then
    // turn each mode index into the mode and phase flags that BuildA4F73 sends.
    const auto& modes = v.Rows("ClientDataSet2");
    const auto& rows = v.Rows("ClientDataSet1");
    // Every value is read before any group changes, so a refused one leaves them all.
    std::vector<std::optional<double>> values(rows.size());
    // The result is stored under the row's own index, so a skipped empty value leaves its slot
    // unset and does not shift the later ones.
    for (const TTableRow& row : TableRows(rows, GroupColumns()))
        if (!row.Trimmed("Val").empty())
            values[row.Index()] = row.Number("Val", TRecord<Afn4F73Layout>::Range("Capacity"));
    // Bounded by both sizes, since neither the table nor Groups is checked against the other.
    for (size_t i = 0; i < rows.size() && i < Groups.size(); ++i) {
        TCapacitorGroup& g = Groups[i];
        const std::string look = Cell(rows[i], "LookVal");
        if (!look.empty()) {
            // Reset before the search, so a text the lookup does not know ends as -1 and the last
            // pass skips that group.
            g.ModeIndex = -1;
            for (size_t m = 0; m < modes.size(); ++m)
                if (Cell(modes[m], "Dep") == look) g.ModeIndex = static_cast<int>(m);
        }
        // An empty value keeps the group's value.
        if (values[i]) g.Capacity = values[i];
    }
    for (TCapacitorGroup& g : Groups) {
        // A group without a known mode keeps the mode and phases it had, for instance those of the
        // last answer.
        if (g.ModeIndex < 0 || g.ModeIndex > 6) continue;
        // Index 0 is common compensation, mode 1. The phase flags are not touched here and keep
        // their earlier values.
        if (g.ModeIndex == 0) {
            g.Mode = 1;
            continue;
        }
        // Separate compensation. Index 5, "分补AC相", for example gives mode 2 with U and W set and V
        // clear.
        g.Mode = 2;
        g.PhaseU = Phases[g.ModeIndex][0];
        g.PhaseV = Phases[g.ModeIndex][1];
        g.PhaseW = Phases[g.ModeIndex][2];
    }
}

TSelectControlForm::TSelectControlForm(QWidget* owner)
    : TEditorForm(owner, "TSelectControlForm", QStringLiteral("电容器投切控制方式"), 76, Buttons::Old()) {
    AddPointField(QStringLiteral("测量点号"), 0, 65535, QString(), true);
    Build({RadioGroup("RgSelect", QStringLiteral("投制方式"),
                      {QStringLiteral("当前控制"), QStringLiteral("远方遥控"), QStringLiteral("闭锁"), QStringLiteral("解锁")})});
    // Mode, not the radio group, is what BuildA4F76 sends. Items count from 0 and codes from 1, so
    // the first item gives 1 and the fourth gives 4.
    connect(findChild<TRadioGroupBox*>(QStringLiteral("RgSelect")), &TRadioGroupBox::Clicked, this,
            [this](int index) { Mode = index + 1; });
    Query.Way = TQuerySpec::EmptyFrameWithPn;
}

TRateForm::TRateForm(QWidget* owner)
    : TEditorForm(owner, "TRateForm", QStringLiteral("直流模拟量输入变比"), 81, DcButtons("btnQuery")) {
    // There is no point field here, unlike in the two forms above; the entry of F81 takes the
    // point from a dialog.
    Build({Edit("edtStart", QStringLiteral("直流模拟量量程起始值：")), Edit("edtEnd", QStringLiteral("直流模拟量量程终止值："))});
    Query = {TQuerySpec::ByKind, 0x0A, 3};
}

// ---- units and answers -----------------------------------------------------------------------

int CapacitorFlagCode(int mode, bool u, bool v, bool w) {
    // The reverse of the last pass of Commit: mode 2 with U and W set gives 5. Other modes give 0,
    // the code of common compensation, and so does a phase combination that has no row in Phases.
    if (mode != 2) return 0;
    for (int code = 1; code <= 6; ++code)
        if (Phases[code][0] == u && Phases[code][1] == v && Phases[code][2] == w) return code;
    return 0;
}

void BuildA4F73(TCapacitorForm& form, TAFN4_F73_Class& unit) {
    // Indexes Groups by the unit's group count, so the form must hold at least that many. What is
    // sent comes from the members, which means grid edits count only after Commit has run.
    for (int i = 0; i < TAFN4_F73_Class::Groups; ++i) {
        const TCapacitorGroup& g = form.Groups[static_cast<size_t>(i)];
        unit.SetPhaseU(i, g.PhaseU);
        unit.SetPhaseV(i, g.PhaseV);
        unit.SetPhaseW(i, g.PhaseW);
        unit.SetCompensationMode(i, g.Mode);
        // A group whose value was never set is sent as 0.
        unit.SetCapacity(i, g.Capacity.value_or(0));
    }
}

void FillA4F73(TCapacitorForm& form, const TAFN4_F73_Class& unit) {
    // Starts from the form's current values, so controls that the answer says nothing about, such
    // as the point field, are written back unchanged.
    TControlValues v = form.Values();
    auto& rows = v.Table("ClientDataSet1");
    const auto& modes = v.Rows("ClientDataSet2");
    for (int i = 0; i < TAFN4_F73_Class::Groups; ++i) {
        TCapacitorGroup& g = form.Groups[static_cast<size_t>(i)];
        g.PhaseU = unit.GetPhaseU(i);
        g.PhaseV = unit.GetPhaseV(i);
        g.PhaseW = unit.GetPhaseW(i);
        g.Mode = static_cast<uint8_t>(unit.GetCompensationMode(i));
        g.Capacity = unit.GetCapacity(i).value_or(0);
        // The group has been updated by now; only the display is skipped when the table has no row
        // for it.
        if (static_cast<size_t>(i) >= rows.size()) continue;
        auto& row = rows[static_cast<size_t>(i)];
        // Mode 1 gives code 0 whatever its phase flags are, so it shows as "共补".
        const int code = CapacitorFlagCode(g.Mode, g.PhaseU, g.PhaseV, g.PhaseW);
        // The mode shown is the lookup row of the code; a code the lookup lacks changes nothing.
        for (const auto& m : modes)
            if (Cell(m, "Idx") == IntToStr(code)) {
                row["Flag"] = IntToStr(code);
                row["LookVal"] = Cell(m, "Dep");
            }
        // The capacity was assigned just above, with 0 for missing data, so it holds a value here.
        row["Val"] = FloatToStr(*g.Capacity);
    }
    form.SetValues(v);
}

// A start without data sets only edtStart, an end without data only edtEnd.
TControlValues A4F81Values(const TAFN4_F81_Class& unit) {
    TControlValues v;
    // The start is tested first: when both ends lack data only edtStart is set.
    if (unit.Rec.IsEE("RangeStart")) return v.Set("edtStart", "0");
    if (unit.Rec.IsEE("RangeEnd")) return v.Set("edtEnd", "0");
    v.Set("edtStart", FloatToStr(unit.Rec.Value("RangeStart"))).Set("edtEnd", FloatToStr(unit.Rec.Value("RangeEnd")));
    return v;
}

// ---- the entries ---------------------------------------------------------------------------

namespace {

// Sends the code kept by the click handler or by the last answer.
void BuildA4F76(TSelectControlForm& form, TAFN4_F76_Class& unit) { unit.Rec.SetUint("Mode", static_cast<uint8_t>(form.Mode)); }

void FillA4F76(TSelectControlForm& form, const TAFN4_F76_Class& unit) {
    // The code less one is the item: code 3 selects item 2. Code 0 gives -1, which goes to the
    // radio group but leaves Mode as it was, as does a code above 4.
    const int index = static_cast<int>(unit.Rec.Uint("Mode")) - 1;
    form.SetValues(TControlValues().SetIndex("RgSelect", index));
    // Choosing an item in code counts as choosing it.
    if (index >= 0 && index < 4) form.Mode = index + 1;
}

// The range as two whole numbers A.2 holds (a text that is no integer raises the conversion error).
void BuildA4F81(const TControlValues& v, TAFN4_F81_Class& unit) {
    // The permitted range comes from the field's own format, so form and unit cannot disagree on
    // it. The label names the edit in the error text.
    const auto whole = [&](TFieldNameOf_t<TAFN4_F81_Class> field, const char* edit, std::string_view label) {
        unit.Rec.SetValue(field, static_cast<double>(EditWhole(v, edit, unit.Rec.Range(field), label)));
    };
    // The start is converted first, so when both texts are bad the error is about the start.
    whole("RangeStart", "edtStart", "直流模拟量量程起始值");
    whole("RangeEnd", "edtEnd", "直流模拟量量程终止值");
}

// A limit as a whole number (a text that is no integer raises the conversion error) within its
// format's range; a limit without data shows empty.
TFieldAccess<TAFN4_F82_Class, std::string> WholeLimit(TFieldNameOf_t<TAFN4_F82_Class> field) {
    // A pair of functions, the first reading the field as text and the second storing typed text.
    // Both capture the field by value because they are kept in the bindings after this call has
    // returned.
    return {[field](const TAFN4_F82_Class& u) {
                return u.Rec.IsEE(field) ? std::string() : FloatToStr(u.Rec.Value(field));
            },
            [field](TAFN4_F82_Class& u, const std::string& text) {
                u.Rec.SetValue(field, static_cast<double>(TypedInteger(u.Rec.Range(field), text)));
            }};
}

using U75 = TAFN4_F75_Class;

// The DC analog point: asked for in the point dialog.
TFlatPoint DcPoint() { return {.Dialog = true}; }

// Evaluated once during static initialisation. The entries are joined by &&, so one that returned
// false would keep those after it from being registered. F73 and F76 take the point from the
// form's own field and F81 from a dialog; the flat editors get theirs from CapacitorPoint or
// DcPoint. In the flat entries each name in Fields must match a control name in Controls, as the
// two are tied only by that text.
[[maybe_unused]] const bool registered =
    RegisterEditor<TCapacitorForm, TAFN4_F73_Class>({
        .MenuItems = {"AFN4FN073"},
        .Fn = 73,
        .Form = &CapacitorForm,
        .Pn = TPnSource::ControlEdit,
        .LinkCheck = false,
        .Build = UnitFromForm<TCapacitorForm>(BuildA4F73),
        .Fill = FillA4F73,
    }) &&
    RegisterFlatEditor<TAFN4_F74_Class>({
        .Form = "TSetRunForm",
        .Caption = QStringLiteral("电容器投切运行参数"),
        .Controls = {Group(QString(), 2), Edit("Edtcosval", QStringLiteral("目标功率因数：")), Label("", QStringLiteral("％")),
                     Edit("Edtruncosval", QStringLiteral("投入无功功率门限：")), Label("", QStringLiteral("kvar")),
                     Edit("Edtstopcosval", QStringLiteral("切除无功功率门限：")), Label("", QStringLiteral("kvar")),
                     Edit("Edtstime", QStringLiteral("延时时间：")), Label("", QStringLiteral("sec")),
                     Edit("Edtrunstep", QStringLiteral("动作时间间隔：")), Label("", QStringLiteral("min")), EndGroup()},
        .Fields = TFormBindings<TAFN4_F74_Class>()
                      .NumberOr("Edtcosval", "PowerFactor", "无")
                      .NumberOr("Edtruncosval", "SwitchIn", "无")
                      .NumberOr("Edtstopcosval", "SwitchOut", "无")
                      .NumberOr("Edtstime", "Delay", "无")
                      .NumberOr("Edtrunstep", "Interval", "无"),
        .Buttons = Buttons::Old(),
        .Point = CapacitorPoint(),
    }) &&
    RegisterFlatEditor<U75>({
        .Form = "TSetProtectForm",
        .Caption = QStringLiteral("电容器保护参数"),
        .Controls = {Group(QString(), 2),
                     Edit("EdthVval", QStringLiteral("过电压：")),
                     Label("", QStringLiteral("V")),
                     Edit("Edthvbackval", QStringLiteral("过电压回差值：")),
                     Label("", QStringLiteral("V")),
                     Edit("EdtlVval", QStringLiteral("欠电压：")),
                     Label("", QStringLiteral("V")),
                     Edit("Edtlvbackval", QStringLiteral("欠电压回差值：")),
                     Label("", QStringLiteral("V")),
                     Edit("EdtallIvollimt", QStringLiteral("总畸变电流含有率上限：")),
                     Label("", QStringLiteral("％")),
                     Edit("EdtallIvolbackval", QStringLiteral("总畸变电流含有率越限回差值：")),
                     Label("", QStringLiteral("％")),
                     Edit("EdtallVvollimt", QStringLiteral("总畸变电压含有率上限：")),
                     Label("", QStringLiteral("％")),
                     Edit("EdtallVvolbackval", QStringLiteral("总畸变电压含有率越限回差值：")),
                     Label("", QStringLiteral("％")),
                     EndGroup()},
        .Fields = TFormBindings<U75>()
                      .NumberOr("EdthVval", "OverVoltage", "无")
                      .NumberOr("Edthvbackval", "OverVoltageReturn", "无")
                      .NumberOr("EdtlVval", "UnderVoltage", "无")
                      .NumberOr("Edtlvbackval", "UnderVoltageReturn", "无")
                      .NumberOr("EdtallIvollimt", "CurrentDistortion", "无")
                      .NumberOr("EdtallIvolbackval", "CurrentDistortionReturn", "无")
                      .NumberOr("EdtallVvollimt", "VoltageDistortion", "无")
                      .NumberOr("EdtallVvolbackval", "VoltageDistortionReturn", "无"),
        .Buttons = Buttons::Old(),
        .Point = CapacitorPoint(),
    }) &&
    RegisterEditor<TSelectControlForm, TAFN4_F76_Class>({
        .MenuItems = {"AFN4FN076"},
        .Fn = 76,
        .Form = &SelectControlForm,
        .Pn = TPnSource::ControlEdit,
        .Build = UnitFromForm<TSelectControlForm>(BuildA4F76),
        .Fill = FillA4F76,
    }) &&
    RegisterEditor<TRateForm, TAFN4_F81_Class>({
        .MenuItems = {"AFN4FN081"},
        .Fn = 81,
        .Form = &RateForm,
        .Pn = TPnSource::PnDialog,
        .Build = UnitFromValues<TRateForm>(BuildA4F81),
        .Fill = FillFromValues<TRateForm>(A4F81Values),
    }) &&
    RegisterFlatEditor<TAFN4_F82_Class>({
        .Form = "TLimitForm",
        .Caption = QStringLiteral("直流模拟量限值"),
        .Controls = {Edit("EdtUpperLimit", QStringLiteral("直流模拟量上限：")),
                     Edit("EdtLowerLimit", QStringLiteral("直流模拟量下限："))},
        .Fields = TFormBindings<TAFN4_F82_Class>()
                      .Number("EdtUpperLimit", WholeLimit("Upper"), FieldRangeOf<TAFN4_F82_Class>("Upper"))
                      .Number("EdtLowerLimit", WholeLimit("Lower"), FieldRangeOf<TAFN4_F82_Class>("Lower")),
        .Buttons = DcButtons("Button1"),
        .Point = DcPoint(),
        .LinkCheck = false,
    }) &&
    RegisterFlatEditor<TAFN4_F83_Class>({
        .Form = "TFreezeForm",
        .Caption = QStringLiteral("直流模拟量冻结参数"),
        .Controls = {Combo("CmbP", QStringLiteral("直流模拟量冻结密度："),
                           {QStringLiteral("不冻结"), QStringLiteral("每15分钟"), QStringLiteral("每30分钟"),
                            QStringLiteral("每60分钟")})},
        .Fields = TFormBindings<TAFN4_F83_Class>().Enum("CmbP", FieldNumber<TAFN4_F83_Class>("Density")),
        .Buttons = DcButtons("Button1"),
        .Point = DcPoint(),
    });

}  // namespace
