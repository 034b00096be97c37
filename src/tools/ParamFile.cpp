/*
 * Saves the pages of terminal parameters to an ini file and reads them back. WritePage runs the
 * TWriter method of the page, which turns control values into section and key entries;
 * TPageReader::Read runs the matching TReadSteps method, which parses the entries and puts them
 * into the reader's current values and its changes. Sections whose keys map one to one onto
 * controls are described once, in templates that take the writer or the reader. The composed
 * entries are built in TWriter and taken apart in TReadSteps, so a change of format has to be made
 * in both.
 */
#include "tools/ParamFile.h"

#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "platform/IniFile.h"

namespace ParamFile {

namespace {
// Texts are cut by position as QString, where mid and left count characters; in the UTF-8 of
// std::string one Chinese character takes several bytes.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
QString L(const char* s) { return QString::fromUtf8(s); }

// ---- the key texts -------------------------------------------------------------------------

constexpr const char* kF1 = "F1 终端通讯参数";
// These texts are the section names in the file, not captions alone: with one character changed,
// values saved before are no longer found.
constexpr const char* kF2 = "F2 终端中继转发设置";
constexpr const char* kF3 = "F3 主站IP地址和端口";
constexpr const char* kF4 = "F4 主站电话号码和短信中心号码";
constexpr const char* kF5 = "F5 终端密码设置";
constexpr const char* kF6 = "F6 终端组地址设置";
constexpr const char* kF7 = "F7 终端抄表日设置";
constexpr const char* kF8 = "F8 终端事件记录配置";
constexpr const char* kF9 = "F9 终端配置表";
constexpr const char* kF10 = "F10 终端电能表/交流采样装置配置参数";
constexpr const char* kF11 = "F11 终端脉冲配置";
constexpr const char* kF12 = "F12 终端状态量输入";
constexpr const char* kF13 = "F13 终端电压/电流模拟量配置参数";
constexpr const char* kF14 = "F14 总加组配置";
// The members of a group have a section of their own, because the reader gets a table's row count
// from the number of keys in its section.
constexpr const char* kF14Items = "F14 总加组配置参数";
constexpr const char* kF15 = "F15 有功总电能量差动越限事件参数设置";
constexpr const char* kF16 = "F16 虚拟专网用户名、密码";
constexpr const char* kF17 = "F17 终端保安定值";
constexpr const char* kF19 = "F19 终端时段功控定值浮动系数";
constexpr const char* kF20 = "F20 终端月电量控制值浮动系数";
constexpr const char* kF21 = "F21 终端电能费率时段和费率数";
constexpr const char* kF22 = "F22 终端电能量费率";
constexpr const char* kF23 = "F23 终端催费告警参数";
constexpr const char* kF24 = "F24 终端抄表间隔设置";
constexpr const char* kF25 = "F25 测量点基本参数";
constexpr const char* kF26 = "F26 测量点限值参数";
constexpr const char* kF27 = "F27 测量点数据冻结参数";
constexpr const char* kF28 = "F28 测量点功率因数分段限值";
constexpr const char* kF33 = "F33 总加组数据冻结参数";
constexpr const char* kF42 = "F42 厂休功控参数";
constexpr const char* kF43 = "F43 功率控制的功率计算滑差时间";
constexpr const char* kF44 = "F44 营业报停控参数";
constexpr const char* kF45 = "F45 功控轮次设定";
constexpr const char* kF46 = "F46 月电量控定值";
constexpr const char* kF47 = "F47 购电量控参数";
constexpr const char* kF48 = "F48 电控轮次设定";
constexpr const char* kF73 = "F73 电容器参数";
constexpr const char* kF74 = "F74 电容器投切运行参数";
constexpr const char* kF75 = "F75 电容器保护参数";
constexpr const char* kF76 = "F76 电容器投切控制方式";
constexpr const char* kF81 = "F81 直流模拟量输入变比";
constexpr const char* kF82 = "F82 直流模拟量限值";
// A section apart from the limits of F82, although both carry the same number; the density goes
// here and the limits go there.
constexpr const char* kF82Freeze = "F82 直流模拟量冻结参数";

// A key (or control) list: key text, control name.
struct TKey {
    const char* Key;
    const char* Control;
};

// Shared by Page0 of the writer and of the reader, so an entry added here is both saved and
// loaded.
const TKey kF1Keys[] = {{"RTS", "F1RTS"},       {"传输延时时间", "F1Delay"}, {"超时时间", "F1Timeout"},
                        {"重发次数", "F1Retry"}};
const TKey kF3Keys[] = {{"主用IP地址", "F3MainIP"}, {"端口1", "F3Port1"},      {"备用IP地址", "F3BakIP"},
                        {"端口2", "F3Port2"},       {"网关地址", "F3GateIP"},  {"端口3", "F3Port3"},
                        {"代理服务器地址", "F3ProxyIP"}, {"端口4", "F3Port4"}, {"APN", "F3APN"}};
const TKey kF4Keys[] = {{"主站手机号码", "F4Phone"}, {"短信中心号码", "F4SMS"}};
const TKey kF5Keys[] = {{"消息认证方案号", "F5Scheme"}, {"消息认证方案参数", "F5Param"}};
const TKey kF9Keys[] = {{"电能表/交流采样装置配置总块数", "F9Meters"},
                        {"脉冲配置路数", "F9Pulses"},
                        {"电压/电流模拟量配置总路数", "F9Analogs"},
                        {"总加组配置总组数", "F9Groups"}};
const TKey kF16Keys[] = {{"虚拟专网用户名", "F16User"}, {"虚拟专网密码", "F16Pswd"}};

// Sub-page keys: the text after "测量点N-" (or the like), and the control base name.
const TKey kF25Keys[] = {{"电压互感器倍率:", "F25PT"},
                         {"电流互感器倍率:", "F25CT"},
                         {"额定电压:", "F25Volt"},
                         {"最大电流:", "F25Cur"}};
// The position decides the control: the first key belongs to F26Edit1, the last to F26Edit13. A
// key put in between would shift the ones after it to other edits.
const char* const kF26Keys[] = {"电压合格上限:",
                                "电压合格下限:",
                                "电压上上限（过压门限）:",
                                "电压下下限（欠压门限）:",
                                "相电流上上限（过流门限）:",
                                "零序电流上限:",
                                "相电流上限（额定电流门限）:",
                                "三相电压不平衡限值:",
                                "三相电流不平衡限值:",
                                "连续失压时间限值:",
                                "电压断相门限:",
                                "视在功率上上限:",
                                "视在功率上限:"};
const TKey kF33Keys[] = {{"总加组有功功率数据冻结密度", "F33Active"},
                         {"总加组无功功率数据冻结密度", "F33Reactive"},
                         {"总加组有功电能量数据冻结密度", "F33ActiveEnergy"},
                         {"总加组无功电能量数据冻结密度", "F33ReactiveEnergy"}};
// As with F26, the place in the list is the number of the edit, counted from 1.
const char* const kF74Keys[] = {"目标功率因数", "投入无功功率门限", "切除无功功率门限", "延时时间", "动作时间间隔"};
const char* const kF75Keys[] = {"过电压",           "过电压回差值",           "欠电压",
                                "欠电压回差值",     "总畸变电流含有率上限",   "总畸变电流含有率越限回差值",
                                "总畸变电压含有率上限", "总畸变电压含有率越限回差值"};

// F47: key, control of total-add group 1, and the items of a choice (none for an edit).
struct TChoiceKey {
    const char* Key;
    const char* Control;
    // A function rather than the list itself, so this table does not depend on the lists having
    // been built; they are made at their first call.
    const QStringList& (*Items)();
};
const TChoiceKey kF47Keys[] = {{"购电单号", "F47No", nullptr},          {"追加/刷新标志", "F47Flag", FlagItems},
                               {"购电量（费）值", "F47Value", nullptr},    {"单位1", "F47Unit1", UnitItems},
                               {"报警门限值", "F47Alarm", nullptr},        {"单位2", "F47Unit2", UnitItems},
                               {"跳闸门限值", "F47Trip", nullptr},         {"单位3", "F47Unit3", UnitItems}};

// Table sections: the key label and the field of each column, in key order.
struct TColumn {
    const char* Key;
    const char* Field;
};
enum class TFieldKind { Text, Int, Int64, Float };
struct TTableSection {
    const char* Section;
    const char* DataSet;
    // The number of columns also tells the reader how many keys make one row, so a column added
    // here changes how existing files are divided into rows.
    std::vector<TColumn> Columns;
};
const TTableSection kF2Table{kF2, "ZFClientDataSet", {{"转发地址", "ZFAddress"}}};
// The first text of a pair is the key without its row number and the second the field: the
// measuring point of row 3 is stored under "测量点3".
const TTableSection kF10Table{kF10,
                              "F10ClientDataSet",
                              {{"序号", "IDX"},
                               {"测量点", "OWNER"},
                               {"端口号", "COMMPORT"},
                               {"通讯规约", "PROTTYPE"},
                               {"通信速率", "Commbuta"},
                               {"485通讯地址", "COMMADDR"},
                               {"通信密码", "COMMPSWD"},
                               {"整数位个数", "D2D3"},
                               {"小数位个数", "D0D1"},
                               {"电能费率个数", "D4D7"}}};
const TTableSection kF11Table{kF11,
                              "F11DataSet",
                              {{"脉冲输入端口号", "PORT"}, {"测量点号", "OWNER"}, {"脉冲属性", "ATTR"}, {"电表常数k", "MeterConst"}}};
const TTableSection kF13Table{kF13,
                              "F13DataSet",
                              {{"所属测量点号", "OWNER"},
                               {"电压/电流模拟量输入端口号", "PORT"},
                               {"电压/电流模拟量属性", "ATTR"}}};
const TTableSection kF14Table{kF14, "F14DataSet", {{"序号", "IDX"}}};
const TTableSection kF14ItemTable{
    kF14Items, "F14ItemDataSet", {{"序号", "IDX"}, {"测量点", "OWNER"}, {"类型", "ZFDIR"}, {"运算", "OP"}}};
const TTableSection kF15Table{kF15,
                              "F15DataSet",
                              {{"有功总电能量差动组号", "cdzh"},
                               {"对比总加组号", "IDX"},
                               {"差动越限相对偏差值", "DIFF1"},
                               {"参照总加组号", "OWNER"},
                               {"时间跨度", "TIMERG"},
                               {"对比方法", "CMPKIND"},
                               {"差动越限绝对偏差值", "DIFF2"}}};

// The type of a table field, for the conversion of what the file gives it.
TFieldKind KindOf(const std::string& dataSet, const std::string& field) {
    // Lists the text fields alone. A field not found here counts as Int at the end of the
    // function, so a new text column that is not entered would fail to convert.
    static const std::map<std::string, std::vector<std::string>> texts = {
        {"ZFClientDataSet", {"ZFAddress"}},
        {"F10ClientDataSet", {"Commbuta", "PROTTYPE", "COMMPSWD", "D0D1", "D2D3"}},
        {"F11DataSet", {"ATTR"}},
        {"F13DataSet", {"ATTR"}},
        {"F14ItemDataSet", {"ZFDIR", "OP"}},
        {"DLFLClientDataSet", {"EXP", "PRCUNIT"}},
        {"PNFrzClientDataSet", {"FNEXP"}},
        {"ClientDataSet1", {"Dxp", "LookVal"}},
    };
    // The one field read in 64 bits; it is tested before the map, which does not list it.
    if (dataSet == "F10ClientDataSet" && field == "COMMADDR") return TFieldKind::Int64;
    if (dataSet == "ClientDataSet1" && field == "Val") return TFieldKind::Float;
    const auto it = texts.find(dataSet);
    if (it != texts.end())
        for (const auto& f : it->second)
            if (f == field) return TFieldKind::Text;
    return TFieldKind::Int;
}

// What a numeric field keeps of a text: the number as the field shows it; an empty text
// leaves the field empty; any other text raises ConversionError.
std::string FieldText(const std::string& dataSet, const std::string& field, const std::string& text) {
    // Tested before the conversions, because an empty cell is valid in a numeric field and must
    // not be converted.
    if (text.empty()) return text;
    switch (KindOf(dataSet, field)) {
        case TFieldKind::Text:
            return text;
        case TFieldKind::Int:
            // Converting there and back normalizes the number: "007" becomes "7".
            return IntToStr(StrToInt(text));
        case TFieldKind::Int64:
            return IntToStr(StrToInt64(text));
        case TFieldKind::Float:
            return FloatToStr(StrToFloat(text));
    }
    // Each kind has returned above; this gives the function a result on the path the compiler
    // still sees.
    return text;
}

// ---- value encodings -----------------------------------------------------------------------

std::string Pad2(const std::string& text) {
    // "7" becomes "07" and an empty text "00"; two or more characters stay as they are. The
    // entries made from it are cut by position when read.
    QString t = Q(text);
    while (t.size() < 2) t.prepend(QLatin1Char('0'));
    return S(t);
}

// The numbers of the ticked boxes (box(i) for i = 1 … count), joined by ",".
std::string NumberList(const TControlValues& v, const std::function<std::string(int)>& box, int count, int digits) {
    // With boxes 1, 3 and 12 ticked the result is "01,03,12" for two digits. The width has to be
    // the one the reader passes to Ticks for the same key.
    std::string text;
    for (int i = 1; i <= count; ++i)
        if (v.Checked(box(i))) text += (digits == 2 ? Format("%.2d", i) : IntToStr(i)) + ",";
    // Takes off the comma after the last number; with nothing ticked there is none and the text
    // stays empty.
    if (!text.empty()) text.pop_back();
    return text;
}

// The numbers of a list: pieces of digits characters every digits + 1 characters.
std::vector<int> ListNumbers(const std::string& text, int digits) {
    const QString t = Q(text);
    std::vector<int> numbers;
    // For two digits the pieces start at 0, 3 and 6, so "01,03,12" gives 1, 3 and 12. The
    // character between the pieces is skipped without a look at it.
    for (int i = 0; i < t.size(); i += digits + 1) numbers.push_back(static_cast<int>(StrToInt(S(t.mid(i, digits)))));
    return numbers;
}

// The text between from and to; empty when either is missing.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    // From "序号A,费率:2,单位:B" the marks ",费率:" and ",单位:" give "2". The end mark is searched after
    // the start mark, so an earlier occurrence does not count.
    const size_t a = text.find(from);
    if (a == std::string::npos) return {};
    const size_t start = a + from.size();
    const size_t b = text.find(to, start);
    if (b == std::string::npos) return {};
    return text.substr(start, b - start);
}

std::string After(const std::string& text, const std::string& from) {
    const size_t a = text.find(from);
    // Runs to the end of the text, so the last part of a composed entry may hold commas itself.
    return a == std::string::npos ? std::string() : text.substr(a + from.size());
}

// A key as it names its field: without the colon some keys end in ("测量点1-电压合格上限:").
std::string KeyLabel(std::string key) {
    if (!key.empty() && key.back() == ':') key.pop_back();
    return key;
}

std::string ItemText(const QStringList& items, int index) {
    // A combo box without a choice has index -1, which gives an empty text instead of an access
    // outside the list.
    return index >= 0 && index < items.size() ? S(items[index]) : std::string();
}

int IndexOr(const QStringList& items, const std::string& text, int otherwise) {
    const int i = static_cast<int>(items.indexOf(Q(text)));
    return i < 0 ? otherwise : i;
}

// ---- keys written and read alike: Io is the writer or the reader ---------------------------

template <class Io>
void F3ToF6(Io& io) {
    // Io is TWriter or TReadSteps. Both have an Edit with the same parameters, which stores the
    // control in one and fills it in the other, so one list of keys serves both directions.
    for (const TKey& k : kF3Keys) io.Edit(kF3, k.Key, k.Control);
    for (const TKey& k : kF4Keys) io.Edit(kF4, k.Key, k.Control);
    for (const TKey& k : kF5Keys) io.Edit(kF5, k.Key, k.Control);
    for (int i = 1; i <= 8; ++i) io.Edit(kF6, "No" + IntToStr(i), "F6No" + IntToStr(i));
}

// Edits base1, base2 … of the sub-page under the keys p + keys[0], p + keys[1] …
template <class Io, size_t K>
void Numbered(Io& io, const char* section, const std::string& p, const char* const (&keys)[K], const std::string& base) {
    // Keys count from 0 and controls from 1: on sub-page 2, keys[0] of F74 is stored as
    // "测量点2-目标功率因数" and belongs to F74Edit1_2.
    for (size_t i = 0; i < K; ++i) io.Edit(section, p + keys[i], io.N(base + IntToStr(static_cast<int64_t>(i + 1))));
}

template <class Io>
void F25F26(Io& io) {
    // The sub-page number is part of the key, so the values of several measuring points lie side
    // by side in one section.
    const std::string p = "测量点" + io.Num() + "-";
    for (const TKey& k : kF25Keys) io.Edit(kF25, p + k.Key, io.N(k.Control));
    io.Combo(kF25, p + "电源接线方式:", io.N("F25Wiring"), WiringItems());
    Numbered(io, kF26, p, kF26Keys, "F26Edit");
}

template <class Io>
void F28(Io& io) {
    const std::string p = "测量点" + io.Num() + "-";
    io.Edit(kF28, p + "功率因数分段限值1", io.N("F28Limit1"));
    io.Edit(kF28, p + "功率因数分段限值2", io.N("F28Limit2"));
}

template <class Io>
void F33(Io& io) {
    const std::string p = "测量点" + io.Num() + "-";
    // The final 0 is for the reader, which shows the first item when the text is absent or
    // unknown; the writer ignores it.
    for (const TKey& k : kF33Keys) io.Combo(kF33, p + k.Key, io.N(k.Control), F33Items(), 0);
}

template <class Io>
void F47(Io& io) {
    // The control is that of group 1 whatever sub-page is shown, and the key has no group number,
    // so the file holds one set of F47 values.
    for (const TChoiceKey& k : kF47Keys)
        k.Items ? io.Combo(kF47, k.Key, Sub(k.Control, 1), k.Items()) : io.Edit(kF47, k.Key, Sub(k.Control, 1));
}

template <class Io>
void F74F75(Io& io) {
    const std::string p = "测量点" + io.Num() + "-";
    Numbered(io, kF74, p, kF74Keys, "F74Edit");
    Numbered(io, kF75, p, kF75Keys, "F75Edit");
}

template <class Io>
void F81F82(Io& io) {
    // One analog input is spread over three sections, held together by the number in the key.
    const std::string p = "模拟量" + io.Num() + "-";
    io.Edit(kF81, p + "直流模拟量变比", io.N("F81Ratio"));
    io.Edit(kF82, p + "直流模拟量上限", io.N("F82Upper"));
    io.Edit(kF82, p + "直流模拟量下限", io.N("F82Lower"));
    io.Combo(kF82Freeze, p + "直流模拟量冻结密度", io.N("F82Freeze"), F82FreezeItems(), 0);
}

// ---- writing -------------------------------------------------------------------------------

class TWriter {
public:
    // Keeps references only, so the file, the values and the state must outlive the writer;
    // WritePage uses it within one call.
    TWriter(IniFile& ini, const TControlValues& v, const TPageState& state) : ini_(ini), v_(v), s_(state) {}

