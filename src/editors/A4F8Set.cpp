/*
 * Offers a record box and an importance box for each event of one table and turns them into two
 * 64-bit masks and back. The table is the single source of codes: it lays out the form, drives the
 * two select-all boxes and sets the order of the remembered state. Boxes are found by names made
 * from the code, so the controls, the values and the masks meet in ActName and LevelName. FormShow
 * restores the boxes when the form is shown and done stores them before the dialog ends, in the
 * same order.
 */
#include "editors/A4F8Set.h"

#include "editors/EditorEntry.h"

#include <QCheckBox>

#include "PubDef/Common/SysUtils.h"
#include "PubDef/Share/PubShare.h"
#include "platform/Guarded.h"
#include "platform/UiPrompt.h"

QPointer<TA4F8SetForm> A4F8SetForm;

namespace {

struct TEventRow {
    int Code;
    const char* Text;
};

// Codes must stay within 1 to 64 to have a bit. There are 46 rows, with gaps after 41, 45 and 52.
// Adding or removing one changes the count that FormShow expects, so older remembered text is
// rejected; reordering would keep the count but match old values to other events.
const TEventRow Events[] = {
    {1, "ERC1 数据初始化和版本变更记录"},
    {2, "ERC2 参数丢失记录"},
    {3, "ERC3 参数变更记录"},
    {4, "ERC4 状态量变位记录"},
    {5, "ERC5 遥控跳闸记录"},
    {6, "ERC6 功控跳闸记录"},
    {7, "ERC7 电控跳闸记录"},
    {8, "ERC8 电能表参数变更"},
    {9, "ERC9 电流回路异常"},
    {10, "ERC10 电压回路异常"},
    {11, "ERC11 相序异常"},
    {12, "ERC12 电能表时间超差"},
    {13, "ERC13 电表故障信息"},
    {14, "ERC14 终端停/上电事件"},
    {15, "ERC15 谐波越限告警"},
    {16, "ERC16 直流模拟量越限记录"},
    {17, "ERC17 电压/电流不平衡越限"},
    {18, "ERC18 电容器投切自锁记录"},
    {19, "ERC19 购电参数设置记录"},
    {20, "ERC20 消息认证错误记录"},
    {21, "ERC21 终端故障记录"},
    {22, "ERC22 有功总电能量差动越限事件记录"},
    {23, "ERC23 电控告警事件记录"},
    {24, "ERC24 电压越限记录"},
    {25, "ERC25 电流越限记录"},
    {26, "ERC26 视在功率越限记录"},
    {27, "ERC27 电能表示度下降"},
    {28, "ERC28 电能量超差"},
    {29, "ERC29 电能表飞走"},
    {30, "ERC30 电能表停走"},
    {31, "ERC31 终端485抄表失败事件记录"},
    {32, "ERC32 终端与主站通信流量超门限事件记录"},
    {33, "ERC33 电能表运行状态字变位事件记录"},
    {34, "ERC34 CT异常事件记录"},
    {35, "ERC35 发现未知电表事件记录"},
    {36, "ERC36 开关接入状态量变位记录"},
    {37, "ERC37 电能表开表盖事件记录"},
    {38, "ERC38 电能表开端钮盒事件记录"},
    {39, "ERC39 补抄失败事件记录"},
    {40, "ERC40 磁场异常事件记录"},
    {41, "ERC41 对时事件记录"},
    {45, "ERC45 电池失效事件记录"},
    {50, "ERC50 采集器门节点开闭事件"},
    {51, "ERC51 电能表停上电事件(Kelmora)"},
    {52, "ERC52 采集器门节点开闭事件(Kelmora)"},
    {60, "ERC60 通信测试请求事件"},
};

std::string ActName(int n) { return "ACTCheckBox" + IntToStr(n); }
std::string LevelName(int n) { return "LevelCheckBox" + IntToStr(n); }

// The text split at "|"; the "|" that closes the last value opens no value of its own.
std::vector<std::string> SplitKept(const std::string& s) {
    // "1|0|" gives two parts and "1||0" three, the middle one empty; an empty text gives none.
    std::vector<std::string> parts;
    size_t from = 0;
    while (from < s.size()) {
        const size_t bar = s.find('|', from);
        parts.push_back(s.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    return parts;
}

// Bit n - 1 of the field stands for ERC n.
void SetMask(TAFN4_F8_Class& unit, TFieldName<Afn4F9Layout> field, const TControlValues& v, std::string (*name)(int)) {
    // Bits for codes without boxes are written as well, so what the mask held before is fully
    // replaced. ERC41 lands in bit 40.
    for (int n = 1; n <= 64; ++n) unit.Rec.SetBit(field, static_cast<unsigned>(n - 1), v.Checked(name(n)));
}

}  // namespace

const std::vector<int>& A4F8EventCodes() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<int> codes = [] {
        std::vector<int> c;
        for (const TEventRow& e : Events) c.push_back(e.Code);
        return c;
    }();
    return codes;
}

TA4F8SetForm::TA4F8SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F8SetForm", QStringLiteral("终端事件记录配置设置"), 9) {
    using namespace Ctl;
    std::vector<TControlDef> defs{Group(QString(), 3, true)};
    for (const TEventRow& e : Events) {
        defs.push_back(Label("", QString::fromUtf8(e.Text)));
        defs.push_back(Check(ActName(e.Code).c_str(), QStringLiteral("记录")));
        defs.push_back(Check(LevelName(e.Code).c_str(), QStringLiteral("重要")));
    }
    defs.push_back(EndGroup());
    defs.push_back(Check("cbSelectAllACT", QStringLiteral("全选记录")));
    defs.push_back(Check("cbSelectAllLevel", QStringLiteral("全选重要")));
    Build(defs);
    // clicked fires for the user and not for setChecked, so filling the form from values does not
    // set off a select-all.
    connect(findChild<QCheckBox*>(QStringLiteral("cbSelectAllACT")), &QCheckBox::clicked, this,
            [this] { cbSelectAllACTClick(); });
    connect(findChild<QCheckBox*>(QStringLiteral("cbSelectAllLevel")), &QCheckBox::clicked, this,
            [this] { cbSelectAllLevelClick(); });
}

