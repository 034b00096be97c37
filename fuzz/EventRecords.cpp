// Arbitrary bytes as the event records of an AFN 0EH answer: every record class of the standard
// and internal registries loads and explains them without reading past the bytes given, every line is valid UTF-8, a
// record always takes at least its code and Le, and a record streams back to the bytes it streamed out.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCommon.h"
#include "PubDef/AFN0E/PubClsMgr0E.h"
#include "PubDef/AFN0E/PubClsMgr0EE.h"

namespace {

const TErcClassManager* const Registries[] = {
    &EventRegistry<TClassManager0E>(),    &EventRegistry<TClassManager0EE>(),   &EventRegistry<TClassManager0E131>(),
    &EventRegistry<TClassManager0E132>(), &EventRegistry<TClassManager0E133>(), &EventRegistry<TClassManager0E134>(),
    &EventRegistry<TClassManager0E135>(), &EventRegistry<TClassManager0E136>(),
};

void LoadAndShow(const TErcClassManager::TClass& cls, const uint8_t* data, size_t size) {
    std::unique_ptr<TERCBasicObject> obj = cls.Create();
    obj->OnOutput = FuzzUtf8Sink;
    obj->OnDownlink = FuzzUtf8Sink;
    FuzzCheck(obj->LoadFromBuffer(data, size) >= 2);
    obj->Display();

    TMemoryStream out;
    obj->SaveToStream(out);
    out.SetPosition(0);
    std::unique_ptr<TERCBasicObject> back = cls.Create();
    back->LoadFromStream(out);
    TMemoryStream again;
    back->SaveToStream(again);
    FuzzCheck(again.Bytes() == out.Bytes());
}

// As the answer loops: record after record by the count each one takes, until the bytes end,
// a code has no class, or a record would run past the end.
void Walk(const TErcClassManager& registry, const uint8_t* data, size_t size) {
    size_t pos = 0;
    while (pos < size) {
        const auto* cls = registry.FindClass(data[pos]);
        if (!cls) return;
        std::unique_ptr<TERCBasicObject> obj = cls->Create();
        obj->OnOutput = FuzzUtf8Sink;
        obj->OnDownlink = FuzzUtf8Sink;
        const int n = obj->LoadFromBuffer(data + pos, size - pos);
        FuzzCheck(n >= 2);
        if (static_cast<size_t>(n) > size - pos) return;
        obj->Display();
        pos += static_cast<size_t>(n);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TExactBytes bytes(data, size);
    const uint8_t* p = bytes.Data();

    for (const TErcClassManager* registry : Registries) {
        for (const auto& item : registry->Items())
            if (item.Built()) LoadAndShow(*item.Class, p, size);
        Walk(*registry, p, size);
    }
    return 0;
}