    // One profile write. A text the file cannot hold is refused naming its field by its section
    // and key ("F16 虚拟专网用户名、密码的“虚拟专网用户名”"), or by field (a table's row and
    // column); the form's batch drops the page's earlier writes with it.
    void Put(const char* section, const std::string& key, const std::string& value, const std::string& field = {},
             const std::string& edit = {}) {
        // Without a field name the key stands in quotes, its final colon removed: "额定电压:" of
        // sub-page 1 in F25 is reported as “测量点1-额定电压”.
        const std::string label = std::string(section) + "的" + (field.empty() ? "“" + KeyLabel(key) + "”" : field);
        try {
            ini_.WriteString(section, key, value, label);
        } catch (const IniFile::Unsavable& e) {
            // Passes the message on together with the name of the control the text came from; that
            // name stays empty for entries composed of several values or taken from a table.
            throw TRefusedValue(e.what(), edit);
        }
    }
    void Edit(const char* section, const std::string& key, const std::string& control) {
        Put(section, key, v_.Text(control), {}, control);
    }
    void Combo(const char* section, const std::string& key, const std::string& control, const QStringList& items,
               int /*otherwise: the reader's*/ = -1) {
        // The file gets the text of the item, not its index, so the wording in the item lists is
        // part of the file format.
        Put(section, key, ItemText(items, v_.Index(control)));
    }
    void Table(const TTableSection& t, const TControlValues::TRows& rows) {
        int r = 0;
        for (const auto& row : rows) {
            ++r;
            for (const TColumn& c : t.Columns) {
                const auto it = row.find(c.Field);
                // A cell the row lacks is still written, as an empty value. Each row then adds one
                // key per column, which the reader relies on when it divides the key count by the
                // columns.
                Put(t.Section, c.Key + IntToStr(r), it == row.end() ? std::string() : it->second,
                    "第" + IntToStr(r) + "行“" + c.Key + "”");
            }
        }
    }
    std::string N(const std::string& base) const { return Sub(base, s_.SubPage); }
    std::string Num() const { return IntToStr(s_.SubPage); }
    // An entry made of a table row's cells, named by its row.
    static std::string RowField(size_t row) { return "第" + IntToStr(static_cast<int64_t>(row)) + "行"; }

