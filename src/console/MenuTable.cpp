/*
 * Builds the console's whole menu as one table of rows and finds the handler for a row. A builder
 * takes the menus one after another, parents before children and names unique, and a last pass
 * sets which rows are visible at the start and under terminal types 0 and 1. The table is made at
 * the first request and stays unchanged from then on, so pointers to its rows remain valid.
 * Handlers are registered apart from it, by name, by a test on rows or by kind, and looked up in
 * that order.
 */
#include "console/MenuTable.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "PubDef/Catalog/PubD1Const.h"
#include "PubDef/Catalog/PubD2Const.h"
#include "PubDef/Common/SysUtils.h"

namespace {

using K = TMenuKind;
using V = TMenuVis;

constexpr int kAfn04 = 0x04, kAfn05 = 0x05, kAfn06 = 0x06, kAfn09 = 0x09, kAfn0A = 0x0A, kAfn0B = 0x0B, kAfn0C = 0x0C,
              kAfn0D = 0x0D, kAfn0E = 0x0E, kAfn0F = 0x0F, kAfn10 = 0x10, kAfn1D = 0x1D, kAfnA4 = 0xA4;

// Three digits with leading zeros.
std::string D3(int fn) {
    // Fn 7 gives "007" and Fn 45 gives "045"; a number of three digits such as 801 stays as it is.
    // Item names and captions both use this form, so changing it would change the names handlers
    // are registered under.
    std::string s = IntToStr(fn);
    while (s.size() < 3) s.insert(s.begin(), '0');
    return s;
}

// Collects the rows in the order in which they are added. Add refuses a name used twice and a
// parent not yet present, so a mistake in the tables below stops the build with a logic_error and
// does not give a menu with a missing or doubled item. SetVisibility relies on parents standing
// before their children.
class TBuilder {
public:
    // A reference to a row is good until the next row is added, because growing the vector moves
    // the rows.
    std::vector<TMenuRow> rows;

