/*
 * Offers a check list of data items and converts between its ticks and the flags of the data unit.
 * The rows are loaded once by the constructor; an answer then ticks rows through ShowFlags, and
 * the set collects the ticked rows into flags. In both directions the number in the "Fn" column
 * links a row to its flag, so the order of the rows does not matter.
 */
#include "editors/A4F222newSet.h"

#include "PubDef/Common/SysUtils.h"
#include "editors/EditorEntry.h"
#include "editors/Flag.h"
#include "platform/TreeList.h"

QPointer<TA4F222newSetFrm> A4F222newSetFrm;

TA4F222newSetFrm::TA4F222newSetFrm(QWidget* owner)
    : TEditorForm(owner, "TA4F222newSetFrm", QStringLiteral("新增参数"), 222,
                  {"Button1", QStringLiteral("确定"), "Button2", QStringLiteral("取消"), "btn1", QStringLiteral("查询")}) {
    Build({Ctl::Tree("ListVw", {{"Fn", QStringLiteral("数据标示")}, {"Name", QStringLiteral("数据名称")}}, true)});
    // The list exists only once Build has created it, so the rows must come after.
    ListVw()->SetRows(DataItemRows(false));
}

TTreeList* TA4F222newSetFrm::ListVw() const { return findChild<TTreeList*>(QStringLiteral("ListVw")); }

void TA4F222newSetFrm::ShowFlags(const TAFN4_F222new_Class& unit) {
    TTreeList* list = ListVw();
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = list->topLevelItem(r);
        // Column 0 is "Fn" because Build declares it first. A row whose text is no number is
        // skipped.
        const auto fn = TryStrToInt(item->text(0).toStdString());
        if (fn && *fn >= 0 && *fn <= 255 && unit.GetFnFlag(static_cast<int>(*fn))) item->setCheckState(0, Qt::Checked);
    }
}

void BuildA4F222new(const TControlValues& v, TAFN4_F222new_Class& unit) {
    for (const auto& row : v.Rows("ListVw"))
        if (row.at(kRowChecked) == "1") {
            const int64_t fn = StrToInt(row.at("Fn"));
            // The 32-byte map has 256 flags, so 255 is the last number that fits. Flags are set
            // and never cleared here, so the unit must arrive with an empty map.
            if (fn >= 0 && fn <= 255) unit.SetFnFlag(static_cast<int>(fn), true);
        }
}

// ---- the entry -----------------------------------------------------------------------------

namespace {
[[maybe_unused]] const bool registered = RegisterEditor<TA4F222newSetFrm, TAFN4_F222new_Class>({
    .MenuItems = {"N2221"},
    .Fn = 222,
    .Form = &A4F222newSetFrm,
    .Build = UnitFromValues<TA4F222newSetFrm>(BuildA4F222new),
    .Fill = [](TA4F222newSetFrm& f, const TAFN4_F222new_Class& u) { f.ShowFlags(u); },
    .ForTermType = TermTypes::Vavodo,
});
}  // namespace
