/*
 * Builds a large tabbed parameter dialog from a flat list of control definitions, and moves the
 * values of one main tab at a time between the controls and an ini file. The Page functions append
 * definitions; the constructor has them built, looks up some controls, connects the signals and
 * lets FormCreate fill the fixed tables. Control names tie the parts together: lookups, grid links
 * and signal connections use the names given in the definitions, with Sub making the names for
 * sub-tabs 1 to 8. The order of the main tabs counts too, since a tab's index is the page number
 * handed to the file code.
 */
#include "tools/frmParam.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "PubDef/Catalog/PubD1Const.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "console/ToolOpeners.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/IniFile.h"
#include "platform/TypedFields.h"
#include "tools/ParamFile.h"
#include "platform/DataSetGrid.h"

QPointer<TParamForm> ParamForm;

using namespace ParamFile;

// The order is shared with the captions and defaults in Page12: entry 4, EdtMaxMeter, gets caption
// 4 and the default "1200". Moving a name here without moving the other two gives it another
// field's label and value. CBLockParamClick walks the same list.
const char* const TParamForm::kLimitEdits[13] = {
    "EdtMaxCtrlTurn",  "EdtMaxPoint",     "EdtMaxCapacitor", "EdtMaxTaskItem", "EdtMaxMeter",
    "EdtMaxFreeze",    "EdtMaxDiffRule",  "EdtMaxGroup",     "EdtMaxGroupPoint", "EdtMaxAnalog",
    "EdtMaxTask",      "EdtMaxPulse",     "EdtMaxAcMeter"};

