#pragma once
// What the operator is doing, so that a refusal names what it did not do
// ("删除终端未执行：测试方案尚未结束，请等它结束后再试。", platform/WaitLoop.h).
//
// One way names it, without a text at each command: the dispatch that runs an operator's
// command opens a TActionScope with the command's caption (the menu dispatch, the terminal
// list's pop-up, Press), and the input tracker the main window installs notes the button or
// pop-up item the operator clicks, presses by key or by its shortcut, for the handlers that
// click runs. A wait's loop and a modal form's loop hide the names of what started them: what
// runs inside is named by its own input.
#include <QString>

class QAbstractButton;
class QAction;

// A caption as the operator reads it: without its accelerator ("删除(&D)" gives "删除",
// "&Save" gives "Save"), the blanks that space out Chinese characters ("升  源" gives "升源")
// and the blanks around it.
QString ActionCaption(const QString& caption);

// Names what the operator does while it lives (the innermost scope wins).
class TActionScope {
public:
    explicit TActionScope(const QString& name);
    ~TActionScope();
    TActionScope(const TActionScope&) = delete;
    TActionScope& operator=(const TActionScope&) = delete;

private:
    friend QString CurrentAction();
    QString name_;
    const TActionScope* outer_;
};

// A nested message loop (a wait, a modal form): the names of what runs outside it are hidden
// while it lives.
class TActionLoop {
public:
    TActionLoop();
    ~TActionLoop();
    TActionLoop(const TActionLoop&) = delete;
    TActionLoop& operator=(const TActionLoop&) = delete;

private:
    const TActionScope* scopes_;
};

// The name of what the operator does in the current loop: the innermost open scope, else the
// button or pop-up item whose click runs now; empty when nothing names it.
QString CurrentAction();

// Notes a click on a button or a pop-up item until the handlers it runs have returned.
void NoteClicked(const QAbstractButton& button);
void NoteClicked(const QAction& action);

// Installs the application's tracker of the operator's clicks (once; later calls do nothing).
void InstallInputTracker();
