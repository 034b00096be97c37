#pragma once
// Windows that fit the screen: a form whose content needs more room than the screen gives
// shows it in a scroll area instead of running off the screen. Every modal form passes here
// (Dialogs::exec), and so do the modeless tool windows before they are shown.
#include <QSize>

class QWidget;

// The room a window's content has on the screen it opens on: the screen's available area less
// a title bar and a frame.
QSize WindowRoom(const QWidget& window);

// Fits window into room: when its layout's minimum size is larger, the content moves into a
// scroll area (once; only the direction that does not fit scrolls), and a window larger than
// room is made smaller. Object names and the parents' chain of the controls stay as they were
// below the window, so controls are found by name as before.
void FitToScreen(QWidget& window, QSize room);
void FitToScreen(QWidget& window);

// The scroll area FitToScreen put around the content of window, or null.
class QScrollArea* FitScrollArea(const QWidget& window);
