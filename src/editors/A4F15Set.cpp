/*
 * Edits the active-energy differential groups as a table and converts it to and from an F15 unit.
 * Each row names a group, the two total-add groups it compares, a time span, a comparison method
 * and two deviation limits. BuildA4F15 reads the cells with a range for each and fills one item
 * per row, using the item's setters for the two codes and a data format class for the absolute
 * limit. A4F15Values reads each value back through the matching getter or decoder.
 */
#include "editors/A4F15Set.h"

#include "PubDef/Common/Globals.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "editors/EditorEntry.h"
#include "editors/TableCells.h"

QPointer<TA4F15SetForm> A4F15SetForm;

namespace {
constexpr const char* DataSet = "YGENLimiteOutParaClientDataSet";
const TTableColumns& Columns() {
    // IDX is not a row number here: it holds the total-add group being compared, and OWNER the one
    // it is measured against. They go to Compared and Reference.
    static const TTableColumns columns = {
        {"cdzh", QStringLiteral("有功总电能量差动组号")}, {"IDX", QStringLiteral("对比总加组号")},
        {"OWNER", QStringLiteral("参照总加组号")},        {"TIMERG", QStringLiteral("时间跨度")},
        {"CMPKIND", QStringLiteral("对比方法")},          {"DIFF1", QStringLiteral("差动越限相对偏差值")},
        {"DIFF2", QStringLiteral("差动越限绝对偏差值")}};
    return columns;
}
}  // namespace

TA4F15SetForm::TA4F15SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F15SetForm", QStringLiteral("有功总电能量差动越限事件参数设置"), 15) {
    Build(
        {Ctl::Grid("DBGrid1", DataSet, Columns())
             .WithHint(QStringLiteral("时间跨度：0 60分钟电量，1 30分钟电量，2 15分钟电量；对比方法：0 相对，1 绝对")),
         Ctl::Label("Label1", QString())});
    Query.Way = TQuerySpec::CountedTable;
}

void BuildA4F15(const TControlValues& v, TAFN4_F15_Class& unit) {
    unit.ClearItems();
    for (const TTableRow& row : TableRows(v.Rows(DataSet), Columns())) {
        auto item = TAFN4_ArgGrpItem_Class::Create<TAFN4_F15Item_Class>();
        auto& r = item->Rec;
        r.SetUint("No", static_cast<uint64_t>(row.Int("cdzh", 0, MaxOfBytes(1))));
        r.SetUint("Compared", static_cast<uint64_t>(row.Int("IDX", 0, MaxOfBytes(1))));
        r.SetUint("Reference", static_cast<uint64_t>(row.Int("OWNER", 0, MaxOfBytes(1))));
        // The user types the code itself, not minutes: 2 stands for 15 minutes, and 60 is out of
        // range. The hint under the grid has to agree with these limits.
        const int interval = static_cast<int>(row.Int("TIMERG", 0, 2));
        const int mode = static_cast<int>(row.Int("CMPKIND", 0, 1));
        r.SetUint("RelativeDeviation", static_cast<uint64_t>(row.Int("DIFF1", 0, MaxOfBytes(1))));
        // The absolute limit may be negative, with up to seven digits on either side of zero, so
        // it goes through the signed format instead of SetUint like the relative one.
        r.Encode<TDataFormat03Class>("AbsoluteDeviation",
                                     {static_cast<int32_t>(row.Int("DIFF2", -MaxOfDigits(7), MaxOfDigits(7))), 0});
        item->SetIntervalCode(interval);
        item->SetCompareMode(mode);
        unit.Items.push_back(std::move(item));
    }
}

TControlValues A4F15Values(const TAFN4_F15_Class& unit) {
    TControlValues v;
    auto& rows = v.Table(DataSet);
    for (const auto& item : unit.Items) {
        const auto& g = static_cast<const TAFN4_F15Item_Class&>(*item);
        // Cells are found by key, so their order here need not follow the columns.
        rows.push_back({{"cdzh", IntToStr(g.Rec.Int("No"))},
                        {"IDX", IntToStr(g.Rec.Int("Compared"))},
                        {"OWNER", IntToStr(g.Rec.Int("Reference"))},
                        {"DIFF1", IntToStr(g.Rec.Int("RelativeDeviation"))},
                        {"DIFF2", IntToStr(g.Rec.Decode<TDataFormat03Class>("AbsoluteDeviation").Value)},
                        {"TIMERG", IntToStr(g.GetIntervalCode())},
                        {"CMPKIND", IntToStr(g.GetCompareMode())}});
    }
    v.Set("Label1", CountLabel(rows.size()));
    return v;
}

namespace {
[[maybe_unused]] const bool registered = RegisterEditor<TA4F15SetForm, TAFN4_F15_Class>({
    .MenuItems = {"AFN4FN015"},
    .Fn = 15,
    .Form = &A4F15SetForm,
    .Build = UnitFromValues<TA4F15SetForm>(BuildA4F15),
    .Preset = [](TA4F15SetForm&) { Globals().CurArgQueryFn = 0; },  // a one-byte count
    .Fill = FillFromValues<TA4F15SetForm>(A4F15Values),
});
}  // namespace
