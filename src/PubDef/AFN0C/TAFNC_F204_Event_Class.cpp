/*
 * Writes ten records each of voltage statistics, cover openings and demand over-limits, with one
 * Display per layout. The loops are shared by the units of a kind; a unit contributes only the
 * names it returns from GetItemName and, for demand, GetMaxItemName. Those names are fetched once
 * before the loop and built into the captions, while the field names given to OutField must match
 * the layout.
 */
#include "PubDef/AFN0C/TAFNC_F204_Event_Class.h"

#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/ItemOut.h"

namespace {

std::string K(size_t I) { return IntToStr(static_cast<int64_t>(I + 1)); }

}  // namespace

void TAFNC_F204_Event_Class::Display() {
    TAFNC_Basic_Class::Display();
    const std::string name = GetItemName();
    for (size_t i = 0; i < 10; ++i) {
        const std::string k = "最近" + K(i) + "次";
        const std::string n = k + name;
        // The headline leaves out the unit's name, so it reads the same for each voltage unit; the
        // lines below it carry the name.
        Output(k + "电压合格率统计记录", 0);
        OutField(*this, n + "电压监测时间     = ", Rec, "Minutes", "", i);
        OutField(*this, n + "电压合格率       = ", Rec, "QualifiedRate", "", i);
        OutField(*this, n + "电压超限率       = ", Rec, "OverRate", "", i);
        OutField(*this, n + "电压超上限时间   = ", Rec, "AboveMinutes", "", i);
        OutField(*this, n + "电压超下限时间   = ", Rec, "BelowMinutes", "", i);
        OutField(*this, n + "最高电压         = ", Rec, "Highest", "", i);
        OutField(*this, n + "最高电压出现时间 = ", Rec, "HighestTime", "", i);
        OutField(*this, n + "最低电压         = ", Rec, "Lowest", "", i);
        OutField(*this, n + "最低电压出现时间 = ", Rec, "LowestTime", "", i);
        Output("", 0);
    }
}

void TAFNC_F224_event_Class::Display() {
    TAFNC_Basic_Class::Display();
    static const char* const labels[] = {
        "前正向有功总电能      = ", "前反向有功总电能      = ", "前第一象限无功总电能  = ", "前第二象限无功总电能  = ",
        "前第三象限无功总电能  = ", "前第四象限无功总电能  = ", "后正向有功总电能      = ", "后反向有功总电能      = ",
        "后第一象限无功总电能  = ", "后第二象限无功总电能  = ", "后第三象限无功总电能  = ", "后第四象限无功总电能  = "};
    const std::string name = GetItemName();
    for (size_t i = 0; i < 10; ++i) {
        const std::string n = "最近" + K(i) + "次" + name;
        // Both members head their records as cover openings.
        OutputParts(0, "最近", K(i), "开表盖事件记录");
        OutField(*this, n + "发生时刻= ", Rec, "Start", "", i);
        OutField(*this, n + "结束时刻= ", Rec, "End", "", i);
        // The twelve labels follow the stored order: 0 to 5 are the energies before the opening, 6
        // to 11 those after it. 后第二象限 is thus value 6 + 3 = 9.
        size_t e = 0;
        for (const char* label : labels) OutField(*this, n + label, Rec, "Energy", "", i, e++);
        Output("", 0);
    }
}

void TAFNC_Over_DM_Class::Display() {
    TAFNC_Basic_Class::Display();
    const std::string name = GetItemName();
    const std::string max = GetMaxItemName();
    for (size_t i = 0; i < 10; ++i) {
        const std::string n = "最近" + K(i) + "次" + name;
        Output(n + "超限记录", 0);
        OutField(*this, n + "发生时刻= ", Rec, "Start", "", i);
        OutField(*this, n + "结束时刻= ", Rec, "End", "", i);
        // Both names go into one caption: for F209, 正向有功需量 comes before 超限期间 and 正向有功最大需量 after
        // it.
        OutField(*this, n + "超限期间" + max + " = ", Rec, "MaxDemand", "", i);
        OutField(*this, n + "超限期间" + max + "发生时间 = ", Rec, "MaxDemandTime", "", i);
        Output("", 0);
    }
}

