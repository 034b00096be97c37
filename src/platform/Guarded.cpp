#include "platform/Guarded.h"

#include <QCoreApplication>
#include <QString>
#include <QThread>
#include <exception>
#include <optional>

#include "PubDef/Common/Errors.h"
#include "platform/TypedFields.h"
#include "platform/UiPrompt.h"

namespace {
// What the exception being handled tells: nothing for a SilentAbort.
std::optional<QString> CaughtText() {
    try {
        throw;
    } catch (const SilentAbort&) {
        return std::nullopt;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}
}  // namespace

void TellCaught() {
    const std::optional<QString> text = CaughtText();
    if (!text) return;
    QCoreApplication* app = QCoreApplication::instance();
    // A box belongs to the window's thread.
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(app, [t = *text] { Prompt().Error(t); }, Qt::QueuedConnection);
        return;
    }
    // A refusal of one character the edit does not show leaves it selected in its field before
    // the box, which gives the focus back to it.
    try {
        throw;
    } catch (const ConversionError& e) {
        FocusRefusedChar(e);
    } catch (...) {}
    Prompt().Error(*text);
}

void RunGuarded(const std::function<void()>& body) {
    try {
        body();
    } catch (...) {
        TellCaught();
    }
}