    void Page0() {
        for (const TKey& k : kF1Keys) Edit(kF1, k.Key, k.Control);
        // With both boxes ticked the important events win, as the key holds a single text.
        if (v_.Checked("F1ImpReport"))
            Put(kF1, "通讯服务标志", "主动上报重要事件");
        else if (v_.Checked("F1GenReport"))
            Put(kF1, "通讯服务标志", "主动上报一般事件");
        Edit(kF1, "心跳周期", "F1Heart");
        Table(kF2Table, v_.Rows(kF2Table.DataSet));
        F3ToF6(*this);
        Put(kF7, "Date", NumberList(v_, [](int i) { return "F7Day" + IntToStr(i); }, 31, 2));
        // Hour 8 and minute 30 are stored as "0830"; the padding keeps the minute at the third
        // character, where Time looks for it.
        Put(kF7, "终端抄表时间", Pad2(v_.Text("F7Hour")) + Pad2(v_.Text("F7Minute")));
        Put(kF8, "记录", NumberList(v_, [](int i) { return "F8Rec" + IntToStr(i); }, 29, 2));
        Put(kF8, "重要", NumberList(v_, [](int i) { return "F8Imp" + IntToStr(i); }, 29, 2));
    }

    void Page1() {
        for (const TKey& k : kF9Keys) Edit(kF9, k.Key, k.Control);
        Table(kF10Table, v_.Rows(kF10Table.DataSet));
        Table(kF11Table, v_.Rows(kF11Table.DataSet));
        Put(kF12, "状态量接入标志位", NumberList(v_, [](int i) { return "F12Acc" + IntToStr(i); }, 8, 1));
        Put(kF12, "状态量属性标志位", NumberList(v_, [](int i) { return "F12Attr" + IntToStr(i); }, 8, 1));
        Put(kF12, "状态量告警标志位", NumberList(v_, [](int i) { return "F12Alarm" + IntToStr(i); }, 8, 1));
        Table(kF13Table, v_.Rows(kF13Table.DataSet));
        Table(kF14Table, v_.Rows(kF14Table.DataSet));
        // The members shown: those of the selected group.
        TControlValues::TRows members;
        // Without a selected group no member is written. Otherwise the table's rows are filtered
        // by the group's number in IDX.
        if (s_.F14Group)
            for (const auto& row : v_.Rows(kF14ItemTable.DataSet))
                if (row.count("IDX") && row.at("IDX") == *s_.F14Group) members.push_back(row);
        Table(kF14ItemTable, members);
        Table(kF15Table, v_.Rows(kF15Table.DataSet));
        for (const TKey& k : kF16Keys) Edit(kF16, k.Key, k.Control);
    }

