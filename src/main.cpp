#include <QApplication>

#include "PubDef/Common/SettingsStore.h"
#include "console/UnitMain.h"
#include "editors/WireEditors.h"
#include "platform/RegistryStore.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Termbench"));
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
    SetSettingsStore(nullptr);
    return rc;
}
