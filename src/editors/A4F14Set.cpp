/*
 * Edits total-add groups in two linked tables, one of groups and one of members, and converts them
 * to and from an F14 unit. The tables are flat and joined by the text in IDX, while the unit nests
 * the members inside their group's item. BuildA4F14 therefore collects the matching members for
 * each group, and A4F14Values flattens them again by repeating the group number in each member
 * row.
 */
#include "editors/A4F14Set.h"

#include "PubDef/Common/Globals.h"
#include "editors/EditorEntry.h"
#include "editors/TableCells.h"

QPointer<TA4F14SetForm> A4F14SetForm;

namespace {
constexpr const char* Groups = "MastDataSet";
constexpr const char* Members = "ItemDataSet";
// These four texts serve both as pick lists and as the cell texts of a received unit, so a filled
// cell matches a list entry exactly. The leading digit is what BuildA4F14 evaluates.
const QString Forward = QStringLiteral("0:正向");
const QString Reverse = QStringLiteral("1:反向");
const QString Add = QStringLiteral("0:加运算");
const QString Subtract = QStringLiteral("1:减运算");
const TTableColumns& GroupColumns() {
    static const TTableColumns columns = {{"IDX", QStringLiteral("序号")}};
    return columns;
}
const TTableColumns& MemberColumns() {
    static const TTableColumns columns = {{"IDX", QStringLiteral("序号")},
                                          {"OWNER", QStringLiteral("测量点号")},
                                          {"ZFDIR", QStringLiteral("类型"), {Forward, Reverse}},
                                          {"OP", QStringLiteral("运算"), {Add, Subtract}}};
    return columns;
}
}  // namespace

TA4F14SetForm::TA4F14SetForm(QWidget* owner) : TEditorForm(owner, "TA4F14SetForm", QStringLiteral("终端总加组配置参数"), 14) {
    Build({Ctl::Label("",
                      QStringLiteral(
                          "说明：先在左边框添加总加组，然后选中这个总加组，并在右边框为这个总加组添加测量点号和标志")),
           Ctl::Grid("MastGrid", Groups, GroupColumns()), Ctl::Label("Label1", QString()),
           Ctl::Grid("ItemGrid", Members, MemberColumns()).LinkedTo("MastGrid", "IDX", "IDX"),
           Ctl::Label("Label2", QString())});
    Query.Way = TQuerySpec::CountedTable;
}

void BuildA4F14(const TControlValues& v, TAFN4_F14_Class& unit) {
    unit.ClearItems();
    const auto& members = v.Rows(Members);
    for (const TTableRow& group : TableRows(v.Rows(Groups), GroupColumns())) {
        const std::string key = group.Text("IDX");
        const int64_t no = group.Int("IDX", 0, MaxOfBytes(1));
        // A group's members are counted as its member grid shows them.
        std::vector<TTableRow> own;
        // The keys are compared as text, so a member with "01" does not belong to group "1". A
        // member whose key matches no group is left out of the unit, and two groups with the same
        // key would each receive the same members.
        for (const auto& m : members)
            if (Cell(m, "IDX") == key) own.emplace_back(m, own.size(), MemberColumns(), "总加组" + Trim(key) + "的");
        auto item = TAFN4_ArgGrpItem_Class::Create<TAFN4_F14Item_Class>();
        auto& r = item->Rec;
        r.SetUint("GroupNo", static_cast<uint64_t>(no));
        r.SetUint("MemberCount", own.size());
        for (size_t i = 0; i < own.size() && i < r.Count("Member"); ++i) {
            const TTableRow& m = own[i];
            // Six bits hold the point minus 1, which is why the range is 1 to 64 and not 0 to 63.
            const int pn = static_cast<int>(m.Int("OWNER", 1, 64));
            // The flags are written first because this sets the whole byte; done after SetMemberPn
            // it would wipe out the point. Point 5 with "1:反向" and "1:减运算" starts as 0xC0 and ends
            // as 0xC4.
            r.SetUint("Member", (m.FirstDigit("ZFDIR") ? 0x40u : 0u) | (m.FirstDigit("OP") ? 0x80u : 0u), i);
            item->SetMemberPn(static_cast<int>(i), pn);
        }
        unit.Items.push_back(std::move(item));
    }
}

TControlValues A4F14Values(const TAFN4_F14_Class& unit) {
    TControlValues v;
    auto& groups = v.Table(Groups);
    auto& members = v.Table(Members);
    for (const auto& item : unit.Items) {
        const auto& g = static_cast<const TAFN4_F14Item_Class&>(*item);
        const std::string no = IntToStr(g.Rec.Int("GroupNo"));
        groups.push_back({{"IDX", no}});
        for (size_t i = 0; i < g.Rec.Count("Member"); ++i) {
            // The flags are tested on the raw byte, while the point comes from GetMemberPn, which
            // undoes the minus 1: 0xC4 gives point 5, reverse, subtract.
            const uint64_t m = g.Rec.Uint("Member", i);
            members.push_back({{"IDX", no},
                               {"OWNER", IntToStr(g.GetMemberPn(static_cast<int>(i)))},
                               {"ZFDIR", ((m & 0x40) ? Reverse : Forward).toStdString()},
                               {"OP", ((m & 0x80) ? Subtract : Add).toStdString()}});
        }
    }
    v.Set("Label1", CountLabel(groups.size()));
    v.Set("Label2", CountLabel(members.size()));
    return v;
}

namespace {
[[maybe_unused]] const bool registered = RegisterEditor<TA4F14SetForm, TAFN4_F14_Class>({
    .MenuItems = {"AFN4FN014"},
    .Fn = 14,
    .Form = &A4F14SetForm,
    .Build = UnitFromValues<TA4F14SetForm>(BuildA4F14),
    .Preset = [](TA4F14SetForm&) { Globals().CurArgQueryFn = 0; },  // a one-byte count
    .Fill = FillFromValues<TA4F14SetForm>(A4F14Values),
});
}  // namespace
