#include "platform/Guarded.h"

#include <QMessageBox>
#include <QApplication>
#include <exception>

#include "PubDef/Common/Errors.h"

namespace {
void Report(const QString& text) {
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
}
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
