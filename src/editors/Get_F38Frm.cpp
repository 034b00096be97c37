/*
 * Asks the terminal for its data configuration. A menu row sets Globals().DataConfigFn, then
 * QueryDataConfig opens the dialog for a user class, a group count and a list of subclasses. OK
 * builds the data unit once to check the input and closes the dialog if that succeeds;
 * QueryDataConfig then builds it again from the same controls and sends it with AFN 0AH and Pn 0.
 */
#include "editors/Get_F38Frm.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "console/MenuTable.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "editors/EditorBase.h"
#include "editors/TableCells.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/UiPrompt.h"
#include "platform/TreeList.h"
#include "platform/TypedFields.h"

QPointer<TGetFrm_38> GetFrm_38;

namespace {
// The tree and TableRows share this one definition, so the field names the dialog fills are those
// DataConfigQuery reads.
const TTableColumns& Columns() {
    static const TTableColumns columns = {{"No", QStringLiteral("序号")}, {"Sub", QStringLiteral("用户小类号")}};
    return columns;
}
}  // namespace

// Replaces the whole list, so subclasses typed earlier are dropped. A count of 3 gives rows
// numbered 1, 2 and 3 without a subclass; 0 or less empties the list.
void AddNumberedRows(TTreeList& list, const QString& count) {
    const int64_t n = StrToInt(Trim(count.toStdString()));
    TControlValues::TRows rows;
    for (int64_t i = 1; i <= n; ++i) rows.push_back({{"No", IntToStr(i)}});
    list.SetRows(rows);
}

// The unit has as many subclass bytes as its count byte says: class 1 with 3 groups and subclasses
// 5 and 6 gives 01 03 05 06 00. Missing subclasses become 0 and surplus ones are left out.
std::vector<uint8_t> DataConfigQueryUnit(int64_t userClass, int64_t groups, const std::vector<int64_t>& subclasses) {
    std::vector<uint8_t> unit{static_cast<uint8_t>(userClass), static_cast<uint8_t>(groups)};
    // The cast matches the one that made the count byte, which keeps the loop in step with it: 258
    // groups would give a count of 2 and two subclasses.
    for (int64_t i = 0; i < static_cast<uint8_t>(groups); ++i)
        unit.push_back(static_cast<uint8_t>(i < static_cast<int64_t>(subclasses.size()) ? subclasses[i] : 0));
    return unit;
}

TGetFrm_38::TGetFrm_38(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TGetFrm_38"));
    setWindowTitle(QStringLiteral("1,2类数据配置"));
    BuildControls(
        *this, *new QVBoxLayout(this),
        {Ctl::Edit("YH", QStringLiteral("用户分类号"), "1"), Ctl::Edit("Grp", QStringLiteral("本次设置的组数"), "1"),
         Ctl::Tree("List38", Columns(), false, true), Ctl::Label("", QStringLiteral("右键增加组")),
         Ctl::Button("Button1", QStringLiteral("确定")), Ctl::Button("Button2", QStringLiteral("取消"))});
    List38 = findChild<TTreeList*>(QStringLiteral("List38"));
    auto* add = new QAction(QStringLiteral("增加"), List38);
    add->setObjectName(QStringLiteral("N1"));
    List38->setContextMenuPolicy(Qt::ActionsContextMenu);
    List38->addAction(add);
    connect(add, &QAction::triggered, this,
            guarded([this] { AddNumberedRows(*List38, findChild<QLineEdit*>("Grp")->text()); }));
    // What was typed stays while the query it makes is refused.
    connect(findChild<QPushButton*>("Button1"), &QPushButton::clicked, this, guarded([this] {
                // Called for its checks, with the unit discarded: an exception leaves before
                // accept(), so the dialog stays open.
                DataConfigQuery(ReadControls(*this));
                accept();
            }));
    connect(findChild<QPushButton*>("Button2"), &QPushButton::clicked, this, &QDialog::reject);
}

std::vector<uint8_t> DataConfigQuery(const TControlValues& v) {
    const int64_t userClass = EditWhole(v, "YH", TFieldRange::OfBytes(1), "用户分类号");
    const int64_t groups = EditWhole(v, "Grp", TFieldRange::OfBytes(1), "本次设置的组数");
    std::vector<int64_t> subclasses;
    for (const TTableRow& row : TableRows(v.Rows("List38"), Columns())) {
        if (row.Trimmed("Sub").empty()) {
            Prompt().Information(QString::fromStdString(row.Refusal("Sub", "请输入完整数据!!!")));
            // Leaves before any unit is built, so a row without a subclass is not sent as 0.
            throw SilentAbort();
        }
        subclasses.push_back(row.Int("Sub", 0, MaxOfBytes(1)));
    }
    return DataConfigQueryUnit(userClass, groups, subclasses);
}

void QueryDataConfig() {
    // To the terminal selected when the command was chosen, whatever the dialog's time selects.
    TSendTarget target = EditorHost().TakeTarget ? EditorHost().TakeTarget() : TSendTarget{};
    std::unique_ptr<TGetFrm_38> form(new TGetFrm_38(EditorHost().MainWindow.data()));
    // A QPointer, so it becomes null by itself when form is destroyed on return.
    GetFrm_38 = form.get();
    if (Dialogs::exec(*form) != QDialog::Accepted) return;
    // The dialog is closed but still owned by form, so its controls can be read.
    const std::vector<uint8_t> unit = DataConfigQuery(ReadControls(*form));
    TSendFrameStream stream;
    stream.Write(unit.data(), unit.size());
    if (EditorHost().SendFrameFor)
        EditorHost().SendFrameFor(stream, 0x0A, static_cast<uint16_t>(Globals().DataConfigFn), 0, target);
}

void RunDataConfigRow(const TMenuRow& row) {
    // Must be set before the query, which takes the frame's Fn from it.
    Globals().DataConfigFn = row.Fn;
    QueryDataConfig();
}

void RegisterDataConfigCommands(TMenuHandlers& handlers) {
    handlers.SetForRows(
        TMenuKind::DataConfig, "dataconfig", [](const TMenuRow& row) { return row.Fn == 38 || row.Fn == 39; },
        [](TMainForm&, const TMenuRow& row) { RunDataConfigRow(row); });
}
