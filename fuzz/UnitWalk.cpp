// Arbitrary data areas of AFN 0CH, 0DH and 1DH answers through the unit walk, in a frame held
// in storage of exactly its size: every unit is looked up, loaded, measured and, with the
// content view, explained, its lines valid UTF-8; nothing may read outside the frame. A unit
// that came whole declares no more than the bytes left, and a class-1 one writes back exactly
// the length it declares.
#include <cstddef>
#include <cstdint>
#include <string>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // Byte 0: the AFN (bits 0-1) and the content view (bit 2); byte 1: how far the stated data
    // length overshoots the data that is there. Then the data area: DA, DT, the unit's data,
    // the next DA ...
    static const uint8_t Afns[] = {0x0C, 0x0D, 0x1D, 0x0C};
    const bool text = FuzzBuildsText(data, size);
    const uint8_t ctl = data[0];
    const int overshoot = data[1] & 0x0F;
    data += 2;
    size -= 2;

    Globals().Reset();
    static const TClassManager0C manager0C(nullptr);
    static const TFuzzManager0D manager0D;

    TBasciFrameStream frame = ExactFrame(14, data, size);
    frame.SetAFN(Afns[ctl & 3]);

    TUnitWalkContext ctx;
    ctx.ContentView = (ctl & 0x04) != 0;
    ctx.Output = FuzzSink(text);
    ctx.SetPaneColor = [](const std::string& color) { FuzzSunk += color.size(); };
    ctx.OnUnitBytes = [](const TUnitWalkContext&, const uint8_t* d, size_t left) {
        for (size_t i = 0; i < left; ++i) FuzzSunk += d[i];
    };
    // A class-1 unit that came whole writes back exactly the length it declares.
    ctx.OnClass1Unit = [](const TUnitWalkContext& c, const TAFNC_Basic_Class& u) {
        const int length = u.GetDataLength();
        FuzzCheck(length >= 1 && length <= c.DataLen);
        TMemoryStream out;
        u.WriteToStream(out);
        FuzzCheck(out.Size() == static_cast<size_t>(length));
    };
    ctx.OnClass2Unit = [](const TUnitWalkContext& c, const TAFND_Basic_Class& u) {
        const int length = u.GetDataLength();
        FuzzCheck(length >= 1 && length <= c.DataLen);
    };

    const int dataLen = size >= 4 ? static_cast<int>(size - 4) + overshoot : overshoot - 8;
    WalkDataUnits(frame, dataLen, ctx, manager0C, manager0D);
    FuzzCheck(ctx.DataLen >= 0 && static_cast<size_t>(ctx.DataLen) <= frame.Size());
    return 0;
}
