/*
 * Builds the event name catalogue once, in the constructor of the global ErcConstList, and serves
 * lookups from it. IsKnown and GetName turn the code into the same decimal text AddItem stored as
 * key, and IndexOf compares it from the front of the list.
 */
#include "PubDef/AFN0E/PubErcConst.h"

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/SysUtils.h"

// Constructed during static initialization; its order against globals of other source files is not
// fixed, so their initializers must not rely on the entries.
const TErcConstList ErcConstList;

// The returned reference survives later additions, because growing FItems moves only the pointers,
// not the entries. Duplicates are not rejected, but lookups keep finding the earlier one.
const TErcExpObj& TErcConstList::AddItem(int Code, const std::string& Name) {
    FItems.push_back(TItem{IntToStr(Code), std::make_unique<TErcExpObj>(TErcExpObj{Code, Name})});
    return *FItems.back().Entry;
}

int TErcConstList::IndexOf(const std::string& Key) const {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Key == Key) return static_cast<int>(i);
    return -1;
}

bool TErcConstList::IsKnown(int Code) const { return IndexOf(IntToStr(Code)) >= 0; }

std::string TErcConstList::GetName(int Code) const {
    const int i = IndexOf(IntToStr(Code));
    // Without this check, -1 would become a huge index in Objects and at() would throw
    // std::out_of_range instead.
    TB_ASSERT(i >= 0, "Assertion failure");
    return Objects(i).Name;
}

// Codes 50 and 53 to 64 have no entry (60 has a decoder all the same).
TErcConstList::TErcConstList() {
    AddItem(1, "数据初始化和版本变更记录");
    AddItem(2, "参数丢失记录");
    AddItem(3, "参数变更记录");
    AddItem(4, "状态量变位记录");
    AddItem(5, "遥控跳闸记录");
    AddItem(6, "功控跳闸记录");
    AddItem(7, "电控跳闸记录");
    AddItem(8, "电能表参数变更");
    AddItem(9, "电流回路异常");
    AddItem(10, "电压回路异常");
    AddItem(11, "相序异常");
    AddItem(12, "电能表时间超差");
    AddItem(13, "电表故障信息");
    AddItem(14, "终端停/上电事件");
    AddItem(15, "谐波越限告警");
    AddItem(16, "直流模拟量越限记录");
    AddItem(17, "电压/电流不平衡越限");
    AddItem(18, "电容器投切自锁记录");
    AddItem(19, "购电参数设置记录");
    AddItem(20, "密码错误记录");
    AddItem(21, "终端故障记录");
    AddItem(22, "有功总电能量差动越限事件记录");
    AddItem(23, "电控告警事件记录");
    AddItem(24, "电压越限记录");
    AddItem(25, "电流越限记录");
    AddItem(26, "视在功率越限记录");
    AddItem(27, "电能表示度下降");
    AddItem(28, "电能量超差");
    AddItem(29, "电能表飞走");
    AddItem(30, "电能表停走");
    AddItem(31, "485抄表失败事件记录");
    AddItem(32, "终端与主站通信流量超门限事件记录");
    AddItem(33, "电能表运行状态字变位事件记录");
    AddItem(34, "CT异常事件记录");
    AddItem(35, "发现未知电表事件记录");
    AddItem(36, "控制输出回路开关接入状态量变位记录");
    AddItem(37, "电能表开表盖事件记录");
    AddItem(38, "电能表开端钮盒事件记录");
    AddItem(39, "补抄失败事件记录");
    AddItem(40, "磁场异常事件记录");
    AddItem(41, "对时事件记录");
    AddItem(42, "电压逆向序");
    AddItem(43, "电流逆向序");
    AddItem(44, "过压");
    AddItem(45, "终端电池无效");
    AddItem(46, "失流");
    AddItem(47, "过流");
    AddItem(48, "电压不平衡");
    AddItem(49, "电流不平衡");
    AddItem(51, "电能表停上电事件(Kelmora)");
    AddItem(52, "采集器门节点开闭事件(Kelmora)");
    AddItem(65, "失压事件");
    AddItem(66, "电子门锁报警事件");
}
