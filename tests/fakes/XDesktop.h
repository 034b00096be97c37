#pragma once
// The X desktop the GUI tests run on when QT_QPA_PLATFORM is xcb (scripts/xdesktop.sh starts
// Xvfb with a window manager): the real stacking order and input focus as the X server holds them,
// and the operator's mouse through xdotool. Offscreen there is no desktop and nothing stacks.
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// How long a test waits at most for what a window system does (a window mapped, stacked, focused,
// moved or clicked): only a safety net, as each such wait ends on its event, also on a busy
// machine, where the X server and the window manager wait for the processor as the test does.
inline constexpr int kDesktopSafetyMs = 120000;

// Qt's X connection; none offscreen.
inline xcb_connection_t* XDesktop() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

template <class T>
using XReply = std::unique_ptr<T, decltype(&std::free)>;

inline xcb_window_t XRootWindow(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// The atom of name; with onlyIfExists, none when no client made it yet.
inline xcb_atom_t XAtom(xcb_connection_t* c, const char* name, bool onlyIfExists = false) {
    const XReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, onlyIfExists, static_cast<uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The managed windows from bottom to top, as the window manager stacks them
// (_NET_CLIENT_LIST_STACKING on the root window).
inline std::vector<xcb_window_t> XStackingOrder() {
    xcb_connection_t* c = XDesktop();
    if (!c) return {};
    const xcb_atom_t atom = XAtom(c, "_NET_CLIENT_LIST_STACKING", true);
    if (atom == XCB_ATOM_NONE) return {};
    const XReply<xcb_get_property_reply_t> list(
        xcb_get_property_reply(c, xcb_get_property(c, 0, XRootWindow(c), atom, XCB_ATOM_WINDOW, 0, 1024),
                               nullptr),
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

// The window on the root that holds x (its frame under a reparenting window manager).
inline xcb_window_t XTopLevelOf(xcb_window_t x) {
    xcb_connection_t* c = XDesktop();
    if (!c) return xcb_window_t{XCB_WINDOW_NONE};
    const xcb_window_t root = XRootWindow(c);
    for (;;) {
        const XReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, x), nullptr), &std::free);
        if (!tree) return xcb_window_t{XCB_WINDOW_NONE};
        if (tree->parent == root || tree->parent == XCB_WINDOW_NONE) return x;
        x = tree->parent;
    }
}

// Whether the X server shows w's window at the point of the screen (a click there reaches it),
// not another window over it or one still leaving the screen.
inline bool ShownAt(const QWidget& w, QPoint at) {
    xcb_connection_t* c = XDesktop();
    if (!c || !w.window()->windowHandle() || !w.window()->windowHandle()->handle()) return false;
    const xcb_window_t root = XRootWindow(c);
    const XReply<xcb_translate_coordinates_reply_t> there(
        xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, root, root, static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y())),
            nullptr),
        &std::free);
    return there && there->child != XCB_WINDOW_NONE &&
           there->child == XTopLevelOf(static_cast<xcb_window_t>(w.window()->winId()));
}

// Where the X server shows w's window on the screen (the window itself, without a frame); empty
// when it has none.
inline QRect XScreenRect(const QWidget& w) {
    xcb_connection_t* c = XDesktop();
    if (!c || !w.windowHandle() || !w.windowHandle()->handle()) return {};
    const auto id = static_cast<xcb_window_t>(w.winId());
    const XReply<xcb_get_geometry_reply_t> size(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr),
                                                &std::free);
    const XReply<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, XRootWindow(c), 0, 0), nullptr),
        &std::free);
    if (!size || !at) return {};
    return QRect(at->dst_x, at->dst_y, size->width, size->height);
}

// The window manager's parent of a window (WM_TRANSIENT_FOR), none when it names none.
inline xcb_window_t XTransientFor(const QWidget& w) {
    xcb_connection_t* c = XDesktop();
    if (!c) return xcb_window_t{XCB_WINDOW_NONE};
    const XReply<xcb_get_property_reply_t> p(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, static_cast<xcb_window_t>(w.winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                                                XCB_ATOM_WINDOW, 0, 1),
                               nullptr),
        &std::free);
    if (!p || p->format != 32 || xcb_get_property_value_length(p.get()) < 4) return xcb_window_t{XCB_WINDOW_NONE};
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(p.get()));
}

// A left click at the widget's middle as the operator's mouse gives it: through the X server, once
// the widget's window is what the screen shows there (false when it never is).
inline bool ClickWithTheMouse(const QWidget& w) {
    const QPoint at = w.mapToGlobal(w.rect().center());
    if (!QTest::qWaitFor([&] { return ShownAt(w, at); }, kDesktopSafetyMs)) return false;
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                              QStringLiteral("click"), QStringLiteral("1")}) == 0;
}

// Minimized as the operator minimizes a window: the window manager is asked to.
inline bool MinimizeWithTheWindowManager(const QWidget& w) {
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("windowminimize"), QString::number(w.winId())}) == 0;
}

// Raised as the operator raises a window (xdotool's windowraise): the window manager is asked to.
inline bool RaiseWithTheWindowManager(const QWidget& w) {
    const QStringList raise{QStringLiteral("windowraise"), QString::number(w.winId())};
    return QProcess::execute(QStringLiteral("xdotool"), raise) == 0;
}

// Names w's parent for the window manager (WM_TRANSIENT_FOR) behind the application's back: the
// parent the manager holds when it missed a change. Returns once the X server holds it, so that
// the manager hears of it before whatever the test asks of it next (xdotool's requests come on
// a connection of their own).
inline void TellTransientFor(const QWidget& w, const QWidget& parent) {
    xcb_connection_t* c = XDesktop();
    if (!c) return;
    const auto id = static_cast<xcb_window_t>(parent.winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(w.winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &id);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}