namespace {
// Reads the literals as UTF-8; the Chinese captions would come out garbled through fromLatin1.
QString L(const char* s) { return QString::fromUtf8(s); }

// Names kept alive for the control table (it takes const char*).
class TNames {
public:
    // The pointer returned is good for as long as this object lives, so the object must outlast
    // the use of the definitions that hold it.
    const char* operator()(const std::string& s) {
        names_.push_back(s);
        return names_.back().c_str();
    }

private:
    // A deque, because push_back leaves the strings already in it where they are. A vector would
    // move them when it grows, and pointers handed out earlier would dangle.
    std::deque<std::string> names_;
};

using TDefs = std::vector<TControlDef>;

// The order of the entries is the order of the form: controls follow the Group they belong to, and
// one EndGroup closes the run of groups. Names built from numbers go through n, because the
// temporary strings would be gone before the controls are built; literals need no such keeping.
void Page0(TDefs& d, TNames& n) {
    d.push_back(Ctl::Group(L("F1 终端通讯参数"), 2, false, "GroupF1"));
    d.push_back(Ctl::Edit("F1RTS", L("RTS")));
    d.push_back(Ctl::Edit("F1Delay", L("传输延时时间")));
    d.push_back(Ctl::Edit("F1Timeout", L("超时时间")));
    d.push_back(Ctl::Edit("F1Retry", L("重发次数")));
    d.push_back(Ctl::Edit("F1Heart", L("心跳周期")));
    d.push_back(Ctl::Check("F1ImpReport", L("主动上报重要事件记录")));
    d.push_back(Ctl::Check("F1GenReport", L("主动上报一般事件记录")));
    d.push_back(Ctl::Group(L("F2 终端中继转发设置"), 1, false, "GroupF2"));
    d.push_back(Ctl::Grid("DBGrid2", "ZFClientDataSet", {{"ZFAddress", L("转发地址")}}));
    // The navigator is tied to its grid by name, so a renamed grid needs its new name here too.
    d.push_back(Ctl::Navigator("DBNavigator2", "DBGrid2"));
    d.push_back(Ctl::Group(L("F3 主站IP地址和端口"), 2, false, "GroupF3"));
    d.push_back(Ctl::Edit("F3MainIP", L("主用IP地址")));
    d.push_back(Ctl::Edit("F3Port1", L("端口"), L("0")));
    d.push_back(Ctl::Edit("F3BakIP", L("备用IP地址")));
    d.push_back(Ctl::Edit("F3Port2", L("端口"), L("0")));
    d.push_back(Ctl::Edit("F3GateIP", L("网关地址")));
    d.push_back(Ctl::Edit("F3Port3", L("端口"), L("0")));
    d.push_back(Ctl::Edit("F3ProxyIP", L("代理服务器地址")));
    d.push_back(Ctl::Edit("F3Port4", L("端口"), L("0")));
    d.push_back(Ctl::Edit("F3APN", L("APN")));
    d.push_back(Ctl::Group(L("F4 主站电话号码和短信中心号码"), 1, false, "GroupF4"));
    d.push_back(Ctl::Edit("F4Phone", L("主站手机号码"), L("0000000000000000")));
    d.push_back(Ctl::Edit("F4SMS", L("短信中心号码"), L("0000000000000000")));
    d.push_back(Ctl::Group(L("F5 终端密码设置"), 1, false, "GroupF5"));
    d.push_back(Ctl::Edit("F5Scheme", L("消息认证方案号")));
    d.push_back(Ctl::Edit("F5Param", L("消息认证方案参数")));
    d.push_back(Ctl::Group(L("F6 终端组地址设置"), 4, false, "GroupF6"));
    for (int i = 1; i <= 8; ++i) d.push_back(Ctl::Edit(n("F6No" + IntToStr(i)), L("组地址") + QString::number(i)));
    d.push_back(Ctl::Group(L("F7 终端抄表日设置"), 8, false, "GroupF7"));
    for (int i = 1; i <= 31; ++i) d.push_back(Ctl::Check(n("F7Day" + IntToStr(i)), QString::number(i) + L("号")));
    d.push_back(Ctl::Edit("F7Hour", L("时"), L("0")));
    d.push_back(Ctl::Edit("F7Minute", L("分"), L("0")));
    d.push_back(Ctl::Group(L("F8 终端事件记录配置"), 4, true, "GroupF8"));
    // i numbers the controls and erc the events shown. They agree up to 22; then i = 23 is
    // labelled ERC24 and i = 29 is labelled ERC30. So F8Rec23 belongs to ERC24, and code that uses
    // these names needs the same shift.
    for (int i = 1; i <= 29; ++i) {
        const int erc = i <= 22 ? i : i + 1;  // no ERC23 row
        d.push_back(Ctl::Label(n("F8Erc" + IntToStr(i)), L("ERC") + QString::number(erc)));
        d.push_back(Ctl::Check(n("F8Rec" + IntToStr(i)), L("记录")));
        d.push_back(Ctl::Check(n("F8Imp" + IntToStr(i)), L("重要")));
        // An empty label makes up the fourth entry: the group is opened with 4, and label, two
        // check boxes and this filler keep the events aligned.
        d.push_back(Ctl::Label("", {}));
    }
    d.push_back(Ctl::EndGroup());
}

void Page1(TDefs& d, TNames& n) {
    d.push_back(Ctl::Group(L("F9 终端配置表"), 2, false, "GroupF9"));
    d.push_back(Ctl::Edit("F9Meters", L("电能表/交流采样装置配置总块数")));
    d.push_back(Ctl::Edit("F9Pulses", L("脉冲配置路数")));
    d.push_back(Ctl::Edit("F9Analogs", L("电压/电流模拟量配置总路数")));
    d.push_back(Ctl::Edit("F9Groups", L("总加组配置总组数")));
    d.push_back(Ctl::Group(L("F10 终端电能表/交流采样装置配置参数"), 1, false, "GroupF10"));
    // A Grid entry gives the control name, the name of its data set, then pairs of field and
    // caption. The two names serve different code: Child finds the grid by the first, while
    // FormCreate fills tables by the second.
    d.push_back(Ctl::Grid("DBGrid10", "F10ClientDataSet",
                          {{"IDX", L("序号")},
                           {"OWNER", L("测量点号")},
                           {"COMMPORT", L("端口号")},
                           {"Commbuta", L("通信速率")},
                           {"PROTTYPE", L("通讯规约")},
                           {"COMMADDR", L("485通讯地址")},
                           {"COMMPSWD", L("通信密码")},
                           {"D0D1", L("小数位个数")},
                           {"D2D3", L("整数位个数")},
                           {"D4D7", L("电能费率个数")},
                           {"Commbut", L("Commbut")}}));
    d.push_back(Ctl::Navigator("DBNavigator10", "DBGrid10"));
    d.push_back(Ctl::Group(L("F11 终端脉冲配置参数"), 1, false, "GroupF11"));
    d.push_back(Ctl::Grid("DBGrid11", "F11DataSet",
                          {{"PORT", L("脉冲输入端口号")},
                           {"OWNER", L("测量点号")},
                           {"ATTR", L("脉冲属性")},
                           {"MeterConst", L("电表常数k")}}));
    d.push_back(Ctl::Navigator("DBNavigator11", "DBGrid11"));
    d.push_back(Ctl::Group(L("F12 终端状态量输入参数"), 8, false, "GroupF12"));
    // Three prefixes times eight inputs give 24 names, F12Acc1 to F12Alarm8. The captions repeat
    // in each set of eight, so the name alone tells the sets apart.
    for (const char* row : {"Acc", "Attr", "Alarm"})
        for (int i = 1; i <= 8; ++i)
            d.push_back(Ctl::Check(n(std::string("F12") + row + IntToStr(i)), L("第") + QString::number(i) + L("路")));
    d.push_back(Ctl::Group(L("F13 终端电压/电流模拟量配置参数"), 1, false, "GroupF13"));
    d.push_back(Ctl::Grid("DBGrid13", "F13DataSet",
                          {{"PORT", L("电压/电流模拟量输入端口号")},
                           {"OWNER", L("所属测量点号")},
                           {"ATTR", L("电压/电流模拟量属性")}}));
    d.push_back(Ctl::Navigator("DBNavigator13", "DBGrid13"));
    d.push_back(Ctl::Group(L("F14 总加组配置参数"), 1, false, "GroupF14"));
    // IDX must stay the first column: Button1Click reads column 0 of this grid's current row to
    // tell the file code which group is current.
    d.push_back(Ctl::Grid("DBGrid14", "F14DataSet", {{"IDX", L("序号")}}));
    d.push_back(Ctl::Navigator("DBNavigator14", "DBGrid14"));
    // Detail rows of the grid above: LinkedTo pairs IDX here with IDX there, so a row belongs to
    // the group with the same number.
    d.push_back(Ctl::Grid("DBGrid14Item", "F14ItemDataSet",
                          {{"IDX", L("序号")}, {"OWNER", L("测量点号")}, {"ZFDIR", L("类型")}, {"OP", L("运算")}})
                    .LinkedTo("DBGrid14", "IDX", "IDX"));
    d.push_back(Ctl::Navigator("DBNavigator14Item", "DBGrid14Item"));
    d.push_back(Ctl::Group(L("F15 有功总电能量差动越限事件参数设置"), 1, false, "GroupF15"));
    d.push_back(Ctl::Grid("DBGrid15", "F15DataSet",
                          {{"cdzh", L("有功总电能量差动组号")},
                           {"IDX", L("对比总加组号")},
                           {"OWNER", L("参照总加组号")},
                           {"TIMERG", L("时间跨度")},
                           {"CMPKIND", L("对比方法")},
                           {"DIFF1", L("差动越限相对偏差值")},
                           {"DIFF2", L("差动越限绝对偏差值")}}));
    d.push_back(Ctl::Navigator("DBNavigator15", "DBGrid15"));
    d.push_back(Ctl::Group(L("F16 虚拟专网用户名、密码"), 2, false, "GroupF16"));
    d.push_back(Ctl::Edit("F16User", L("虚拟专网用户名")));
    d.push_back(Ctl::Edit("F16Pswd", L("虚拟专网密码")));
    d.push_back(Ctl::EndGroup());
}

void Page2(TDefs& d, TNames& n) {
    d.push_back(Ctl::Group(L("F17 终端保安定值"), 1, false, "GroupF17"));
    d.push_back(Ctl::Edit("F17Edit", L("保安定值"), L("1")));
    d.push_back(Ctl::Group(L("F18 终端功控时段"), 8, false, "GroupF18"));
    // Slots count from 0 to 47. F21 below takes its captions from the same SlotKey(k), so a number
    // k stands for the same slot in both sets.
    for (int k = 0; k < 48; ++k)
        d.push_back(Ctl::Combo(n("F18Slot" + IntToStr(k)), QString::fromStdString(SlotKey(k)),
                               {L("不控制"), L("控制1"), L("控制2"), L("保留")}));
    d.push_back(Ctl::Group(L("F19 终端时段功控定值浮动系数"), 2, false, "GroupF19"));
    d.push_back(Ctl::Edit("F19Coef", L("浮动系数"), L("1")));
    d.push_back(Ctl::Combo("F19Dir", L("浮动方向"), DirItems()));
    d.push_back(Ctl::Group(L("F20 终端月电能量控定值浮动系数"), 2, false, "GroupF20"));
    d.push_back(Ctl::Edit("F20Coef", L("浮动系数"), L("1")));
    d.push_back(Ctl::Combo("F20Dir", L("浮动方向"), DirItems()));
    d.push_back(Ctl::Group(L("F21 终端电能费率时段和费率数"), 4, false, "GroupF21"));
    for (int k = 0; k < 48; ++k)
        d.push_back(Ctl::Combo(n("F21Slot" + IntToStr(k)), QString::fromStdString(SlotKey(k)), RateItems()));
    d.push_back(Ctl::Edit("F21Count", L("费率数"), L("4")));
    d.push_back(Ctl::Group(L("F22 终端电能量费率"), 1, false, "GroupF22"));
    // This grid gets no navigator; its 14 rows come from FormCreate. The unit column carries a
    // list of choices.
    d.push_back(Ctl::Grid("DBGrid22", "DLFLClientDataSet",
                          {{"IDX", L("费率")}, {"EXP", L("序号")}, {"PRCUNIT", L("单位"), UnitItems()}}));
    d.push_back(Ctl::Group(L("F23 终端催费告警参数"), 4, false, "GroupF23"));
    // Hours count from 0 to 23, while the day and group address names on the first page begin at
    // 1.
    for (int h = 0; h < 24; ++h)
        d.push_back(Ctl::Check(n("F23Hour" + IntToStr(h)), QString::fromStdString(HourCaption(h))));
    d.push_back(Ctl::Group(L("F24 终端抄表间隔设置"), 1, false, "GroupF24"));
    d.push_back(Ctl::Edit("F24Edit", L("抄表间隔"), L("5")));
    d.push_back(Ctl::EndGroup());
}

// Puts the same groups on eight tabs, one for each measuring point. The tabs are told apart by the
// number Sub works into the control names, counted from 1, whereas the tab widget counts its
// indexes from 0.
void Page3(TDefs& d, TNames& n) {
    d.push_back(Ctl::Pages("PageControl2"));
    for (int p = 1; p <= 8; ++p) {
        // Makes the name for tab p and keeps it in n, so the pointer outlives the loop pass.
        // Without the number the eight copies would share one object name, and findChild could
        // reach just one of them.
        const auto s = [p, &n](const std::string& base) { return n(Sub(base, p)); };
        d.push_back(Ctl::Page(L("测量点") + QString::number(p), s("TabPoint")));
        d.push_back(Ctl::Group(L("F25 测量点基本参数"), 2, false, s("GroupF25")));
        d.push_back(Ctl::Edit(s("F25PT"), L("电压互感器倍率")));
        d.push_back(Ctl::Edit(s("F25CT"), L("电流互感器倍率")));
        d.push_back(Ctl::Edit(s("F25Volt"), L("额定电压")));
        d.push_back(Ctl::Edit(s("F25Cur"), L("最大电流")));
        d.push_back(Ctl::Combo(s("F25Wiring"), L("电源接线方式"), WiringItems()));
        d.push_back(Ctl::Group(L("F26 测量点限值参数"), 2, false, s("GroupF26")));
        // The position in the array picks the control: captions[0] labels F26Edit1 and
        // captions[12] labels F26Edit13. A caption put in the middle would shift the labels after
        // it.
        const char* const captions[] = {"电压合格上限", "电压合格下限", "电压上上限（过压门限）",
                                        "电压下下限（欠压门限）", "相电流上上限（过流门限）", "零序电流上限",
                                        "相电流上限（额定电流门限）", "三相电压不平衡限值", "三相电流不平衡限值",
                                        "连续失压时间限值", "电压断相门限", "视在功率上上限", "视在功率上限"};
        for (int i = 0; i < 13; ++i) d.push_back(Ctl::Edit(s("F26Edit" + IntToStr(i + 1)), L(captions[i])));
        d.push_back(Ctl::Group(L("F27 测量点数据冻结参数"), 1, false, s("GroupF27")));
        // The grid name is made for the tab, but the data set name is the same on the eight tabs.
        // The add and delete handlers count on this: they take a row number from one grid and use
        // it on another.
        d.push_back(Ctl::Grid(s("DBGrid27"), "PNFrzClientDataSet",
                              {{"PN", L("PN")}, {"FN", L("FN")}, {"FNEXP", L("说明")}, {"FRZ", L("冻结密度")}}));
        // The constructor looks these buttons up by name for tabs 1 to 8 and connects them without
        // a null test, so a tab lacking one would hand connect a null pointer.
        d.push_back(Ctl::Button(s("AddSpeedButton"), L("加入")));
        d.push_back(Ctl::Button(s("DelSpeedButton"), L("删除")));
        d.push_back(Ctl::Group(L("F28 测量点功率因数分段限值"), 2, false, s("GroupF28")));
        d.push_back(Ctl::Edit(s("F28Limit1"), L("功率因数分段限值1")));
        d.push_back(Ctl::Edit(s("F28Limit2"), L("功率因数分段限值2")));
        d.push_back(Ctl::EndGroup());
    }
    d.push_back(Ctl::EndPages());
}

void Page4(TDefs& d, TNames& n) {
    d.push_back(Ctl::Pages("PageControl3"));
    for (int p = 1; p <= 8; ++p) {
        const auto s = [p, &n](const std::string& base) { return n(Sub(base, p)); };
        d.push_back(Ctl::Page(L("总加组") + QString::number(p), s("TabGroup")));
        d.push_back(Ctl::Group(L("F33 总加组数据冻结参数"), 1, false, s("GroupF33")));
        // The four boxes take their choices from one list, so an index means the same density in
        // each.
        d.push_back(Ctl::Combo(s("F33Active"), L("总加组有功功率数据冻结密度"), F33Items()));
        d.push_back(Ctl::Combo(s("F33Reactive"), L("总加组无功功率数据冻结密度"), F33Items()));
        d.push_back(Ctl::Combo(s("F33ActiveEnergy"), L("总加组有功电能量数据冻结密度"), F33Items()));
        d.push_back(Ctl::Combo(s("F33ReactiveEnergy"), L("总加组无功电能量数据冻结密度"), F33Items()));
        d.push_back(Ctl::EndGroup());
    }
    d.push_back(Ctl::EndPages());
}

void Page5(TDefs& d, TNames& n) {
    d.push_back(Ctl::Pages("PageControl4"));
    const char* const weekdays[] = {"一", "二", "三", "四", "五", "六", "日"};
    for (int p = 1; p <= 8; ++p) {
        const auto s = [p, &n](const std::string& base) { return n(Sub(base, p)); };
        d.push_back(Ctl::Page(L("总加组") + QString::number(p), s("TabControlGroup")));
        d.push_back(Ctl::Group(L("F41 时段功控定值"), 1, false, s("GroupF41")));
        // Kept in a variable because the detail grid below must link to the scheme grid of its own
        // tab, under the name made for that tab.
        const char* scheme = s("DBGrid41");
        d.push_back(Ctl::Grid(scheme, "ClientDataSet3", {{"IDX", L("方案编号")}, {"USEFLAG", L("定值方案")}}));
        d.push_back(Ctl::Grid(s("DBGrid41Item"), "ClientDataSet4",
                              {{"IDX", L("序号")}, {"TIMERGN", L("时段")}, {"USEFLAG", L("定值方案")}, {"VAL", L("功控定值")}})
                        .LinkedTo(scheme, "IDX", "IDX"));
        d.push_back(Ctl::Group(L("F42 厂休功控参数"), 2, false, s("GroupF42")));
        d.push_back(Ctl::Edit(s("F42Limit"), L("厂休控定值")));
        d.push_back(Ctl::Edit(s("F42Hour"), L("限电起始时间 时")));
        d.push_back(Ctl::Edit(s("F42Minute"), L("分")));
        d.push_back(Ctl::Edit(s("F42Duration"), L("限电持续时间")));
        for (int i = 0; i < 7; ++i) d.push_back(Ctl::Check(s("F42Day" + IntToStr(i + 1)), L(weekdays[i])));
        d.push_back(Ctl::Group(L("F43 功率控制的功率计算滑差时间"), 1, false, s("GroupF43")));
        d.push_back(Ctl::Edit(s("F43Edit"), L("功率控制的功率计算滑差时间"), L("5")));
        d.push_back(Ctl::Group(L("F44 营业报停控参数"), 3, false, s("GroupF44")));
        for (const char* which : {"Start", "End"}) {
            // Compared as std::string, since == on two char pointers would compare addresses
            // instead of text. The loop makes six names, F44StartYear to F44EndDay.
            const bool start = std::string(which) == "Start";
            d.push_back(Ctl::Edit(s(std::string("F44") + which + "Year"), start ? L("报停起始 年") : L("报停结束 年")));
            d.push_back(Ctl::Edit(s(std::string("F44") + which + "Month"), L("月")));
            d.push_back(Ctl::Edit(s(std::string("F44") + which + "Day"), L("日")));
        }
        d.push_back(Ctl::Edit(s("F44Power"), L("报停控功率定值")));
        d.push_back(Ctl::Group(L("F45 功控轮次设定"), 4, false, s("GroupF45")));
        for (int i = 1; i <= 8; ++i)
            d.push_back(Ctl::Check(s("F45Turn" + IntToStr(i)), L("第") + QString::number(i) + L("轮次开关")));
        d.push_back(Ctl::Group(L("F46 月电量控定值"), 3, false, s("GroupF46")));
        d.push_back(Ctl::Edit(s("F46Edit"), L("月电量控定值"), L("1")));
        // The two captions are entries 0 and 1 of the list that the F47 unit boxes also offer, so
        // UnitItems has to keep at least two entries in this order.
        d.push_back(Ctl::Radio(s("F46Unit1"), UnitItems()[0]));
        d.push_back(Ctl::Radio(s("F46Unit2"), UnitItems()[1]));
        d.push_back(Ctl::Group(L("F47 购电量（费）控参数"), 2, false, s("GroupF47")));
        d.push_back(Ctl::Edit(s("F47No"), L("购电单号"), L("1")));
        d.push_back(Ctl::Combo(s("F47Flag"), L("追加/刷新标志"), FlagItems()));
        d.push_back(Ctl::Edit(s("F47Value"), L("购电量（费）值"), L("1")));
        d.push_back(Ctl::Combo(s("F47Unit1"), L("单位"), UnitItems()));
        d.push_back(Ctl::Edit(s("F47Alarm"), L("报警门限值"), L("1")));
        d.push_back(Ctl::Combo(s("F47Unit2"), L("单位"), UnitItems()));
        d.push_back(Ctl::Edit(s("F47Trip"), L("跳闸门限值"), L("1")));
        d.push_back(Ctl::Combo(s("F47Unit3"), L("单位"), UnitItems()));
        d.push_back(Ctl::Group(L("F48 电控轮次设定"), 4, false, s("GroupF48")));
        for (int i = 1; i <= 8; ++i)
            d.push_back(Ctl::Check(s("F48Turn" + IntToStr(i)), L("第") + QString::number(i) + L("轮次开关")));
        d.push_back(Ctl::EndGroup());
    }
    d.push_back(Ctl::EndPages());
}

// Appends three main tabs and, unlike the other Page functions, their Page entries as well, so the
// constructor calls it without one before it. The third must stay at main index 8, where SubPages
// expects "PageControl5".
void Page6To8(TDefs& d, TNames& n) {
    d.push_back(Ctl::Page(L("组7"), "TabSheet7"));
    d.push_back(Ctl::Group(L("F49 功控告警时间"), 2, false, "GroupF49"));
    for (int i = 1; i <= 8; ++i)
        d.push_back(Ctl::Edit(n("F49Turn" + IntToStr(i)), L("轮次") + QString::number(i) + L("告警时间"), L("1")));
    d.push_back(Ctl::EndGroup());

    d.push_back(Ctl::Page(L("组8"), "TabSheet8"));
    d.push_back(Ctl::Group(L("F57 终端声音告警允许∕禁止设置"), 8, false, "GroupF57"));
    for (int h = 0; h < 24; ++h)
        d.push_back(Ctl::Check(n("F57Hour" + IntToStr(h)), QString::fromStdString(HourCaption(h))));
    d.push_back(Ctl::Group(L("F58 终端自动保电参数"), 1, false, "GroupF58"));
    d.push_back(Ctl::Edit("F58Edit", L("允许与主站连续无通信时间")));
    d.push_back(Ctl::Group(L("F59 电能表异常判别阈值设定"), 2, false, "GroupF59"));
    d.push_back(Ctl::Edit("F59Exceed", L("电能量超差阈值")));
    d.push_back(Ctl::Edit("F59Fly", L("电能表飞走阈值")));
    d.push_back(Ctl::Edit("F59Stop", L("电能表停走阈值")));
    d.push_back(Ctl::Edit("F59Clock", L("电能表校时阈值")));
    d.push_back(Ctl::Group(L("F60 谐波限值"), 2, false, "GroupF60"));
    d.push_back(Ctl::Edit("F60Volt", L("总畸变电压含有率上限")));
    d.push_back(Ctl::Edit("F60Cur", L("总畸变电流有效值上限")));
    d.push_back(Ctl::Group(L("F61 直流模拟量接入参数"), 8, false, "GroupF61"));
    for (int i = 1; i <= 8; ++i)
        d.push_back(Ctl::Check(n("F61Channel" + IntToStr(i)), L("第") + QString::number(i) + L("路")));
    d.push_back(Ctl::Group(L("F62 虚拟专网工作方式"), 2, false, "GroupF62"));
    d.push_back(Ctl::Combo("F62Mode", L("工作模式"), {L("永久在线模式"), L("被动激活模式"), L("时段在线模式")}));
    d.push_back(Ctl::Edit("F62Redial", L("重拨间隔")));
    d.push_back(Ctl::EndGroup());

    d.push_back(Ctl::Page(L("组9"), "TabSheet9"));
    d.push_back(Ctl::Pages("PageControl5"));
    for (int p = 1; p <= 8; ++p) {
        const auto s = [p, &n](const std::string& base) { return n(Sub(base, p)); };
        d.push_back(Ctl::Page(QString::number(p) + L("号任务"), s("TabTask")));
        d.push_back(Ctl::Group(L("任务参数"), 2, false, s("GroupTask")));
        d.push_back(Ctl::Edit(s("TaskPeriod"), L("定时发送周期")));
        d.push_back(Ctl::Combo(s("TaskUnit"), L("周期单位"), {L("分"), L("时"), L("日"), L("月")}));
        d.push_back(Ctl::Edit(s("TaskBase"), L("发送基准时间")));
        d.push_back(Ctl::Edit(s("TaskRatio"), L("曲线数据抽取倍率")));
        d.push_back(Ctl::Group(L("数据单元标识"), 1, false, s("GroupTaskItems")));
        // As with the freeze grids, the data set name is the same on the eight tabs and just the
        // grid name changes.
        d.push_back(Ctl::Grid(s("TaskGrid"), "Task1SetClientDataSet", {{"PN", L("PN")}, {"FN", L("FN")}, {"FNEXP", L("说明")}}));
        d.push_back(Ctl::Button(s("TaskAddButton"), L("加入")));
        d.push_back(Ctl::Button(s("TaskDelButton"), L("删除")));
        d.push_back(Ctl::EndGroup());
    }
    d.push_back(Ctl::EndPages());
}

void Page9(TDefs& d, TNames& n) {
    d.push_back(Ctl::Pages("PageControl6"));
    // The loops over these two arrays have fixed bounds, 5 and 8, so a caption added to either
    // needs its bound raised too.
    const char* const f74[] = {"目标功率因数", "投入无功功率门限", "切除无功功率门限", "延时时间", "动作时间间隔"};
    const char* const f75[] = {"过电压",           "过电压回差值",           "欠电压",
                               "欠电压回差值",     "总畸变电流含有率上限",   "总畸变电流含有率越限回差值",
                               "总畸变电压含有率上限", "总畸变电压含有率越限回差值"};
    for (int p = 1; p <= 8; ++p) {
        const auto s = [p, &n](const std::string& base) { return n(Sub(base, p)); };
        d.push_back(Ctl::Page(L("测量点") + QString::number(p), s("TabCapacitor")));
        d.push_back(Ctl::Group(L("F73 电容器参数"), 1, false, s("GroupF73")));
        // The handler in the constructor addresses these columns by number: LookVal is 1 and Flag
        // is 3. A column put before either would break the pairing of name and code.
        d.push_back(Ctl::Grid(s("DBGrid73"), "ClientDataSet1",
                              {{"Dxp", L("组号")}, {"LookVal", L("补偿方式")}, {"Val", L("补偿数值")}, {"Flag", L("补偿方式")}}));
        d.push_back(Ctl::Group(L("F74 电容器投切运行参数"), 2, false, s("GroupF74")));
        for (int i = 0; i < 5; ++i) d.push_back(Ctl::Edit(s("F74Edit" + IntToStr(i + 1)), L(f74[i])));
        d.push_back(Ctl::Group(L("F75 电容器保护参数"), 2, false, s("GroupF75")));
        for (int i = 0; i < 8; ++i) d.push_back(Ctl::Edit(s("F75Edit" + IntToStr(i + 1)), L(f75[i])));
        d.push_back(Ctl::Group(L("F76 电容器投切控制方式"), 4, false, s("GroupF76")));
        // These names count from 0, F76Mode0 to F76Mode3, while the edits above count from 1.
        for (int i = 0; i < 4; ++i) d.push_back(Ctl::Radio(s("F76Mode" + IntToStr(i)), F76Items()[i]));
        d.push_back(Ctl::EndGroup());
    }
    d.push_back(Ctl::EndPages());
}

void Page10(TDefs& d, TNames& n) {
    d.push_back(Ctl::Pages("PageControl7"));
    for (int p = 1; p <= 8; ++p) {
        const auto s = [p, &n](const std::string& base) { return n(Sub(base, p)); };
        d.push_back(Ctl::Page(L("直流模拟量") + QString::number(p), s("TabAnalog")));
        d.push_back(Ctl::Group(L("F81 直流模拟量输入变比"), 1, false, s("GroupF81")));
        d.push_back(Ctl::Edit(s("F81Ratio"), L("直流模拟量变比")));
        d.push_back(Ctl::Group(L("F82 直流模拟量限值"), 2, false, s("GroupF82")));
        d.push_back(Ctl::Edit(s("F82Upper"), L("直流模拟量上限")));
        d.push_back(Ctl::Edit(s("F82Lower"), L("直流模拟量下限")));
        // Named apart from "GroupF82" above, so that the two groups on one tab keep distinct
        // object names.
        d.push_back(Ctl::Group(L("F82 直流模拟量冻结参数"), 1, false, s("GroupF82Freeze")));
        d.push_back(Ctl::Combo(s("F82Freeze"), L("直流模拟量冻结密度"), F82FreezeItems()));
        d.push_back(Ctl::EndGroup());
    }
    d.push_back(Ctl::EndPages());
}

// Fills the tab named "TabSheet13". It needs no TNames: the control names come from kLimitEdits,
// whose literals last as long as the program.
void Page12(TDefs& d) {
    const char* const captions[13] = {"最大遥控路数",
                                      "终端支持最大的测量点数量",
                                      "最大电容器组数量",
                                      "最大每个任务中所含的数据单元",
                                      "集中器最大抄表数量",
                                      "最大测量点冻结参数个数",
                                      "最大差动规则数量",
                                      "最大总加组数量",
                                      "总加组包含最多的测量点数量",
                                      "最大电流/电压模拟量数量",
                                      "最大任务数",
                                      "最大脉冲量数量",
                                      "最大电能表/交流采样装置数量"};
    const char* const defaults[13] = {"4", "12", "16", "32", "1200", "255", "8", "8", "16", "2", "64", "2", "8"};
    d.push_back(Ctl::Group(L("配置系数"), 2, false, "GroupLimits"));
    for (int i = 0; i < 13; ++i) d.push_back(Ctl::Edit(TParamForm::kLimitEdits[i], L(captions[i]), L(defaults[i])));
    d.push_back(Ctl::EndGroup());
    // Pushed after EndGroup, so the lock stands outside the group of fields it governs.
    d.push_back(Ctl::Check("CBLockParam", L("锁定")));
}

template <class T>
T* Child(QWidget& form, const std::string& name) {
    // Null when no descendant has both the name and the type. A renamed control therefore shows up
    // at run time, not when compiling.
    return form.findChild<T*>(QString::fromStdString(name));
}
}  // namespace

