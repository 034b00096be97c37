// Arbitrary bytes as the data unit of one class of AFN 09H, 0AH (answers to 04H), AAH, 05H,
// 06H, 0FH or 10H, picked by its registry and key as a reply would pick it: loading, explaining
// and writing back a unit that came whole never read past the bytes given, every line is valid
// UTF-8, and a unit of 09H, AAH, 05H or 0FH that loaded without being short declares no more
// bytes than it was given (one marked short declares more). A unit that came short is not
// written back: its stated counts may ask for any length.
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
#include "PubDef/Receive/ReplyDispatcher.h"

namespace {

// The registry as terminal type TermType builds it, built once: a registry chooses some
// classes by the terminal type when it is built.
template <class TManager>
const TManager& RegistryOf(int TermType) {
    static std::unique_ptr<const TManager> built[8];
    std::unique_ptr<const TManager>& r = built[TermType & 7];
    if (!r) {
        const int keep = Globals().CurTermType;
        Globals().CurTermType = TermType & 7;
        r = std::make_unique<const TManager>(FuzzUtf8Sink);
        Globals().CurTermType = keep;
    }
    return *r;
}

// The command classes the registry of 05H leaves out.
const TClassRef<TAFN5_Basic_Class>* Extra05(int Key) {
    static const TClassRef<TAFN5_Basic_Class>* const extra[] = {
        &TClassRef<TAFN5_Basic_Class>::Of<TAFN5_F5X_Class>(),  &TClassRef<TAFN5_Basic_Class>::Of<TAFN5_F57AA_Class>(),
        &TClassRef<TAFN5_Basic_Class>::Of<TAFN5_F220_Class>(), &TClassRef<TAFN5_Basic_Class>::Of<TAFN5_F221_Class>(),
        &TClassRef<TAFN5_Basic_Class>::Of<TAFN5_F222_Class>(), &TClassRef<TAFN5_Basic_Class>::Of<TAFN5_F223_Class>(),
    };
    return extra[static_cast<size_t>(Key) % std::size(extra)];
}

struct TInput {
    const TBasciFrameStream& Frame;  // its data area is the unit; nothing follows it
    const uint8_t* Unit;
    size_t Size;
    size_t DataLen;  // what the caller says remains: the bytes given, or more
    TDebugOuputEvent Sink;
};

// What is checked of the length a unit declares after loading.
enum class TLength {
    NotAsked,
    Asked,      // asked, any value holds
    WhenShort,  // one marked short declares more than it was given
    Exact,      // as WhenShort; one not short declares no more than it was given
};

// How the units of one family are driven from loading to writing back.
struct TFamily {
    bool FromFrame;  // LoadFromFrame with what the caller says remains, else LoadFromBuffer with the bytes given
    bool SeesFrame;  // given its frame (FrameStream) before loading
    TLength Length;
    int Displays = 1;        // explained again, from the state the first explanation left
    bool WritesBack = true;  // unless it came short
    bool Items = false;      // parameter items: explained and written by item number
    bool ItemOfPn = false;   // a group: writes the item of the frame's Pn, and only a counted table
                             // refuses a unit, and only one of a Pn other than 0
};

constexpr TFamily k09{.FromFrame = false, .SeesFrame = true, .Length = TLength::Exact, .WritesBack = false};
constexpr TFamily k0A{
    .FromFrame = true, .SeesFrame = false, .Length = TLength::NotAsked, .Items = true, .ItemOfPn = true};
constexpr TFamily kAA{.FromFrame = true, .SeesFrame = false, .Length = TLength::Exact, .Items = true};
constexpr TFamily k05{.FromFrame = false, .SeesFrame = false, .Length = TLength::WhenShort};
constexpr TFamily k06{.FromFrame = false, .SeesFrame = true, .Length = TLength::Asked, .Displays = 2};
constexpr TFamily k0F{.FromFrame = true, .SeesFrame = false, .Length = TLength::WhenShort};
constexpr TFamily k10{.FromFrame = true, .SeesFrame = true, .Length = TLength::Asked, .WritesBack = false};

template <TFamily F, class TRef>
void LoadDisplayWrite(const TRef* Cls, const TInput& In) {
    if (!Cls) return;
    auto obj = Cls->Create();
    obj->OnOutput = In.Sink;
    try {
        if constexpr (F.SeesFrame) obj->FrameStream = &In.Frame;
        if constexpr (F.FromFrame)
            obj->LoadFromFrame(In.Frame, In.DataLen);
        else
            obj->LoadFromBuffer(In.Unit, In.Size);
        if constexpr (F.Length != TLength::NotAsked) {
            const int length = obj->GetDataLength();
            const bool declaresMore = length < 0 || static_cast<size_t>(length) > In.Size;
            if (F.Length == TLength::Exact) FuzzCheck(obj->IsShortData() == declaresMore);
            if (F.Length == TLength::WhenShort && obj->IsShortData()) FuzzCheck(declaresMore);
        }
        for (int i = 0; i < F.Displays; ++i) {
            if constexpr (F.Items)
                obj->Display(0);
            else
                obj->Display();
        }
        if (!F.WritesBack || obj->IsShortData()) return;
        TMemoryStream out;
        if constexpr (F.Items)
            obj->WriteToStream(out, F.ItemOfPn ? In.Frame.GetPn() : 0);
        else
            obj->WriteToStream(out);
    } catch (const EAssertionFailed&) {
        FuzzCheck(F.ItemOfPn && In.Frame.GetPn() != 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    // Byte 0: the family (bits 0-2: 09H, 0AH, AAH, 05H, 06H, 0FH, 10H, the 05H classes out of
    // the registry), the F248 flag (bit 3), a caller that overstates the bytes left (bit 4), the
    // terminal type (bits 5-7). Bytes 1-2: the registry key (the Fn). Byte 3: the Pn. Then the
    // data unit.
    const bool text = FuzzBuildsText(data, size);
    const uint8_t ctl = data[0];
    const int family = ctl & 7;
    const int termType = ctl >> 5;
    int key = data[1] | (data[2] << 8);
    const uint8_t pn = data[3];
    data += 4;
    size -= 4;
    TBasciFrameStream frame = ExactFrame(18, data, size);
    frame.SetPn(pn);

    TGlobals& g = Globals();
    g.Reset();
    g.CurTermType = termType;
    g.Afn09F248Flag = (ctl >> 3) & 1;
    g.CurFn = key;
    // The session editor listens: the hook's text is hex.
    g.A6SignData = [](const std::string& Hex) {
        for (char c : Hex) FuzzCheck((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
    };

    // A caller that overstates is cut at the frame.
    const TInput in{frame, size ? frame.Memory() + 18 : nullptr, size, (ctl & 0x10) ? size + 64 : size, FuzzSink(text)};
    switch (family) {
        case 0:
            LoadDisplayWrite<k09>(RegistryOf<TClassManager09>(termType).FindClass(key), in);
            break;
        case 1:
            key = TReplyDispatcher::Afn0AKey(key, termType);
            LoadDisplayWrite<k0A>(RegistryOf<TClassManager0A>(termType).FindClass(key), in);
            break;
        case 2:
            LoadDisplayWrite<kAA>(RegistryOf<TClassManager0AA>(termType).FindClass(key), in);
            break;
        case 3:
            LoadDisplayWrite<k05>(RegistryOf<TClassManager05>(termType).FindClass(key), in);
            break;
        case 4:
            LoadDisplayWrite<k06>(RegistryOf<TClassManager06>(termType).FindClass(key), in);
            break;
        case 5:
            LoadDisplayWrite<k0F>(RegistryOf<TClassManager0F>(termType).FindClass(key), in);
            break;
        case 6:
            LoadDisplayWrite<k10>(RegistryOf<TClassManager10>(termType).FindClass(key), in);
            break;
        default:
            LoadDisplayWrite<k05>(Extra05(key), in);
            break;
    }
    Globals().Reset();
    return 0;
}