    void Page2() {
        Edit(kF17, "保安定值", "F17Edit");
        Put(kF19, "时段功控定值浮动系数", v_.Text("F19Coef") + "," + ItemText(DirItems(), v_.Index("F19Dir")));
        // The key text is the same as in F19; the section keeps the two apart, and Coefficient
        // reads both under this one key.
        Put(kF20, "时段功控定值浮动系数", v_.Text("F20Coef") + "," + ItemText(DirItems(), v_.Index("F20Dir")));
        for (int col = 0; col < 4; ++col)
            for (int i = 0; i < 12; ++i) {
                // The slots are numbered across four columns but visited column by column: 0, 4, 8
                // up to 44, then 1, 5 and so on, covering 0 to 47 once each.
                const int k = i * 4 + col;
                Combo(kF21, SlotKey(k), "F21Slot" + IntToStr(k), RateItems());
            }
        Edit(kF21, "费率数", "F21Count");
        const auto& rates = v_.Rows("DLFLClientDataSet");
        // At most 14 rates are stored, the number the reader asks for.
        for (size_t k = 0; k < rates.size() && k < 14; ++k) {
            const auto& row = rates[k];
            // A row need not have every field; a missing one counts as empty here, where at()
            // alone would throw.
            const auto f = [&row](const char* field) { return row.count(field) ? row.at(field) : std::string(); };
            // The labels between the values are the marks by which the reader finds the rate and
            // the unit, so they must match those in its Page2.
            Put(kF22, "各费率" + IntToStr(static_cast<int64_t>(k + 1)),
                "序号" + f("EXP") + ",费率:" + f("IDX") + ",单位:" + f("PRCUNIT"), RowField(k + 1));
        }
        std::string hours;
        for (int h = 0; h < 24; ++h)
            if (v_.Checked("F23Hour" + IntToStr(h))) hours += HourCaption(h) + ",";
        Put(kF23, "告警时段", hours);
        Edit(kF24, "抄表间隔", "F24Edit");
    }