TParamForm::TParamForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TParamForm"));
    setWindowTitle(L("参数管理"));
    auto* layout = new QVBoxLayout(this);
    // Must live until BuildControls has used defs, which holds pointers into it; as a local of the
    // constructor it does.
    TNames names;
    TDefs defs{Ctl::Pages("PageCtrl")};
    // The order of the Page entries fixes the indexes used later: "TabSheet1" is 0, "TabSheet4" is
    // 3. A tab inserted between them would shift the page numbers passed to Stored, WritePage and
    // Read, and the table in SubPages.
    defs.push_back(Ctl::Page(L("组1"), "TabSheet1"));
    Page0(defs, names);
    defs.push_back(Ctl::Page(L("组2"), "TabSheet2"));
    Page1(defs, names);
    defs.push_back(Ctl::Page(L("组3"), "TabSheet3"));
    Page2(defs, names);
    defs.push_back(Ctl::Page(L("组4"), "TabSheet4"));
    Page3(defs, names);
    defs.push_back(Ctl::Page(L("组5"), "TabSheet5"));
    Page4(defs, names);
    defs.push_back(Ctl::Page(L("组6"), "TabSheet6"));
    Page5(defs, names);
    Page6To8(defs, names);
    defs.push_back(Ctl::Page(L("组10"), "TabSheet10"));
    Page9(defs, names);
    defs.push_back(Ctl::Page(L("组11"), "TabSheet11"));
    Page10(defs, names);
    defs.push_back(Ctl::Page(L("组12"), "TabSheet12"));
    defs.push_back(Ctl::Page(L("配置系数"), "TabSheet13"));
    Page12(defs);
    defs.push_back(Ctl::EndPages());
    BuildControls(*this, *layout, defs);

    auto* bottom = new QHBoxLayout;
    layout->addLayout(bottom);
    BuildControls(*this, *bottom,
                  {Ctl::Button("Button1", L("导入")), Ctl::Button("Button2", L("关闭")), Ctl::Button("Button3", L("导出")),
                   Ctl::Button("Button4", L("设置")), Ctl::Edit("CRCEdit", L("CRC校验码"), L("00000"))});

    // From here on the controls exist, so lookups by name can succeed.
    PageCtrl = Child<QTabWidget>(*this, "PageCtrl");
    CBLockParam = Child<QCheckBox>(*this, "CBLockParam");
    Button1 = Child<QPushButton>(*this, "Button1");
    Button2 = Child<QPushButton>(*this, "Button2");
    Button3 = Child<QPushButton>(*this, "Button3");
    Button4 = Child<QPushButton>(*this, "Button4");
    CRCEdit = Child<QLineEdit>(*this, "CRCEdit");
    // The first tab's grid stands for the freeze data set wherever rows are added, counted or
    // removed.
    FreezeGrid = Child<TDataSetGrid>(*this, Sub("DBGrid27", 1));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));

    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { reject(); }));
    connect(Button3, &QPushButton::clicked, this, guarded([this] { Button3Click(); }));
    // Qt emits clicked for a user's click but not for setChecked, so a state set from code does
    // not run the handler.
    connect(CBLockParam, &QCheckBox::clicked, this, guarded([this] { CBLockParamClick(); }));
    for (int p = 1; p <= 8; ++p)
        for (const char* add : {"AddSpeedButton", "TaskAddButton"})
            connect(Child<QPushButton>(*this, Sub(add, p)), &QPushButton::clicked, this,
                    guarded([this] { AddSpeedButtonClick(); }));
    for (int p = 1; p <= 8; ++p)
        for (const char* del : {"DelSpeedButton", "TaskDelButton"})
            connect(Child<QPushButton>(*this, Sub(del, p)), &QPushButton::clicked, this,
                    guarded([this] { DelSpeedButtonClick(); }));

    // The compensation-mode names: a data set of their own, shown by no grid.
    auto* modeGrid = new TDataSetGrid(*this, QStringLiteral("ModeGrid"), QStringLiteral("ClientDataSet2"),
                                      {{"Idx", QStringLiteral("Idx")}, {"Dep", QStringLiteral("Dep")}});
    // A child widget made before its parent is shown would appear along with it unless hidden
    // explicitly; only its data set is wanted.
    modeGrid->hide();
    // The compensation mode: the name shown follows the code, and a name chosen sets the code.
    if (auto* capacitors = Child<TDataSetGrid>(*this, Sub("DBGrid73", 1))) {
        // Listening on the first tab's data set stands for the eight grids, which name the same
        // one.
        QStandardItemModel* m = capacitors->DataSet();
        QStandardItemModel* modes = modeGrid->DataSet();
        // Set while the handler writes: setItem below raises dataChanged again, and without the
        // flag a name setting its code would start the code setting its name, and so on. It is
        // shared because the lambda captures by value and the flag must outlive this block.
        auto busy = std::make_shared<bool>(false);
        connect(m, &QStandardItemModel::dataChanged, this, [m, modes, busy](const QModelIndex& a, const QModelIndex& b) {
            if (*busy) return;
            *busy = true;
            // The signal reports a rectangle of cells, from a at the top left to b at the bottom
            // right, so one call may cover several rows and columns.
            for (int r = a.row(); r <= b.row(); ++r)
                for (int c = a.column(); c <= b.column(); ++c) {
                    if (c != 1 && c != 3) continue;  // LookVal, Flag
                    const QString text = m->item(r, c) ? m->item(r, c)->text() : QString();
                    QString other;
                    // The mode table has the code in column 0 and the name in column 1. A LookVal
                    // of "分补A相" is found in its row 1 and gives Flag "1"; a Flag of "0" gives
                    // LookVal "共补". Empty or unknown text leaves other empty, which blanks the
                    // opposite cell.
                    for (int i = 0; i < modes->rowCount() && !text.isEmpty(); ++i)
                        if (modes->item(i, c == 1 ? 1 : 0)->text() == text)
                            other = modes->item(i, c == 1 ? 0 : 1)->text();
                    // The model takes ownership of the new item and deletes the one it replaces,
                    // so no pointer to the old item may be kept.
                    m->setItem(r, c == 1 ? 3 : 1, new QStandardItem(other));
                }
            *busy = false;
        });
    }
    // Comes last, as it needs the menu made above and the data sets of the grids, the hidden one
    // included.
    FormCreate();
}

