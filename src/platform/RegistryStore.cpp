/*
 * Reads and writes pass straight through to one ini file, and only a write creates the folder.
 */
#include "platform/RegistryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

RegistryStore::RegistryStore(std::string fileName) : ini_(std::move(fileName)) {}

std::string RegistryStore::DefaultFileName() {
    return (QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/Termbench/Registry.ini"))
        .toStdString();
}

bool RegistryStore::ReadBool(const std::string& key, const std::string& name, bool def) {
    return ini_.ReadBool(key, name, def);
}

void RegistryStore::WriteBool(const std::string& key, const std::string& name, bool value) {
    // mkpath also creates missing parents and succeeds on an existing folder, so it can run before
    // every write.
    QDir().mkpath(QFileInfo(QString::fromStdString(ini_.FileName())).absolutePath());
    ini_.WriteBool(key, name, value);
}