    void Page3() {
        const std::string p = "测量点" + Num() + "-";
        F25F26(*this);
        int k = 0;
        for (const auto& row : v_.Rows("PNFrzClientDataSet")) {
            const auto f = [&row](const char* field) { return row.count(field) ? row.at(field) : std::string(); };
            // Counts from 1 without gaps, because the reader stops at the first number that has no
            // FN.
            ++k;
            Put(kF27, p + "冻结参数" + IntToStr(k), "FN:" + f("FN") + ",冻结密度:" + f("FRZ") + ",说明:" + f("FNEXP"),
                RowField(static_cast<size_t>(k)));
        }
        F28(*this);
    }

    void Page4() { F33(*this); }

    void Page5() {
        // The colon here is the full-width one and belongs to the key; the reader builds the same
        // prefix.
        const std::string p = "总加组" + Num() + "：";
        Edit(kF42, p + "厂休控定值", N("F42Limit"));
        Put(kF42, p + "限电起始时间", Pad2(v_.Text(N("F42Hour"))) + Pad2(v_.Text(N("F42Minute"))));
        Edit(kF42, p + "限电持续时间", N("F42Duration"));
        // The box name gets the day first and the sub-page last: day 3 of group 2 is F42Day3_2.
        Put(kF42, p + "每周限电日", NumberList(v_, [this](int i) { return N("F42Day" + IntToStr(i)); }, 7, 1));
        Edit(kF43, p + "功率控制的功率计算滑差时间", N("F43Edit"));
        const auto date = [this](const char* which) {
            const std::string b = std::string("F44") + which;
            // Month and day are padded because the reader cuts by position: four characters of
            // year, a dash, two of month, a dash, then the day.
            return v_.Text(N(b + "Year")) + "-" + Pad2(v_.Text(N(b + "Month"))) + "-" + Pad2(v_.Text(N(b + "Day")));
        };
        Put(kF44, p + "报停起始时间", date("Start"));
        Put(kF44, p + "报停结束时间", date("End"));
        Edit(kF44, p + "报停控功率定值", N("F44Power"));
        Put(kF45, p + "功控轮次标志位", NumberList(v_, [this](int i) { return N("F45Turn" + IntToStr(i)); }, 8, 1));
        // F46 to F48: once, from the controls of total-add group 1.
        Edit(kF46, "月电量控定值", Sub("F46Edit", 1));
        // The two boxes stand for items 0 and 1 of UnitItems, and the text of the item is what is
        // stored.
        if (v_.Checked(Sub("F46Unit1", 1)))
            Put(kF46, "单位", S(UnitItems()[0]));
        else if (v_.Checked(Sub("F46Unit2", 1)))
            Put(kF46, "单位", S(UnitItems()[1]));
        F47(*this);
        Put(kF48, "电控轮次标志位", NumberList(v_, [](int i) { return Sub("F48Turn" + IntToStr(i), 1); }, 8, 1));
    }

