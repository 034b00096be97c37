// Arbitrary data areas of AFN 0CH, 0DH and 1DH answers through the unit walk: every unit is
// looked up, loaded, measured and explained; nothing may read outside the frame. Then every
// built class of both registries takes the same bytes directly, in storage of their exact
// size: loaded, measured and explained, its lines valid UTF-8; a class-1 unit writes back the
// length it declares.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "FuzzCommon.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Monitor/UnitWalk.h"

namespace {

// Framework shapes the registries do not hold yet, under keys their tables leave free.
class TBlock_Basic_Class : public TAFND_FixedBlock_Basic_Class<5> {
protected:
    void DisplayBlock() override {
        OutFormat19("时间 = ", &Block[0], "");
        OutFormat25("值 = ", &Block[2], "");
    }
};
class TDayUnit : public TAFND_Day_Class<TBlock_Basic_Class> {
    TB_CLASS(TDayUnit)
public:
    int GetFn() const override { return 13; }
};
class TMonUnit : public TAFND_Mon_Class<TBlock_Basic_Class> {
    TB_CLASS(TMonUnit)
public:
    int GetFn() const override { return 14; }
};
class TCurveUnit : public TAFND_Curve_Basic_Class {
    TB_CLASS(TCurveUnit)
public:
    int GetFn() const override { return 15; }
    int GetPointSize() const override { return 2; }

protected:
    void DisplayPoint(int I) override { OutFormat07("点 = ", PointData(I), ""); }
};

class TFuzzManager0D : public TClassManager0D {
public:
    TFuzzManager0D() : TClassManager0D(nullptr) {
        Add<TDayUnit>(13);
        Add<TMonUnit>(14);
        Add<TCurveUnit>(15);
    }
};

// Every built class of Manager: loads Bytes, is measured and explains itself.
template <class TManager>
void EveryClass(const TManager& Manager, const TBasciFrameStream& Frame, const TExactBytes& Bytes) {
    for (const auto& item : Manager.Items()) {
        if (!item.Built()) continue;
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
    if (size < 2) return 0;
    // Byte 0: the AFN (bits 0-1) and the content view (bit 2);
    // byte 1: how far the stated data length overshoots the data that is there.
    static const uint8_t Afns[] = {0x0C, 0x0D, 0x1D, 0x0C};
    const uint8_t ctl = data[0];
    const int overshoot = data[1] & 0x0F;
    data += 2;
    size -= 2;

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
    EveryClass(manager0C, frame, bytes);
    EveryClass(manager0D, frame, bytes);
    return 0;
}
