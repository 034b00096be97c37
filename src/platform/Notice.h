#pragma once
// The notice: one window that shows what was told where no box may run (a handler, a running
// wait), each text once with the time it last came, what it is about and how often it came.
// It runs no loop of its own and never takes the focus; "确定" hides it and forgets its
// entries.
//
// It can be put away whatever form or question is open: a modal window blocks the input of
// every window but its own children, so the notice is always the child (transient) of the
// topmost modal window, or of the main window when none is open, and follows when another opens
// or that one closes; the window manager is told each change, and each change of the manager's
// stacking that leaves the notice under the window it follows or the main window puts it back
// above them, so it stays there whatever opened and closed under it. It covers neither the form
// in use nor a question asked after it: it shows in the free room of the screen nearest the main
// window's lower right corner, outside every other open window, and moves out of the way of a
// window that opens, moves or is framed over it.
#include <QDateTime>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

#include "platform/UiPrompt.h"

// Adds an entry, or counts a repeat of one (the same text, icon, terminal and tool) on its own
// line (naming before the text the tool and the terminal the text does not name itself), and
// brings the notice into view: shown, or restored and raised where it is under other windows or
// minimized, without taking the focus.
void AddNoticeEntry(UiPrompt::Icon icon, const QString& text, const TAbout& about);

// The rectangle a window of (frame) size `size` goes to: inside `screen`, apart from every
// rectangle of `avoid`, as near the lower right corner of `home` as the room allows; smaller
// than `size` (not below `least`) where no free room holds it whole, the largest such room.
// Only when no free room holds `least` does it cover another window: then at home's corner.
QRect NoticeRoom(const QRect& screen, const QRect& home, const std::vector<QRect>& avoid, QSize size, QSize least);

// Tests: the clock the entries are stamped with (empty: the real one).
void SetNoticeClock(std::function<QDateTime()> now);
