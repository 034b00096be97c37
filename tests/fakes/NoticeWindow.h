#pragma once
// The program's notice window as the operator meets it: found by its object name, its entries
// as lines, and clicked through the window system, where a modal window blocks the input of
// every window that is not its own (a click sent to the widget itself would pass a block the
// operator's mouse does not).
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QWindow>

#include "fakes/XDesktop.h"

// The notice, shown or not; null before anything was told.
inline QDialog* NoticeWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("TNotice")) return static_cast<QDialog*>(w);
    return nullptr;
}

inline bool NoticeShown() { return NoticeWindow() && NoticeWindow()->isVisible(); }

inline QListWidget* NoticeEntries() {
    return NoticeWindow() ? NoticeWindow()->findChild<QListWidget*>(QStringLiteral("NoticeList")) : nullptr;
}

inline QStringList NoticeLines() {
    QStringList lines;
    if (QListWidget* list = NoticeEntries())
        for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

inline QPushButton* NoticeOk() {
    return NoticeWindow() ? NoticeWindow()->findChild<QPushButton*>(QStringLiteral("btnNoticeOk")) : nullptr;
}

// A left click on the button's middle, as the window system delivers the operator's.
inline void ClickAsTheOperator(QAbstractButton* button) {
    QWidget* window = button->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, button->mapTo(window, button->rect().center()));
}

// Whether two windows overlap on the screen, frames included.
inline bool Overlap(const QWidget& a, const QWidget& b) { return a.frameGeometry().intersects(b.frameGeometry()); }

// Whether two shown windows stand apart on the screen: offscreen at once; under a window manager
// once both are on the screen, as a window is framed, and may be moved, after it has shown, and
// the notice makes room then.
inline bool ApartOnScreen(const QWidget& a, const QWidget& b) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) return !Overlap(a, b);
    const auto exposed = [](const QWidget& w) { return w.windowHandle() && w.windowHandle()->isExposed(); };
    return QTest::qWaitFor([&] { return exposed(a) && exposed(b); }, kDesktopSafetyMs) &&
           QTest::qWaitFor([&] { return !Overlap(a, b); }, kDesktopSafetyMs);
}

// Empties and hides the notice (its "确定"), so that a test starts without entries.
inline void PutNoticeAway() {
    if (QPushButton* ok = NoticeOk()) ok->click();
}