// Sets up what does not come from the ini file: the freeze menu, the rows of three fixed tables
// and the list of compensation modes.
void TParamForm::FormCreate() {
    // The Fn menu from the class-1 catalogue: all of it for types 2 and 3, without Fn 59 to 80
    // and above 116 for types 4 and 5, empty for the others.
    const int type = Globals().CurTermType;
    // Without a catalogue, or with a type outside 2 to 5, the menu is left empty.
    if (D1ConstList && type >= 2 && type <= 5) {
        QMenu* group = nullptr;
        int lastGroup = -1;
        for (int i = 0; i < D1ConstList->Count(); ++i) {
            const TD1ExpObj& e = D1ConstList->Objects(i);
            // Tested before a submenu is made, so a group whose entries are all left out gets
            // none. For type 4, Fn 58 and 81 stay, 59 and 80 go, 116 stays and 117 goes.
            if (type >= 4 && ((e.Fn >= 59 && e.Fn <= 80) || e.Fn > 116)) continue;
            // A new submenu starts whenever the group number differs from that of the entry
            // before. The catalogue has to be in group order; a group met again later would get a
            // second submenu.
            if (!group || e.Group != lastGroup) {
                group = PopupMenu1->addMenu(L("组") + QString::number(e.Group));
                lastGroup = e.Group;
            }
            // The number is padded to three digits: Fn 7 is shown as "007" and its name.
            QAction* item = group->addAction(QString::fromStdString(Format("%.3d %s", e.Fn, e.Name)));
            item->setData(e.Fn);
            // A copy for the lambda, which runs long after this loop, so the action does not
            // depend on the catalogue entry.
            const int fn = e.Fn;
            connect(item, &QAction::triggered, this, guarded([this, fn] { AddFreezeItem(fn); }));
        }
    }
    TControlValues v;
    auto& caps = v.Table("ClientDataSet1");
    // Sixteen rows, "组0" to "组15". The other columns are not given here.
    for (int i = 0; i < 16; ++i) caps.push_back({{"Dxp", "组" + IntToStr(i)}});
    const char* const modes[] = {"共补", "分补A相", "分补B相", "分补C相", "分补AB相", "分补AC相", "分补BC相"};
    auto& modeRows = v.Table("ClientDataSet2");
    // The code is the position in modes, so "共补" is 0 and "分补BC相" is 6. Reordering the array would
    // change what a stored code means.
    for (int i = 0; i < 7; ++i) modeRows.push_back({{"Idx", IntToStr(i)}, {"Dep", modes[i]}});
    auto& rates = v.Table("DLFLClientDataSet");
    // Fourteen rows numbered 1 to 14 in EXP, with IDX starting at "0".
    for (int i = 1; i <= 14; ++i) rates.push_back({{"IDX", "0"}, {"EXP", IntToStr(i)}, {"PRCUNIT", "kWh、厘"}});
    WriteControls(*this, v);
    // The choices come from the same array as the mode table, so a name picked from the list is
    // found by the lookup in the dataChanged handler.
    QStringList names;
    for (const char* m : modes) names << L(m);
    // The pick list is set on the grid, not on the data set, so each of the eight tabs needs its
    // own call.
    for (int p = 1; p <= 8; ++p)
        if (auto* g = Child<TDataSetGrid>(*this, Sub("DBGrid73", p))) g->SetPickList("LookVal", names);
}

