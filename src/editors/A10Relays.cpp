/*
 * Supplies the control lists and button wiring that the forwarding forms have in common. A form
 * first builds its controls from these definitions and then calls WireTrunkList, which looks the
 * widgets up by name and so needs them to exist.
 */
#include "editors/A10Relays.h"

#include <QLabel>
#include <QPushButton>

#include "platform/Guarded.h"
#include "platform/TreeList.h"

TButtonNames ForwardButtons() {
    TButtonNames b;
    b.Query = "";
    return b;
}

// The names here are the ones BuildRelayHead and BuildRemoteRequest read, so a rename has to be
// made in both places.
std::vector<TControlDef> RemoteSetControls(const QStringList& flags) {
    std::vector<TControlDef> defs{Ctl::Spin("sedtComPort", QStringLiteral("终端通信端口号"), 1, 31, 1)};
    for (TControlDef& d : TrunkListControls(QStringLiteral("转发中继级数"), RelayColumns()))
        defs.push_back(std::move(d));
    defs.push_back(Ctl::Edit("medtDestAddr", QStringLiteral("转发目标地址"), QStringLiteral("0"), 12));
    defs.push_back(Ctl::Combo("cbRemotControlFlag", QStringLiteral("遥控跳闸/允许合闸标志"), flags));
    defs.push_back(Ctl::Edit("edtPWDDatas", QStringLiteral("转发直接遥控命令密码"), {}, 255));
    return defs;
}

const TTableColumns& RelayColumns() {
    static const TTableColumns columns = {{"TrunkAddr", QStringLiteral("转发中继地址")}};
    return columns;
}

std::vector<TControlDef> TrunkListControls(const QString& group, std::vector<TGridField> columns) {
    return {Ctl::Group(group),
            Ctl::Tree("tlTrunkAddr", std::move(columns), false, true),
            Ctl::Label("", QStringLiteral("个数：")),
            Ctl::Label("lblCount", QStringLiteral("0")),
            Ctl::Button("btnAdd", QStringLiteral("添加")),
            Ctl::Button("btnDelete", QStringLiteral("删除")),
            Ctl::EndGroup()};
}

void WireTrunkList(TEditorForm& form, const TControlValues::TRow& newRow) {
    auto* list = form.findChild<TTreeList*>(QStringLiteral("tlTrunkAddr"));
    auto* count = form.findChild<QLabel*>(QStringLiteral("lblCount"));
    auto recount = [list, count] { count->setText(QString::number(list->topLevelItemCount())); };
    // newRow is captured by value because callers pass a temporary. With the form as context
    // object, Qt drops the connection when the form is destroyed, before the captured pointers
    // could be used again.
    QObject::connect(form.findChild<QPushButton*>(QStringLiteral("btnAdd")), &QPushButton::clicked, &form,
                     guarded([list, newRow, recount] {
                         list->AppendRows({newRow});
                         recount();
                     }));
    QObject::connect(form.findChild<QPushButton*>(QStringLiteral("btnDelete")), &QPushButton::clicked, &form,
                     guarded([list, recount] {
                         // Deleting an item also takes it out of the tree, and with no row focused
                         // the pointer is null and nothing happens. The count is read afterwards.
                         delete list->currentItem();
                         recount();
                     }));
}