void TA4F8SetForm::cbSelectAllACTClick() {
    const bool on = findChild<QCheckBox*>(QStringLiteral("cbSelectAllACT"))->isChecked();
    // Goes by the table and not 1 to 64, as a code without a box would make findChild return null.
    for (int code : A4F8EventCodes()) findChild<QCheckBox*>(QString::fromStdString(ActName(code)))->setChecked(on);
}

void TA4F8SetForm::cbSelectAllLevelClick() {
    const bool on = findChild<QCheckBox*>(QStringLiteral("cbSelectAllLevel"))->isChecked();
    for (int code : A4F8EventCodes()) findChild<QCheckBox*>(QString::fromStdString(LevelName(code)))->setChecked(on);
}

void TA4F8SetForm::showEvent(QShowEvent* event) {
    TEditorForm::showEvent(event);
    RunGuarded([this] { FormShow(); });
}

void TA4F8SetForm::FormShow() {
    const std::string kept = ReadRemembered("FormParam", "A4F8", "");
    if (kept.empty()) return;
    const std::vector<std::string> parts = SplitKept(kept);
    const std::vector<int>& codes = A4F8EventCodes();
    // Guards the indexing below: with 46 codes there must be 92 parts, and ERC1 uses parts 0 and
    // 46.
    if (parts.size() != 2 * codes.size()) {
        Prompt().Message(QStringLiteral("参数不正确,请联系开发人员！"));
        return;
    }
    TControlValues v;
    for (size_t i = 0; i < codes.size(); ++i) {
        v.SetChecked(ActName(codes[i]), parts[i] == "1");
        v.SetChecked(LevelName(codes[i]), parts[codes.size() + i] == "1");
    }
    SetValues(v);
}

void TA4F8SetForm::FormClose() {
    const TControlValues v = Values();
    std::string kept;
    // Two separate loops, since FormShow expects the record flags together first and the
    // importance flags after them.
    for (int code : A4F8EventCodes()) kept += v.Checked(ActName(code)) ? "1|" : "0|";
    for (int code : A4F8EventCodes()) kept += v.Checked(LevelName(code)) ? "1|" : "0|";
    WriteRemembered("FormParam", "A4F8", kept);
}

void TA4F8SetForm::done(int result) {
    // Accepting and cancelling a Qt dialog both end in done, so the boxes are kept either way;
    // they are read before the base class ends the dialog.
    RunGuarded([this] { FormClose(); });
    TEditorForm::done(result);
}

void BuildA4F8(const TControlValues& v, TAFN4_F8_Class& unit) {
    SetMask(unit, "Valid", v, ActName);
    SetMask(unit, "Important", v, LevelName);
}

TControlValues A4F8Values(const TAFN4_F8_Class& unit) {
    TControlValues v;
    for (int n = 1; n <= 64; ++n) {
        v.SetChecked(ActName(n), unit.Rec.Bit("Valid", static_cast<unsigned>(n - 1)));
        v.SetChecked(LevelName(n), unit.Rec.Bit("Important", static_cast<unsigned>(n - 1)));
    }
    return v;
}

// ---- the entry -----------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool registered = RegisterEditor<TA4F8SetForm, TAFN4_F8_Class>({
    .MenuItems = {"AFN4FN009"},
    .Fn = 9,
    .Form = &A4F8SetForm,
    .Build = UnitFromValues<TA4F8SetForm>(BuildA4F8),
    .Fill = FillFromValues<TA4F8SetForm>(A4F8Values),
});
}  // namespace
