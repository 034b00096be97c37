// Arbitrary bytes as the event records of an AFN 0EH answer: every registered record class loads
// and explains them without reading past the bytes given, every line is valid UTF-8, a record
// always takes at least its code and Le, and a record streams back to the bytes it streamed out.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PubDef/AFN0E/PubClsMgr0E.h"
#include "PubDef/AFN0E/PubClsMgr0EE.h"
#include "PubDef/Common/Encoding.h"

namespace {

size_t Sunk = 0;

void Sink(const std::string& text, uint8_t)
{
    if (!IsValidUtf8(text))
        __builtin_trap();
    Sunk += text.size();
}

const TErcClassManager* const Registries[] = {
    &EventRegistry<TClassManager0E>(),    &EventRegistry<TClassManager0EE>(),
    &EventRegistry<TClassManager0E131>(), &EventRegistry<TClassManager0E132>(),
    &EventRegistry<TClassManager0E133>(), &EventRegistry<TClassManager0E134>(),
    &EventRegistry<TClassManager0E135>(), &EventRegistry<TClassManager0E136>(),
};

void LoadAndShow(const TErcClassManager::TClass& cls, const uint8_t* data, size_t size)
{
    std::unique_ptr<TERCBasicObject> obj = cls.Create();
    obj->OnOutput = Sink;
    if (obj->LoadFromBuffer(data, size) < 2)
        __builtin_trap();
    obj->Display();

    TMemoryStream out;
    obj->SaveToStream(out);
    out.SetPosition(0);
    std::unique_ptr<TERCBasicObject> back = cls.Create();
    back->LoadFromStream(out);
    TMemoryStream again;
    back->SaveToStream(again);
    if (again.Bytes() != out.Bytes())
        __builtin_trap();
}

// As the answer loops: record after record by the count each one takes, until the bytes end,
// a code has no class, or a record would run past the end.
void Walk(const TErcClassManager& registry, const uint8_t* data, size_t size)
{
    size_t pos = 0;
    while (pos < size) {
        const auto* cls = registry.FindClass(data[pos]);
        if (!cls)
            return;
        std::unique_ptr<TERCBasicObject> obj = cls->Create();
        obj->OnOutput = Sink;
        const int n = obj->LoadFromBuffer(data + pos, size - pos);
        if (n < 2)
            __builtin_trap();
        if (static_cast<size_t>(n) > size - pos)
            return;
        obj->Display();
        pos += static_cast<size_t>(n);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Exactly the bytes present, so that the sanitizer sees a read past them.
    const std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    std::copy(data, data + size, bytes.get());
    const uint8_t* p = size ? bytes.get() : nullptr;

    for (const TErcClassManager* registry : Registries) {
        for (const auto& item : registry->Items())
            if (item.Built())
                LoadAndShow(*item.Class, p, size);
        Walk(*registry, p, size);
    }
    return 0;
}
