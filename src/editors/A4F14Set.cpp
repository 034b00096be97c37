#include "editors/A4F14Set.h"

#include "PubDef/Common/Globals.h"
#include "editors/EditorEntry.h"
#include "editors/TableCells.h"
#include "platform/DataSetGrid.h"

QPointer<TA4F14SetForm> A4F14SetForm;

namespace {
constexpr const char* Groups = "MastDataSet";
constexpr const char* Members = "ItemDataSet";
const QString Forward = QStringLiteral("0:正向");
const QString Reverse = QStringLiteral("1:反向");
const QString Add = QStringLiteral("0:加运算");
const QString Subtract = QStringLiteral("1:减运算");
}  // namespace

TA4F14SetForm::TA4F14SetForm(QWidget* owner) : TEditorForm(owner, "TA4F14SetForm", QStringLiteral("终端总加组配置参数"), 14) {
    Build({Ctl::Label("", QStringLiteral("说明：先在左边框添加总加组，然后选中这个总加组，并在右边框为这个总加组添加测量点号和标志")),
           Ctl::Grid("MastGrid", Groups, {{"IDX", QStringLiteral("序号")}}),
           Ctl::Label("Label1", QString()),
           Ctl::Grid("ItemGrid", Members,
                     {{"IDX", QStringLiteral("序号")},
                      {"OWNER", QStringLiteral("测量点号")},
                      {"ZFDIR", QStringLiteral("类型"), {Forward, Reverse}},
                      {"OP", QStringLiteral("运算"), {Add, Subtract}}})
               .LinkedTo("MastGrid", "IDX", "IDX"),
           Ctl::Label("Label2", QString())});
    findChild<TDataSetGrid*>(QStringLiteral("MastGrid"))->SetIntegerField("IDX", true);
    findChild<TDataSetGrid*>(QStringLiteral("ItemGrid"))->SetIntegerField("OWNER", true);
    Query.Way = TQuerySpec::CountedTable;
}

void BuildA4F14(const TControlValues& v, TAFN4_F14_Class& unit) {
    unit.ClearItems();
    const auto& members = v.Rows(Members);
    for (const auto& group : v.Rows(Groups)) {
        const std::string key = Cell(group, "IDX");
        std::vector<const TControlValues::TRow*> own;
        for (const auto& m : members)
            if (Cell(m, "IDX") == key) own.push_back(&m);
        auto item = TAFN4_ArgGrpItem_Class::Create<TAFN4_F14Item_Class>();
        auto& r = item->Rec;
        r.SetUint("GroupNo", static_cast<uint8_t>(IntCell(group, "IDX")));
        r.SetUint("MemberCount", static_cast<uint8_t>(own.size()));
        for (size_t i = 0; i < own.size() && i < r.Count("Member"); ++i) {
            const auto& m = *own[i];
            const bool reverse = QString::fromStdString(Cell(m, "ZFDIR")) != Forward;
            const bool subtract = QString::fromStdString(Cell(m, "OP")) != Add;
            r.SetUint("Member", (reverse ? 0x40u : 0u) | (subtract ? 0x80u : 0u), i);
            item->SetMemberPn(static_cast<int>(i), static_cast<int>(IntCell(m, "OWNER")));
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
