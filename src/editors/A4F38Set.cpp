#include "editors/A4F38Set.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "editors/EditorEntry.h"
#include "editors/Flag.h"
#include "editors/Get_F38Frm.h"
#include "platform/Guarded.h"
#include "platform/InputChecks.h"
#include "platform/UiPrompt.h"
#include "platform/TreeList.h"

QPointer<TA4F38SetFrm> A4F38SetFrm;

namespace {
constexpr const char* kList = "List";

std::string Cell(const TControlValues::TRow& row, const char* field) {
    const auto it = row.find(field);
    return it == row.end() ? std::string() : Trim(it->second);
}

// The flag text as m bytes, from its last pair to its first.
void PutFlags(std::vector<uint8_t>& out, std::string text, int64_t m) {
    if (text.size() % 2) text.insert(text.begin(), '0');
    for (int64_t j = 0; j < m; ++j) {
        const int64_t at = static_cast<int64_t>(text.size()) - 2 * (j + 1);
        out.push_back(at < 0 ? 0 : static_cast<uint8_t>(StrToInt("$" + text.substr(static_cast<size_t>(at), 2))));
    }
}
}  // namespace

TA4F38SetFrm::TA4F38SetFrm(QWidget* owner)
    : TEditorForm(owner, "TA4F38SetFrm", QStringLiteral("1,2类数据配置设置"), 38,
                  {"ss", QStringLiteral("确定"), "Button1", QStringLiteral("取消"), "Button2", QStringLiteral("查询")}) {
    using namespace Ctl;
    Build({Edit("TypeNob", QStringLiteral("本次设置所对应的用户大类号"), "0"),
           Edit("GrpCnt", QStringLiteral("本次设置的组数"), "1", 2),
           Tree(kList,
                {{"No", QStringLiteral("序号")},
                 {"Sub", QStringLiteral("用户小类号")},
                 {"Count", QStringLiteral("信息组数")},
                 {"Flags", QStringLiteral("信息标志")}},
                false, true),
           Button("FlagButton", QStringLiteral("信息标志...")), Label("", QStringLiteral("右键增加组"))});
    auto* add = new QAction(QStringLiteral("增加"), List());
    add->setObjectName(QStringLiteral("N1"));
    List()->setContextMenuPolicy(Qt::ActionsContextMenu);
    List()->addAction(add);
    connect(add, &QAction::triggered, this, guarded([this] { N1Click(); }));
    connect(findChild<QPushButton*>("FlagButton"), &QPushButton::clicked, this, guarded([this] { FlagButtonClick(); }));
    Checks = {IntCheck("TypeNob", 0, 15), IntCheck("GrpCnt", 1, 16), CustomCheck([](TEditorForm& f) {
                  ShowCheckError(static_cast<TA4F38SetFrm&>(f).List()->topLevelItemCount() == 0,
                                 QStringLiteral("请添加组！"));
              })};
}

TTreeList* TA4F38SetFrm::List() const { return findChild<TTreeList*>(kList); }

void TA4F38SetFrm::N1Click() { AddNumberedRows(*List(), EditNamed("GrpCnt")->text()); }

void TA4F38SetFrm::FlagButtonClick() {
    const int row = List()->indexOfTopLevelItem(List()->currentItem());
    if (row < 0) return;
    TControlValues::TRows rows = List()->Rows();
    TFlagFrm flags(this);
    FlagFrm = &flags;
    if (!Cell(rows[row], "Flags").empty()) flags.SetFlagText(Cell(rows[row], "Flags"));
    if (Dialogs::exec(flags) != QDialog::Accepted) return;
    if (Trim(EditNamed("TypeNob")->text().toStdString()).empty() ||
        Trim(EditNamed("GrpCnt")->text().toStdString()).empty()) {
        Prompt().Information(QStringLiteral("输入用户分类号和组数！"));
        return;
    }
    if (Cell(rows[row], "Sub").empty()) {
        Prompt().Information(QStringLiteral("输入电表分类号和信息组数！"));
        return;
    }
    rows[row]["Count"] = IntToStr(flags.FlagBytes());
    rows[row]["Flags"] = flags.FlagText();
    List()->SetRows(rows);
    List()->setCurrentItem(List()->topLevelItem(row));
}

