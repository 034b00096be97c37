#include "platform/UiPrompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>
#include <algorithm>

#include "platform/WaitLoop.h"

namespace {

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

class QtPrompt final : public UiPrompt {
public:
    Answer Box(Icon icon, const QString& title, const QString& text, Buttons buttons) override {
        const QString caption = title.isEmpty() ? QApplication::applicationDisplayName() : title;
        QMessageBox box(ToQt(icon), caption, text, ToQt(buttons), DialogParent());
        // Closing the box by its frame or Escape gives its escape button (No in a yes/no box).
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
                if (buttons == Buttons::AbortIgnore) return Answer::Abort;
                return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
        }
    }

    QString OpenFileName(const QString& title, const QString& dir, const QString& filter) override {
        return QFileDialog::getOpenFileName(DialogParent(), title, dir, filter);
    }

    QString SaveFileName(const QString& title, const QString& dir, const QString& filter) override {
        return QFileDialog::getSaveFileName(DialogParent(), title, dir, filter);
    }

    QString ExportFileName(const QString& title, const QString& filter, int& filterIndex) override {
        QString selected;
        const QString file = QFileDialog::getSaveFileName(DialogParent(), title, {}, filter, &selected,
                                                          QFileDialog::DontConfirmOverwrite);
        filterIndex = std::max(0, static_cast<int>(filter.split(QStringLiteral(";;")).indexOf(selected)));
        return file;
    }
};

QtPrompt g_qtPrompt;
UiPrompt* g_prompt = nullptr;
const void* g_sinkOwner = nullptr;
std::function<void(const QString&)> g_handlerSink;

}  // namespace

QString UiPrompt::ExportFileName(const QString& title, const QString& filter, int& filterIndex) {
    filterIndex = 0;
    return SaveFileName(title, {}, filter);
}

QString UiPrompt::DirectoryName(const QString& title, const QString& dir) {
    return QFileDialog::getExistingDirectory(DialogParent(), title, dir);
}

void UiPrompt::Tell(Icon icon, const QString& title, const QString& text) {
    if (InHandler() && g_handlerSink)
        g_handlerSink(text);
    else
        Box(icon, title, text, Buttons::Ok);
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
    if (owner != g_sinkOwner) return;
    g_sinkOwner = nullptr;
    g_handlerSink = nullptr;
}
