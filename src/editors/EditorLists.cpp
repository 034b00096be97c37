/*
 * Wires a list's add and delete buttons, looked up by object name, and rewrites its optional count
 * label after each click that gets through.
 */
#include "editors/EditorLists.h"

#include <QLabel>
#include <QPushButton>

#include "PubDef/Common/Errors.h"
#include "platform/Guarded.h"
#include "platform/TreeList.h"

TTreeList& ListNamed(QWidget& form, const char* name) {
    auto* list = form.findChild<TTreeList*>(QString::fromUtf8(name));
    TB_ASSERT(list != nullptr, std::string("no list ") + name);
    return *list;
}

void RefreshCount(QWidget& form, const TListButtons& spec) {
    // CountLabel may be empty for no count but not null, since its first character is read.
    if (!*spec.CountLabel || !spec.CountText) return;
    if (auto* label = form.findChild<QLabel*>(QString::fromUtf8(spec.CountLabel)))
        label->setText(spec.CountText(ListNamed(form, spec.List).topLevelItemCount()));
}

void ConnectListButtons(QWidget& form, const TListButtons& spec) {
    QWidget* f = &form;
    auto* add = form.findChild<QPushButton*>(QString::fromUtf8(spec.Add));
    auto* del = form.findChild<QPushButton*>(QString::fromUtf8(spec.Delete));
    TB_ASSERT(add && del, std::string("no buttons for ") + spec.List);
    // The form as context ends the connection with it, so f cannot dangle; spec is copied, but the
    // texts it points to must live as long.
    QObject::connect(add, &QPushButton::clicked, f, guarded([f, spec] {
                         TTreeList& list = ListNamed(*f, spec.List);
                         // MayAdd gets the count before adding: to stop at 8 rows it must refuse
                         // 8.
                         if (spec.MayAdd && !spec.MayAdd(list.topLevelItemCount())) return;
                         list.AppendRows({spec.NewRow});
                         list.setCurrentItem(list.topLevelItem(list.topLevelItemCount() - 1));
                         RefreshCount(*f, spec);
                     }));
    QObject::connect(del, &QPushButton::clicked, f, guarded([f, spec] {
                         TTreeList& list = ListNamed(*f, spec.List);
                         // Deleting the item also takes it out of the tree; with no current row
                         // this deletes null, which does nothing.
                         delete list.currentItem();
                         RefreshCount(*f, spec);
                     }));
    RefreshCount(form, spec);
}
