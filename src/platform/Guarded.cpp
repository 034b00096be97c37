#include "platform/Guarded.h"

#include <QString>
#include <exception>

#include "PubDef/Common/Errors.h"
#include "platform/UiPrompt.h"

namespace {
void Report(const QString& text) { Prompt().Error(text); }
}  // namespace

void RunGuarded(const std::function<void()>& body) {
    try {
        body();
    } catch (const SilentAbort&) {
    } catch (const std::exception& e) {
        Report(QString::fromUtf8(e.what()));
    } catch (...) {
        Report(QStringLiteral("Unknown error"));
    }
}
