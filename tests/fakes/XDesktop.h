#pragma once
// The X desktop the GUI tests run on when QT_QPA_PLATFORM is xcb (scripts/xdesktop.sh starts
// Xvfb with a window manager): the real stacking order and input focus as the X server holds them,
// and the operator's mouse through xdotool. Offscreen there is no desktop and nothing stacks.
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

// Qt's X connection; none offscreen.
inline xcb_connection_t* XDesktop() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

template <class T>
using XReply = std::unique_ptr<T, decltype(&std::free)>;

// The managed windows from bottom to top, as the window manager stacks them
// (_NET_CLIENT_LIST_STACKING on the root window).
inline std::vector<xcb_window_t> XStackingOrder() {
    xcb_connection_t* c = XDesktop();
    if (!c) return {};
    static const char kName[] = "_NET_CLIENT_LIST_STACKING";
    const XReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kName - 1, kName), nullptr), &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE) return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const XReply<xcb_get_property_reply_t> list(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1024), nullptr),
        &std::free);
    if (!list || list->format != 32) return {};
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
    return {ids, ids + xcb_get_property_value_length(list.get()) / 4};
}

// Whether the window manager stacks `upper` above `lower`, both managed.
inline bool StackedAbove(const QWidget& upper, const QWidget& lower) {
    const std::vector<xcb_window_t> order = XStackingOrder();
    const auto at = [&](const QWidget& w) { return std::find(order.begin(), order.end(), w.winId()) - order.begin(); };
    const auto up = at(upper), low = at(lower);
    return up < static_cast<long>(order.size()) && low < static_cast<long>(order.size()) && up > low;
}

// The window the X server gives the keyboard to.
inline xcb_window_t XInputFocus() {
    xcb_connection_t* c = XDesktop();
    if (!c) return xcb_window_t{XCB_WINDOW_NONE};
    const XReply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr),
                                                    &std::free);
    return focus ? focus->focus : xcb_window_t{XCB_WINDOW_NONE};
}

// Mapped by the window manager and drawn: framed, placed and stacked.
inline bool OnTheDesktop(const QWidget& w) { return w.windowHandle() && w.windowHandle()->isExposed(); }

// A left click at the widget's middle as the operator's mouse gives it: through the X server,
// to whatever window is there on the screen.
inline bool ClickWithTheMouse(const QWidget& w) {
    const QPoint at = w.mapToGlobal(w.rect().center());
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                              QStringLiteral("click"), QStringLiteral("1")}) == 0;
}

// Minimized as the operator minimizes a window: the window manager is asked to.
inline bool MinimizeWithTheWindowManager(const QWidget& w) {
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("windowminimize"), QString::number(w.winId())}) == 0;
}
