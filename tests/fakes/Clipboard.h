#pragma once
// Text put into an edit as the operator pastes it: through the clipboard and the edit's own
// paste (its context menu's), over what the edit holds.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QString>

inline void PasteOver(QLineEdit& edit, const QString& text) {
    QApplication::clipboard()->setText(text);
    edit.selectAll();
    edit.paste();
}
