// Arbitrary bytes as the data unit of the registered AFN 09H and AAH classes, the built AFN 0AH
// classes and the classes of AFN 05H, 06H, 0FH and 10H, a sample of each registry picked by the
// input (a small registry runs whole): loading, explaining and writing back
// never read past the bytes given, every line is valid UTF-8, and a unit of 09H, AAH, 05H or 0FH
// that loaded without being short declares no more bytes than it was given (one marked short
// declares more).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCommon.h"
#include "PubDef/AFN05/TClassManager05.h"
#include "PubDef/AFN06/TClassManager06.h"
#include "PubDef/AFN09/TClassManager09.h"
#include "PubDef/AFN0A/TClassManager0A.h"
#include "PubDef/AFN0F/TClassManager0F.h"
#include "PubDef/AFN10/TClassManager10.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Globals.h"

namespace {

// The sample of the built classes of Registry and of the Extra ones it leaves out.
template <class TRoot, class TManager>
std::vector<const TClassRef<TRoot>*> ClassesOf(uint16_t Seed, const TManager& Registry,
                                               std::initializer_list<const TClassRef<TRoot>*> Extra = {}) {
    std::vector<const TClassRef<TRoot>*> all(Extra);
    for (const auto& item : Registry.Items())
        if (item.Built()) all.push_back(item.Class);
    const TClassSample sample(Seed, all.size());
    std::vector<const TClassRef<TRoot>*> picked;
    for (size_t i = 0; i < all.size(); ++i)
        if (sample.Has(i)) picked.push_back(all[i]);
    return picked;
}

// The registry as terminal type TermType (0 or 1) builds it, built once: a registry chooses some
// classes by the terminal type when it is built.
template <class TManager>
const TManager& RegistryOf(int TermType) {
    static std::unique_ptr<const TManager> built[2];
    std::unique_ptr<const TManager>& r = built[TermType & 1];
    if (!r) {
        const int keep = Globals().CurTermType;
        Globals().CurTermType = TermType & 1;
        r = std::make_unique<const TManager>(FuzzUtf8Sink);
        Globals().CurTermType = keep;
    }
    return *r;
}

template <class T>
const TClassRef<TAFN5_Basic_Class>* Ref5() {
    return &TClassRef<TAFN5_Basic_Class>::Of<T>();
}

// The command families: as received, then written.
void CommandFamilies(uint16_t Seed, const TBasciFrameStream& Frame, const TExactBytes& Unit, size_t DataLen) {
    const size_t size = Unit.Size();
    const auto checkShort = [size](bool Short, int Length) {
        if (Short) FuzzCheck(Length < 0 || static_cast<size_t>(Length) > size);
    };
    for (const auto* cls : ClassesOf<TAFN5_Basic_Class>(
             Seed, RegistryOf<TClassManager05>(1), {Ref5<TAFN5_F5X_Class>(), Ref5<TAFN5_F57AA_Class>(), Ref5<TAFN5_F220_Class>(),
                                 Ref5<TAFN5_F221_Class>(), Ref5<TAFN5_F222_Class>(), Ref5<TAFN5_F223_Class>()})) {
        auto obj = cls->Create();
        obj->OnOutput = FuzzUtf8Sink;
        obj->LoadFromBuffer(Unit.Data(), size);
        checkShort(obj->IsShortData(), obj->GetDataLength());
        obj->Display();
        TMemoryStream out;
        obj->WriteToStream(out);
    }
    for (const auto* cls : ClassesOf<TAFN6_Basic_Class>(Seed, RegistryOf<TClassManager06>(1))) {
        auto obj = cls->Create();
        obj->OnOutput = FuzzUtf8Sink;
        obj->FrameStream = &Frame;
        obj->LoadFromBuffer(Unit.Data(), size);
        obj->GetDataLength();
        obj->Display();
        obj->Display();
        TMemoryStream out;
        obj->WriteToStream(out);
    }
    for (const auto* cls : ClassesOf<TAFN10_Basic_Class>(Seed, RegistryOf<TClassManager10>(1))) {
        auto obj = cls->Create();
        obj->OnOutput = FuzzUtf8Sink;
        obj->FrameStream = &Frame;
        obj->LoadFromFrame(Frame, DataLen);
        obj->GetDataLength();
        obj->Display();
    }
    for (const auto* cls : ClassesOf<TAFNF_Base_Class>(Seed, RegistryOf<TClassManager0F>(1))) {
        auto obj = cls->Create();
        obj->OnOutput = FuzzUtf8Sink;
        obj->LoadFromFrame(Frame, DataLen);
        checkShort(obj->IsShortData(), obj->GetDataLength());
        obj->Display();
        TMemoryStream out;
        obj->WriteToStream(out);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the Pn, the F248 flag and how many bytes the caller says remain; the
    // next two seed the class samples.
    uint8_t ctl;
    if (!TakeControlByte(data, size, ctl)) return 0;
    const uint16_t seed = TakeSampleSeed(data, size);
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

        for (const auto* cls : ClassesOf<TAFN09_Basic_Class>(seed, RegistryOf<TClassManager09>(termType))) {
            std::unique_ptr<TAFN09_Basic_Class> obj = cls->Create();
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

        const size_t dataLen = (ctl & 0x20) ? size + 64 : size;  // a caller that overstates is cut at the frame
        for (const auto* cls : ClassesOf<TAFN4_ItemBasic_Class>(seed, RegistryOf<TClassManager0AA>(termType))) {
            std::unique_ptr<TAFN4_ItemBasic_Class> obj = cls->Create();
            obj->OnOutput = FuzzUtf8Sink;
            obj->LoadFromFrame(frame, dataLen);
            FuzzCheck(obj->IsShortData() == (static_cast<size_t>(obj->GetDataLength()) > size));
            obj->Display(0);
            TMemoryStream out;
            obj->WriteToStream(out, 0);
        }

        // Answers to AFN 04H parameters, for the classes built so far.
        for (const auto* cls : ClassesOf<TAFN4_ItemBasic_Class>(seed, RegistryOf<TClassManager0A>(termType))) {
            std::unique_ptr<TAFN4_ItemBasic_Class> obj = cls->Create();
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
    // The session editor listens: the hook's text is hex.
    Globals().A6SignData = [](const std::string& Hex) {
        for (char c : Hex) FuzzCheck((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
    };
    CommandFamilies(seed, frame, unit, (ctl & 0x20) ? size + 64 : size);
    Globals().Reset();
    return 0;
}