void TA4F38SetFrm::QueryButtonClick() {
    const TControlValues v = Values();
    std::vector<int64_t> subs;
    for (const auto& row : v.Rows(kList)) subs.push_back(StrToInt(Cell(row, "Sub")));
    const std::vector<uint8_t> unit =
        DataConfigQueryUnit(StrToInt(Trim(v.Text("TypeNob"))), StrToInt(Trim(v.Text("GrpCnt"))), subs);
    TSendFrameStream stream;
    stream.Write(unit.data(), unit.size());
    if (EditorHost().SendFrame)
        EditorHost().SendFrame(stream, 0x0A, static_cast<uint16_t>(Globals().DataConfigFn), 0);
}

std::vector<uint8_t> BuildA4F38(const TControlValues& v) {
    const auto& rows = v.Rows(kList);
    const int64_t groups = StrToInt(Trim(v.Text("GrpCnt")));
    std::vector<uint8_t> out{static_cast<uint8_t>(StrToInt(Trim(v.Text("TypeNob")))), static_cast<uint8_t>(groups)};
    for (int64_t i = 0; i < groups; ++i) {
        const bool complete = i < static_cast<int64_t>(rows.size()) && !Cell(rows[i], "Sub").empty() &&
                              !Cell(rows[i], "Count").empty() && !Cell(rows[i], "Flags").empty();
        if (!complete) {
            Prompt().Information(QStringLiteral("请输入完整数据!!!"));
            throw SilentAbort();
        }
        const int64_t m = StrToInt(Cell(rows[i], "Count"));
        out.push_back(static_cast<uint8_t>(StrToInt(Cell(rows[i], "Sub"))));
        out.push_back(static_cast<uint8_t>(m));
        PutFlags(out, Cell(rows[i], "Flags"), static_cast<uint8_t>(m));
    }
    return out;
}

TControlValues A4F38Values(const TAFN4_F38_Grp_Class& unit) {
    TControlValues v;
    v.SetInt("TypeNob", unit.UserClass).SetInt("GrpCnt", unit.GroupCount);
    auto& rows = v.Table(kList);
    for (size_t i = 0; i < unit.Groups.size(); ++i) {
        const auto& g = unit.Groups[i];
        std::string flags;
        for (size_t j = g.Flags.size(); j-- > 0;) flags += IntToHex(g.Flags[j], 2);
        rows.push_back({{"No", IntToStr(static_cast<int64_t>(i + 1))},
                        {"Sub", IntToStr(g.MeterClass)},
                        {"Count", IntToStr(g.FlagCount)},
                        {"Flags", flags}});
    }
    return v;
}

// ---- the entries: one editor, the Fn by the item ---------------------------------------------

namespace {
template <class TUnit>
bool RegisterDataConfig(const char* item, uint16_t fn) {
    return RegisterEditor<TA4F38SetFrm, TUnit>({
        .MenuItems = {item},
        .Fn = fn,
        .Form = &A4F38SetFrm,
        .Build =
            [](TA4F38SetFrm& f, TSendFrameStream& s) {
                const std::vector<uint8_t> unit = BuildA4F38(f.Values());
                s.Write(unit.data(), unit.size());
            },
        .Preset =
            [fn](TA4F38SetFrm& f) {
                Globals().CurArgQueryFn = 0;
                Globals().DataConfigFn = fn;
                f.Fn = fn;
            },
        .Fill = [](TA4F38SetFrm& f, const TUnit& u) { f.SetValues(A4F38Values(u)); },
    });
}

[[maybe_unused]] const bool registered38 = RegisterDataConfig<TAFN4_F38_Class>("AFN4FN038", 38);
[[maybe_unused]] const bool registered39 = RegisterDataConfig<TAFN4_F39_Class>("AFN4FN039", 39);
}  // namespace