// Maps a main tab index to the tab widget nested in it: 3 gives "PageControl2", 8 gives
// "PageControl5". Null means the page has no sub-tabs, and callers must test for it.
QTabWidget* TParamForm::SubPages(int page) const {
    const char* names[] = {nullptr, nullptr, nullptr, "PageControl2", "PageControl3", "PageControl4", nullptr,
                           nullptr, "PageControl5", "PageControl6", "PageControl7"};
    // The table has 11 entries, 0 to 10. The main tabs run past that, and currentIndex is -1 when
    // there is no tab, so the range is checked before the array is read.
    if (page < 0 || page > 10 || !names[page]) return nullptr;
    return findChild<QTabWidget*>(QString::fromLatin1(names[page]));
}

// Writes the values of the main tab shown, and on a page with sub-tabs tells the file code which
// one is open. Pages that Stored turns down are left alone.
void TParamForm::Button1Click() {
    const int page = PageCtrl->currentIndex();
    if (!Stored(page)) return;
    TPageState state;
    // Sub-tabs are numbered from 1 in the control names, so tab index 0 becomes 1.
    if (QTabWidget* sub = SubPages(page)) state.SubPage = sub->currentIndex() + 1;
    if (auto* groups = Child<TDataSetGrid>(*this, "DBGrid14"); groups && groups->currentIndex().isValid()) {
        // A cell that was never set has no item, so the group falls back to an empty string
        // instead of a null access.
        const QStandardItem* idx = groups->DataSet()->item(groups->currentIndex().row(), 0);
        state.F14Group = idx ? idx->text().toStdString() : std::string();
    }
    IniFile ini(kFileName, IniFile::TWriteEncoding::Gbk);
    // One batch: a value refused drops what the page wrote before it, and the file stays as it was.
    IniFile::Batch batch(ini);
    try {
        // ReadControls is given the whole dialog; page and state then choose what is written.
        WritePage(ini, page, ReadControls(*this), state);
    } catch (const TRefusedValue& e) {
        // The exception carries the name of the control at fault. An empty name, or one not found
        // here, just skips the focus.
        if (auto* edit = e.Edit.empty() ? nullptr : Child<QWidget>(*this, e.Edit)) FocusField(*edit);
        // Passes the same exception on and skips Commit, so the batch is dropped.
        throw;
    }
    // Reached only when WritePage has returned without an exception.
    batch.Commit();
}

