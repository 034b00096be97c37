/*
 * Builds the table of parameter functions that gives each Fn its name, group and Pn kind. The
 * constructor adds the entries, choosing some by the current terminal type, and sorts them at the
 * end; from then on lookups use binary search on the three-digit key. The shared list is a
 * snapshot, so a change of terminal type shows only after RebuildArgConstList.
 */
#include "PubDef/Catalog/PubArgConst.h"

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"

// Constructed during static initialisation, so the constructor already reads Globals() before main
// begins.
std::unique_ptr<TArgumentConstList> ArgConstList = std::make_unique<TArgumentConstList>();

void RebuildArgConstList() {
    // The old list is freed before the new one is built, so ArgConstList is null while the
    // constructor runs. References from Objects or Strings and views from NameView end here and
    // must be fetched again.
    ArgConstList.reset();
    ArgConstList = std::make_unique<TArgumentConstList>();
}

void TArgumentConstList::AddItem(int Group, int Fn, const std::string& Name, uint8_t PnKind) {
    // The entry takes Fn before Group, the reverse of the parameter order; both are int, so the
    // compiler would not notice a swap.
    AddEntry(Fn, TArgExpObj{Fn, Group, Name, PnKind});
}

std::string TArgumentConstList::GetName(int Fn) const {
    // With a repeated Fn this is the index of the entry added first. The name is returned as a
    // copy and therefore outlives a rebuild of the list.
    const int i = IndexOfFn(Fn);
    TB_ASSERT(i >= 0, "Unknown FN=" + IntToStr(Fn));
    return Objects(i).Name;
}

