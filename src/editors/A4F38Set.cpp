/*
 * Edits numbered groups of subclass, flag count and flag text, and serves both F38 and F39 with
 * one form. The Preset callback of the chosen entry sets the Fn in the form and in Globals, and
 * QueryButtonClick later reads the global one. Flags are either typed as hexadecimal or picked in
 * a modal TFlagFrm that writes count and text back to the row. BuildA4F38 encodes the controls
 * directly when the frame is built; A4F38Values reverses it for received units.
 */
#include "editors/A4F38Set.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cctype>
#include <string>

#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "editors/EditorEntry.h"
#include "editors/Flag.h"
#include "editors/Get_F38Frm.h"
#include "editors/TableCells.h"
#include "platform/Guarded.h"
#include "platform/InputChecks.h"
#include "platform/TypedFields.h"
#include "platform/UiPrompt.h"
#include "platform/TreeList.h"

QPointer<TA4F38SetFrm> A4F38SetFrm;

namespace {
constexpr const char* kList = "List";

const TTableColumns& Columns() {
    static const TTableColumns columns = {{"No", QStringLiteral("序号")},
                                          {"Sub", QStringLiteral("用户小类号")},
                                          {"Count", QStringLiteral("信息组数")},
                                          {"Flags", QStringLiteral("信息标志")}};
    return columns;
}

// The flag text of a row, hexadecimal digits only, else refused naming its cell.
std::string FlagDigits(const TTableRow& row) {
    // Empty text passes, because the test over no characters is true. FlagButtonClick then opens
    // the check list with nothing preset, while BuildA4F38 refuses an empty cell before it gets
    // here.
    return row.Convert("Flags", [](const std::string& typed) {
        const std::string t = Trim(typed);
        // The cast matters: isxdigit is undefined for negative values, which the UTF-8 bytes of
        // Chinese text can be where char is signed.
        if (!std::all_of(t.begin(), t.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
            throw InvalidValue(t, TValueKind::Integer);
        return t;
    });
}

// The flag text's hexadecimal digits as m bytes, from its last pair to its first.
void PutFlags(std::vector<uint8_t>& out, const TTableRow& row, int64_t m) {
    std::string text = FlagDigits(row);
    // A leading zero completes an odd number of digits without changing the value: "123" becomes
    // "0123".
    if (text.size() % 2) text.insert(text.begin(), '0');
    for (int64_t j = 0; j < m; ++j) {
        // Signed on purpose, as it goes below zero once the text is used up. "0103" with m = 3
        // gives positions 2, 0 and -2, hence the bytes 03, 01 and 00.
        const int64_t at = static_cast<int64_t>(text.size()) - 2 * (j + 1);
        out.push_back(at < 0 ? 0
                             : static_cast<uint8_t>(std::stoi(text.substr(static_cast<size_t>(at), 2), nullptr, 16)));
    }
}
}  // namespace

TA4F38SetFrm::TA4F38SetFrm(QWidget* owner)
    : TEditorForm(owner, "TA4F38SetFrm", QStringLiteral("1,2类数据配置设置"), 38,
                  {"ss", QStringLiteral("确定"), "Button1", QStringLiteral("取消"), "Button2", QStringLiteral("查询")}) {
    using namespace Ctl;
    Build({Edit("TypeNob", QStringLiteral("本次设置所对应的用户大类号"), "0"),
           Edit("GrpCnt", QStringLiteral("本次设置的组数"), "1", 2), Tree(kList, Columns(), false, true),
           Button("FlagButton", QStringLiteral("信息标志...")), Label("", QStringLiteral("右键增加组"))});
    // The list is the parent of the action, so Qt deletes the two together.
    auto* add = new QAction(QStringLiteral("增加"), List());
    add->setObjectName(QStringLiteral("N1"));
    List()->setContextMenuPolicy(Qt::ActionsContextMenu);
    List()->addAction(add);
    connect(add, &QAction::triggered, this, guarded([this] { N1Click(); }));
    connect(findChild<QPushButton*>("FlagButton"), &QPushButton::clicked, this, guarded([this] { FlagButtonClick(); }));
    // BuildA4F38 casts the class and the group count to single bytes, so these ranges have to stay
    // within 255.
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
    // What the picked flags are written with is checked before the check list opens: the list
    // is modal over these fields, so a refusal after it could only drop the items ticked.
    if (Trim(EditNamed("TypeNob")->text().toStdString()).empty() ||
        Trim(EditNamed("GrpCnt")->text().toStdString()).empty()) {
        Prompt().Information(QStringLiteral("输入用户分类号和组数！"));
        return;
    }
    const TControlValues::TRows rows = List()->Rows();
    // The row index goes along with the cells so that a refusal can name the row.
    const TTableRow cells(rows[static_cast<size_t>(row)], static_cast<size_t>(row), Columns());
    if (cells.Trimmed("Sub").empty()) {
        Prompt().Information(QString::fromStdString(cells.Refusal("Sub", "输入电表分类号和信息组数！")));
        return;
    }
    const std::string flagText = FlagDigits(cells);
    TFlagFrm flags(this);
    FlagFrm = &flags;
    if (!flagText.empty()) flags.SetFlagText(flagText);
    if (Dialogs::exec(flags) != QDialog::Accepted) return;
    // Into the list as it stands now: an answer that came while the check list was open keeps
    // its other rows.
    TControlValues::TRows now = List()->Rows();
    // The list may have become shorter while the dialog was open; the picked flags then have no
    // row to go to.
    if (static_cast<size_t>(row) >= now.size()) return;
    // Count and text are replaced together, because PutFlags writes as many bytes as Count says,
    // whatever the length of the text.
    now[static_cast<size_t>(row)]["Count"] = IntToStr(flags.FlagBytes());
    now[static_cast<size_t>(row)]["Flags"] = flags.FlagText();
    List()->SetRows(now);
    // Makes the edited row current again after the list was set anew, so a further click on the
    // flag button works on the same row.
    List()->setCurrentItem(List()->topLevelItem(row));
}

void TA4F38SetFrm::QueryButtonClick() {
    const TControlValues v = Values();
    std::vector<int64_t> subs;
    // Only the subclasses are read, so a query works with rows whose count and flags are still
    // empty. Every row in the list is taken, not just the first GrpCnt.
    for (const TTableRow& row : TableRows(v.Rows(kList), Columns())) subs.push_back(row.Int("Sub", 0, MaxOfBytes(1)));
    const TFieldRange byte = TFieldRange::OfBytes(1);
    const std::vector<uint8_t> unit = DataConfigQueryUnit(EditWhole(v, "TypeNob", byte, "本次设置所对应的用户大类号"),
                                                          EditWhole(v, "GrpCnt", byte, "本次设置的组数"), subs);
    TSendFrameStream stream;
    stream.Write(unit.data(), unit.size());
    // Without a send callback in the host the query ends here quietly.
    if (EditorHost().SendFrame)
        EditorHost().SendFrame(stream, 0x0A, static_cast<uint16_t>(Globals().DataConfigFn), 0);
}

std::vector<uint8_t> BuildA4F38(const TControlValues& v) {
    const auto& rows = v.Rows(kList);
    const int64_t groups = StrToInt(Trim(v.Text("GrpCnt")));
    std::vector<uint8_t> out{static_cast<uint8_t>(StrToInt(Trim(v.Text("TypeNob")))), static_cast<uint8_t>(groups)};
    const TControlValues::TRow missing;
    // GrpCnt decides, not the length of the list: surplus rows are left out, and each lacking row
    // is replaced by the empty one. With GrpCnt 3 and two rows, the third pass finds "Sub" empty
    // and refuses it like an incomplete row.
    for (int64_t i = 0; i < groups; ++i) {
        const size_t k = static_cast<size_t>(i);
        const TTableRow row(k < rows.size() ? rows[k] : missing, k, Columns());
        for (const char* field : {"Sub", "Count", "Flags"})
            if (row.Trimmed(field).empty()) {
                Prompt().Information(QString::fromStdString(row.Refusal(field, "请输入完整数据!!!")));
                // The user has already been told by the prompt, so the exception only has to stop
                // the build.
                throw SilentAbort();
            }
        const int64_t m = row.Int("Count", 0, MaxOfBytes(1));
        out.push_back(static_cast<uint8_t>(row.Int("Sub", 0, MaxOfBytes(1))));
        out.push_back(static_cast<uint8_t>(m));
        // One group is subclass, count, then count flag bytes. Class 0 with one group of "5", "2",
        // "0103" gives 00 01 05 02 03 01.
        PutFlags(out, row, m);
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
        // Runs from the last byte to the first, undoing the order of PutFlags: 03 01 is shown as
        // "0103". The decrement inside the condition keeps the unsigned index right for an empty
        // list too.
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
    // The lambdas capture fn by value, since they run long after this function has returned.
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
                // The constructor always passes 38, so the F39 entry depends on this assignment.
                f.Fn = fn;
            },
        .Fill = [](TA4F38SetFrm& f, const TUnit& u) { f.SetValues(A4F38Values(u)); },
    });
}

[[maybe_unused]] const bool registered38 = RegisterDataConfig<TAFN4_F38_Class>("AFN4FN038", 38);
[[maybe_unused]] const bool registered39 = RegisterDataConfig<TAFN4_F39_Class>("AFN4FN039", 39);
}  // namespace
