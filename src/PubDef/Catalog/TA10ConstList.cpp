/*
 * Holds the names of the forwarding functions. The constructor never sorts, so a lookup scans the
 * entries from the front and an index gives the order of adding: index 1 is F9, not F1.
 */
#include "PubDef/Catalog/TA10ConstList.h"

#include "PubDef/Common/Errors.h"

std::unique_ptr<TA10ConstList> A10ConstList = std::make_unique<TA10ConstList>();

void TA10ConstList::AddItem(int Group, int Fn, const std::string& Name) { AddEntry(Fn, TA10ExpObj{Fn, Group, Name}); }

std::string TA10ConstList::GetName(int Fn) const {
    const int i = IndexOfFn(Fn);
    TB_ASSERT(i >= 0, "Assertion failure");
    return Objects(i).Name;
}

TA10ConstList::TA10ConstList() {
    AddItem(1, 1, "数据转发");
    AddItem(2, 9, "转发主站直接对电表的抄读数据命令");
    AddItem(2, 10, "转发主站直接对电表的遥控跳闸/允许合闸命令");
    AddItem(2, 11, "转发主站直接对电表的遥控送电命令");
    AddItem(2, 12, "对批量电表下发任务命令(新376.1)");
    AddItem(2, 13, "查询对批量电表下发任务的执行状态(新376.1)");
}
