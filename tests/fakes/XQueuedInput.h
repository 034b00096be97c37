#pragma once
// The operator's input queued on the X desktop while the program handles none (a blocking pause):
// the X server holds it for the program in the order given, and Qt handles it, in that order, once
// the program runs its message loop again.
#include <xcb/xcb.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>

#include "fakes/XDesktop.h"

// How the operator closes a form: its X (the window manager asks the program to close it),
// its 取消 button, or Escape.
enum class TQueuedClose { TheX, CancelButton, Escape };
inline constexpr TQueuedClose kQueuedCloses[] = {TQueuedClose::TheX, TQueuedClose::CancelButton,
                                                 TQueuedClose::Escape};
inline const char* QueuedCloseName(TQueuedClose how) {
    switch (how) {
        case TQueuedClose::TheX:
            return "its X";
        case TQueuedClose::CancelButton:
            return "取消";
        case TQueuedClose::Escape:
            return "Escape";
    }
    return "";
}

// The window manager's request to close w, as its X sends it (WM_DELETE_WINDOW). Returns once the
// X server has queued it for the program, before anything asked for after.
inline bool QueueCloseByTheX(const QWidget& w) {
    xcb_connection_t* c = XDesktop();
    if (!c) return false;
    xcb_client_message_event_t close{};
    close.response_type = XCB_CLIENT_MESSAGE;
    close.format = 32;
    close.window = static_cast<xcb_window_t>(w.winId());
    close.type = XAtom(c, "WM_PROTOCOLS");
    close.data.data32[0] = XAtom(c, "WM_DELETE_WINDOW");
    close.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, close.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&close));
    // A round trip: the server has handled the request once it answers the next.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return true;
}

// xdotool's steps for a left click at the middle of w, as the operator's mouse gives it.
inline QStringList XClickSteps(const QWidget& w) {
    const QPoint at = w.mapToGlobal(w.rect().center());
    return {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
            QStringLiteral("1")};
}

// Whether the X server holds every mouse button up: each click given so far has reached the
// window it was for. The window manager takes each press on a window first and passes it on
// (openbox's click to focus); until it has, the press holds the pointer and the button is down.
inline bool XButtonsUp() {
    xcb_connection_t* c = XDesktop();
    if (!c) return false;
    const XReply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, XRootWindow(c)), nullptr), &std::free);
    constexpr uint16_t kButtons = XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 | XCB_KEY_BUT_MASK_BUTTON_3 |
                                  XCB_KEY_BUT_MASK_BUTTON_4 | XCB_KEY_BUT_MASK_BUTTON_5;
    return pointer && (pointer->mask & kButtons) == 0;
}

// The pointer's place on the screen as the X server holds it.
inline QPoint XPointer() {
    xcb_connection_t* c = XDesktop();
    if (!c) return {};
    const XReply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, XRootWindow(c)), nullptr), &std::free);
    return pointer ? QPoint(pointer->root_x, pointer->root_y) : QPoint();
}

// Gives xdotool's steps and returns once the X server has handled them, every click released
// where it was given (false when xdotool fails). The steps end by moving the pointer one pixel
// aside, to a point it is not at: the server handles the input of the steps in order, so once the
// pointer stands there every press before has been handled, and once every button is up too, so
// has every release. A press the window manager takes first (openbox's click to focus) holds the
// pointer's buttons until it passes the press on, while a move given meanwhile moves the pointer at
// once: a click would be released at the place of the next, so the steps of the next call are
// given only once this call's clicks are released.
inline bool XStepsHandled(QStringList steps) {
    const QPoint before = XPointer();
    QPoint last = before;
    for (qsizetype i = 0; i + 2 < steps.size(); ++i)
        if (steps[i] == QStringLiteral("mousemove")) last = QPoint(steps[i + 1].toInt(), steps[i + 2].toInt());
    const QPoint aside = last + QPoint(last + QPoint(1, 0) == before ? -1 : 1, 0);
    steps << QStringLiteral("mousemove") << QString::number(aside.x()) << QString::number(aside.y());
    if (QProcess::execute(QStringLiteral("xdotool"), steps) != 0) return false;
    // The window manager passes the clicks on whenever it runs.
    const QDeadlineTimer safety(kDesktopSafetyMs);
    while (XPointer() != aside || !XButtonsUp())
        if (safety.hasExpired()) return false;
    return true;
}

// Queues, without handling anything meanwhile, the form's close as the operator gives it and then
// a click on target: both reach the program's X connection in that order and wait there until
// it runs its message loop. Escape goes to the window that has the keyboard: the form. Returns
// once the X server has given the program all of it.
inline bool QueueCloseThenClick(const QWidget& form, TQueuedClose how, const QWidget& cancel, const QWidget& target) {
    bool closed = false;
    switch (how) {
        case TQueuedClose::TheX:
            closed = QueueCloseByTheX(form);
            break;
        case TQueuedClose::CancelButton:
            closed = XStepsHandled(XClickSteps(cancel));
            break;
        case TQueuedClose::Escape:
            closed = XStepsHandled({QStringLiteral("key"), QStringLiteral("Escape")});
            break;
    }
    return closed && XStepsHandled(XClickSteps(target));
}

// Counts the events of a type that Qt gives w's window from the window system: the queued input
// handled so far, whatever the window's controls made of it.
class TWindowEvents : public QObject {
public:
    TWindowEvents(const QWidget& w, QEvent::Type type) : window_(w.windowHandle()), type_(type) {
        qApp->installEventFilter(this);
    }
    ~TWindowEvents() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (receiver == window_ && event->type() == type_) ++count;
        return false;
    }
    int count = 0;

private:
    QPointer<QWindow> window_;
    QEvent::Type type_;
};