    void Page9() {
        const std::string num = Num(), p = "测量点" + num + "-";
        const auto& caps = v_.Rows("ClientDataSet1");
        // Rows past the sixteenth are not stored; the reader asks for the same 16.
        for (size_t k = 0; k < caps.size() && k < 16; ++k) {
            const auto& row = caps[k];
            const auto f = [&row](const char* field) { return row.count(field) ? row.at(field) : std::string(); };
            // Three parts in fixed order. The reader takes the mode from between the two labels
            // and the value from after the second, and does not take back the leading Dxp.
            Put(kF73, "测量点" + num + "参数值" + IntToStr(static_cast<int64_t>(k + 1)),
                f("Dxp") + ",补偿方式:" + f("LookVal") + ",补偿数值:" + f("Val"), RowField(k + 1));
        }
        F74F75(*this);
        std::string mode;
        for (int i = 0; i < F76Items().size(); ++i)
            if (v_.Checked(N("F76Mode" + IntToStr(i)))) mode = S(F76Items()[i]);
        Put(kF76, p + "当前状态", mode);
    }

    void Page10() { F81F82(*this); }

private:
    IniFile& ini_;
    const TControlValues& v_;
    const TPageState& s_;
};

// ---- reading -------------------------------------------------------------------------------

class TReadSteps {
public:
    // Mirrors TWriter under the same method names, which is what lets the shared templates take
    // either one.
    explicit TReadSteps(TPageReader& r) : r_(r) {}

    std::string Get(const char* section, const std::string& key) { return r_.Value(section, key); }
    void Edit(const char* section, const std::string& key, const std::string& control) {
        // A missing key reads as an empty text and is set too, so the edit is emptied rather than
        // left with its former value.
        r_.Set(control, Get(section, key));
    }
    void Combo(const char* section, const std::string& key, const std::string& control, const QStringList& items,
               int otherwise = -1) {
        // A combo box is set by its index as text; -1 stands for no choice when the caller gives
        // no other default.
        r_.Set(control, IntToStr(IndexOr(items, Get(section, key), otherwise)));
    }
    // Ticks the box of each number of the list (numbers without a box are passed over).
    std::string Ticks(const char* section, const std::string& key, const std::function<std::string(int)>& box, int count,
                      int digits) {
        // Returns the raw text so that a caller can tell an empty list and skip the entries that
        // depend on it.
        const std::string text = Get(section, key);
        for (int n : ListNumbers(text, digits))
            if (n >= 1 && n <= count) r_.Set(box(n), "1");
        return text;
    }
    void Table(const TTableSection& t) {
        // Thirty keys in F10 with its ten columns make 3 rows. The division drops a remainder, so
        // keys that do not fill a row add none.
        const int rows = r_.Count(t.Section) / static_cast<int>(t.Columns.size());
        for (int r = 1; r <= rows; ++r) {
            TControlValues::TRow row;
            for (const TColumn& c : t.Columns)
                row[c.Field] = FieldText(t.DataSet, c.Field, Get(t.Section, c.Key + IntToStr(r)));
            // Appended after the rows the table already has in the current values.
            r_.Rows(t.DataSet).push_back(std::move(row));
            // Needed because the row went into the current values alone; a table without rows in
            // the file is not marked as changed.
            r_.Touch(t.DataSet);
        }
    }
    // Characters 1-2 the hour, 3-4 the minute, shown without leading zero.
    void Time(const std::string& text, const std::string& hour, const std::string& minute) {
        const QString t = Q(text);
        // "0830" gives 8 and 30: converting to a number and back drops the leading zero that Pad2
        // added.
        r_.Set(hour, IntToStr(StrToInt(S(t.mid(0, 2)))));
        r_.Set(minute, IntToStr(StrToInt(S(t.mid(2, 2)))));
    }
    // "5,上浮": the coefficient, then the direction by the two characters after the comma.
    void Coefficient(const char* section, const std::string& coef, const std::string& dir) {
        const QString t = Q(Get(section, "时段功控定值浮动系数"));
        const qsizetype comma = t.indexOf(QLatin1Char(','));
        r_.Set(coef, S(comma < 0 ? t : t.left(comma)));
        // Without a comma the whole text is the coefficient and the direction keeps its choice.
        if (comma < 0) return;
        const int i = static_cast<int>(DirItems().indexOf(t.mid(comma + 1, 2)));
        if (i >= 0) r_.Set(dir, IntToStr(i));
    }
    std::string N(const std::string& base) const { return Sub(base, r_.N()); }
    std::string Num() const { return IntToStr(r_.N()); }

    void Page0() {
        for (const TKey& k : kF1Keys) Edit(kF1, k.Key, k.Control);
        const std::string flag = Get(kF1, "通讯服务标志");
        // Ticks the box that matches; with any other text neither box is set here.
        if (flag == "主动上报重要事件") r_.Set("F1ImpReport", "1");
        if (flag == "主动上报一般事件") r_.Set("F1GenReport", "1");
        Edit(kF1, "心跳周期", "F1Heart");
        Table(kF2Table);
        F3ToF6(*this);
        // The time only with days, and converted only when present.
        if (!Ticks(kF7, "Date", [](int i) { return "F7Day" + IntToStr(i); }, 31, 2).empty()) {
            const std::string time = Get(kF7, "终端抄表时间");
            if (!time.empty()) Time(time, "F7Hour", "F7Minute");
        }
        // The important events are read only when the list of recorded ones has an entry.
        if (!Ticks(kF8, "记录", [](int i) { return "F8Rec" + IntToStr(i); }, 29, 2).empty())
            Ticks(kF8, "重要", [](int i) { return "F8Imp" + IntToStr(i); }, 29, 2);
    }

