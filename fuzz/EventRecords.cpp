// Arbitrary bytes as the event records of an AFN 0EH answer, walked as the answer loops: record
// after record by the count each one takes, until the bytes end, a code has no class, or a
// record would run past the end. Each record is loaded and explained without reading past the
// bytes given, held in storage of exactly their size; every line is valid UTF-8, a record always
// takes at least its code and Le, and it streams back to the bytes it streamed out.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCommon.h"
#include "PubDef/AFN0E/PubClsMgr0E.h"
#include "PubDef/AFN0E/PubClsMgr0EE.h"

namespace {

// The registries of the answers: F1 to F3, then F130 to F136.
const TErcClassManager* const Registries[] = {
    &EventRegistry<TClassManager0E>(),    &EventRegistry<TClassManager0EE>(),   &EventRegistry<TClassManager0E131>(),
    &EventRegistry<TClassManager0E132>(), &EventRegistry<TClassManager0E133>(), &EventRegistry<TClassManager0E134>(),
    &EventRegistry<TClassManager0E135>(), &EventRegistry<TClassManager0E136>(),
};

// One record from the Left bytes at Data, the last of the answer; answers the bytes it takes.
int LoadAndShow(const TErcClassManager::TClass& cls, const uint8_t* Data, size_t Left, bool BuildText) {
    std::unique_ptr<TERCBasicObject> obj = cls.Create();
    obj->OnOutput = FuzzSink(BuildText);
    obj->OnDownlink = FuzzSink(BuildText);
    const int n = obj->LoadFromBuffer(Data, Left);
    FuzzCheck(n >= 2);
    obj->Display();

    TMemoryStream out;
    obj->SaveToStream(out);
    out.SetPosition(0);
    std::unique_ptr<TERCBasicObject> back = cls.Create();
    back->LoadFromStream(out);
    TMemoryStream again;
    back->SaveToStream(again);
    FuzzCheck(again.Bytes() == out.Bytes());
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Byte 0 picks the registry (bits 0-2); the records follow.
    const bool text = FuzzBuildsText(data, size);
    uint8_t ctl;
    if (!TakeControlByte(data, size, ctl)) return 0;
    const TErcClassManager& registry = *Registries[ctl & 7];
    const TExactBytes bytes(data, size);
    size_t pos = 0;
    while (pos < size) {
        const auto* cls = registry.FindClass(data[pos]);
        if (!cls) return 0;
        const int n = LoadAndShow(*cls, bytes.Data() + pos, size - pos, text);
        if (static_cast<size_t>(n) > size - pos) return 0;
        pos += static_cast<size_t>(n);
    }
    return 0;
}
