/*
 * Loads the catalogue and registers it with the application; when either step fails the translator
 * is deleted at once instead of lingering as app's child.
 */
#include "platform/QtCatalogue.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QString QtCatalogueFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

QTranslator* InstallQtCatalogue(QCoreApplication& app) {
    auto* catalogue = new QTranslator(&app);
    if (!catalogue->load(QStringLiteral("qt_zh_CN"), QtCatalogueFolder()) || !QCoreApplication::installTranslator(catalogue)) {
        delete catalogue;
        return nullptr;
    }
    return catalogue;
}
