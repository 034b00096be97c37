#pragma once
// The program's application: the one place every event is dispatched from, and the last guard
// there; its one-line edits take a paste by the paste rule (PasteRule.h). The program and every
// test or tool that makes an application make this one.
#include <QApplication>

class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);

    // Whatever a slot, timer, posted call or event handler lets escape ends here: it is told
    // as RunGuarded tells it (a SilentAbort quietly), the event counts as not handled, and
    // the program goes on. Qt's own state is not mended here (a socket whose read slot threw
    // stops signalling its reads), so socket, serial and HTTP read slots keep their own guard.
    bool notify(QObject* receiver, QEvent* event) override;
};
