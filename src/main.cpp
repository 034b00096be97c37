/*
 * Starts the application, puts the settings store in place before any form exists, and returns the
 * event loop's result as the exit code.
 */
#include <QDir>

#include "PubDef/Common/SettingsStore.h"
#include "console/UnitMain.h"
#include "editors/WireEditors.h"
#include "platform/Application.h"
#include "platform/QtCatalogue.h"
#include "platform/RegistryStore.h"

int main(int argc, char* argv[]) {
    TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Termbench"));
    if (!InstallQtCatalogue(app))
        qWarning("Qt's Chinese catalogue is missing from %s (package qt6-translations-l10n): Qt's own texts stay English",
                 qUtf8Printable(QDir::toNativeSeparators(QtCatalogueFolder())));
    RegistryStore registry(RegistryStore::DefaultFileName());
    SetSettingsStore(&registry);
    int rc = 0;
    {
        // The main window first; the start-up forms of the editors are created after it.
        TMainForm form;
        WireEditors(form);
        form.showMaximized();
        rc = app.exec();
    }
    // The inner block has already destroyed the main window, so its destructor still had the
    // store; the pointer is cleared before registry itself goes.
    SetSettingsStore(nullptr);
    return rc;
}