    void Page1() {
        for (const TKey& k : kF9Keys) Edit(kF9, k.Key, k.Control);
        Table(kF10Table);
        Table(kF11Table);
        // A chain: the attributes are read only after a non-empty access list, the alarms only
        // when both lists before them have entries.
        if (!Ticks(kF12, "状态量接入标志位", [](int i) { return "F12Acc" + IntToStr(i); }, 8, 1).empty() &&
            !Ticks(kF12, "状态量属性标志位", [](int i) { return "F12Attr" + IntToStr(i); }, 8, 1).empty())
            Ticks(kF12, "状态量告警标志位", [](int i) { return "F12Alarm" + IntToStr(i); }, 8, 1);
        Table(kF13Table);
        Table(kF14Table);
        Table(kF15Table);
        Table(kF14ItemTable);
        for (const TKey& k : kF16Keys) Edit(kF16, k.Key, k.Control);
    }

    void Page2() {
        Edit(kF17, "保安定值", "F17Edit");
        Coefficient(kF19, "F19Coef", "F19Dir");
        Coefficient(kF20, "F20Coef", "F20Dir");
        for (int col = 0; col < 4; ++col)
            for (int i = 0; i < 12; ++i) {
                const int k = i * 4 + col;
                // A slot that is absent or has an unknown text gets item 0, the first rate.
                Combo(kF21, SlotKey(k), "F21Slot" + IntToStr(k), RateItems(), 0);
            }
        Edit(kF21, "费率数", "F21Count");
        auto& rates = r_.Rows("DLFLClientDataSet");
        // Fills the rows that are already there and adds none; EXP keeps the value the row had,
        // since only the rate and the unit are taken from the file.
        for (size_t k = 0; k < 14 && k < rates.size(); ++k) {
            const std::string v = Get(kF22, "各费率" + IntToStr(static_cast<int64_t>(k + 1)));
            rates[k]["IDX"] = FieldText("DLFLClientDataSet", "IDX", Between(v, ",费率:", ",单位:"));
            rates[k]["PRCUNIT"] = After(v, ",单位:");
            r_.Touch("DLFLClientDataSet");
        }
        const QString hours = Q(Get(kF23, "告警时段"));
        // One step is the 11 characters of HourCaption and the comma after it, so i stands at the
        // start of an hour each time.
        for (qsizetype i = 0; i < hours.size(); i += 12) {
            // " 8" before a single digit: the blank is no part of the number.
            const int h = static_cast<int>(StrToInt(S(hours.mid(i, 2).trimmed())));
            // An hour outside the day has no box and is passed over.
            if (h >= 0 && h <= 23) r_.Set("F23Hour" + IntToStr(h), "1");
        }
        Edit(kF24, "抄表间隔", "F24Edit");
    }

    void Page3() {
        const std::string p = "测量点" + Num() + "-";
        F25F26(*this);
        for (int k = 1; k <= 100; ++k) {
            const std::string v = Get(kF27, p + "冻结参数" + IntToStr(k));
            const std::string fn = Between(v, "FN:", ",冻结密度:");
            // The first number without an FN ends the list; entries after a gap are not looked at.
            // 100 bounds the search.
            if (fn.empty()) break;
            // The row gets an empty PN, for which the file has no value; the description comes
            // last in the entry and may therefore contain commas.
            TControlValues::TRow row{{"PN", ""},
                                     {"FN", FieldText("PNFrzClientDataSet", "FN", fn)},
                                     {"FRZ", FieldText("PNFrzClientDataSet", "FRZ", Between(v, "冻结密度:", ",说明"))},
                                     {"FNEXP", After(v, "说明:")}};
            r_.Rows("PNFrzClientDataSet").push_back(std::move(row));
            r_.Touch("PNFrzClientDataSet");
        }
        F28(*this);
    }

    void Page4() { F33(*this); }

    void Page5() {
        const std::string p = "总加组" + Num() + "：";
        Edit(kF42, p + "厂休控定值", N("F42Limit"));
        Time(Get(kF42, p + "限电起始时间"), N("F42Hour"), N("F42Minute"));
        Edit(kF42, p + "限电持续时间", N("F42Duration"));
        Ticks(kF42, p + "每周限电日", [this](int i) { return N("F42Day" + IntToStr(i)); }, 7, 1);
        Edit(kF43, p + "功率控制的功率计算滑差时间", N("F43Edit"));
        const auto date = [this](const std::string& text, const char* which) {
            QString t = Q(text);
            const std::string b = std::string("F44") + which;
            r_.Set(N(b + "Year"), S(t.left(4)));
            // Removes the year and its dash, five characters, so the month stands in front; three
            // more go before the day is taken.
            t.remove(0, 5);
            r_.Set(N(b + "Month"), S(t.left(2)));
            t.remove(0, 3);
            r_.Set(N(b + "Day"), S(t));
        };
        date(Get(kF44, p + "报停起始时间"), "Start");
        date(Get(kF44, p + "报停结束时间"), "End");
        Edit(kF44, p + "报停控功率定值", N("F44Power"));
        Ticks(kF45, p + "功控轮次标志位", [this](int i) { return N("F45Turn" + IntToStr(i)); }, 8, 1);
        Edit(kF46, "月电量控定值", Sub("F46Edit", 1));
        const int unit = static_cast<int>(UnitItems().indexOf(Q(Get(kF46, "单位"))));
        if (unit >= 0) {
            // Both boxes are set, one to 1 and the other to 0, so a former choice is cleared. An
            // unknown unit leaves both alone.
            r_.Set(Sub("F46Unit1", 1), unit == 0 ? "1" : "0");
            r_.Set(Sub("F46Unit2", 1), unit == 1 ? "1" : "0");
        }
        F47(*this);
        Ticks(kF48, "电控轮次标志位", [](int i) { return Sub("F48Turn" + IntToStr(i), 1); }, 8, 1);
    }

