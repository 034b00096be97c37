#include "platform/Application.h"

#include "platform/Guarded.h"
#include "platform/PasteRule.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) { InstallPasteRule(*this); }

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        try {
            TellCaught();
        } catch (...) {
            // The telling failed as well: nothing is left to tell it with.
            qWarning("an error escaped an event handler and could not be shown");
        }
        return false;
    }
}