// The opposite way to Button1Click: reads the shown page from the ini file and puts the values
// into the controls.
void TParamForm::Button3Click() {
    const int page = PageCtrl->currentIndex();
    if (!Stored(page)) return;
    const QTabWidget* sub = SubPages(page);
    const IniFile ini(kFileName, IniFile::TWriteEncoding::Gbk);
    // A page without sub-tabs is read as number 1. The reader also receives the present control
    // values.
    TPageReader reader(ini, ReadControls(*this), sub ? sub->currentIndex() + 1 : 1);
    try {
        reader.Read(page);
    } catch (...) {
        // What was read before the error stays on the page.
        WriteControls(*this, reader.Changes());
        throw;
    }
    WriteControls(*this, reader.Changes());
}

// Makes the 13 limit fields read-only or editable to match the check box.
void TParamForm::CBLockParamClick() {
    const bool locked = CBLockParam->isChecked();
    for (const char* name : kLimitEdits) {
        auto* e = Child<QLineEdit>(*this, name);
        if (!e) continue;
        e->setReadOnly(locked);
        // Works on a copy of the field's own palette and changes one role, so its other colours
        // are kept.
        QPalette p = e->palette();
        // Read-only by itself need not look different, so a locked field takes the button colour
        // as its background; unlocking brings back the dialog's normal one.
        p.setColor(QPalette::Base, locked ? palette().color(QPalette::Button) : palette().color(QPalette::Base));
        e->setPalette(p);
    }
}

