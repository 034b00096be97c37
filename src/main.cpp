#include <QApplication>

#include "PubDef/Common/SettingsStore.h"
#include "console/UnitMain.h"
#include "platform/RegistryStore.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Termbench"));
    RegistryStore registry(RegistryStore::DefaultFileName());
    SetSettingsStore(&registry);
    TMainForm form;
    form.show();
    const int rc = app.exec();
    SetSettingsStore(nullptr);
    return rc;
}