    void Page9() {
        const std::string num = Num(), p = "测量点" + num + "-";
        auto& caps = r_.Rows("ClientDataSet1");
        // The table of compensation modes comes with the control values, not from the file; Dep
        // holds the name and Idx the number belonging to it.
        const auto& modes = r_.Rows("ClientDataSet2");
        for (size_t k = 0; k < 16 && k < caps.size(); ++k) {
            const std::string v = Get(kF73, "测量点" + num + "参数值" + IntToStr(static_cast<int64_t>(k + 1)));
            // The mode by its name; a name that is no mode leaves none.
            const std::string name = Between(v, "补偿方式:", ",补偿数值:");
            std::string flag;
            for (const auto& m : modes)
                if (!name.empty() && m.count("Dep") && m.at("Dep") == name) flag = m.count("Idx") ? m.at("Idx") : "";
            // Flag takes the mode's Idx, and the name in LookVal is kept only with it, so number
            // and name agree or are both empty.
            caps[k]["Flag"] = flag;
            caps[k]["LookVal"] = flag.empty() ? std::string() : name;
            caps[k]["Val"] = FieldText("ClientDataSet1", "Val", After(v, ",补偿数值:"));
            r_.Touch("ClientDataSet1");
        }
        F74F75(*this);
        // A missing or unknown state ticks the first mode, box 0.
        const int mode = IndexOr(F76Items(), Get(kF76, p + "当前状态"), 0);
        r_.Set(N("F76Mode" + IntToStr(mode)), "1");
    }

    void Page10() { F81F82(*this); }

private:
    TPageReader& r_;
};

}  // namespace

// ---- shared definitions --------------------------------------------------------------------

bool Stored(int page) { return page <= 5 || page == 9 || page == 10; }

// The one place that forms the name of a control on a sub-page: "F25PT" and 3 give "F25PT_3".
std::string Sub(const std::string& base, int n) { return base + "_" + IntToStr(n); }

const QStringList& DirItems() {
    // Both texts are two characters long, which Coefficient counts on when it takes two characters
    // after the comma.
    static const QStringList items{L("上浮"), L("下浮")};
    return items;
}
const QStringList& RateItems() {
    // Built once, at the first call: 费率1 to 费率14.
    static const QStringList items = [] {
        QStringList l;
        for (int i = 1; i <= 14; ++i) l << L("费率") + QString::number(i);
        return l;
    }();
    return items;
}
const QStringList& WiringItems() {
    static const QStringList items{L("三相三线"), L("三相四线"), L("单相表")};
    return items;
}
const QStringList& F33Items() {
    static const QStringList items{L("不冻结"), L("15、30、45、0"), L("30、0"), L("0")};
    return items;
}
const QStringList& FlagItems() {
    static const QStringList items{L("追加"), L("刷新")};
    return items;
}
const QStringList& UnitItems() {
    // The order matters for F46, where item 0 belongs to the box F46Unit1 and item 1 to F46Unit2.
    static const QStringList items{L("kWh、厘"), L("MWh、元")};
    return items;
}
const QStringList& F76Items() {
    // The index of an item is the number at the end of its box's base name, so F76Mode2 stands for
    // 闭锁.
    static const QStringList items{L("当前控制"), L("远方遥控"), L("闭锁"), L("解锁")};
    return items;
}
const QStringList& F82FreezeItems() {
    static const QStringList items{L("不冻结"), L("每15分钟"), L("每30分钟"), L("每60分钟")};
    return items;
}

// k counts half hours from midnight: 0 gives "0:00-0:30", 1 gives "0:30-1:00" and 47 gives
// "23:30-24:00". The hour has no leading zero, the minutes have two digits.
std::string SlotKey(int k) { return Format("%d:%.2d-%d:%.2d", k / 2, k % 2 * 30, (k + 1) / 2, (k + 1) % 2 * 30); }

// The hours are padded with a blank, not a zero, so 8 gives " 8.00- 9.00" and each caption has 11
// characters. Writer and reader of the alarm hours depend on that width.
std::string HourCaption(int h) { return Format("%2d.00-%2d.00", h, h + 1); }

void WritePage(IniFile& ini, int page, const TControlValues& controls, const TPageState& state) {
    TWriter w(ini, controls, state);
    // The cases here and in TPageReader::Read go with Stored: a page added to one has to be added
    // to the others. Any other page writes nothing.
    switch (page) {
        case 0: return w.Page0();
        case 1: return w.Page1();
        case 2: return w.Page2();
        case 3: return w.Page3();
        case 4: return w.Page4();
        case 5: return w.Page5();
        case 9: return w.Page9();
        case 10: return w.Page10();
        default: return;
    }
}

// Takes the control values by value, so if a conversion raises halfway through a page, the
// caller's own values are untouched.
TPageReader::TPageReader(const IniFile& ini, TControlValues controls, int subPage)
    : ini_(ini), cur_(std::move(controls)), n_(subPage) {}

void TPageReader::Read(int page) {
    TReadSteps r(*this);
    switch (page) {
        case 0: return r.Page0();
        case 1: return r.Page1();
        case 2: return r.Page2();
        case 3: return r.Page3();
        case 4: return r.Page4();
        case 5: return r.Page5();
        case 9: return r.Page9();
        case 10: return r.Page10();
        default: return;
    }
}

std::string TPageReader::Value(const std::string& section, const std::string& key) const {
    return ini_.ReadString(section, key, "");
}

void TPageReader::Set(const std::string& name, const std::string& text) {
    // Set in both: the current values show the state after reading, while the changes hold just
    // what the file supplied.
    cur_.Set(name, text);
    changes_.Set(name, text);
}

// Gives the table in the current values to edit in place; the changes do not see an edit until
// Touch is called.
TControlValues::TRows& TPageReader::Rows(const std::string& dataSet) { return cur_.Table(dataSet); }

// Copies the whole table, not a single row, so calling it after each row is enough and the last
// call leaves the final state.
void TPageReader::Touch(const std::string& dataSet) { changes_.Table(dataSet) = cur_.Table(dataSet); }

// Counts the keys of the section whatever their names, so a section read as a table should hold
// nothing but the keys of its columns.
int TPageReader::Count(const std::string& section) const { return static_cast<int>(ini_.ReadSection(section).size()); }

}  // namespace ParamFile