void TParamForm::AddSpeedButtonClick() {
    // The sub-pages lie on top of one another: the menu opens at the first point's button.
    auto* at = Child<QPushButton>(*this, Sub("AddSpeedButton", 1));
    // popup() returns at once. The choice arrives later through the triggered signal of the menu
    // entry, which calls AddFreezeItem. Without the button the menu opens at the dialog's top left
    // corner.
    PopupMenu1->popup(at ? at->mapToGlobal(QPoint(0, at->height())) : mapToGlobal(QPoint()));
}

void TParamForm::DelSpeedButtonClick() {
    if (!FreezeGrid || FreezeGrid->DataSet()->rowCount() == 0) return;
    // The current row of the grid on the measuring point shown; else the last row added.
    const auto* points = findChild<QTabWidget*>(QStringLiteral("PageControl2"));
    // Tab index 0 is grid number 1; if the tab widget is not found, the first grid is used.
    const auto* shown = Child<TDataSetGrid>(*this, Sub("DBGrid27", points ? points->currentIndex() + 1 : 1));
    // The tabs have separate current rows, so the one in view is asked first and the first tab's
    // grid after it.
    const QModelIndex cur = shown && shown->currentIndex().isValid() ? shown->currentIndex() : FreezeGrid->currentIndex();
    // With three rows and no current one, row 2 goes. The test for an empty set above keeps this
    // from becoming -1.
    FreezeGrid->DataSet()->removeRow(cur.isValid() ? cur.row() : FreezeGrid->DataSet()->rowCount() - 1);
}

// Appends one freeze row for the chosen Fn and makes it current on the eight tabs.
void TParamForm::AddFreezeItem(int fn) {
    if (!FreezeGrid) return;
    const std::string name = D1ConstList ? D1ConstList->GetName(fn) : std::string();
    // The list holds a single row. Density starts at "1", PN is not given, and the explanation is
    // empty when there is no catalogue.
    FreezeGrid->AppendRows({{{"FN", IntToStr(fn)}, {"FNEXP", name}, {"FRZ", "1"}}});
    const int last = FreezeGrid->DataSet()->rowCount() - 1;
    // Current rows are kept per grid, so each is moved to the new row; a delete straight after an
    // add then removes that row, whichever tab is in view.
    for (int p = 1; p <= 8; ++p)
        if (auto* g = Child<TDataSetGrid>(*this, Sub("DBGrid27", p))) g->setCurrentIndex(g->DataSet()->index(last, 0));
}

namespace {
// Registers the dialog under "C1" during static initialisation; only that side effect is wanted,
// so the constant is marked maybe_unused.
[[maybe_unused]] const bool registered = RegisterToolForm<TParamForm>("C1", &ParamForm);
}  // namespace
