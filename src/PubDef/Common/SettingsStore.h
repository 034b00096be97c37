#pragma once
// Where PubDef keeps the few values that live outside the program's folder, per user. The
// console installs a store backed by an ini file in the user's configuration folder; until
// then reads give their default and writes are dropped.
#include <string>

class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;
    virtual bool ReadBool(const std::string& key, const std::string& name, bool def) = 0;
    virtual void WriteBool(const std::string& key, const std::string& name, bool value) = 0;
};

ISettingsStore& SettingsStore();
// Installs a store (not owned); nullptr restores the no-op default.
void SetSettingsStore(ISettingsStore* store);
