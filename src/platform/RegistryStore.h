#pragma once
// The registry stand-in: registry values kept in an ini file in the user's configuration
// folder, one section per registry key. main() installs one as the program's SettingsStore.
#include <string>

#include "PubDef/Common/SettingsStore.h"
#include "platform/IniFile.h"

class RegistryStore final : public ISettingsStore {
public:
    // The file is created with its folder on the first write.
    explicit RegistryStore(std::string fileName);

    // "<user configuration folder>/Termbench/Registry.ini".
    static std::string DefaultFileName();

    bool ReadBool(const std::string& key, const std::string& name, bool def) override;
    void WriteBool(const std::string& key, const std::string& name, bool value) override;

private:
    IniFile ini_;
};