    // Sets no AFN, Fn or kinds of number: a menu only opens. An empty parent puts it on the menu
    // bar.
    void Menu(const std::string& name, const std::string& parent, const std::string& caption) {
        TMenuRow r;
        r.Name = name;
        r.Parent = parent;
        r.Caption = caption;
        r.Kind = K::Menu;
        Add(std::move(r));
    }
    // A group "组n" of a protocol menu, named prefix + "G" + n.
    std::string Group(const std::string& menu, const std::string& prefix, int n, const std::string& caption = {}) {
        // Created at the first call for a number; later calls return the same name and ignore
        // their caption. Prefix "AFN4" and 3 give the name "AFN4G3" with the caption "组3".
        const std::string name = prefix + "G" + IntToStr(n);
        if (!Has(name)) Menu(name, menu, caption.empty() ? "组" + IntToStr(n) : caption);
        return name;
    }
    // An item without AFN keeps -1 and Fn 0, which marks a row that stands for no protocol
    // command. The Pn and time kinds are stored as plain numbers and given no meaning here.
    void Item(const std::string& name, const std::string& parent, const std::string& caption, K kind, int afn = -1,
              int fn = 0, int pnKind = 0, int timeKind = 0) {
        TMenuRow r;
        r.Name = name;
        r.Parent = parent;
        r.Caption = caption;
        r.Kind = kind;
        r.Afn = afn;
        r.Fn = fn;
        r.PnKind = pnKind;
        r.TimeKind = timeKind;
        Add(std::move(r));
    }
    // Walks the rows from the start, which is fast enough for the few changes made while building.
    // A name that is not in the table throws, so the profile list cannot silently name an item
    // that was renamed or removed.
    TMenuRow& Row(const std::string& name) {
        for (TMenuRow& r : rows)
            if (r.Name == name) return r;
        throw std::logic_error("menu table: no item " + name);
    }
    bool Has(const std::string& name) const { return names_.count(name) != 0; }

private:
    void Add(TMenuRow r) {
        // The name goes into the set before the row goes into the vector. Both stay in step
        // because a failure ends the whole build.
        if (!names_.insert(r.Name).second) throw std::logic_error("menu table: item twice: " + r.Name);
        // This check makes the order of calls matter: a menu has to be added before its groups,
        // and a group before its items.
        if (!r.Parent.empty() && !Has(r.Parent)) throw std::logic_error("menu table: no parent for " + r.Name);
        rows.push_back(std::move(r));
    }
    // The names of the rows so far, kept so that the checks for doubles and parents need no walk
    // through the rows.
    std::set<std::string> names_;
};

// ---------------------------------------------------------------- system and tools

void SystemMenus(TBuilder& b) {
    // These rows act on the console itself and carry no AFN. The menu is not one of the protocol
    // menus, so SetVisibility leaves its rows as they are built here.
    b.Menu("S1", "", "系统(&S)");
    b.Item("BtnServer", "S1", "通讯方式", K::System);
    b.Item("BtnConfig", "S1", "报文配置", K::System);
    b.Item("BtnClear", "S1", "清空信息", K::System);
    b.Item("F41", "S1", "重发上次命令", K::System);
    b.Item("N2", "S1", "关闭串口", K::System);
    b.Item("BtnSelect", "S1", "选择终端类型", K::System);
    b.Item("miUpdatePro", "S1", "升级后台", K::System);
    b.Item("MnIVersion", "S1", "版本信息", K::System);
    b.Item("BtnExit", "S1", "退出", K::System);

    b.Menu("N1", "", "工具");
    b.Item("P1", "N1", "生产调试(&P)", K::Tool);
    // Item has no parameter for a shortcut, so it is set on the finished row. The row must exist
    // by then, or Row throws.
    b.Row("P1").Shortcut = "F12";
    b.Menu("U1", "N1", "远程升级(&U)");
    b.Item("N5", "U1", "升级终端", K::Tool);
    // The one row of this menu that carries an AFN and an Fn; the other tools are told apart by
    // their names.
    b.Item("FTP1", "U1", "FTP升级终端", K::Tool, kAfn0F, 97);
    b.Menu("X1", "N1", "校表(&X)");
    b.Item("N3", "X1", "自动校表", K::Tool);
    b.Item("N6", "X1", "手动校表", K::Tool);
    b.Item("C1", "N1", "配置参数(&C)", K::Tool);
    b.Item("N4", "N1", "自定义报文", K::Tool);
    b.Item("mniN5", "N1", "文件下装", K::Tool);
    b.Item("mniN6", "N1", "循环查询日历时钟", K::Tool);
    b.Item("mniN7", "N1", "报文解析", K::Tool);
    b.Item("NScheme", "N1", "测试方案", K::Tool);
    b.Item("N13", "N1", "多数据标识查询", K::Tool);
    b.Item("mniN18", "N1", "批量查询", K::Tool);
}

// ---------------------------------------------------------------- AFN 01H

void ResetMenu(TBuilder& b) {
    // A command of its own on the menu bar; its dialog offers F1 to F4, F9 and F10.
    b.Item("AFN1", "", "复位(&R)", K::Reset, 0x01);
}

// ---------------------------------------------------------------- AFN 04H and A4H

void SetMenu(TBuilder& b) {
    // The items come from a table with the group written in each row. Groups are made as their
    // first row is met, so the rows must stay in ascending groups for the groups to stand in
    // order.
    b.Menu("AFN4", "", "设置参数(&4)");
    struct R {
        int group;
        const char* name;
        const char* caption;
        int fn;
        // The last two fields have defaults, so a plain parameter row gives four values. F150 and
        // F244 override them.
        K kind = K::ParamSet;
        int afn = kAfn04;
    };
    // Several rows may share an Fn, since terminal types give the same number different contents.
    // F89 has four, ending in COR, QV, GB and NT, and only the name tells them apart. The group is
    // not computed from Fn: F250 stands in group 31, where eight Fn to a group would give 32.
    static const R rows[] = {
        {1, "AFN4FN001", "001 终端通信参数设置", 1},
        {1, "AFN4FN002", "002 终端中继转发设置", 2},
        {1, "AFN4FN003", "003 主站IP地址和端口", 3},
        {1, "AFN4FN004", "004 主站电话号码和短信中心号码", 4},
        {1, "AFN4FN005", "005 终端消息认证参数配置", 5},
        {1, "AFN4FN006", "006 终端组地址设置", 6},
        {1, "AFN4FN007", "007 终端IP地址和端口", 7},
        {1, "AFN4FN008", "008 终端上行通信工作方式", 8},
        {2, "AFN4FN009", " 009 终端事件记录配置设置", 9},
        {2, "AFN4FN010", " 010 终端电能表/交流采样装置配置参数", 10},
        {2, "AFN4FN011", " 011 终端脉冲配置参数", 11},
        {2, "AFN4FN012", " 012 终端状态量输入参数", 12},
        {2, "AFN4FN013", " 013 终端电压/电流模拟量配置参数", 13},
        {2, "AFN4FN014", " 014 终端总加组配置参数", 14},
        {2, "AFN4FN015", " 015 有功总电能量差动越限事件参数设置", 15},
        {2, "AFN4FN016", " 016 虚拟专网用户名、密码", 16},
        {3, "AFN4FN017", " 017 终端保安定值", 17},
        {3, "AFN4FN018", " 018 终端功控时段", 18},
        {3, "AFN4FN019", " 019 终端时段功控定值浮动系数", 19},
        {3, "AFN4FN020", " 020 终端月电能量控定值浮动系数", 20},
        {3, "AFN4FN021", " 021 终端电能量费率时段和费率数", 21},
        {3, "AFN4FN022", " 022 终端电能量费率", 22},
        {3, "AFN4FN023", " 023 终端催费告警参数", 23},
        // Not on the menus of the design or of any profile: its editor is reached by dispatch.
        {3, "AFN4FN024", " 024 终端抄表间隔设置", 24},
        {4, "AFN4FN025", " 025 测量点基本参数", 25},
        {4, "AFN4FN026", " 026 测量点限值参数", 26},
        {4, "AFN4FN027", " 027 测量点铜损、铁损参数", 27},
        {4, "AFN4FN028", " 028 测量点功率因数分段限值", 28},
        {4, "AFN4FN029", " 029 终端当地电能表显示号", 29},
        {4, "AFN4FN030", " 030 台区集中抄表停抄/投抄设置", 30},
        {4, "AFN4FN031", " 031 载波从节点附属节点地址", 31},
        {4, "AFN4FN032", " 032 测量点CT倍率", 32},
        {5, "AFN4FN033", " 033 终端抄表运行参数设置", 33},
        {5, "AFN4FN034", " 034 集中器下行通信模块的参数设置", 34},
        {5, "AFN4FN035", " 035 终端台区集中抄表重点户设置", 35},
        {5, "AFN4FN036", " 036 月通信流量门限", 36},
        {5, "AFN4FN037", " 037 终端级联通信参数", 37},
        {5, "AFN4FN038", " 038 1类数据配置设置 （在终端支持的1类数据配置内）", 38},
        {5, "AFN4FN039", " 039 2类数据配置设置 （在终端支持的2类数据配置内）", 39},
        {6, "AFN4FN041", " 041 时段功控定值", 41},
        {6, "AFN4FN042", " 042 厂休功控参数", 42},
        {6, "AFN4FN043", " 043 功率控制的功率计算滑差时间", 43},
        {6, "AFN4FN044", " 044 营业报停控参数", 44},
        {6, "AFN4FN045", " 045 功控轮次设定", 45},
        {6, "AFN4FN046", " 046 月电量控定值(新376.1)", 46},
        {6, "AFN4FN047", " 047 购电量（费）控参数", 47},
        {6, "AFN4FN048", " 048 电控轮次设定", 48},
        {7, "AFN4FN049", " 049 功控告警时间", 49},
        {8, "AFN4FN057", "057  终端声音告警允许∕禁止设置", 57},
        {8, "AFN4FN058", "058  终端自动保电参数", 58},
        {8, "AFN4FN059", "059  电能表异常判别阈值设定", 59},
        {8, "AFN4FN060", "060  谐波限值", 60},
        {8, "AFN4FN061", "061  直流模拟量接入参数", 61},
        {8, "AFN4FN062YK", "062  台区线损率上限(Yorvale集抄)", 62},
        {8, "AFN4FN062V", "062  虚拟专网工作方式", 62},
        {8, "AFN4FN063", "063 配置低压居民电表参数", 63},
        {8, "AFN4FN063G", "063  终端地址和行政区域码", 63},
        {8, "AFN4FN064G", "064  TCP/UDP通讯方式", 64},
        {8, "AFN4FN064BT", "064  集中器每天预抄开始时间", 64},
        {9, "AFN4FN065", " 065 定时发送1类数据任务设置", 65},
        {9, "AFN4FN066", " 066 定时发送2类数据任务设置", 66},
        {9, "AFN4FN067", " 067 定时发送1类数据任务启动/停止设置", 67},
        {9, "AFN4FN068", " 068 定时发送2类数据任务启动/停止设置", 68},
        {9, "AFN4FN069", " 069 永久在线模式下周期内重拨次数", 69},
        {9, "AFN4FN070", " 070 SMS模式", 70},
        {9, "AFN4FN071", " 071 是否需要短信主动上送", 71},
        {10, "AFN4FN073", "073  电容器参数", 73},
        {10, "AFN4FN074", "074  电容器投切运行参数", 74},
        {10, "AFN4FN075", "075  电容器保护参数", 75},
        {10, "AFN4FN076", "076  电容器投切控制方式", 76},
        {10, "AFN4FN077", "077 是否需要Dorvan密码校验", 77},
        {10, "AFN4FN078", "078 是否需要Flash文件", 78},
        {10, "AFN4FN079", "079 调试模式/非调试模式设置", 79},
        {11, "AFN4FN081", "081  直流模拟量变比", 81},
        {11, "AFN4FN082", "082  直流模拟量限值", 82},
        {11, "AFN4FN083", "083  直流模拟量冻结参数", 83},
        {11, "AFN4FN084", "084  终端通信端口配置参数", 84},
        {11, "AFN4FN085_QV", "085  终端地址及行政区号设置", 85},
        {11, "AFN4FN088", "088  电能表资产编号(Ostrel)", 88},
        {12, "AFN4FN089COR", "089 终端逻辑地址(新376.1)", 89},
        {12, "AFN4FN089QV", "089 终端上行通信口通信参数 (Brenmoor)", 89},
        {12, "AFN4FN089GB", "089 终端电能表/交流采样装置配置参数", 89},
        {12, "AFN4FN089NT", "089 网络表费率系数", 89},
        {12, "AFN4FN090HT", "090 入户终端基本参数", 90},
        {12, "AFN4FN091HT", "091 入户终端用户基本信息", 91},
        {12, "AFN4FN090COR", "090 设置无线通信参数(新376.1)", 90},
        {12, "AFN4FN090GB", "090 终端集中抄表通信参数", 90},
        {12, "AFN4FN091COR", "091 终端地理位置信息(新376.1)", 91},
        {12, "AFN4FN092", "092 入户终端用户联系信息", 92},
        {12, "AFN4FN093", "093 入户终端用户用电信息", 93},
        {12, "AFN4FN094", "094 日零点剩余电量", 94},
        {12, "AFN4FN095", "095 入户终端中文信息", 95},
        {12, "AFN4FN096GB", "096 终端集中抄表重点户设置", 96},
        {13, "AFN4FN097GB", "097 终端集中抄表停抄/投抄设置", 97},
        {13, "AFN4FN97COR", "97 停电数据采集配置参数", 97},
        {13, "AFN4FN98COR", "98 停电事件甄别限值参数", 98},
        {13, "AFN4FN100", "100 终端阶梯参数", 100},
        {13, "mniN1041", "104 曲线冻结密度参数", 104},
        {13, "mniN1051", "105 电能表数据分级归类参数", 105},
        {13, "mniN1061", "106 电能表数据分级参数", 106},
        {13, "mniN1071", "107 电能表数据分级周期参数", 107},
        {14, "AFN4FN111", "111 集中器自维护定时任务参数", 111},
        {14, "AFN4FN112", "112 采集器与电能表参数对应关系", 112},
        // The set menu's F150 item sends the AFN 0AH F150 query.
        {19, "AFN4FN150", "150 测量点状态(新376.1)", 150, K::QueryFn, kAfn0A},
        {19, "mniN1514851", "151 485通信口配置", 151},
        {19, "mniN152sim1", "152 sim卡号码", 152},
        {21, "N1621", "162 终端设备编号等参数更改", 162},
        {25, "N1971", "197 设置终端名称", 197},
        {25, "N1981", "198 设置系统运行标识码", 198},
        {25, "N199APN1", "199 终端预设APN", 199},
        {26, "AFN4FN201", "201  终端地址设置", 201},
        {26, "AFN4FN203G", "203  通讯端口2配置参数", 203},
        {26, "AFN4FN202", "202  测量点事件发生和恢复的持续时间参数", 202},
        {26, "AFN4FN203", "203  扩展参数(Vavodo)", 203},
        {26, "AFN4FN204G", "204  终端电能表/交流采样装置增补", 204},
        {26, "AFN4FN204", "204  终端电能表/交流采样装置增补(Vavodo)", 204},
        {26, "AFN4FN205", "205  测量点各费率电能量底数配置", 205},
        {26, "N2061", "206  电压突变系数", 206},
        {26, "AFN4FN208G", "208  通讯类增补参数配置", 208},
        {26, "AFN4FN208", "208  通讯类增补参数配置(Vavodo)", 208},
        {27, "AFN4FN209", "209  CT参数配置", 209},
        {27, "AFN4FN210", "210  脉冲/状态量端口配置", 210},
        {27, "AFN4FN211", "211  月电量控轮次电量", 211},
        {27, "AFN4FN212", "212  控制开关参数", 212},
        {27, "AFN4FN213", "213  电控告警时间", 213},
        {27, "AFN4FN214", "214  功控判断和恢复延时", 214},
        {27, "AFN4FN215", "215  测量点限值补充参数(Vavodo)", 215},
        {27, "AFN4FN215G", "215  测量点限值补充参数", 215},
        {27, "AFN4FN216", "216  级联参数", 216},
        {28, "AFN4FN218", "218 扩展参数  ", 218},
        {28, "AFN4FN219COR", "219 LCD参数信息(Vavodo)", 219},
        {28, "AFN4FN219", "219 资产表号", 219},
        {28, "AFN4FN220WJ", "220 终端上行通道方式", 220},
        {28, "AFN4FN220", "220 数据ID的状态信息(Vavodo)", 220},
        {28, "AFN4FN221", "221 电表信息(Vavodo)", 221},
        {28, "N2221", "222 重点数据项(Vavodo)", 222},
        {28, "AFN4FN222", "222 参数版本(Vavodo)", 222},
        {28, "AFN4FN223COR", "223 表序号映射信息(Vavodo)", 223},
        {28, "N2191", "223 采集器是否带地址", 223},
        {28, "AFN4FN224COR", "224 trace配置记录(Vavodo)", 224},
        {28, "AFN4FN224", "224 终端地址码(Ostrel)", 224},
        {29, "AFN4FN225COR", "225 终端脉冲端口信息(Vavodo)", 225},
        {29, "AFN4FN226COR", "226 控制模块自定义参数Vavodo)", 226},
        {29, "AFN4FN227COR", "227 通信模块自定义参数Vavodo)", 227},
        {29, "AFN4FN229COR", "229 抄表模块自定义参数Vavodo)", 229},
        {30, "AFN4FN240", "240 终端逻辑地址", 240},
        {31, "AFN4FN241", "241 终端对电表对时机制的参数", 241},
        {31, "AFN4FN242", "242 终端对电表抄表机制的参数", 242},
        {31, "AFN4FN243", "243 终端sim卡号码", 243},
        // Its handler does nothing.
        {31, "AFN4FN244", "244 终端参数密码", 244, K::None, -1},
        {31, "AFN4FN250", "250 终端地址设置", 250},
        {101, "AFN4FN801", "801 终端抄读电压电流时段设置", 801},
    };
    for (const R& r : rows) {
        // The caption of group 2 of this menu carries a trailing blank.
        const std::string g = b.Group("AFN4", "AFN4", r.group, r.group == 2 ? "组2 " : "");
        // A row of kind None gets Fn 0 beside its AFN of -1, so F244 appears in the menu with its
        // number in the caption but carries no command.
        b.Item(r.name, g, r.caption, r.kind, r.afn, r.kind == K::None ? 0 : r.fn);
    }

    // This menu is not in kProtocolMenus, so the pass over the protocol menus in SetVisibility
    // skips it and its rows keep the visibility they are built with.
    b.Menu("AFNA4", "", "补抄参数指令");
    // The prefix "AFNA4" gives "AFNA4G1". The query menu's groups are named "AFNAG" and a number,
    // so the two cannot meet.
    const std::string g = b.Group("AFNA4", "AFNA4", 1);
    b.Item("AFNA4FN001", g, "001 月数据指定日", K::ParamSet, kAfnA4, 1);
    b.Item("AFNA4FN002", g, "002  补抄深度", K::ParamSet, kAfnA4, 2);
    b.Item("AFNA4FN003", g, "003  补抄阈值参数", K::ParamSet, kAfnA4, 3);
}

// ---------------------------------------------------------------- AFN 0AH

void QueryMenu(TBuilder& b) {
    b.Menu("AFNA", "", "查询参数(&A)");
    // Kinds: 0-7 QueryFn with that Pn kind; T1 / T2 counted tables; DC data configuration.
    constexpr int T1 = -1, T2 = -2, DC = -3;
    struct R {
        int group;
        const char* name;
        const char* caption;
        int fn;
        // One number for two things: 0 and above is the Pn kind of a plain query, below 0 selects
        // another kind of item. The negative values therefore stay clear of Pn kinds.
        int kind;
    };
    // A sample of the last column: F25 has Pn kind 2, F41 has 1, F49 has 4, F65 has 5 and F92 has
    // 7, while F10 is a counted table and F38 a data configuration. When a row is added, its Fn
    // alone does not decide this value.
    static const R rows[] = {
        {1, "AFNAFN001", "001 终通信参数设置", 1, 0},
        {1, "AFNAFN002", "002 终端中继转发设置", 2, 0},
        {1, "AFNAFN003", "003 主站IP地址和端口", 3, 0},
        {1, "AFNAFN004", "004 主站电话号码和短信中心号码", 4, 0},
        {1, "AFNAFN005", "005 终端消息认证参数配置", 5, 0},
        {1, "AFNAFN006", "006 终端组地址设置", 6, 0},
        {1, "AFNAFN007", "007 终端IP地址和端口", 7, 0},
        {1, "AFNAFN008", "008 终端上行通信工作方式", 8, 0},
        {2, "AFNAFN009", "009 终端事件记录配置设置", 9, 0},
        {2, "AFNAFN010", "010 终端电能表 交流采样装置配置参数", 10, T2},
        {2, "AFNAFN011", "011 终端脉冲配置参数", 11, T1},
        {2, "AFNAFN012", "012 终端状态量输入参数", 12, 0},
        {2, "AFNAFN013", "013 终端电压/电流模拟量配置参数", 13, T1},
        {2, "AFNAFN014", "014 终端总加组配置参数", 14, T1},
        {2, "AFNAFN015", "015 有功总电能量差动越限事件参数设置", 15, T1},
        {2, "AFNAFN016", "016 虚拟专网 用户名、密码", 16, 0},
        {3, "AFNAFN017", "017 终端保安定值", 17, 0},
        {3, "AFNAFN018", "018 终端时段功控定值浮动系数", 18, 0},
        {3, "AFNAFN019", "019 终端功控时段", 19, 0},
        {3, "AFNAFN020", "020 终端月电能量控定值浮动系", 20, 0},
        {3, "AFNAFN021", "021 终端电能量费率时段和费率数", 21, 0},
        {3, "AFNAFN022", "022 终端电能量费率", 22, 0},
        {3, "AFNAFN023", "023 终端催费告警参数", 23, 0},
        {4, "AFNAFN025", "025 测量点基本参数", 25, 2},
        {4, "AFNAFN026", "026 测量点限值参数", 26, 2},
        {4, "AFNAFN027", "027 测量点铜损、铁损参数", 27, 2},
        {4, "AFNAFN028", "028 测量点功率因数分段限值", 28, 2},
        {4, "AFNAFN029", "029 测量点失压、失流判断阀值", 29, 2},
        {4, "AFNAFN030", "030 越有功功率上限/上上限阀值", 30, 2},
        {4, "AFNAFN031", "031 载波从节点附属节点地址", 31, 2},
        {4, "AFNAFN032", "032 CT倍率", 32, 2},
        {5, "AFNAFN033", "033 终端抄表运行参数", 33, T1},
        {5, "AFNAFN034", "034 集中器下行通信模块的参数", 34, T1},
        {5, "AFNAFN035", "035 终端台区集中抄表重点户设置", 35, 0},
        {5, "AFNAFN036", "036 终端上行通信流量门限设置", 36, 0},
        {5, "AFNAFN037", "037 终端级联通信参数", 37, 0},
        {5, "AFNAFN038", "038 1类数据配置设置 （在终端支持的1类数据配置内）", 38, DC},
        {5, "AFNAFN039", "039 2类数据配置设置 （在终端支持的2类数据配置内）", 39, DC},
        {6, "AFNAFN041", "041 时段功控定值", 41, 1},
        {6, "AFNAFN042", "042 厂休功控参数", 42, 1},
        {6, "AFNAFN043", "043 功率控制的功率计算滑差时间", 43, 1},
        {6, "AFNAFN044", "044 营业报停控参数", 44, 1},
        {6, "AFNAFN045", "045 功控轮次设定", 45, 1},
        {6, "AFNAFN046", "046 月电量控定值(新376.1)", 46, 1},
        {6, "AFNAFN047", "047 购电量（费）控参数", 47, 1},
        {6, "AFNAFN048", "048 电控轮次设定", 48, 1},
        {7, "AFNAFN049", "049 功控告警时间", 49, 4},
        {8, "AFNAFN057", "057 终端声音告警允许∕禁止设置", 57, 0},
        {8, "AFNAFN058", "058 终端自动保电参数", 58, 0},
        {8, "AFNAFN059", "059 电能表异常判别阈值设定", 59, 0},
        {8, "AFNAFN060", "060 谐波限值", 60, 0},
        {8, "AFNAFN061", "061 直流模拟量接入参数", 61, 0},
        {8, "AFNAFN062YK", "062 台区线损率上限(Yorvale集抄)", 62, 0},
        {8, "AFNAFN063", "063 配置低压居民电表参数", 63, 0},
        {9, "AFNAFN065", "065 定时发送1类数据任务设置", 65, 5},
        {9, "AFNAFN066", "066 定时发送2类数据任务设置", 66, 5},
        {9, "AFNAFN067", "067 定时发送1类数据任务启动/停止设置", 67, 5},
        {9, "AFNAFN068", "068 定时发送2类数据任务启动/停止设置", 68, 5},
        {10, "AFNAFN073", "073 电容器参数", 73, 2},
        {10, "AFNAFN074", "074 电容器投切运行参数", 74, 2},
        {10, "AFNAFN075", "075 电容器保护参数", 75, 2},
        {10, "AFNAFN076", "076 电容器投切控制方式", 76, 2},
        {11, "AFNAFN081", "081 直流模拟量变比", 81, 3},
        {11, "AFNAFN082", "082 直流模拟量限值", 82, 3},
        {11, "AFNAFN083", "083 直流模拟量冻结参数", 83, 3},
        {11, "AFNAFN084", "084 终端通信端口配置参数", 84, T2},
        {11, "AFNAFN085_QV", "085 终端地址 (Brenmoor)", 85, 0},
        {12, "AFNAFN089COR", "089 终端逻辑地址(新376.1)", 89, 0},
        {12, "AFNAFN090COR", "090 设置无线通信参数(新376.1)", 90, 0},
        {12, "AFNAFN091COR", "091 终端地理位置信息(新376.1)", 91, 0},
        {12, "AFNAFN092", "092 入户终端用户联系信息", 92, 7},
        {12, "AFNAFN093", "093 入户终端用户用电信息", 93, 7},
        {12, "AFNAFN094", "094 日零点剩余电量", 94, 7},
        {12, "AFNAFN095", "095 入户终端中文信息", 95, 7},
        {13, "AFNAFN100", "100 终端阶梯参数", 100, 0},
        {13, "mniN1042", "104 曲线冻结密度参数", 104, 2},
        {14, "AFNAFN111", "111 集中器自维护定时任务参数", 111, 0},
        {14, "AFNAFN112", "112 采集器与电能表参数对应关系", 112, 0},
        {19, "AFNAFN150", "150 测量点状态(新376.1)", 150, 0},
        {21, "N1622", "162 终端设备编号等参数更改", 162, 0},
        {26, "AFNAFN201", "201 终端地址设置", 201, 0},
        {26, "AFNAFN202", "202 测量点事件发生和恢复的持续时间参数", 202, 0},
        {26, "AFNAFN203G", "203 通讯端口2配置参数", 203, 0},
        {26, "AFNAFN203", "203 扩展参数(Vavodo)", 203, 0},
        {26, "AFNAFN204G", "204 终端电能表/交流采样装置增补", 204, T2},
        {26, "AFNAFN204", "204 终端电能表/交流采样装置增补(Vavodo)", 204, 0},
        {26, "AFNAFN205", "205 测量点各费率电能量底数配置", 205, 2},
        {26, "N2062", "206  电压突变系数", 206, 0},
        {26, "AFNAFN208G", "208 通讯类增补参数配置", 208, 0},
        {26, "AFNAFN208", "208 通讯类增补参数配置(Vavodo)", 208, 0},
        {27, "AFNAFN209", "209 CT参数配置", 209, 0},
        {27, "AFNAFN210", "210 控制开关参数", 210, 4},
        {27, "AFNAFN211", "211 月电量控轮次电量", 211, 4},
        {27, "AFNAFN212", "212 控制开关参数", 212, 0},
        {27, "AFNAFN213", "213 电控告警时间", 213, 0},
        {27, "AFNAFN214", "214 功控判断和恢复延时", 214, 0},
        {27, "AFNAFN215G", "215 测量点限值补充参数", 215, 2},
        {27, "AFNAFN215", "215 测量点限值补充参数(Vavodo)", 215, 0},
        {27, "AFNAFN216", "216 级联参数", 216, 0},
        {28, "AFNAFN218", "218 扩展参数", 218, 0},
        {28, "AFNAFN219COR", "219 LCD参数信息(Vavodo)", 219, 0},
        {28, "AFNAFN219", "219 资产表号", 219, 0},
        {28, "AFNFN220WJ", "220 终端上行通道方式", 220, 0},
        {28, "AFNAFN220", "220 数据ID的状态信息(Vavodo)", 220, 2},
        {28, "AFNAFN221", "221 电表信息(Vavodo)", 221, 2},
        {28, "AFNAFN222", "222 参数版本", 222, 0},
        {28, "N2222", "222 重点数据项(Vavodo)", 222, 0},
        {28, "AFNAFN223COR", "223 表序号映射信息(Vavodo)", 223, 2},
        {28, "N2231", "223 采集器是否带地址", 223, 0},
        {28, "AFNAFN224COR", "224 trace配置记录(Vavodo)", 224, 0},
        {29, "AFNAFN225COR", "225 终端脉冲端口信息(Vavodo)", 225, 2},
        {29, "N225Vavodo1", "226 控制模块自定义参数Vavodo)", 226, 0},
        {30, "AFNAFN240", "240 终端逻辑地址", 240, 0},
        {31, "AFNAFN241", "241 终端对电表对时机制的参数", 241, 0},
        {31, "AFNAFN242", "242 终端对电表抄表机制的参数", 242, 0},
        {31, "AFNAFN243", "243 终端SIM卡号码", 243, 0},
        {31, "AFNAFN244", "244  终端参数密码", 244, 0},
        {31, "AFNAFN250", "250 终端地址设置", 250, 0},
        {101, "AFNAFN801", "801 终端抄读电压电流时段设置", 801, 0},
    };
    for (const R& r : rows) {
        // The group is created by its first row and found again by the following ones, so the
        // groups appear in the order of the table.
        const std::string g = b.Group("AFNA", "AFNA", r.group);
        // The three negative codes choose the kind of item and leave the Pn kind at 0. If one of
        // them fell through to the default, it would be stored as a negative Pn kind.
        switch (r.kind) {
            case T1:
                b.Item(r.name, g, r.caption, K::TableQuery1, kAfn0A, r.fn);
                break;
            case T2:
                b.Item(r.name, g, r.caption, K::TableQuery2, kAfn0A, r.fn);
                break;
            case DC:
                b.Item(r.name, g, r.caption, K::DataConfig, kAfn0A, r.fn);
                break;
            default:
                // F25 arrives here with kind 2 and becomes a QueryFn row of AFN 0AH, Fn 25 and Pn
                // kind 2.
                b.Item(r.name, g, r.caption, K::QueryFn, kAfn0A, r.fn, r.kind);
                break;
        }
    }
}

// ---------------------------------------------------------------- AFN 05H

void ControlMenu(TBuilder& b) {
    b.Menu("AFN5", "", "控制(&5)");
    // Kinds: 0 and 1 QueryFn with that Pn kind; E command with an editor; X no command.
    constexpr int E = -1, X = -2;
    struct R {
        const char* name;
        const char* caption;
        int fn;
        // As in the query table, 0 and above is a Pn kind and the negative values pick the sort of
        // item.
        int kind;
    };
    // F56 has three rows, and F57 and F58 have two each, with different contents under one number.
    // The names must differ, since the builder refuses a second row with the same one.
    static const R rows[] = {
        {"AFN5FN001", "001 遥控跳闸", 1, E},
        {"AFN5FN002", "002 允许合闸", 2, E},
        {"AFN5FN009", "009 时段功控投入", 9, E},
        {"AFN5FN010", "010 厂休功控投入", 10, 1},
        {"AFN5FN011", "011 营业报停功控投入", 11, 1},
        {"AFN5FN012", "012 当前功率下浮控投入", 12, E},
        {"AFN5FN015", "015 月电控投入", 15, 1},
        {"AFN5FN016", "016 购电控投入", 16, 1},
        {"AFN5FN017", "017 时段功控解除", 17, 1},
        {"AFN5FN018", "018 厂休功控解除", 18, 1},
        {"AFN5FN019", "019 营业报停功控解除", 19, 1},
        {"AFN5FN020", "020 当前功率下浮控解除", 20, 1},
        {"AFN5FN023", "023 月电控解除", 23, 1},
        {"AFN5FN024", "024 购电控解除", 24, 1},
        {"AFN5FN025", "025 终端保电投入", 25, E},
        {"AFN5FN026", "026 催费告警投入", 26, 0},
        {"AFN5FN027", "027 允许终端与主站通话", 27, 0},
        {"AFN5FN028", "028 终端剔除投入", 28, 0},
        {"AFN5FN029", "029 允许终端主动上报", 29, 0},
        {"AFN5FN030COR", "030 终端对电能表对时功能的开启与关闭", 30, E},
        {"AFN5FN031", "031 对时命令", 31, E},
        {"AFN5FN032", "032 中文信息", 32, E},
        {"AFN5FN033", "033 终端保电解除", 33, 0},
        // 034 to 038 carry the names of the AFN 05H catalogue.
        {"AFN5FN034", "034 催费告警解除", 34, 0},
        {"AFN5FN035", "035 禁止终端与主站通话", 35, 0},
        {"AFN5FN036", "036 终端剔除解除", 36, 0},
        {"AFN5FN037", "037 禁止终端主动上报", 37, 0},
        {"AFN5FN038", "038 激活连接", 38, 0},
        {"AFN5FN039", "039 命令终端断开连接", 39, 0},
        {"AFN5FN040", "040 对电表拉合闸", 40, E},
        {"AFN5FN041", "041 电容器控制投入", 41, E},
        {"AFN5FN042", "042 电容器控制切除", 42, E},
        {"AFN5FN049", "049 命令指定通信端口暂停抄表", 49, E},
        {"AFN5FN050", "050 命令指定通信端口恢复抄表", 50, E},
        {"AFN5FN051", "051 命令指定通信端口重新抄表", 51, E},
        {"AFN5FN052", "052 初始化指定通信端口下的全部中继路由信息", 52, E},
        {"AFN5FN053", "053 删除指定通信端口下的全部电表", 53, E},
        {"AFN5FN054C", "054 校准B相有功1.0L", 54, E},
        {"AFN5FN055C", "055 校准C相有功1.0L", 55, E},
        {"AFN5FN056C", "056 校准A相有功0.5L", 56, E},
        {"AFN5FN057C", "057 校准B相有功0.5L", 57, E},
        {"AFN5FN058C", "058 校准C相有功0.5L", 58, E},
        {"AFN5FN056", "056 集中器对电能表广播校时", 56, 0},
        {"AFN5FN056M", "056 对集中抄表的电能表进行对时", 56, E},
        {"mniF57ERC1", "F57  删除指定事件代码ERC下的全部事件", 57, E},
        {"AFN5FN058", "058 对集中抄表的电能表的遥控允许合闸", 58, X},
        {"AFN5FN060", "F60 切换到Shell", 60, 0},
        // Switches the terminal's console to RS232 on the serial port; no frame.
        {"AFN5FN061", "F61 切换到RS232", 61, E},
        {"AFN5FN062", "F62 手工备份", 62, 0},
        {"AFN5FN063", "F63 立即启动集中器自维护", 63, E},
        {"AFN5FN088", "088 GPRS升级", 88, E},
        {"AFN5FN090", "090 终端启动通信测试请求", 90, E},
        {"AFN5FN125", "125 参数备份", 125, 0},
        {"AFN5FN130", "130 终端运行投入", 130, 0},
        {"AFN5FN140", "140 终端退出运行", 140, 0},
        {"AFN5FN149", "149 电能表通信参数自动维护功能开启与关闭", 149, E},
        {"AFN5FN150", "150 复位测量点参数变更标志", 150, 0},
    };
    // The group follows from Fn: F25 gives (25 - 1) / 8 + 1 = 4 and F150 gives 149 / 8 + 1 = 19.
    // Groups without a row are not created, so their numbers have gaps. Rows of one group need not
    // be adjacent, as Group finds an existing one by name.
    for (const R& r : rows) {
        // Groups of eight Fn, as in the protocol.
        const std::string g = b.Group("AFN5", "AFN5", (r.fn - 1) / 8 + 1);
        // An editor row carries no Pn kind; its command is completed by the handler of kind
        // Control. An X row is added without AFN and Fn, so nothing can be sent from its values.
        // The rest can be sent from the row alone: F10 becomes a QueryFn of AFN 05H with Pn kind
        // 1.
        if (r.kind == E)
            b.Item(r.name, g, r.caption, K::Control, kAfn05, r.fn);
        else if (r.kind == X)
            b.Item(r.name, g, r.caption, K::None);
        else
            b.Item(r.name, g, r.caption, K::QueryFn, kAfn05, r.fn, r.kind);
    }
}

// ---------------------------------------------------------------- AFN 06H

void SecurityMenus(TBuilder& b) {
    // Items hang directly under the menu without groups, apart from F8, which is a menu of its
    // own.
    b.Menu("AFN6", "", "密钥协商(6)");
    b.Item("AFN6FN005", "AFN6", "005 读取终端随机数", K::Security, kAfn06, 5);
    b.Item("AFN6FN006", "AFN6", "006 公钥验证  1", K::Security, kAfn06, 6);
    b.Menu("AFN6FN008", "AFN6", "008 密钥更新");
    // The four items below share AFN 06H and F8. A handler that looks at the numbers alone cannot
    // tell them apart; it needs the row's name.
    b.Item("N7", "AFN6FN008", "主控公钥更新  3", K::Security, kAfn06, 8);
    b.Item("N8", "AFN6FN008", "主站公钥本地更新  4", K::Security, kAfn06, 8);
    b.Item("N10", "AFN6FN008", "主站公钥远程更新  5", K::Security, kAfn06, 8);
    b.Item("N11", "AFN6FN008", "终端对称密钥更新  7", K::Security, kAfn06, 8);
    b.Item("AFN6FN009", "AFN6", "009 终端非对称密钥注册  2", K::Security, kAfn06, 9);
    b.Item("AFN6FN010", "AFN6", "010 终端非对称密钥更新  6", K::Security, kAfn06, 10);
    b.Item("AFN6FN011", "AFN6", "011 获取终端信息(新376.1)", K::Security, kAfn06, 11);
    b.Item("AFN6FN012", "AFN6", "012 会话初始化/恢复(新376.1)", K::Security, kAfn06, 12);
    // Kind None and no AFN: the item is listed but stands for no command. F17 and F18 below are
    // entered in the same way.
    b.Item("AFN6FN013", "AFN6", "013 会话协商(新376.1)", K::None);
    b.Item("AFN6FN014", "AFN6", "014 对称密钥更新(新376.1)", K::Security, kAfn06, 14);
    b.Item("AFN6FN015", "AFN6", "015 终端证书更新(新376.1)", K::Security, kAfn06, 15);
    b.Item("AFN6FN016", "AFN6", "016 CA证书更新(新376.1)", K::Security, kAfn06, 16);
    b.Item("AFN6FN017", "AFN6", "017 内部认证(新376.1)", K::None);
    b.Item("AFN6FN018", "AFN6", "018 外部认证(新376.1)", K::None);
    b.Item("AFN6FN019", "AFN6", "019 状态切换(新376.1)", K::Security, kAfn06, 19);
    b.Item("AFN6FN020", "AFN6", "020 置离线计数器(新376.1)", K::Security, kAfn06, 20);
    b.Item("AFN6FN021", "AFN6", "021 转加密授权(新376.1)", K::Security, kAfn06, 21);

    // The procedure through the cipher machine.
    b.Menu("AFN6New", "", "密钥协商新(6)");
    // Opening and closing a device has no AFN, because these rows carry no command for a terminal.
    // The two opening items differ in name only.
    b.Item("N14", "AFN6New", "打开设备1", K::Security);
    b.Item("N21", "AFN6New", "打开设备2", K::Security);
    // Same AFN, Fn and kind as AFN6FN011, and N17 below repeats AFN6FN012. Handlers registered by
    // kind would treat the pairs alike; registering by name keeps the two procedures separate.
    b.Item("N16", "AFN6New", "获取终端信息", K::Security, kAfn06, 11);
    b.Item("N17", "AFN6New", "会话初始化及恢复", K::Security, kAfn06, 12);
    b.Item("N15", "AFN6New", "关闭设备", K::Security);
}

// ---------------------------------------------------------------- AFN 08H, 09H, 0BH, 0EH

void RequestMenus(TBuilder& b) {
    b.Menu("AFN9", "", "请求终端配置(&B)");
    // Indexed by Fn - 1, so the eight captions must stay in the order of F1 to F8.
    static const char* const g1[] = {"001  终端版本信息", "002  输入、输出及通信端口配置",
                                     "003  其他配置",     "004  参数配置",
                                     "005  控制配置",     "006  1类数据配置",
                                     "007  2类数据配置",  "008  事件记录配置"};
    std::string g = b.Group("AFN9", "AFN9", 1);
    // These names have no leading zeros: F1 is "AFN09F1", not "AFN09F001". Code that looks a row
    // up by name has to follow this.
    for (int fn = 1; fn <= 8; ++fn) b.Item("AFN09F" + IntToStr(fn), g, g1[fn - 1], K::QueryFn, kAfn09, fn);
    g = b.Group("AFN9", "AFN9", 2);
    b.Item("AFN09F9", g, "009  远程通信模块版本信息(新376.1)", K::QueryFn, kAfn09, 9);
    // F10 has two rows. The profile list at the end shows this one for type 1 and AFN09F10 for
    // type 0, so the two are not shown together by a profile.
    b.Item("AFN09F10COR", g, "010  本地通信模块版本信息(新376.1)", K::QueryFn, kAfn09, 10);
    b.Item("AFN09F10", g, "010  终端支持的通信端口配置", K::QueryFn, kAfn09, 10);
    b.Item("AFN09F11", g, "011  终端有效测量点(Ostrel)", K::QueryFn, kAfn09, 11);
    g = b.Group("AFN9", "AFN9", 4);
    b.Item("AFN09F25", g, "025  载波模块版本信息", K::QueryFn, kAfn09, 25);
    g = b.Group("AFN9", "AFN9", 31);
    b.Item("AFN09F248", g, "248  载波模块版本信息", K::QueryFn, kAfn09, 248);

    // A command of its own on the menu bar: DA and DT both 00 00.
    b.Item("AFN8", "", "请求被级联终端主动上报(&R)", K::QueryFn, 0x08, 0, 0);

    b.Menu("AFNB", "", "请求任务数据");
    b.Item("AFN0BF1", "AFNB", "F1  请求定时上报1类数据任务", K::QueryFn, kAfn0B, 1, 5);
    // The second 5 is a time kind, which this item needs as a QueryHistory. F1 above is a plain
    // QueryFn and has the Pn kind 5 alone.
    b.Item("AFN0BF2", "AFNB", "F2  请求定时上报2类数据任务", K::QueryHistory, kAfn0B, 2, 5, 5);
}

void EventMenu(TBuilder& b) {
    // The items sit directly under the menu; there are no groups. They share one kind, so one
    // handler can serve them and take the Fn from the row.
    b.Menu("AFNE", "", "3类数据(&E)");
    b.Item("AFNEFN001", "AFNE", "F1 请求重要事件", K::EventRequest, kAfn0E, 1);
    b.Item("AFNEFN002", "AFNE", "F2 请求一般事件", K::EventRequest, kAfn0E, 2);
    b.Item("AFNEFN003", "AFNE", "F3 按事件代码ERC请求事件", K::EventRequest, kAfn0E, 3);
    // Items no terminal type shows (see kProfileRows).
    b.Item("AFNEFN003N", "AFNE", "F3 内部事件", K::EventRequest, kAfn0E, 3);
    // The answers to F130 to F136 are printed by ShowExtEventAnswer, which finds the records of
    // these Fn by their own registries.
    b.Item("AFNEFN130", "AFNE", "F130 请求网络上下线记录", K::EventRequest, kAfn0E, 130);
    b.Item("AFNEFN131", "AFNE", "F131 请求网络故障记录", K::EventRequest, kAfn0E, 131);
    b.Item("AFNEFN132", "AFNE", "F132 请求时钟异常记录", K::EventRequest, kAfn0E, 132);
    b.Item("AFNEFN133", "AFNE", "F133 终端异常复位记录", K::EventRequest, kAfn0E, 133);
    b.Item("AFNEFN134", "AFNE", "F134 请求内部事件", K::EventRequest, kAfn0E, 134);
    b.Item("AFNEFN135", "AFNE", "F135 请求终端异常事件记录", K::EventRequest, kAfn0E, 135);
    b.Item("AFNEFN136", "AFNE", "F136 请求终端参数变更记录", K::EventRequest, kAfn0E, 136);
    b.Item("AFNEFN241", "AFNE", "F241 请求失压事件", K::EventRequest, kAfn0E, 241);
    b.Item("AFNEFN242", "AFNE", "F242 请求电子门锁报警事件", K::EventRequest, kAfn0E, 242);
}

// ---------------------------------------------------------------- AFN 0CH, 0DH, 1DH

// One item of the class-1 or class-2 menus before it is placed.
struct TDataItem {
    // Range fills the fields by position, so their order here is part of its code.
    int fn;
    std::string name;     // empty: the default name
    std::string caption;  // empty: from the catalogue
    int group = 0;        // 0: from the catalogue
    K kind;
    int pnKind;
    int timeKind = 0;
};

// Both ends are included, and a single Fn is written with the same number twice. Calling it again
// for an Fn adds a second item, which is how one number gets two menu entries; each of them then
// needs its own name.
void Range(std::vector<TDataItem>& v, int from, int to, K kind, int pnKind, int timeKind = 0) {
    for (int fn = from; fn <= to; ++fn) v.push_back({fn, "", "", 0, kind, pnKind, timeKind});
}

// Replaces the item of fn (or adds it when absent) with the given name, caption and group.
void Name(std::vector<TDataItem>& v, int fn, const std::string& name, const std::string& caption, int group = 0) {
    // Takes the first item of this Fn that has no name yet. Two calls for F12 therefore fill its
    // two items in turn, the first as AFNCF012 and the second as AFNCF012COR. When no unnamed item
    // is left, the build stops with a logic_error, so the Range calls must come first.
    for (TDataItem& it : v)
        if (it.fn == fn && it.name.empty()) {
            it.name = name;
            it.caption = caption;
            // Group 0 means that none was given, and PlaceDataItems then takes it from the
            // catalogue.
            if (group) it.group = group;
            return;
        }
    throw std::logic_error("menu table: no data item F" + IntToStr(fn));
}

// Captions by group: three digits and two blanks in groups 1-18; a blank, the digits and a
// blank in groups 19-21 (class 1 also 22-23); a blank, "F", the digits and a blank in the
// class-1 groups 24-28; the digits and one blank elsewhere.
std::string DataCaption(bool class1, int group, int fn, const std::string& name) {
    // With the name X, F5 in group 1 gives "005  X", and F186 in class-1 group 24 gives " F186 X".
    // In class 2, group 24 has no rule of its own and falls to the last line, giving the digits,
    // one blank and the name.
    if (group >= 1 && group <= 18) return D3(fn) + "  " + name;
    if ((group >= 19 && group <= 21) || (class1 && group >= 22 && group <= 23)) return " " + D3(fn) + " " + name;
    if (class1 && group >= 24 && group <= 28) return " F" + D3(fn) + " " + name;
    return D3(fn) + " " + name;
}

// Turns the collected items into rows in four steps: fill in the group, the caption and the name
// where they are missing, sort, create the groups, add the items. The list is taken by value
// because it is completed and sorted in place. The catalogue type is a template parameter so that
// class 1 and class 2 share this code.
template <class TCatalogue>
void PlaceDataItems(TBuilder& b, const std::string& menu, const std::string& groupPrefix, const std::string& itemPrefix,
                    bool class1, int afn, std::vector<TDataItem> items, const TCatalogue& catalogue) {
    for (TDataItem& it : items) {
        // May be negative for an Fn the catalogue does not have. That is an error only if
        // something has to be read from it: F801 brings its own group and caption and passes
        // without an entry.
        const int i = catalogue.IndexOfFn(it.fn);
        if (!it.group) {
            if (i < 0) throw std::logic_error("menu table: no catalogue entry F" + IntToStr(it.fn));
            it.group = catalogue.Objects(i).Group;
        }
        // The group must be settled before this point, because DataCaption chooses the form of the
        // text by it.
        if (it.caption.empty()) {
            if (i < 0) throw std::logic_error("menu table: no catalogue entry F" + IntToStr(it.fn));
            it.caption = DataCaption(class1, it.group, it.fn, catalogue.Objects(i).Name);
        }
        // Prefix "AFNCF" and Fn 25 give "AFNCF025". Of two items with one Fn, at most one may rely
        // on this default, or Add refuses the second.
        if (it.name.empty()) it.name = itemPrefix + D3(it.fn);
    }
    // Groups ascending; inside a group by Fn, a standard item before its variant.
    std::stable_sort(items.begin(), items.end(), [](const TDataItem& a, const TDataItem& c) {
        // Two items with the same group and Fn compare as equal, and the stable sort keeps them in
        // the order in which Range added them and Name named them. A plain sort could swap them.
        return a.group != c.group ? a.group < c.group : a.fn < c.fn;
    });
    for (const TDataItem& it : items) {
        // The items are sorted by now, so the groups are created in ascending order.
        const std::string g = b.Group(menu, groupPrefix, it.group);
        b.Item(it.name, g, it.caption, it.kind, afn, it.fn, it.pnKind, it.timeKind);
    }
}

void Class1Menu(TBuilder& b) {
    b.Menu("AFNC", "", "1类数据(&C)");
    std::vector<TDataItem> v;
    // The last number is the Pn kind, so ranges are split where it changes as well as where
    // numbers are missing. Fn outside every range, such as 104, 184 and 214, get no item. The
    // order of these calls does not show in the menu, since the items are sorted later.
    Range(v, 2, 14, K::QueryFn, 0);
    Range(v, 12, 12, K::QueryFn, 0);  // F12 has two items
    Range(v, 65, 67, K::QueryFn, 0);
    Range(v, 204, 204, K::QueryFn, 0);
    Range(v, 241, 245, K::QueryFn, 0);
    Range(v, 247, 247, K::QueryFn, 0);
    Range(v, 249, 251, K::QueryFn, 0);
    // From here on the same kind of query goes out with another Pn kind: 1 for these, then 2 and 3
    // further down.
    Range(v, 17, 24, K::QueryFn, 1);
    Range(v, 81, 84, K::QueryFn, 1);
    Range(v, 25, 49, K::QueryFn, 2);
    Range(v, 57, 58, K::QueryFn, 2);
    Range(v, 89, 103, K::QueryFn, 2);
    Range(v, 105, 120, K::QueryFn, 2);
    Range(v, 129, 162, K::QueryFn, 2);
    Range(v, 165, 183, K::QueryFn, 2);
    Range(v, 185, 203, K::QueryFn, 2);
    Range(v, 205, 213, K::QueryFn, 2);
    Range(v, 216, 225, K::QueryFn, 2);
    Range(v, 246, 246, K::QueryFn, 2);
    Range(v, 73, 73, K::QueryFn, 3);
    Range(v, 121, 121, K::QueryFn, 3);
    // F248 and F801 are of kind ResultView, so a handler for QueryFn rows does not get them.
    Range(v, 248, 248, K::ResultView, 0);
    Range(v, 801, 801, K::ResultView, 0);

    // A caption given here is used as it stands and does not pass through DataCaption, so the
    // digits and the blanks in front must be part of the text.
    Name(v, 11, "AFNCF011", "011  终端集中抄表状态信息");
    Name(v, 12, "AFNCF012", "012  终端网络信号品质");
    Name(v, 12, "AFNCF012COR", "012  控制输出回路开关接入状态量及变位标志(新376.1)");
    Name(v, 13, "AFNCF013COR", "013  搜索到的电表信息(新376.1)");
    Name(v, 14, "AFNCF014COR", "014  文件传输未收到数据段(新376.1)");
    Name(v, 117, "AFNCF117QZ", "117  小时冻结正向有功费率电能量示值(Dorvan)");
    Name(v, 118, "AFNCF118QZ", "118  小时冻结正向无功费率电能量示值(Dorvan)");
    // This name lacks the C its neighbours have after AFN. Lookups compare the whole name, so it
    // has to be asked for exactly like this.
    Name(v, 119, "AFNF119QZ", "119  小时冻结反向有功费率电能量示值(Dorvan)");
    Name(v, 120, "AFNF120QZ", "120  小时冻结反向无功费率电能量示值(Dorvan)");
    Name(v, 137, "AFNCF137", "137  上月（上一结算日）正向有功电能示值（总、费率1~M）");
    Name(v, 162, "AFNCF162", " 162 电能表日历时钟(新376.1)");
    Name(v, 165, "AFNCF165COR", " 165 电能表开关操作次数及时间(新376.1)");
    Name(v, 166, "AFNCF166COR", " 166 电能表参数修改次数及时间(新376.1)");
    Name(v, 169, "AFNCF169COR", " 169 集中抄表中继路由信息(新376.1)");
    Name(v, 170, "AFNCF170COR", " 170 集中抄表电表抄读信息(新376.1)");
    Name(v, 177, "AFNCF177COR", " 177 当前组合有功电能示值(总、费率1~M)(新376.1)");
    Name(v, 178, "AFNCF178COR", " 178 上1结算日组合有功电能示值(总、费率1~M)(新376.1)");
    Name(v, 179, "AFNCF179COR", " 179 当日电压统计数据(新376.1)");
    Name(v, 180, "AFNCF180COR", " 180 当月电压统计数据(新376.1)");
    Name(v, 186, "AFNCF186", " F186 最近十次B相失流记录");
    // The catalogue also lists F203 in group 16; the menu item is the group-26 one.
    Name(v, 203, "AFNCF203", " F203 最近十次C相过载记录", 26);
    Name(v, 204, "AFNCF204", " F204 MCWILL模块参数");
    Name(v, 216, "AFNCF216", " F216最近十次第4象限无功需量超限记录");
    Name(v, 245, "AFNCF245COR", "245 终端事件分类数据");
    Name(v, 248, "AFNCF248", "248 集中器下所有电表当前正向有功电能示值");
    // Group and caption are both given, so the catalogue is not needed for F801. It follows the
    // other groups because 101 is the highest number.
    Name(v, 801, "AFNCF801", "801 集中器下所有电表当前正向有功电能示值(带地址)", 101);
    Name(v, 249, "N2491", "249 读写falsh次数统计");
    Name(v, 250, "F2501", "250 内部综合信息");
    Name(v, 251, "F2511", "251 无线组网信息查询");

    // A local is enough: the captions are built into strings of their own, and nothing in the rows
    // points into the catalogue.
    const TD1ConstList catalogue;
    PlaceDataItems(b, "AFNC", "AFNC", "AFNCF", true, kAfn0C, std::move(v), catalogue);
}

void Class2Menu(TBuilder& b) {
    b.Menu("AFND", "", "2类数据(&D)");
    // Time kinds stored in the rows: 3 for the day-frozen items and 2 for the month-frozen ones.
    constexpr int Day = 3, Month = 2;
    std::vector<TDataItem> v;
    // Adds several ranges that share a time kind and a Pn kind. Each pair is a first and a last
    // Fn, so a single one is written as {43, 43}. The items become QueryHistory rows.
    const auto frozen = [&v](std::initializer_list<std::pair<int, int>> ranges, int time, int pn) {
        for (auto [from, to] : ranges) Range(v, from, to, K::QueryHistory, pn, time);
    };
    // The same for curves. They become QueryCurve rows and leave the time kind at 0, since the
    // kind of the row already tells that a curve is wanted.
    const auto curve = [&v](std::initializer_list<std::pair<int, int>> ranges, int pn) {
        for (auto [from, to] : ranges) Range(v, from, to, K::QueryCurve, pn);
    };
    // Day-frozen items with Pn kind 2; the two calls after it add those with Pn kinds 1 and 0. An
    // Fn belongs in one of these lists only: a second entry would make a second item with the same
    // default name, which Add refuses.
    frozen({{1, 12},
            {25, 32},
            {43, 43},
            {45, 46},
            {113, 118},
            {121, 123},
            {129, 129},
            {153, 156},
            {161, 176},
            {185, 192},
            {209, 211},
            {220, 220},
            {225, 225},
            {246, 247}},
           Day, 2);
    frozen({{57, 59}}, Day, 1);
    frozen({{41, 42}, {49, 50}, {53, 53}, {55, 55}, {217, 218}, {221, 221}, {241, 241}, {243, 243}, {249, 249}}, Day,
           0);
    // Month-frozen items, again split by Pn kind. F17 to F24 here stand beside F25 to F32 in the
    // day list, so neighbouring Fn can differ in time kind.
    frozen({{17, 24}, {33, 39}, {44, 44}, {130, 130}, {157, 160}, {177, 184}, {193, 196}, {201, 208}, {212, 216}},
           Month, 2);
    frozen({{60, 62}, {65, 66}}, Month, 1);
    frozen({{51, 52}, {54, 54}, {242, 242}, {250, 250}}, Month, 0);
    curve({{73, 76}}, 1);
    curve({{81, 95}, {97, 112}, {145, 152}, {219, 219}}, 2);
    curve({{138, 138}}, 3);
    Range(v, 248, 248, K::ResultView, 0);
    Range(v, 801, 801, K::ResultView, 0);

    Name(v, 31, "AFNDFN031", "031 日负载率率统计");
    // The group given here takes precedence over the catalogue's. F39, F45 and F46 below are
    // placed in the same way.
    Name(v, 32, "AFNDFN032", "032  日电能表断相数据", 4);
    Name(v, 39, "AFNDFN039", "039  月负载率统计", 5);
    Name(v, 45, "AFNDFN045", "045  铜损、铁损有功电能示值", 6);
    Name(v, 46, "AFNDFN046", "046  铜损、铁损有功电能示值", 6);
    Name(v, 55, "mniN21", "055  终端日集中抄表统计信息");
    Name(v, 109, "AFNDFN109", "109  测量点电压相位角曲线");
    Name(v, 110, "AFNDFN110", "110  测量点电流相位角曲线");
    Name(v, 149, "AFNDFN149", " 149 测量点正向有功费率电能量示值曲线(Dorvan)");
    Name(v, 150, "AFNDFN150", " 150 测量点正向无功费率电能量示值曲线(Dorvan)");
    Name(v, 151, "AFNDFN151", " 151 测量点反向有功费率电能量示值曲线(Dorvan)");
    Name(v, 152, "AFNDFN152", " 152 测量点反向无功费率电能量示值曲线(Dorvan)");
    Name(v, 161, "AFNDFN161", " 161 正向有功电能示值（总、费率1~M）");
    Name(v, 162, "AFNDFN162", " 162 正向无功（组合无功1）电能示值（总、费率1~M）");
    Name(v, 164, "AFNDFN164", " 164 反向无功（组合无功2）电能示值（总、费率1~M）");
    Name(v, 170, "AFNDFN170", "170 正向无功（组合无功1）电能示值");
    Name(v, 172, "AFNDFN172", "172 反向无功（组合无功2）电能示值（总、费率1~M）");
    Name(v, 180, "AFNDFN180", "180 反向无功（组合无功2）电能示值（总、费率1~M）");
    static const char* const zones[] = {"一", "二", "三", "四", "五", "六", "七", "八"};
    // Eight items in one loop: i = 2 names F203 "AFNDFN203" with the caption "203 第三时区冻结正向有功电能示值"
    // in group 26. The list of numerals must hold one entry for each step of i.
    for (int i = 0; i < 8; ++i)
        Name(v, 201 + i, "AFNDFN" + D3(201 + i), D3(201 + i) + " 第" + zones[i] + "时区冻结正向有功电能示值", 26);
    Name(v, 210, "AFNDFN210", "210 日冻结电能表购、用电信息(新376.1)");
    Name(v, 211, "AFNDFN211", "211 日冻结三相电压、电流不平衡度95%概率值(新376.1)");
    Name(v, 212, "AFNDFN212", "212 月冻结三相电压、电流不平衡度95%概率值(新376.1)");
    Name(v, 221, "mniN2211", "221 终端日冻结网络运行统计数据");
    Name(v, 225, "AFNDFN225", "225 日冻结电能表购、用电信息(Corrin)");
    Name(v, 247, "AFNDFN247", "247 电能表购用电信息(Pellam)");
    Name(v, 248, "AFNDFN248", "248 集中器下所有电表日冻结正向有功电能示值");
    Name(v, 801, "AFNDFN801", "801 集中器下所有电表日冻结正向有功电能示值(带地址)", 101);
    Name(v, 249, "N249falsh1", "249 读写falsh次数统计（日数据）");
    Name(v, 250, "N250falsh1", "250 读写falsh次数统计（月数据）");

    const TD2ConstList catalogue;
    // Passing false selects the class-2 captions, in which groups 22 to 28 have no forms of their
    // own.
    PlaceDataItems(b, "AFND", "AFND", "AFNDFN", false, kAfn0D, std::move(v), catalogue);
}

// Class-2 Fn again, under AFN 1DH. The rows have names of their own, because the names of the AFN
// 0DH items are already taken in the same table.
void RereadMenu(TBuilder& b) {
    b.Menu("AFN1D", "", "补抄2类数据");
    constexpr int Day = 3, Month = 2;
    struct G {
        const char* name;
        const char* caption;
    };
    static const G groups[] = {{"N12", "组1"},   {"N31", "组3"},   {"N131", "组13"}, {"N211", "组21"},
                               {"N231", "组23"}, {"N241", "组24"}, {"N251", "组25"}};
    // Made with Menu and not with Group, because these group names, such as N12 for group 1, do
    // not follow the prefix and number pattern.
    for (const G& g : groups) b.Menu(g.name, "AFN1D", g.caption);
    struct R {
        const char* group;
        const char* name;
        const char* caption;
        int fn;
        // Chooses the kind of the row as well as its time kind.
        int time;  // 0: curve
    };
    static const R rows[] = {
        {"N12", "N0051M1", "005  正向有功电能量（总、费率1~M）", 5, Day},
        {"N12", "N0071M1", "007  反向有功电能量（总、费率1~M）", 7, Day},
        {"N31", "N0211M1", "021  正向有功电能量（总、费率1~M）", 21, Month},
        {"N31", "N0231M1", "023  反向有功电能量（总、费率1~M）", 23, Month},
        {"N131", "N0971", "097  正向有功总电能量", 97, 0},
        {"N131", "N0991", "099  反向有功总电能量", 99, 0},
        {"N131", "N1011", "101  正向有功总电能示值", 101, 0},
        {"N131", "N1031", "103  反向有功总电能示值", 103, 0},
        {"N211", "N1611M1", " 161 正向有功电能示值（总、费率1~M）", 161, Day},
        {"N211", "N1631M1", " 163 反向有功电能示值（总、费率1~M）", 163, Day},
        {"N231", "N1771M1", "177 正向有功电能示值（总、费率1~M）", 177, Month},
        {"N231", "N1791M1", "179 反向有功电能示值（总、费率1~M）", 179, Month},
        {"N241", "N1851M1", "185 正向有功最大需量及发生时间（总、费率1~M）", 185, Day},
        {"N241", "N1871M1", "187 反向有功最大需量及发生时间（总、费率1~M）", 187, Day},
        {"N251", "N1931M1", "193 正向有功最大需量及发生时间（总、费率1~M）", 193, Month},
        {"N251", "N1951M1", "195 反向有功最大需量及发生时间（总、费率1~M）", 195, Month},
    };
    for (const R& r : rows) {
        // F5 has time 3 and becomes a QueryHistory row; F97 has 0 and becomes a QueryCurve row.
        // The Pn kind is 2 in both cases.
        if (r.time)
            b.Item(r.name, r.group, r.caption, K::QueryHistory, kAfn1D, r.fn, 2, r.time);
        else
            b.Item(r.name, r.group, r.caption, K::QueryCurve, kAfn1D, r.fn, 2);
    }
}

// ---------------------------------------------------------------- AFN 10H, 0FH, 54H

void ForwardMenus(TBuilder& b) {
    // Two groups: F1 stands alone in the first, and F9 to F13 share the second. This menu belongs
    // to the protocol menus, so both profiles show it.
    b.Menu("AFN10", "", "数据转发(&T)");
    std::string g = b.Group("AFN10", "AFN10", 1);
    b.Item("AFN10F001", g, " 001 透明转发", K::Forward, kAfn10, 1);
    g = b.Group("AFN10", "AFN10", 2);
    b.Item("AFN10F009", g, " 009 转发主站直接对电表的抄读数据命令", K::Forward, kAfn10, 9);
    b.Item("AFN10F010", g, " 010 转发主站直接对电表的遥控跳闸/允许合闸命令", K::Forward, kAfn10, 10);
    b.Item("AFN10F011", g, " 011 转发主站直接对电表的遥控送电命令", K::Forward, kAfn10, 11);
    b.Item("AFN10F012", g, " 012 对批量电表下发任务命令(新376.1)", K::Forward, kAfn10, 12);
    b.Item("AFN10F013", g, " 013 查询对批量电表下发任务的执行状态(新376.1)", K::Forward, kAfn10, 13);

    // Not a protocol menu: SetVisibility leaves it and its item as they are built.
    b.Menu("AFNF", "", "文件传输(F)");
    b.Item("AFNFFN001", "AFNF", " 001 文件传输方式1", K::FileTransfer, kAfn0F, 1);

    // No item of the program opens the class-4 data form; the menu stays empty.
    b.Menu("AFN54", "", "第4类数据设置参数(54)");
}

// ---------------------------------------------------------------- visibility and profiles

struct TProfileRow {
    const char* name;
    // Whether the item is visible before a terminal type has been chosen.
    bool design;
    // What choosing type 0 does to the item, with p1 below for type 1. Keep means that the choice
    // does not touch it, so the item stays as it was before, be that from the design or from an
    // earlier choice.
    V p0;
    V p1;
};

// The items the profiles of types 0 and 1 treat apart from the rest of the protocol menus.
const TProfileRow kProfileRows[] = {
    {"AFN5FN060", false, V::Show, V::Keep},   {"AFN5FN061", false, V::Show, V::Keep},
    {"AFN4FN203G", false, V::Show, V::Hide},  {"AFN4FN203", false, V::Hide, V::Show},
    {"AFN4FN204G", false, V::Show, V::Hide},  {"AFN4FN204", false, V::Keep, V::Show},
    {"AFN4FN208G", false, V::Show, V::Hide},  {"AFN4FN208", false, V::Hide, V::Show},
    {"AFN4FN215G", false, V::Show, V::Hide},  {"AFN4FN215", false, V::Hide, V::Show},
    {"AFN4FN219", true, V::Show, V::Hide},    {"AFN4FN219COR", true, V::Hide, V::Show},
    {"AFN4FN220", false, V::Show, V::Hide},   {"AFN4FN220WJ", true, V::Hide, V::Show},
    {"AFN4FN221", false, V::Keep, V::Show},   {"AFN4FN222", false, V::Show, V::Hide},
    {"N2221", true, V::Hide, V::Show},        {"N2191", true, V::Show, V::Hide},
    {"AFN4FN223COR", true, V::Hide, V::Show}, {"AFN4FN224", true, V::Show, V::Hide},
    {"AFN4FN224COR", true, V::Hide, V::Show}, {"AFN4FN225COR", true, V::Hide, V::Show},
    {"AFN4FN240", true, V::Keep, V::Show},    {"AFNAFN203G", false, V::Show, V::Hide},
    {"AFNAFN203", false, V::Hide, V::Show},   {"AFNAFN204G", false, V::Show, V::Hide},
    {"AFNAFN204", false, V::Hide, V::Show},   {"AFNAFN208G", false, V::Show, V::Hide},
    {"AFNAFN208", false, V::Hide, V::Show},   {"AFNAFN215G", false, V::Show, V::Hide},
    {"AFNAFN215", false, V::Hide, V::Show},   {"AFNAFN219", true, V::Show, V::Hide},
    {"AFNAFN219COR", true, V::Hide, V::Show}, {"AFNAFN220", false, V::Show, V::Hide},
    {"AFNFN220WJ", true, V::Hide, V::Show},   {"AFNAFN221", false, V::Hide, V::Show},
    {"AFNAFN222", false, V::Show, V::Hide},   {"N2222", true, V::Hide, V::Show},
    {"N2231", true, V::Show, V::Hide},        {"AFNAFN223COR", true, V::Hide, V::Show},
    {"AFNAFN224COR", true, V::Hide, V::Show}, {"AFNAFN225COR", true, V::Hide, V::Show},
    {"AFNAFN240", true, V::Keep, V::Show},    {"AFN09F10", true, V::Show, V::Hide},
    {"AFN09F10COR", true, V::Hide, V::Show},  {"AFNCF012", false, V::Show, V::Hide},
    {"AFNCF012COR", true, V::Hide, V::Show},
    // Commands with a form that no terminal type shows.
    {"AFN5FN040", false, V::Keep, V::Keep},   {"AFN5FN054C", false, V::Keep, V::Keep},
    {"AFN5FN055C", false, V::Keep, V::Keep},  {"AFN5FN056C", false, V::Keep, V::Keep},
    {"AFN5FN057C", false, V::Keep, V::Keep},  {"AFN5FN058C", false, V::Keep, V::Keep},
    {"AFN5FN056M", false, V::Keep, V::Keep},  {"AFN5FN088", false, V::Keep, V::Keep},
    {"AFNEFN003N", false, V::Keep, V::Keep},  {"AFNEFN130", false, V::Keep, V::Keep},
    {"AFNEFN131", false, V::Keep, V::Keep},   {"AFNEFN132", false, V::Keep, V::Keep},
    {"AFNEFN133", false, V::Keep, V::Keep},   {"AFNEFN134", false, V::Keep, V::Keep},
    {"AFNEFN135", false, V::Keep, V::Keep},   {"AFNEFN136", false, V::Keep, V::Keep},
    {"AFNEFN241", false, V::Keep, V::Keep},   {"AFNEFN242", false, V::Keep, V::Keep},
    {"AFN4FN064BT", false, V::Keep, V::Keep}, {"AFN4FN089GB", false, V::Keep, V::Keep},
    {"AFN4FN089NT", false, V::Keep, V::Keep}, {"AFN4FN090HT", false, V::Keep, V::Keep},
    {"AFN4FN091HT", false, V::Keep, V::Keep}, {"AFN4FN096GB", false, V::Keep, V::Keep},
    {"AFN4FN097GB", false, V::Keep, V::Keep},
    {"AFN4FN024", false, V::Keep, V::Keep},
    // The residential meter list of F63 and its query.
    {"AFN4FN063", false, V::Keep, V::Keep},   {"AFNAFN063", false, V::Keep, V::Keep},
    // Parameter editors that no terminal type shows.
    {"AFN4FN062V", false, V::Keep, V::Keep},  {"AFN4FN063G", false, V::Keep, V::Keep},
    {"AFN4FN064G", false, V::Keep, V::Keep},  {"AFN4FN069", false, V::Keep, V::Keep},
    {"AFN4FN070", false, V::Keep, V::Keep},   {"AFN4FN071", false, V::Keep, V::Keep},
    {"AFN4FN077", false, V::Keep, V::Keep},   {"AFN4FN078", false, V::Keep, V::Keep},
    {"AFN4FN079", false, V::Keep, V::Keep},   {"AFN4FN089QV", false, V::Keep, V::Keep},
    {"AFN4FN090GB", false, V::Keep, V::Keep},
};

// Set up when the program starts, before main. MenuTable reads it on its first call, so that call
// must not come from the start-up code of another source, where this list could still be empty.
const std::vector<std::string> kProtocolMenus = {"AFN5", "AFN4", "AFN1", "AFNA", "AFN9", "AFN8",
                                                 "AFNB", "AFNC", "AFND", "AFNE", "AFN10"};

// Runs after the last row has been added, because it needs the complete table: it first gives the
// protocol menus their common setting and then applies the exceptions from kProfileRows. In the
// other order the common setting would overwrite the exceptions.
void SetVisibility(TBuilder& b) {
    // The top-level menu each row belongs to.
    std::map<std::string, std::string> top;
    // One pass is enough because a parent stands before its children: AFN4FN001 finds AFN4G1,
    // which has already found AFN4. A parent out of order would make at throw.
    for (const TMenuRow& r : b.rows) top[r.Name] = r.Parent.empty() ? r.Name : top.at(r.Parent);
    const std::set<std::string> protocol(kProtocolMenus.begin(), kProtocolMenus.end());
    for (TMenuRow& r : b.rows) {
        // Rows under other menus, such as the system and key menus, keep the visibility they were
        // built with.
        if (!protocol.count(top[r.Name])) continue;
        // Hidden at design time, shown by both profiles with all their groups and items.
        if (r.Parent.empty()) r.Design = false;
        // The common case: either profile shows the row. Only the menu on the bar was hidden
        // above; its groups and items need no change for that, as they cannot be reached while it
        // is hidden.
        r.Profile0 = r.Profile1 = V::Show;
    }
    // "工具" is hidden at design time; every type choice shows it with "系统(&S)".
    b.Row("N1").Design = false;
    for (const TProfileRow& p : kProfileRows) {
        // An unknown name throws, so a row that is renamed in a menu has to be renamed in the
        // profile list too.
        TMenuRow& r = b.Row(p.name);
        r.Design = p.design;
        // Replaces the Show set above, also when the new value is Keep. With Design false and Keep
        // twice, as for AFN4FN024, the item starts hidden and neither profile brings it up.
        r.Profile0 = p.p0;
        r.Profile1 = p.p1;
    }
}

// The order of these calls is the order of the rows. SetVisibility has to be last, since it looks
// up items from nearly every menu.
std::vector<TMenuRow> BuildTable() {
    TBuilder b;
    SystemMenus(b);
    ResetMenu(b);
    SetMenu(b);
    QueryMenu(b);
    ControlMenu(b);
    SecurityMenus(b);
    RequestMenus(b);
    Class1Menu(b);
    Class2Menu(b);
    RereadMenu(b);
    EventMenu(b);
    ForwardMenus(b);
    SetVisibility(b);
    // The rows are a member of a local object and would be copied by a plain return; the move
    // hands the vector over.
    return std::move(b.rows);
}

}  // namespace

