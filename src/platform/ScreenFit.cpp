#include "platform/ScreenFit.h"

#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

namespace {
// A window manager's title bar and borders.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 40;
// The object name of the area, "qt_" so that control walks pass it by.
const char* const kAreaName = "qt_fit_scrollarea";
}  // namespace

QSize WindowRoom(const QWidget& window) {
    const QScreen* screen = window.screen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize(1366, 728);
    return {available.width() - kFrameWidth, available.height() - kFrameHeight};
}

QScrollArea* FitScrollArea(const QWidget& window) {
    return window.findChild<QScrollArea*>(QString::fromLatin1(kAreaName), Qt::FindDirectChildrenOnly);
}

void FitToScreen(QWidget& window, QSize room) {
    QLayout* layout = window.layout();
    if (!layout) return;
    layout->activate();
    const QSize need = layout->totalMinimumSize();
    if (!FitScrollArea(window) && (need.width() > room.width() || need.height() > room.height())) {
        const QSize hint = layout->totalSizeHint();
        // The content widget takes the window's layout and with it the laid-out controls.
        auto* content = new QWidget;
        content->setLayout(layout);
        auto* area = new QScrollArea(&window);
        area->setObjectName(QString::fromLatin1(kAreaName));
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setWidget(content);
        auto* outer = new QVBoxLayout(&window);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(area);
        // Only the direction that does not fit scrolls: the other keeps the content's minimum.
        const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
        if (need.width() + bar <= room.width()) area->setMinimumWidth(need.width() + bar);
        if (need.height() + bar <= room.height()) area->setMinimumHeight(need.height() + bar);
        window.setMinimumSize(0, 0);
        outer->activate();
        window.resize((hint + QSize(bar, bar)).boundedTo(room).expandedTo(outer->totalMinimumSize()));
        return;
    }
    if (window.testAttribute(Qt::WA_Resized) &&
        (window.width() > room.width() || window.height() > room.height()))
        window.resize(window.size().boundedTo(room));
}

void FitToScreen(QWidget& window) { FitToScreen(window, WindowRoom(window)); }
