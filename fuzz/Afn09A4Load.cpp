// Arbitrary bytes as the data unit of every registered AFN 09H and AAH class and of every built
// AFN 0AH class: loading, explaining and writing back never read past the bytes given, every line
// is valid UTF-8, and a unit of 09H or AAH that loaded without being short declares no more bytes
// than it was given.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCommon.h"
#include "PubDef/AFN09/TClassManager09.h"
#include "PubDef/AFN0A/TClassManager0A.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Globals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the Pn, the F248 flag and how many bytes the caller says remain.
    uint8_t ctl;
    if (!TakeControlByte(data, size, ctl)) return 0;
    const TExactBytes unit(data, size);

    TBasciFrameStream frame;
    frame.SetPn(ctl & 0x0F);
    frame.SetPosition(18);
    frame.Write(unit.Data(), size);

    for (int termType : {0, 1}) {
        TGlobals& g = Globals();
        g.Reset();
        g.CurTermType = termType;
        g.Afn09F248Flag = (ctl >> 4) & 1;

        TClassManager09 registry09(FuzzUtf8Sink);
        for (const auto& item : registry09.Items()) {
            std::unique_ptr<TAFN09_Basic_Class> obj = item.Class->Create();
            obj->OnOutput = FuzzUtf8Sink;
            obj->FrameStream = &frame;
            obj->LoadFromBuffer(unit.Data(), size);
            const int length = obj->GetDataLength();
            if (!obj->IsShortData())
                FuzzCheck(length >= 0 && static_cast<size_t>(length) <= size);
            else
                FuzzCheck(static_cast<size_t>(length) > size);
            obj->Display();
        }

        TClassManager0AA registryAA(FuzzUtf8Sink);
        const size_t dataLen = (ctl & 0x20) ? size + 64 : size;  // a caller that overstates is cut at the frame
        for (const auto& item : registryAA.Items()) {
            std::unique_ptr<TAFN4_ItemBasic_Class> obj = item.Class->Create();
            obj->OnOutput = FuzzUtf8Sink;
            obj->LoadFromFrame(frame, dataLen);
            FuzzCheck(obj->IsShortData() == (static_cast<size_t>(obj->GetDataLength()) > size));
            obj->Display(0);
            TMemoryStream out;
            obj->WriteToStream(out, 0);
        }

        // Answers to AFN 04H parameters, for the classes built so far.
        TClassManager0A registry0A(FuzzUtf8Sink);
        for (const auto& item : registry0A.Items()) {
            if (!item.Built()) continue;
            std::unique_ptr<TAFN4_ItemBasic_Class> obj = item.Class->Create();
            obj->OnOutput = FuzzUtf8Sink;
            try {
                obj->LoadFromFrame(frame, dataLen);
                obj->Display(0);
                TMemoryStream out;
                obj->WriteToStream(out, frame.GetPn());  // a group writes the item of the frame's Pn
            } catch (const EAssertionFailed&) {
                // Only a counted table refuses a unit, and only one of a Pn other than 0.
                FuzzCheck(frame.GetPn() != 0);
            }
        }
    }
    return 0;
}
