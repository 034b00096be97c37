#pragma once
// Qt's own texts (message-box buttons, file dialogs, standard menus) in the program's language.
#include <QString>

class QCoreApplication;
class QTranslator;

// Installs Qt's Chinese catalogue ("qt_zh_CN" and the catalogues it names, from Qt's
// translations folder) on app, which owns it. Null when the catalogue is not installed: Qt's
// texts stay English.
QTranslator* InstallQtCatalogue(QCoreApplication& app);

// Where the catalogue is looked for.
QString QtCatalogueFolder();
