#pragma once
// The event registries: the first byte of an event record to the class that decodes it.
//
// Built on the generic registry (PubDef/Registry/ClassManager.h): keys are the decimal text of
// the code, searched in registration order, the first one wins. An entry may stand for a class
// that is not built yet: it keeps its key, its place and its class name, and FindClass answers
// no class for it, so the answer loop reports the code as not handled.
#include <string>
#include <vector>

#include "PubDef/AFN0E/TERCBasicObject.h"
#include "PubDef/Registry/ClassManager.h"

// Stands in the list for a record class that is not built yet; never created.
class TERCUnbuiltObject final : public TERCBasicObject {
    TB_CLASS(TERCUnbuiltObject)
public:
    int LoadFromBuffer(const uint8_t*, size_t) override { return 2; }
};

class TErcClassManager : public TClassManager<TERCBasicObject> {
public:
    using TClassManager::TClassManager;

    // The class of the first entry whose key is the decimal text of Code; nullptr when there is
    // none or when that entry's class is not built yet.
    const TClass* FindClass(int Code) const;
    // The class name the first entry of Code stands for, built or not; "" when Code has none.
    std::string FindClassName(int Code) const;
    // The class name entry Index stands for.
    const char* EntryClassName(int Index) const { return FNames.at(static_cast<size_t>(Index)); }

protected:
    template <class T>
    void Add(int Key) {
        TClassManager::Add<T>(Key);
        FNames.push_back(T::StaticClassName());
    }
    void AddUnbuilt(int Key, const char* ClassName);

private:
    std::vector<const char*> FNames;
};

// Standard event records (AFN 0EH F1, F2, F3): 54 codes.
class TClassManager0E : public TErcClassManager {
public:
    explicit TClassManager0E(TDebugOuputEvent OnOutputEvent = {});
};

// The one registry of kind T, without output event, for the whole run.
template <class T>
const T& EventRegistry() {
    static const T registry;
    return registry;
}
