/*
 * Holds the names and groups of the control commands. The list stays unsorted, so lookups scan it
 * from the front, and GetName asserts on a number that has no entry.
 */
#include "PubDef/Catalog/TA5ConstList.h"

#include "PubDef/Common/Errors.h"

std::unique_ptr<TA5ConstList> A5ConstList = std::make_unique<TA5ConstList>();

void TA5ConstList::AddItem(int Group, int Fn, const std::string& Name) { AddEntry(Fn, TA5ExpObj{Fn, Group, Name}); }

std::string TA5ConstList::GetName(int Fn) const {
    const int i = IndexOfFn(Fn);
    TB_ASSERT(i >= 0, "Assertion failure");
    return Objects(i).Name;
}

TA5ConstList::TA5ConstList() {
    AddItem(1, 1, "遥控跳闸");
    AddItem(1, 2, "允许合闸");
    AddItem(2, 9, "时段功控投入");
    AddItem(2, 10, "厂休功控投入");
    AddItem(2, 11, "营业报停功控投入");
    AddItem(2, 12, "当前功率下浮控投入");
    // F13 and F14 have no entry: GetName(13) raises, while NameOrEmpty(13) gives an empty text.
    AddItem(2, 15, "月电控投入");
    AddItem(2, 16, "购电控投入");
    // The releases in this group lie 8 above their activations in group 2: F9 is undone by F17,
    // F16 by F24.
    AddItem(3, 17, "时段功控解除");
    AddItem(3, 18, "厂休功控解除");
    AddItem(3, 19, "营业报停功控解除");
    AddItem(3, 20, "当前功率下浮控解除");
    AddItem(3, 23, "月电控解除");
    AddItem(3, 24, "购电控解除");
    AddItem(4, 25, "终端保电投入");
    AddItem(4, 26, "催费告警投入");
    AddItem(4, 27, "允许终端与主站通话");
    AddItem(4, 28, "终端剔除投入");
    AddItem(4, 29, "允许终端主动上报");
    AddItem(4, 30, "终端对电能表对时功能的开启与关闭");
    AddItem(4, 31, "对时命令");
    AddItem(4, 32, "中文信息");
    // The same distance of 8 holds for F33 to F37 against F25 to F29; F30 to F32 have no such
    // counterpart.
    AddItem(5, 33, "终端保电解除");
    AddItem(5, 34, "催费告警解除");
    AddItem(5, 35, "禁止终端与主站通话");
    AddItem(5, 36, "终端剔除解除");
    AddItem(5, 37, "禁止终端主动上报");
    AddItem(5, 38, "激活连接");
    AddItem(6, 41, "电容器控制投入");
    AddItem(6, 42, "电容器控制切除");
    AddItem(7, 51, "复位校表参数");
    AddItem(7, 52, "校准电压电流");
    AddItem(7, 53, "校准A相有功1.0L");
    AddItem(7, 54, "校准B相有功1.0L");
    AddItem(7, 55, "校准C相有功1.0L");
    AddItem(7, 56, "校准A相有功0.5L");
    AddItem(7, 57, "校准B相有功0.5L");
    AddItem(7, 58, "校准C相有功0.5L");
}