const std::vector<TMenuRow>& MenuTable() {
    // Built once, at the first call. A mistake in the tables therefore shows as a logic_error at
    // that moment and not when the program is loaded.
    static const std::vector<TMenuRow> table = BuildTable();
    return table;
}

const TMenuRow* FindMenuRow(const std::string& name) {
    // Points into the table, which is not changed after it has been built, so the addresses stay
    // good. It is made on the first search; later ones do not walk the rows.
    static const std::map<std::string, const TMenuRow*> index = [] {
        std::map<std::string, const TMenuRow*> m;
        for (const TMenuRow& r : MenuTable()) m[r.Name] = &r;
        return m;
    }();
    auto it = index.find(name);
    // Null for an unknown name, so the caller has to test the result.
    return it == index.end() ? nullptr : it->second;
}

const std::vector<std::string>& ProtocolMenus() { return kProtocolMenus; }

// Gives the changes a terminal type makes, as names with true for show and false for hide, and
// applies nothing itself. Type 0 lists AFN4FN203G with true and AFN4FN203 with false; type 1 has
// them the other way round.
std::vector<std::pair<std::string, bool>> MenuProfile(int termType) {
    std::vector<std::pair<std::string, bool>> changes;
    // For another type the list is empty, which leaves the menus as they are.
    if (termType != 0 && termType != 1) return changes;
    for (const TMenuRow& r : MenuTable()) {
        const TMenuVis v = termType == 0 ? r.Profile0 : r.Profile1;
        // A Keep row is left out, because an entry with either value would change it. AFN5FN061 is
        // therefore listed for type 0 and absent for type 1.
        if (v != TMenuVis::Keep) changes.emplace_back(r.Name, v == TMenuVis::Show);
    }
    return changes;
}