// F250 comes twice (groups 8 and 31); the first one is the one found.
TArgumentConstList::TArgumentConstList() {
    // Read once, so all type-dependent entries of one list agree with each other.
    const bool t1 = Globals().CurTermType == 1;
    // Arguments are group, Fn, name and Pn kind. The group is stored as given and plays no part in
    // lookup or sorting.
    AddItem(1, 1, "终端通信参数设置", 0);
    AddItem(1, 2, "终端中继转发设置", 0);
    AddItem(1, 3, "主站IP地址和端口", 0);
    AddItem(1, 4, "主站电话号码和短信中心号码", 0);
    AddItem(1, 5, "终端消息认证参数设置", 0);
    AddItem(1, 6, "终端组地址设置", 0);
    AddItem(1, 7, "终端IP地址和端口", 0);
    AddItem(1, 8, "终端上行通信工作方式", 0);
    AddItem(2, 9, "终端事件记录配置设置", 0);
    AddItem(2, 10, "终端电能表/交流采样装置配置参数", 0);
    AddItem(2, 11, "终端脉冲配置参数", 0);
    AddItem(2, 12, "终端状态量输入参数", 0);
    AddItem(2, 13, "终端电压/电流模拟量配置参数", 0);
    AddItem(2, 14, "终端总加组配置参数", 0);
    AddItem(2, 15, "有功总电能量差动越限事件参数设置", 0);
    AddItem(2, 16, "虚拟专网用户名、密码", 0);
    AddItem(3, 17, "终端保安定值", 0);
    AddItem(3, 18, "终端功控时段", 0);
    AddItem(3, 19, "终端时段功控定值浮动系数", 0);
    AddItem(3, 20, "终端月电能量控定值浮动系数", 0);
    AddItem(3, 21, "终端电能量费率时段和费率数", 0);
    AddItem(3, 22, "终端电能量费率", 0);
    AddItem(3, 23, "终端催费告警参数", 0);
    AddItem(3, 24, "终端抄表间隔设置", 0);
    AddItem(4, 25, "测量点基本参数", 2);
    AddItem(4, 26, "测量点限值参数", 2);
    AddItem(4, 27, "测量点铜损、铁损参数", 2);
    AddItem(4, 28, "测量点功率因数分段限值", 2);
    AddItem(4, 29, "终端当地电能表显示号", 2);
    AddItem(4, 30, "台区集中抄表停抄/投抄设置", 2);
    AddItem(4, 31, "载波从节点附属节点地址", 2);
    AddItem(5, 33, "终端抄表运行参数", 1);
    AddItem(5, 34, "集中器下行通信模块的参数设置", 0);
    AddItem(5, 35, "终端台区集中抄表重点户设置", 0);
    AddItem(5, 36, "月通信流量门限", 0);
    AddItem(5, 37, "终端级联通信参数", 0);
    AddItem(5, 38, "1类数据配置设置", 0);
    AddItem(5, 39, "2类数据配置设置", 0);
    AddItem(6, 41, "时段功控定值", 1);
    AddItem(6, 42, "厂休功控参数", 1);
    AddItem(6, 43, "功率控制的功率计算滑差时间", 1);
    AddItem(6, 44, "营业报停控参数", 1);
    AddItem(6, 45, "功控轮次设定", 1);
    AddItem(6, 46, "月电量控定值", 1);
    AddItem(6, 47, "购电量（费）控参数", 1);
    AddItem(6, 48, "电控轮次设定", 1);
    AddItem(7, 49, "功控告警时间", 4);
    AddItem(8, 57, "终端声音告警允许∕禁止设置", 0);
    AddItem(8, 58, "终端自动保电参数", 0);
    AddItem(8, 59, "电能表异常判别阈值设定", 0);
    AddItem(8, 60, "谐波限值", 0);
    AddItem(8, 61, "直流模拟量接入参数", 0);
    AddItem(8, 62, "虚拟专网工作方式", 0);
    AddItem(8, 63, "配置低压居民电表参数", 0);
    AddItem(8, 64, "集中器每天预抄开始时间", 0);
    // Has to stay ahead of the group 31 entry for F250: both have the key "250", and the stable
    // sort keeps their order of adding. GetName(250) therefore returns this name.
    AddItem(8, 250, "行政区域码和终端地址", 0);
    AddItem(8, 251, "TCP/UDP通信方式", 0);
    AddItem(8, 252, "日通信流量门限", 0);
    AddItem(9, 65, "定时发送1类数据任务设置", 5);
    AddItem(9, 66, "定时发送2类数据任务设置", 5);
    AddItem(9, 67, "定时发送1类数据任务启动/停止设置", 5);
    AddItem(9, 68, "定时发送2类数据任务启动/停止设置", 5);
    AddItem(9, 69, "永久在线模式下周期内重拨次数", 0);
    AddItem(9, 70, "SMS模式", 0);
    AddItem(9, 71, "是否需要短信主动上送", 0);
    AddItem(10, 73, "电容器参数", 2);
    AddItem(10, 74, "电容器投切运行参数", 2);
    AddItem(10, 75, "电容器保护参数", 2);
    AddItem(10, 76, "电容器投切控制方式", 2);
    AddItem(10, 77, "是否需要Dorvan密码校验", 0);
    AddItem(10, 78, "是否需要Flash文件", 0);
    AddItem(10, 79, "调试模式/非调试模式设置", 0);
    AddItem(11, 81, "直流模拟量变比", 3);
    AddItem(11, 82, "直流模拟量限值", 3);
    AddItem(11, 83, "直流模拟量冻结参数", 3);
    AddItem(11, 84, "终端通信端口配置参数", 0);
    AddItem(11, 85, "终端行政区划码和逻辑地址", 0);
    AddItem(11, 88, "电能表资产编号(Ostrel)", 0);
    AddItem(12, 89, "终端逻辑地址", 0);
    AddItem(12, 90, "设置无线通信参数", 0);
    AddItem(12, 91, "终端地理位置信息", 0);
    AddItem(12, 92, "入户终端用户联系信息", 7);
    AddItem(12, 93, "入户终端用户用电信息", 7);
    AddItem(12, 94, "日零点剩余电量", 7);
    AddItem(12, 95, "入户终端中文信息", 7);
    AddItem(12, 96, "终端集中抄表重点户设置", 0);
    AddItem(12, 97, "停电数据采集配置参数", 0);
    AddItem(12, 98, "停电事件甄别限值参数", 0);
    AddItem(13, 100, "终端阶梯参数", 0);
    AddItem(14, 111, "集中器自维护定时任务参数", 0);
    AddItem(14, 112, "采集器与电能表参数对应关系", 0);
    // Added after F111 and F112 although its number is lower; the final sort puts "104" in front
    // of "111", so only entries sharing an Fn depend on their order here.
    AddItem(19, 104, "曲线冻结密度参数", 2);
    AddItem(19, 105, "电能表数据分级归类参数", 2);
    AddItem(19, 106, "电能表数据分级参数", 2);
    AddItem(19, 107, "电能表数据分级周期参数", 2);
    AddItem(19, 150, "测量点状态", 0);
    AddItem(19, 151, "485通信口配置", 0);
    AddItem(19, 152, "sim卡号码", 0);
    AddItem(21, 162, "终端设备编号等参数更改", 0);
    AddItem(24, 197, "终端名称", 0);
    AddItem(24, 198, "系统运行标识码", 0);
    AddItem(24, 199, "终端预设APN", 0);
    AddItem(25, 201, "终端地址设置", 0);
    AddItem(25, 202, "测量点事件发生和恢复的持续时间参数", 0);
    AddItem(25, 203, "终通讯端口2配置参数", 0);
    AddItem(25, 204, "终端电能表/交流采样装置增补", 0);
    AddItem(25, 205, "测量点各费率电能量底数配置", 0);
    AddItem(25, 206, "电压突变系数", 0);
    AddItem(25, 208, "通讯类增补参数配置", 0);
    AddItem(25, 209, "CT参数配置", 0);
    AddItem(25, 210, "脉冲/状态量端口配置", 0);
    AddItem(25, 211, "月电量控轮次电量", 0);
    AddItem(25, 212, "控制开关参数", 0);
    AddItem(25, 213, "电控告警时间", 0);
    AddItem(25, 214, "功控判断和恢复延时", 0);
    AddItem(25, 215, "测量点限值补充参数", 0);
    AddItem(25, 216, "级联参数", 0);
    AddItem(28, 219, t1 ? " LCD参数信息" : "资产表号", 0);
    AddItem(28, 220, t1 ? "终端上行通道方式" : "数据ID的状态信息", 0);
    // The Pn kind changes along with the name: 2 for terminal type 1, 0 for the others. The
    // neighbouring type-dependent entries change the name alone.
    AddItem(28, 223, t1 ? "表序号映射信息" : "采集器是否带地址", t1 ? 2 : 0);
    AddItem(28, 224, t1 ? "trace配置记录" : "终端地址码(Ostrel)", 0);
    AddItem(28, 221, "电表信息", 0);
    AddItem(28, 222, "重点数据项", 0);
    AddItem(29, 225, "终端脉冲端口信息", 0);
    AddItem(29, 226, "控制模块自定义参数", 0);
    AddItem(29, 227, "通信模块自定义参数", 0);
    AddItem(29, 229, "抄表模块自定义参数", 0);
    AddItem(30, 240, "终端逻辑地址", 0);
    AddItem(31, 241, "终端对电表对时机制的参数", 0);
    AddItem(31, 242, "终端对电表抄表机制的参数", 0);
    AddItem(31, 243, "终端sim卡号码", 0);
    AddItem(31, 244, "终端参数密码", 0);
    // Reachable by walking the list by index, but not through a lookup by Fn.
    AddItem(31, 250, "终端地址设置", 0);
    AddItem(101, 801, "终端抄读电压电流时段设置", 0);
    // Comes last so the entries are appended cheaply and ordered once; an AddItem after it would
    // insert at the sorted place instead. Keys compare as text, and the zero padding makes that
    // match numeric order up to 999: "005" precedes "010", and "801" ends the list.
    Sort();
}
