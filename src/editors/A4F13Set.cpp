/*
 * Edits the terminal's voltage and current analog inputs as a table and converts it to and from an
 * F13 unit. On sending, BuildA4F13 checks each cell against the width of its field and appends an
 * item per row; on an answer, A4F13Values turns the items back into rows in the same order. The
 * column keys PORT, OWNER and ATTR tie the grid to both functions, so renaming one means changing
 * all three places.
 */
#include "editors/A4F13Set.h"

#include "PubDef/Common/Globals.h"
#include "editors/EditorEntry.h"
#include "editors/TableCells.h"

QPointer<TA4F13SetForm> A4F13SetForm;

namespace {
constexpr const char* DataSet = "VolCurEmuClientDataSet";
// Codes 0 to 2 are the voltages of phases A to C and 3 to 5 the currents, so "4:B相电流" is stored as
// 4. The list order has to follow these digits.
const QStringList& Attributes() {
    static const QStringList items{QStringLiteral("0:A相电压"), QStringLiteral("1:B相电压"),
                                   QStringLiteral("2:C相电压"), QStringLiteral("3:A相电流"),
                                   QStringLiteral("4:B相电流"), QStringLiteral("5:C相电流")};
    return items;
}
const TTableColumns& Columns() {
    static const TTableColumns columns = {{"PORT", QStringLiteral("电压/电流模拟量输入端口号")},
                                          {"OWNER", QStringLiteral("所属测量点号")},
                                          {"ATTR", QStringLiteral("电压/电流模拟量属性"), Attributes()}};
    return columns;
}
}  // namespace

TA4F13SetForm::TA4F13SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F13SetForm", QStringLiteral("终端电压/电流模拟量配置参数"), 13) {
    Build({Ctl::Grid("DBGrid1", DataSet, Columns())});
    Query.Way = TQuerySpec::CountedTable;
}

void BuildA4F13(const TControlValues& v, TAFN4_F13_Class& unit) {
    unit.ClearItems();
    for (const TTableRow& row : TableRows(v.Rows(DataSet), Columns())) {
        auto item = TAFN4_ArgGrpItem_Class::Create<TAFN4_F13Item_Class>();
        item->Rec.SetUint("Port", static_cast<uint64_t>(row.Int("PORT", 0, MaxOfBytes(1))));
        item->Rec.SetUint("Pn", static_cast<uint64_t>(row.Int("OWNER", 0, MaxOfBytes(1))));
        item->Rec.SetUint("Attribute", static_cast<uint64_t>(row.FirstDigit("ATTR")));
        // The unit takes over ownership here; item must not be used after the move.
        unit.Items.push_back(std::move(item));
    }
}

TControlValues A4F13Values(const TAFN4_F13_Class& unit) {
    TControlValues v;
    // A reference into v, so the rows pushed below become part of the returned values.
    auto& rows = v.Table(DataSet);
    for (const auto& item : unit.Items) {
        const auto& r = static_cast<const TAFN4_F13Item_Class&>(*item).Rec;
        rows.push_back({{"PORT", IntToStr(r.Int("Port"))},
                        {"OWNER", IntToStr(r.Int("Pn"))},
                        {"ATTR", PickText(Attributes(), r.Uint("Attribute"))}});
    }
    return v;
}

namespace {
[[maybe_unused]] const bool registered = RegisterEditor<TA4F13SetForm, TAFN4_F13_Class>({
    .MenuItems = {"AFN4FN013"},
    .Fn = 13,
    .Form = &A4F13SetForm,
    .Build = UnitFromValues<TA4F13SetForm>(BuildA4F13),
    .Preset = [](TA4F13SetForm&) { Globals().CurArgQueryFn = 0; },  // a one-byte count
    .Fill = FillFromValues<TA4F13SetForm>(A4F13Values),
});
}  // namespace