// A second call for the same name replaces the first handler. The name is not compared with the
// table, so one that matches no row is stored without a message and is simply not found.
void TMenuHandlers::SetByName(const std::string& name, Handler handler, const char* file) {
    byName_[name] = {std::move(handler), file};
}

// The fallback for a whole kind: it serves the rows that neither a name nor a row test claims.
// Here too the last registration wins.
void TMenuHandlers::SetByKind(TMenuKind kind, Handler handler, const char* file) {
    byKind_[kind] = {std::move(handler), file};
}

void TMenuHandlers::SetForRows(TMenuKind kind, const std::string& key, Serves serves, Handler handler,
                               const char* file) {
    // The first registration for a kind creates its empty list.
    auto& list = forRows_[kind];
    for (auto& r : list)
        if (r.Key == key) {
            // The key is known already, so the entry is replaced where it stands. Its place
            // matters: Lookup takes the first entry whose test accepts the row, and a new place
            // could change which of two overlapping tests wins.
            r.Rows = std::move(serves);
            r.Run = std::move(handler);
            r.File = file;
            return;
        }
    // A new key goes to the end and is asked after the earlier ones.
    list.push_back({key, std::move(serves), std::move(handler), file});
}

// Goes from the most particular registration to the most general: the row's own name, then the
// tests for its kind, then the kind itself. It returns the handler with a note of where it came
// from. The pointer leads into the stored registrations, so it should be used before another one
// is set.
std::pair<const TMenuHandlers::Handler*, TMenuHandlers::TSource> TMenuHandlers::Lookup(const TMenuRow& row) const {
    // An entry that holds an empty function counts as absent, and the search goes on. Registering
    // an empty handler under a name therefore gives the row back to the more general ones.
    if (auto it = byName_.find(row.Name); it != byName_.end() && it->second.Run)
        return {&it->second.Run, {TWay::ByName, "", it->second.File}};
    if (auto it = forRows_.find(row.Kind); it != forRows_.end())
        for (const TRowsHandler& r : it->second)
            if (r.Run && r.Rows && r.Rows(row)) return {&r.Run, {TWay::ForRows, r.Key, r.File}};
    if (auto it = byKind_.find(row.Kind); it != byKind_.end() && it->second.Run)
        return {&it->second.Run, {TWay::ByKind, "", it->second.File}};
    // Nothing serves this row. Find then returns null, and its caller has to test for that.
    return {nullptr, {}};
}

const TMenuHandlers::Handler* TMenuHandlers::Find(const TMenuRow& row) const { return Lookup(row).first; }

// Uses the same search as Find, so the source reported belongs to the handler that would run.
TMenuHandlers::TSource TMenuHandlers::SourceOf(const TMenuRow& row) const { return Lookup(row).second; }

TMenuHandlers& MenuHandlers() {
    // One set of handlers for the program, created at the first call, so registrations made from
    // different places meet in the same object whatever their order.
    static TMenuHandlers handlers;
    return handlers;
}
