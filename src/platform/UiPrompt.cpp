/*
 * Decides, for each text, question or file dialog, whether the operator gets a Qt dialog, an entry
 * of the notice or a refusal, and carries that out. A box that asks nothing goes through Tell to
 * Say, which looks first for a hold, then for a handler or a running wait, and opens a box only
 * when it finds none of them. Questions and file dialogs skip the hold and ask RefusedInWait
 * before anything is opened. The open holds and about-scopes are two stacks linked through outer_,
 * with their tops in file globals, so they must close in the reverse of the order they opened. The
 * loop level stored in each keeps it from applying to what a nested event loop handles.
 */
#include "platform/UiPrompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QThread>
#include <algorithm>
#include <utility>

#include "PubDef/Common/Errors.h"
#include "platform/Notice.h"
#include "platform/WaitLoop.h"

namespace {

// An open modal dialog comes first, so that the new one is stacked above it and not behind it;
// with no active window either the parent is null and the dialog stands alone.
QWidget* DialogParent() {
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    return QApplication::activeWindow();
}

QMessageBox::Icon ToQt(UiPrompt::Icon icon) {
    switch (icon) {
        case UiPrompt::Icon::Information:
            return QMessageBox::Information;
        case UiPrompt::Icon::Warning:
            return QMessageBox::Warning;
        case UiPrompt::Icon::Error:
            return QMessageBox::Critical;
        case UiPrompt::Icon::Question:
            return QMessageBox::Question;
        case UiPrompt::Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQt(UiPrompt::Buttons buttons) {
    switch (buttons) {
        case UiPrompt::Buttons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case UiPrompt::Buttons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case UiPrompt::Buttons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case UiPrompt::Buttons::AbortIgnore:
            return QMessageBox::Abort | QMessageBox::Ignore;
        case UiPrompt::Buttons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

// The answer of a box closed by its frame or Escape.
UiPrompt::Answer EscapeAnswer(UiPrompt::Buttons buttons) {
    switch (buttons) {
        case UiPrompt::Buttons::Ok:
            return UiPrompt::Answer::Ok;
        case UiPrompt::Buttons::YesNo:
            return UiPrompt::Answer::No;
        case UiPrompt::Buttons::AbortIgnore:
            return UiPrompt::Answer::Abort;
        default:
            return UiPrompt::Answer::Cancel;
    }
}

class QtPrompt final : public UiPrompt {
protected:
    Answer ShowBox(Icon icon, const QString& title, const QString& text, Buttons buttons) override {
        const QString caption = title.isEmpty() ? QApplication::applicationDisplayName() : title;
        QMessageBox box(ToQt(icon), caption, text, ToQt(buttons), DialogParent());
        // Cancel has no case of its own: it is offered only with OkCancel and YesNoCancel, and for
        // both EscapeAnswer gives Cancel as well.
        switch (box.exec()) {
            case QMessageBox::Yes:
                return Answer::Yes;
            case QMessageBox::No:
                return Answer::No;
            case QMessageBox::Ok:
                return Answer::Ok;
            case QMessageBox::Ignore:
                return Answer::Ignore;
            case QMessageBox::Abort:
                return Answer::Abort;
            default:
                return EscapeAnswer(buttons);
        }
    }

    QString AskOpenFileName(const QString& title, const QString& dir, const QString& filter) override {
        return QFileDialog::getOpenFileName(DialogParent(), title, dir, filter);
    }

    QString AskSaveFileName(const QString& title, const QString& dir, const QString& filter) override {
        return QFileDialog::getSaveFileName(DialogParent(), title, dir, filter);
    }

    QString AskExportFileName(const QString& title, const QString& filter, int& filterIndex) override {
        QString selected;
        const QString file = QFileDialog::getSaveFileName(DialogParent(), title, {}, filter, &selected,
                                                          QFileDialog::DontConfirmOverwrite);
        // The position of the chosen filter among those separated by ";;": with "A (*.a);;B (*.b)"
        // and "B (*.b)" selected it is 1. A selection not found in the list gives -1, which is
        // raised to 0, so the caller can index with it.
        filterIndex = std::max(0, static_cast<int>(filter.split(QStringLiteral(";;")).indexOf(selected)));
        return file;
    }
};

QtPrompt g_qtPrompt;
UiPrompt* g_prompt = nullptr;
const void* g_sinkOwner = nullptr;
std::function<void(const QString&)> g_handlerSink;
// Innermost open scope of each kind; null when none is open.
TToldAbout* g_about = nullptr;
TToldHold* g_hold = nullptr;

int LoopLevel() { return QThread::currentThread()->loopLevel(); }

// While a wait runs its loop, a dialog of its own is refused: the notice names what the
// operator did (or what the dialog is for, refused) and the wait.
bool RefusedInWait(const QString& refused) {
    if (!WaitRunning()) return false;
    try {
        // The SilentAbort is stopped here, because callers of the prompt expect a cancelled answer
        // and not an exception.
        RefuseWhileWaiting(refused);
    } catch (const SilentAbort&) {}
    return true;
}

// What a question would do: its words without the asking ("是否确定删除所选终端！！！" gives
// "删除所选终端").
QString QuestionAction(const QString& text) {
    QString s = text.trimmed();
    // Longer prefixes stand before the shorter ones they begin with: were "是否" tried first,
    // "是否确定删除" would keep "确定删除". Only one prefix is taken off, and a text that is nothing but a
    // prefix keeps it, so the action does not become empty here.
    for (const char* ask : {"是否确定", "是否要", "是否", "确定要", "确定"}) {
        const QString prefix = QString::fromUtf8(ask);
        if (s.startsWith(prefix) && s.size() > prefix.size()) {
            s.remove(0, prefix.size());
            break;
        }
    }
    static const QString tail = QStringLiteral("！!？?。.吗 ");
    while (!s.isEmpty() && tail.contains(s.back())) s.chop(1);
    return s.trimmed();
}

QString DialogAction(const QString& title, const QString& otherwise) {
    return title.trimmed().isEmpty() ? otherwise : title.trimmed();
}

}  // namespace

UiPrompt::Answer UiPrompt::Box(Icon icon, const QString& title, const QString& text, Buttons buttons) {
    // Ok comes back at once even if the text was held or went to the notice, so this answer does
    // not prove that the operator has read it.
    if (buttons == Buttons::Ok) {
        Tell(icon, title, text);
        return Answer::Ok;
    }
    if (RefusedInWait(QuestionAction(text))) return EscapeAnswer(buttons);
    return ShowBox(icon, title, text, buttons);
}

QString UiPrompt::OpenFileName(const QString& title, const QString& dir, const QString& filter) {
    if (RefusedInWait(DialogAction(title, QStringLiteral("选择文件")))) return {};
    return AskOpenFileName(title, dir, filter);
}

QString UiPrompt::SaveFileName(const QString& title, const QString& dir, const QString& filter) {
    if (RefusedInWait(DialogAction(title, QStringLiteral("保存文件")))) return {};
    return AskSaveFileName(title, dir, filter);
}

QString UiPrompt::ExportFileName(const QString& title, const QString& filter, int& filterIndex) {
    // Set before the refusal, so the caller's index is defined on that path too.
    filterIndex = 0;
    if (RefusedInWait(DialogAction(title, QStringLiteral("导出文件")))) return {};
    return AskExportFileName(title, filter, filterIndex);
}

QString UiPrompt::DirectoryName(const QString& title, const QString& dir) {
    if (RefusedInWait(DialogAction(title, QStringLiteral("选择文件夹")))) return {};
    return AskDirectoryName(title, dir);
}

// For a prompt that does not override it: AskSaveFileName reports no filter, so the index stays at
// the first one.
QString UiPrompt::AskExportFileName(const QString& title, const QString& filter, int& filterIndex) {
    filterIndex = 0;
    return AskSaveFileName(title, {}, filter);
}

QString UiPrompt::AskDirectoryName(const QString& title, const QString& dir) {
    return QFileDialog::getExistingDirectory(DialogParent(), title, dir);
}

void UiPrompt::ShowNotice(Icon icon, const QString&, const QString& text, const TAbout& about) {
    AddNoticeEntry(icon, text, about);
}

void UiPrompt::Tell(Icon icon, const QString& title, const QString& text) {
    // Handler, wait and subject are read now and passed on as values, since a held text is shown
    // later, when these scopes may have closed.
    Say(icon, title, text, InHandler(), WaitRunning(), TToldAbout::Current());
}

void UiPrompt::Say(Icon icon, const QString& title, const QString& text, bool handler, bool wait,
                   const TAbout& about) {
    // A hold opened outside the loop now running has a lower level and is passed over, so what a
    // nested loop tells is shown at once.
    if (g_hold && g_hold->level_ == LoopLevel()) {
        g_hold->held_.push_back({icon, title, text, handler, wait, about});
        return;
    }
    if (handler || wait) {
        if (handler && g_handlerSink) g_handlerSink(text);
        ShowNotice(icon, title, text, about);
        return;
    }
    ShowBox(icon, title, text, Buttons::Ok);
}

void UiPrompt::Message(const QString& text) { Tell(Icon::None, {}, text); }

void UiPrompt::Information(const QString& text, const QString& title) { Tell(Icon::Information, title, text); }

void UiPrompt::Warning(const QString& text, const QString& title) { Tell(Icon::Warning, title, text); }

void UiPrompt::Error(const QString& text, const QString& title) { Tell(Icon::Error, title, text); }

UiPrompt::Answer UiPrompt::Question(const QString& text, const QString& title, Buttons buttons) {
    return Box(Icon::Question, title, text, buttons);
}

UiPrompt& Prompt() { return g_prompt ? *g_prompt : g_qtPrompt; }

void SetPrompt(UiPrompt* prompt) { g_prompt = prompt; }

void SetHandlerSink(const void* owner, std::function<void(const QString& text)> sink) {
    g_sinkOwner = owner;
    g_handlerSink = std::move(sink);
}

void ClearHandlerSink(const void* owner) {
    // An owner whose sink was replaced must not remove its successor's: after A sets, B sets and A
    // clears, B's sink remains.
    if (owner != g_sinkOwner) return;
    g_sinkOwner = nullptr;
    g_handlerSink = nullptr;
}

TToldHold::TToldHold() : outer_(g_hold), level_(LoopLevel()) { g_hold = this; }

TToldHold::TToldHold(const TAbout& about) : TToldHold() {
    notice_ = true;
    about_ = about;
}

TToldHold::~TToldHold() {
    // Taken off the stack before the texts are told; otherwise Say would find this same hold and
    // append to held_ while the loop walks it.
    g_hold = outer_;
    // Told now, into an outer hold of the same level if there is one.
    for (THeld& h : held_) {
        if (notice_) {
            // As a wait's: the notice alone, never a box.
            if (!h.Handler) h.Wait = true;
            h.About = about_;
        }
        // An exception leaving a destructor would end the program; caught for each text, it also
        // lets the remaining ones be told.
        try {
            Prompt().Say(h.Icon, h.Title, h.Text, h.Handler, h.Wait, h.About);
        } catch (...) {
        }
    }
}

QStringList TToldHold::Texts() const {
    QStringList texts;
    for (const THeld& h : held_) texts << h.Text;
    return texts;
}

TToldHold* TToldHold::Here() { return g_hold && g_hold->level_ == LoopLevel() ? g_hold : nullptr; }

// Drops every held copy whose text is exactly equal, whatever its icon or title; without a hold at
// this level nothing happens.
void TToldHold::Forget(const QString& text) {
    if (TToldHold* hold = Here())
        std::erase_if(hold->held_, [&text](const THeld& h) { return h.Text == text; });
}

void TToldHold::ToNotice(const TAbout& about, const QString& text) {
    TToldHold* hold = Here();
    if (hold) {
        // Read only when the hold ends, so the texts it held before this call go to the notice as
        // well, under the new subject.
        hold->notice_ = true;
        hold->about_ = about;
    }
    if (text.isEmpty()) return;
    if (hold && std::any_of(hold->held_.begin(), hold->held_.end(), [&text](const THeld& h) { return h.Text == text; }))
        return;
    // Message puts the text into this short-lived hold, whose end marks it for the notice and
    // tells it again: into the outer hold of this level if there is one, else straight to the
    // notice. A bare Message could open a box.
    const TToldHold notice(about);
    Prompt().Message(text);
}

TToldAbout::TToldAbout(TAbout about)
    : about_(std::move(about)), outer_(g_about), level_(LoopLevel()) {
    g_about = this;
}

TToldAbout::~TToldAbout() { g_about = outer_; }

TAbout TToldAbout::Current() {
    TAbout about;
    const int level = LoopLevel();
    // Walks outwards until both parts are named, each filled on its own: an inner scope with only
    // a terminal inside an outer one with a tool and another terminal gives the inner terminal and
    // the outer tool.
    for (const TToldAbout* a = g_about; a && (about.Terminal.isEmpty() || about.Tool.isEmpty()); a = a->outer_) {
        // A scope whose code runs a loop (a wait, a box) names nothing of what that loop handles.
        if (a->level_ != level) continue;
        if (about.Terminal.isEmpty()) about.Terminal = a->about_.Terminal;
        if (about.Tool.isEmpty()) about.Tool = a->about_.Tool;
    }
    return about;
}
