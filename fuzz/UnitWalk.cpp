// Arbitrary data areas of AFN 0CH, 0DH and 1DH answers through the unit walk: every unit is
// looked up, loaded, measured and explained; nothing may read outside the frame. Then a sample
// of the built classes of both registries, picked by the input, takes the same bytes directly,
// in storage of their exact size: loaded, measured and explained, its lines valid UTF-8; a
// class-1 unit writes back the length it declares.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "FuzzCommon.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Monitor/UnitWalk.h"

namespace {

// Framework shapes the registries do not hold yet, under keys their tables leave free.
// A block shared by a day and a month unit, and a curve of A.7 points.
inline constexpr auto FuzzBlock = MakeLayout(Fmt(19, "Time"), Fmt(25, "Value"));
inline constexpr auto FuzzDayLayout = JoinLayouts<TdDay, FuzzBlock>();
inline constexpr auto FuzzMonLayout = JoinLayouts<TdMonth, FuzzBlock>();
inline constexpr auto FuzzCurveLayout = CurveLayout(Fmt(7, "Point").CountBy("Points"));

template <const auto& L, uint8_t FreezeKind>
class TBlockUnit : public TAFND_Layout_Class<L, FreezeKind> {
public:
    void Display() override {
        TAFND_Layout_Class<L, FreezeKind>::Display();
        this->OutFormat19("时间 = ", this->Rec.MutablePtr("Time"), "");
        this->OutFormat25("值 = ", this->Rec.MutablePtr("Value"), "");
    }
};
class TDayUnit : public TBlockUnit<FuzzDayLayout, 1> {
    TB_UNIT(TDayUnit, 13)
};
class TMonUnit : public TBlockUnit<FuzzMonLayout, 3> {
    TB_UNIT(TMonUnit, 14)
};
class TCurveUnit : public TAFND_Layout_Class<FuzzCurveLayout, 4> {
    TB_UNIT(TCurveUnit, 15)
public:
    void Display() override {
        TAFND_Layout_Class::Display();
        for (size_t i = 0; i < Rec.Loaded("Point"); ++i) OutFormat07("点 = ", Rec.Ptr("Point", i), "");
    }
};

class TFuzzManager0D : public TClassManager0D {
public:
    TFuzzManager0D() : TClassManager0D(nullptr) {
        Add<TDayUnit>();
        Add<TMonUnit>();
        Add<TCurveUnit>();
    }
};

// The sampled built classes of Manager: each loads Bytes, is measured and explains itself.
template <class TManager>
void SampledClasses(const TManager& Manager, uint16_t Seed, const TBasciFrameStream& Frame, const TExactBytes& Bytes) {
    const auto& items = Manager.Items();
    const TClassSample sample(Seed, items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        if (!sample.Has(i) || !item.Built()) continue;
        auto unit = item.Class->Create();
        unit->FrameStream = &Frame;
        unit->OnOutput = FuzzUtf8Sink;
        unit->LoadFromBuffer(Bytes.Data(), Bytes.Size());
        const int length = unit->GetDataLength();
        FuzzCheck(length >= 0);
        unit->Display();
        if constexpr (std::is_same_v<TManager, TClassManager0C>) {
            // A class-1 unit writes back exactly the length it declares.
            TMemoryStream out;
            unit->WriteToStream(out);
            FuzzCheck(out.Size() == static_cast<size_t>(length));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    // Byte 0: the AFN (bits 0-1) and the content view (bit 2);
    // byte 1: how far the stated data length overshoots the data that is there;
    // bytes 2-3: the seed of the class samples.
    static const uint8_t Afns[] = {0x0C, 0x0D, 0x1D, 0x0C};
    const uint8_t ctl = data[0];
    const int overshoot = data[1] & 0x0F;
    data += 2;
    size -= 2;
    const uint16_t seed = TakeSampleSeed(data, size);

    Globals().Reset();
    static const TClassManager0C manager0C(nullptr);
    static TFuzzManager0D manager0D;

    TBasciFrameStream frame;
    frame.SetAFN(Afns[ctl & 3]);
    frame.SetPosition(14);
    frame.Write(data, size);

    TUnitWalkContext ctx;
    ctx.ContentView = (ctl & 0x04) != 0;
    ctx.Output = FuzzCountSink;
    ctx.SetPaneColor = [](const std::string& color) { FuzzSunk += color.size(); };
    ctx.OnUnitBytes = [](const TUnitWalkContext&, const uint8_t* d, size_t left) {
        for (size_t i = 0; i < left; ++i) FuzzSunk += d[i];
    };
    ctx.OnClass1Unit = [](const TUnitWalkContext& c, const TAFNC_Basic_Class& u) {
        FuzzSunk += c.Fn + u.GetDataLength();
    };
    ctx.OnClass2Unit = [](const TUnitWalkContext& c, const TAFND_Basic_Class& u) {
        FuzzSunk += c.Fn + u.GetDataLength();
    };

    const int dataLen = size >= 4 ? static_cast<int>(size - 4) + overshoot : overshoot - 8;
    WalkDataUnits(frame, dataLen, ctx, manager0C, manager0D);
    FuzzCheck(ctx.DataLen >= 0 && static_cast<size_t>(ctx.DataLen) <= frame.Size());

    const TExactBytes bytes(data, size);
    SampledClasses(manager0C, seed, frame, bytes);
    SampledClasses(manager0D, seed, frame, bytes);
    return 0;
}
