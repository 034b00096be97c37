/*
 * Lets the user edit the terminal's pulse inputs as a table, and converts that table into an F11
 * unit and back. BuildA4F11 makes one item from each row that TableRows yields; A4F11Values walks
 * the items of a unit and makes one row from each. Both directions and the grid use the same data
 * set name and attribute list, so a change to either reaches all three. The registration at the
 * end hands the functions to the editor framework, with a Preset that zeroes the global
 * CurArgQueryFn.
 */
#include "editors/A4F11Set.h"

#include "PubDef/Common/Globals.h"
#include "editors/EditorEntry.h"
#include "editors/TableCells.h"

QPointer<TA4F11SetForm> A4F11SetForm;

namespace {
constexpr const char* DataSet = "MaiChongConfigClientDataSet";
// The digit before the colon is the stored code and must equal the item's position: "2:反向有功" is
// written as 2, and PickText looks it up again by that number.
const QStringList& Attributes() {
    static const QStringList items{QStringLiteral("0:正向有功"), QStringLiteral("1:正向无功"),
                                   QStringLiteral("2:反向有功"), QStringLiteral("3:反向无功")};
    return items;
}
const TTableColumns& Columns() {
    static const TTableColumns columns = {{"PORT", QStringLiteral("脉冲输入端口号")},
                                          {"OWNER", QStringLiteral("测量点号")},
                                          {"ATTR", QStringLiteral("脉冲属性"), Attributes()},
                                          {"MeterConst", QStringLiteral("电表常数k")}};
    return columns;
}
}  // namespace

TA4F11SetForm::TA4F11SetForm(QWidget* owner) : TEditorForm(owner, "TA4F11SetForm", QStringLiteral("终端脉冲配置参数"), 11) {
    Build({Ctl::Grid("DBGrid1", DataSet, Columns()), Ctl::Label("Label1", QString())});
    Query.Way = TQuerySpec::CountedTable;
}

void BuildA4F11(const TControlValues& v, TAFN4_F11_Class& unit) {
    // Without this, a second build into the same unit would add its rows behind the old ones.
    unit.ClearItems();
    for (const TTableRow& row : TableRows(v.Rows(DataSet), Columns())) {
        auto item = TAFN4_ArgGrpItem_Class::Create<TAFN4_F11Item_Class>();
        item->Rec.SetUint("Port", static_cast<uint64_t>(row.Int("PORT", 0, MaxOfBytes(1))));
        item->Rec.SetUint("Pn", static_cast<uint64_t>(row.Int("OWNER", 0, MaxOfBytes(1))));
        item->Rec.SetUint("Attribute", static_cast<uint64_t>(row.FirstDigit("ATTR")));
        item->Rec.SetUint("MeterConstant", static_cast<uint64_t>(row.Int("MeterConst", 0, MaxOfBytes(2))));
        unit.Items.push_back(std::move(item));
    }
}

TControlValues A4F11Values(const TAFN4_F11_Class& unit) {
    TControlValues v;
    auto& rows = v.Table(DataSet);
    for (const auto& item : unit.Items) {
        // The cast is unchecked, so Items of this unit may hold nothing but F11 items.
        const auto& r = static_cast<const TAFN4_F11Item_Class&>(*item).Rec;
        rows.push_back({{"PORT", IntToStr(r.Int("Port"))},
                        {"OWNER", IntToStr(r.Int("Pn"))},
                        {"ATTR", PickText(Attributes(), r.Uint("Attribute"))},
                        {"MeterConst", IntToStr(r.Int("MeterConstant"))}});
    }
    v.Set("Label1", CountLabel(rows.size()));
    return v;
}

namespace {
[[maybe_unused]] const bool registered = RegisterEditor<TA4F11SetForm, TAFN4_F11_Class>({
    .MenuItems = {"AFN4FN011"},
    .Fn = 11,
    .Form = &A4F11SetForm,
    .Build = UnitFromValues<TA4F11SetForm>(BuildA4F11),
    .Preset = [](TA4F11SetForm&) { Globals().CurArgQueryFn = 0; },  // a one-byte count
    .Fill = FillFromValues<TA4F11SetForm>(A4F11Values),
});
}  // namespace
