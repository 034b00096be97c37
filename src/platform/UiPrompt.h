#pragma once
// The one way the program asks the user anything: every message box, question and file
// dialog goes through the current UiPrompt. The default shows real Qt dialogs; tests install
// a recording stand-in (tests/fakes/RecordingPrompt.h) that answers from a script.
#include <QString>
#include <functional>

class UiPrompt {
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, AbortIgnore };
    enum class Answer { Ok, Cancel, Yes, No, Abort, Ignore };

    virtual ~UiPrompt() = default;

    // Shows one modal message box and gives the button pressed. An empty title stands for
    // the application's title.
    virtual Answer Box(Icon icon, const QString& title, const QString& text, Buttons buttons) = 0;
    // File dialogs: the chosen path, or an empty string when the user cancels. Dir may name a
    // folder or a proposed file; Filter uses Qt's syntax ("Text files (*.txt)").
    virtual QString OpenFileName(const QString& title, const QString& dir, const QString& filter) = 0;
    virtual QString SaveFileName(const QString& title, const QString& dir, const QString& filter) = 0;
    // A file to write that may exist already (no overwrite question: the caller has asked),
    // with the index of the filter chosen in FilterIndex (filters separated by ";;").
    virtual QString ExportFileName(const QString& title, const QString& filter, int& filterIndex);
    // A folder chosen in a folder dialog, or an empty string when the user cancels.
    virtual QString DirectoryName(const QString& title, const QString& dir);

    // A box that asks nothing (one OK button). Inside a socket, serial or timer handler its text
    // is one line of the handler sink instead: a box would run the message loop inside the
    // handler, and one box a frame would pile up.
    void Tell(Icon icon, const QString& title, const QString& text);

    // The boxes the program uses, all on Tell (Question on Box).
    // Plain box without icon, application title, one OK button.
    void Message(const QString& text);
    void Information(const QString& text, const QString& title = {});
    void Warning(const QString& text, const QString& title = {});
    void Error(const QString& text, const QString& title = {});
    Answer Question(const QString& text, const QString& title = {}, Buttons buttons = Buttons::YesNo);
};

// The current prompt: the real dialogs unless a test installed another.
UiPrompt& Prompt();
// Installs a prompt (not owned); nullptr restores the real dialogs.
void SetPrompt(UiPrompt* prompt);

// Where Tell puts what a handler has to say (the console's downlink pane), for as long as its
// owner lives; without one the box is shown.
void SetHandlerSink(const void* owner, std::function<void(const QString& text)> sink);
// Removes the sink, if owner installed it.
void ClearHandlerSink(const void* owner);
