/*
 * Routes settings access through one pointer that is never null: installing nullptr puts back the
 * built-in store, which answers reads with the caller's default.
 */
#include "PubDef/Common/SettingsStore.h"

namespace {
class NullStore : public ISettingsStore {
public:
    bool ReadBool(const std::string&, const std::string&, bool def) override { return def; }
    void WriteBool(const std::string&, const std::string&, bool) override {}
};
NullStore nullStore;
ISettingsStore* current = &nullStore;
}  // namespace

ISettingsStore& SettingsStore() { return *current; }
void SetSettingsStore(ISettingsStore* store) { current = store ? store : &nullStore; }
