#pragma once
// Text put into an edit as the operator pastes it: through the clipboard and the edit's paste (its
// menu's 粘贴), over what the edit holds; or by one of the ways the operator has (PasteBy): the
// paste keys, the edit's context menu 粘贴, a drop; into an edit or a spin edit. Each goes through
// the application's paste rule as the operator's does.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/PasteRule.h"

inline void PasteOver(QLineEdit& edit, const QString& text) {
    QApplication::clipboard()->setText(text);
    edit.selectAll();
    PasteOneLine(edit);
}

enum class TPasteWay { CtrlV, ShiftInsert, Menu, Drop };
inline constexpr TPasteWay kPasteWays[] = {TPasteWay::CtrlV, TPasteWay::ShiftInsert, TPasteWay::Menu, TPasteWay::Drop};

inline const char* PasteWayName(TPasteWay way) {
    switch (way) {
        case TPasteWay::CtrlV:
            return "ctrl+V";
        case TPasteWay::ShiftInsert:
            return "shift+Insert";
        case TPasteWay::Menu:
            return "粘贴";
        case TPasteWay::Drop:
            return "drop";
    }
    return "";
}

namespace PasteDetail {
// 粘贴 of the context menu the edit opened: the item that shows the paste key.
inline void ClickMenuPaste(QLineEdit& edit) {
    QMenu* menu = nullptr;
    for (QMenu* m : edit.findChildren<QMenu*>())
        if (m->isVisible()) menu = m;
    ASSERT_NE(menu, nullptr) << "the edit opened no menu";
    const QString key = QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    QAction* paste = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().endsWith(key)) paste = a;
    ASSERT_NE(paste, nullptr) << "the menu has no 粘贴";
    ASSERT_TRUE(paste->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
}

// text dropped into the emptied edit.
inline void DropInto(QLineEdit& edit, const QString& text) {
    edit.clear();
    QMimeData mime;
    mime.setText(text);
    const QPoint at = edit.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &drop);
}

// The context menu of widget, as a right click opens it.
inline void OpenMenu(QWidget& widget) {
    const QPoint at = widget.rect().center();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &menu);
}
}  // namespace PasteDetail

// text pasted into edit as the operator does it the way given: over what the edit holds (all
// of it selected), or dropped into the emptied edit. The edit's own event filters see the input,
// as they see the operator's.
inline void PasteBy(TPasteWay way, QLineEdit& edit, const QString& text) {
    QApplication::clipboard()->setText(text);
    edit.setFocus();
    edit.selectAll();
    switch (way) {
        case TPasteWay::CtrlV:
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
            break;
        case TPasteWay::ShiftInsert:
            QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
            break;
        case TPasteWay::Menu:
            PasteDetail::OpenMenu(edit);
            PasteDetail::ClickMenuPaste(edit);
            break;
        case TPasteWay::Drop:
            PasteDetail::DropInto(edit, text);
            break;
    }
}

// The same into a spin edit: its keys and its menu are the box's, a drop lands in its edit, which
// must take drops as the edits do (Qt's own spin box takes none).
inline void PasteBy(TPasteWay way, QAbstractSpinBox& spin, const QString& text) {
    QLineEdit* edit = spin.findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    QApplication::clipboard()->setText(text);
    spin.setFocus();
    spin.selectAll();
    switch (way) {
        case TPasteWay::CtrlV:
            QTest::keyClick(&spin, Qt::Key_V, Qt::ControlModifier);
            break;
        case TPasteWay::ShiftInsert:
            QTest::keyClick(&spin, Qt::Key_Insert, Qt::ShiftModifier);
            break;
        case TPasteWay::Menu:
            PasteDetail::OpenMenu(spin);
            PasteDetail::ClickMenuPaste(*edit);
            break;
        case TPasteWay::Drop:
            ASSERT_TRUE(edit->acceptDrops()) << "a drop on the box lands nowhere";
            PasteDetail::DropInto(*edit, text);
            break;
    }
}
