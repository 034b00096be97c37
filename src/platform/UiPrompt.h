#pragma once
// The one way the program asks the user anything: every message box, question and file
// dialog goes through the current UiPrompt. The default shows real Qt dialogs; tests install
// a recording stand-in (tests/fakes/RecordingPrompt.h) that answers from a script.
//
// A box runs a message loop of its own, so two places never get one:
// - A handler: a THandlerScope (platform/WaitLoop.h) is open while a socket, serial or timer
//   event, or any read of the receive path, runs. A box that asks nothing asked for there is a
//   line of the handler sink (the console's downlink pane) and an entry of the notice.
// - A running wait (its message loop, platform/WaitLoop.h): a box that asks nothing is an
//   entry of the notice; a question or a file dialog is refused with the notice naming what
//   the operator did and what runs ("<action>未执行：<what>尚未结束，请等它结束后再试。",
//   platform/WaitLoop.h) and answers as cancelled, so nothing is done.
// The notice (platform/Notice.h) is one window without a loop of its own, never modal, that can
// be put away whatever form or question is open: a text told again updates its count and time
// instead of stacking a second entry. An entry names what its text is about (TToldAbout).
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// What a told text is about, named beside it in the notice: the terminal (its address) and the
// tool it came from. Empty parts name nothing.
struct TAbout {
    QString Terminal{};
    QString Tool{};
};

class UiPrompt {
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, AbortIgnore };
    enum class Answer { Ok, Cancel, Yes, No, Abort, Ignore };

    virtual ~UiPrompt() = default;

    // One modal message box; the button pressed. An empty title stands for the application's
    // title. A box with one OK button is told (Tell); a question while a wait runs is refused
    // and answers as its escape button would (Cancel, No in a yes/no box, Abort).
    Answer Box(Icon icon, const QString& title, const QString& text, Buttons buttons);
    // File dialogs: the chosen path, or an empty string when the user cancels (and while a
    // wait runs: refused). Dir may name a folder or a proposed file; Filter uses Qt's syntax
    // ("Text files (*.txt)").
    QString OpenFileName(const QString& title, const QString& dir, const QString& filter);
    QString SaveFileName(const QString& title, const QString& dir, const QString& filter);
    // A file to write that may exist already (no overwrite question: the caller has asked),
    // with the index of the filter chosen in FilterIndex (filters separated by ";;").
    QString ExportFileName(const QString& title, const QString& filter, int& filterIndex);
    // A folder chosen in a folder dialog, or an empty string when the user cancels.
    QString DirectoryName(const QString& title, const QString& dir);

    // A box that asks nothing (one OK button). Inside a handler or a running wait it is the
    // notice's (and inside a handler a line of the handler sink too).
    void Tell(Icon icon, const QString& title, const QString& text);

    // The boxes the program uses, all on Tell (Question on Box).
    // Plain box without icon, application title, one OK button.
    void Message(const QString& text);
    void Information(const QString& text, const QString& title = {});
    void Warning(const QString& text, const QString& title = {});
    void Error(const QString& text, const QString& title = {});
    Answer Question(const QString& text, const QString& title = {}, Buttons buttons = Buttons::YesNo);

protected:
    // What a prompt shows: the box, the dialogs and the notice entry, asked for only where a
    // loop of their own may run (the notice anywhere).
    virtual Answer ShowBox(Icon icon, const QString& title, const QString& text, Buttons buttons) = 0;
    virtual QString AskOpenFileName(const QString& title, const QString& dir, const QString& filter) = 0;
    virtual QString AskSaveFileName(const QString& title, const QString& dir, const QString& filter) = 0;
    virtual QString AskExportFileName(const QString& title, const QString& filter, int& filterIndex);
    virtual QString AskDirectoryName(const QString& title, const QString& dir);
    // The default: the program's notice window.
    virtual void ShowNotice(Icon icon, const QString& title, const QString& text, const TAbout& about);

private:
    friend class TToldHold;
    // What Tell does with a text once it is heard: held back, or shown as told there (handler,
    // wait) about what it was told about.
    void Say(Icon icon, const QString& title, const QString& text, bool handler, bool wait, const TAbout& about);
};

// The current prompt: the real dialogs unless a test installed another.
UiPrompt& Prompt();
// Installs a prompt (not owned); nullptr restores the real dialogs.
void SetPrompt(UiPrompt* prompt);

// Where Tell puts what a handler has to say as a line (the console's downlink pane), for as
// long as its owner lives; the notice shows it too.
void SetHandlerSink(const void* owner, std::function<void(const QString& text)> sink);
// Removes the sink, if owner installed it.
void ClearHandlerSink(const void* owner);

// Holds back the texts told while it lives, at its own loop level (what a loop run inside the
// scope handles is told as ever), and tells them when it ends as they would have been told
// then: a command's step whose failure stops the command says that failure once, as the
// command's stop (TCommandWatch, platform/CommandWatch.h), which forgets the held text it says.
// A hold for the notice tells them there instead, never in a box, about what it names (a
// handler's text keeps its pane line): the steps of a command that fail and are tried again.
class TToldHold {
public:
    TToldHold();
    // A hold for the notice, about about.
    explicit TToldHold(const TAbout& about);
    ~TToldHold();
    TToldHold(const TToldHold&) = delete;
    TToldHold& operator=(const TToldHold&) = delete;
    // The innermost hold of this loop level forgets the texts equal to text, for what says them
    // instead.
    static void Forget(const QString& text);
    // The texts this hold keeps, in the order told; Clear forgets them all (what failed says
    // them in one entry of its own).
    QStringList Texts() const;
    void Clear() { held_.clear(); }
    // The innermost hold of this loop level, if any, becomes one for the notice, about about;
    // text, unless it is held already, is told there too, never in a box (a failure whose step
    // told nothing of it).
    static void ToNotice(const TAbout& about, const QString& text = {});

private:
    friend class UiPrompt;
    struct THeld {
        UiPrompt::Icon Icon;
        QString Title;
        QString Text;
        bool Handler;
        bool Wait;
        TAbout About;
    };
    // The hold what is told now at this loop level goes to, if any.
    static TToldHold* Here();
    std::vector<THeld> held_;
    TToldHold* outer_;
    int level_;  // the thread's event loops when it opened
    bool notice_ = false;
    TAbout about_;  // of a hold for the notice
};

// Names what the texts told while it lives are about: a tool's timer names its tool (and the
// terminal it works for), the send that fails the terminal. The innermost scope that names a
// part gives it; what a loop run inside the scope handles (a wait's, a box's) is not its.
class TToldAbout {
public:
    explicit TToldAbout(TAbout about);
    ~TToldAbout();
    TToldAbout(const TToldAbout&) = delete;
    TToldAbout& operator=(const TToldAbout&) = delete;
    // What the scopes open now name.
    static TAbout Current();

private:
    TAbout about_;
    TToldAbout* outer_;
    int level_;  // the thread's event loops when it opened
};
