#pragma once
// The registry shape of the class-1 and class-2 data units: the generic registry
// (PubDef/Registry/ClassManager.h) plus entries whose class is not built yet. Such an entry
// keeps its key and its place, so first-registration-wins already holds for it, and FindClass
// answers no class for it. Each entry remembers the name of the class it stands for.
#include <cstdint>
#include <string>
#include <vector>

#include "PubDef/Common/SysUtils.h"
#include "PubDef/Registry/ClassManager.h"

// Stands in the list for a class that is not built yet; never created.
template <class TBase>
class TUnbuiltClass final : public TBase {
    TB_CLASS(TUnbuiltClass)
public:
    int GetFn() const override { return 0; }
    int GetDataLength() const override { return 0; }
    void LoadFromBuffer(const uint8_t*, size_t) override {}
    void WriteToStream(TMemoryStream&) const override {}
};

template <class TBase>
class TMonitorClassManager : public TClassManager<TBase> {
    using TInherited = TClassManager<TBase>;

public:
    using typename TInherited::TClass;
    using TInherited::TInherited;

    // The class of the first entry whose key is the decimal text of Fn; nullptr when there is
    // none or when that entry's class is not built yet.
    const TClass* FindClass(int Fn) const {
        const TClass* found = TInherited::FindClass(Fn);
        return found == &Unbuilt() ? nullptr : found;
    }

    // The class name entry Index stands for, built or not.
    const char* EntryClassName(int Index) const { return FNames.at(static_cast<size_t>(Index)); }
    // The class name the first entry of Fn stands for; "" when Fn has none.
    std::string FindClassName(int Fn) const {
        const std::string key = IntToStr(Fn);
        for (size_t i = 0; i < this->Items().size(); ++i)
            if (this->Items()[i].Key == key) return FNames[i];
        return "";
    }

protected:
    template <class T>
    void Add(int Key) {
        TInherited::template Add<T>(Key);
        FNames.push_back(T::StaticClassName());
    }
    // An entry for a class that is not built yet.
    void AddUnbuilt(int Key, const char* ClassName) {
        TInherited::template Add<TUnbuiltClass<TBase>>(Key);
        FNames.push_back(ClassName);
    }

private:
    static const TClass& Unbuilt() { return TClass::template Of<TUnbuiltClass<TBase>>(); }

    std::vector<const char*> FNames;
};
