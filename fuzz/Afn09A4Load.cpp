// Arbitrary bytes as the data unit of every registered AFN 09H and AAH class: loading and
// explaining never read past the bytes given, every line is valid UTF-8, and a unit that
// loaded without being short declares no more bytes than it was given.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PubDef/AFN09/TClassManager09.h"
#include "PubDef/AFN0A/TClassManager0A.h"
#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Globals.h"

namespace {

size_t Sunk = 0;

void Sink(const std::string& text, uint8_t)
{
    if (!IsValidUtf8(text))
        __builtin_trap();
    Sunk += text.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the Pn, the F248 flag and how many bytes the caller says remain.
    const uint8_t ctl = data[0];
    ++data;
    --size;
    // Exactly the bytes present, so that the sanitizer sees a read past them.
    const std::unique_ptr<uint8_t[]> unit(new uint8_t[size]);
    std::copy(data, data + size, unit.get());

    TBasciFrameStream frame;
    frame.SetPn(ctl & 0x0F);
    frame.SetPosition(18);
    frame.Write(unit.get(), size);

    for (int termType : {0, 1}) {
        TGlobals& g = Globals();
        g.Reset();
        g.CurTermType = termType;
        g.Afn09F248Flag = (ctl >> 4) & 1;

        TClassManager09 registry09(Sink);
        for (const auto& item : registry09.Items()) {
            std::unique_ptr<TAFN09_Basic_Class> obj = item.Class->Create();
            obj->OnOutput = Sink;
            obj->FrameStream = &frame;
            obj->LoadFromBuffer(size ? unit.get() : nullptr, size);
            const int length = obj->GetDataLength();
            if (!obj->IsShortData() && (length < 0 || static_cast<size_t>(length) > size))
                __builtin_trap();
            if (obj->IsShortData() && static_cast<size_t>(length) <= size)
                __builtin_trap();
            obj->Display();
        }

        TClassManager0AA registryAA(Sink);
        const size_t dataLen = (ctl & 0x20) ? size + 64 : size;  // a caller that overstates is cut at the frame
        for (const auto& item : registryAA.Items()) {
            std::unique_ptr<TAFN4_ItemBasic_Class> obj = item.Class->Create();
            obj->OnOutput = Sink;
            obj->LoadFromFrame(frame, dataLen);
            if (obj->IsShortData() != (static_cast<size_t>(obj->GetDataLength()) > size))
                __builtin_trap();
            obj->Display(0);
            TMemoryStream out;
            obj->WriteToStream(out, 0);
        }
    }
    return 0;
}
