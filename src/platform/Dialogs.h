#pragma once
// Every modal form is shown through Dialogs::exec, so that tests can answer it: a
// DialogScript replaces the real modal run, fills the form's controls by object name and
// presses its buttons, inside the form's own modal loop.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Dialogs {
// Shows the form modally, fitted to the screen (FitToScreen); the result is the form's
// (QDialog::Accepted for OK). While a wait runs its message loop the form is not shown: a
// loop of its own would hold the wait until it closed. The notice names what the operator did
// (or the form's title) and the wait, and the result is Rejected, so the caller does what a
// cancel does.
int exec(QDialog& form);

// What becomes of a form once it closed.
enum class TAfter { Keep, Free };
// Runs a form, then `then` with its result; the form is freed after when `then` says so, or
// raises. Outside a wait it runs as exec does, and `then` runs before Run returns, whatever
// ended the run: a hide() alone ends it too, with Rejected. While a wait runs its message loop
// the form is shown window-modal without a loop of its own, and `then` runs when the form
// finishes (OK, Cancel, its X: QDialog::finished; an error it raises is reported as a slot's
// is), so the wait ends at its own time; it is freed by FreeClosed. A form hidden there with
// hide() alone is closed (TOnClose: its runs stop, it takes no input) but does not finish:
// `then` does not run and Run does not free it. The menus' tools and editors open so. A form
// that was closed is never run again (EAssertionFailed): the opener makes a new one.
void Run(QDialog* form, std::function<TAfter(QDialog& form, int result)> then);

// Whether form is closed (TOnClose): hidden by a close and not shown since.
bool Closed(const QWidget& form);
// Frees a closed form from the message loop once no wait runs (at once when none does), and
// only if it is still the window that was closed: not shown, nor closed again, since. A form
// closed inside a wait (its own, maybe) is freed so, never under that wait.
void FreeClosed(QWidget& form);

using Runner = std::function<int(QDialog&)>;
// Replaces the modal run; an empty runner restores the real one.
void SetRunner(Runner runner);
}  // namespace Dialogs

// A form's close: its window hidden by the program or the operator (OK, Cancel, its X, hide());
// a window minimized is not closed. It is the one event through which every form with a run
// stops it, whatever wait runs: the run (or the form) holds a TOnClose on its form, and its stop
// runs at each close, before the form's result is handled. A closed form is gone for the
// operator: no opener shows it again (Dialogs::Run refuses it), and what frees it later checks
// that it is still the window that was closed (Dialogs::FreeClosed). It takes no input until it
// is shown again, whatever was queued for it before its close was handled: no button, key,
// wheel, shortcut, context menu or touch of it runs, and a menu of it left open closes with it.
// That holds for every form run by Dialogs::exec or Dialogs::Run and every form a TOnClose is
// held on; its controls are still read and set by the program (Press, an opener's reads).
class TOnClose {
public:
    TOnClose() = default;
    // stop runs at every close of form while this lives: a member of the run or of the form, so
    // that it goes before the form's window does. A stop that raises is reported as a slot's is.
    TOnClose(QWidget& form, std::function<void()> stop);
    TOnClose(TOnClose&&) noexcept = default;
    TOnClose& operator=(TOnClose&&) noexcept = default;
    TOnClose(const TOnClose&) = delete;
    TOnClose& operator=(const TOnClose&) = delete;

private:
    std::shared_ptr<std::function<void()>> stop_;
};

// Sets the control named name under root as a user would: QLineEdit, QPlainTextEdit and
// QTextEdit take a text; check boxes and radio buttons a bool (clicked when it changes);
// QComboBox an int (index) or a text (the item with that text, or the edit text of an
// editable box); a spin edit (TSpinBox) an int, or a text put in whole as a paste puts it.
// Raises std::runtime_error for a missing control, an unknown kind or a text no item has.
void SetControl(QWidget& root, const QString& name, const QVariant& value);
// Clicks the button named name under root, as the operator would (what it runs is named by
// its caption, platform/ActionName.h). Raises std::runtime_error when it is missing.
void Press(QWidget& root, const QString& name);

// Answers the modal forms of a test in order. Each step names the form expected (its object
// name) and what to do in it; a form still open after its step is closed with Rejected and
// listed in leftOpen. A form without a step, or of another name, is not shown: it answers
// Rejected and is listed in unexpected. Errors of a step (a missing control ...) close the
// form and go to errors. Installed for its lifetime.
class DialogScript {
public:
    using Action = std::function<void(QDialog&)>;
    using Fills = std::vector<std::pair<QString, QVariant>>;

    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    DialogScript& Then(const QString& formName, Action action);
    // Fills the controls in order, then presses the button.
    DialogScript& Then(const QString& formName, Fills fills, const QString& button);

    bool AllRun() const { return steps_.empty(); }

    QStringList shown;  // object names of the forms run, in order
    QStringList unexpected;
    QStringList leftOpen;
    QStringList errors;

private:
    int Run(QDialog& form);

    struct Step {
        QString form;
        Action action;
    };
    std::deque<Step> steps_;
};
