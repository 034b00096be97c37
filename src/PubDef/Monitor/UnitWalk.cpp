#include "PubDef/Monitor/UnitWalk.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>

#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Registry/BoundedLoad.h"

namespace {

constexpr size_t DADTSize = 4;
constexpr size_t FirstDADT = 14;

void Ruled(const TDebugOuputObject& Out, const std::string& Line) {
    if (!Out.Shows(0)) return;
    const std::string rule(50, '=');
    Out.Output(rule, 0);
    Out.Output(Line, 0);
    Out.Output(rule, 0);
}

void SetColor(const TUnitWalkContext& Ctx, const char* Color) {
    if (Ctx.SetPaneColor) Ctx.SetPaneColor(Color);
}

// One unit: its data start at Data, Left bytes remain. Answers the bytes it occupies, or 0
// when the rest of the frame is dropped.
template <class TManager>
size_t WalkUnit(const TManager& Manager, const TBasciFrameStream& View, const uint8_t* Data, size_t Left,
                TUnitWalkContext& Ctx, const TDebugOuputObject& Out) {
    constexpr bool Class2 = std::is_same_v<TManager, TClassManager0D>;
    const auto unit = Manager.Lend(Ctx.Fn);
    if (!unit) {
        if (Class2) SetColor(Ctx, "红色");
        if (Out.Shows(0)) Ruled(Out, "无效FN:F" + IntToStr(Ctx.Fn) + " 以下无法被解析");
        return 0;
    }
    unit->FrameStream = &View;
    unit->OnOutput = Ctx.Output;
    unit->Statistics = Ctx.Statistics;
    // The frame's bytes outlive the unit's use.
    unit->BorrowBytes = true;
    // Loaded whatever the view: the step to the next unit depends on the counts it reads.
    unit->LoadFromBuffer(Data, Left);
    // Taken once: what Display does cannot change the step.
    const int len = unit->GetDataLength();
    if (len < 1 || static_cast<size_t>(len) > Left) {
        if (Class2 && Out.Shows(0))
            Ruled(Out, "有效报文长度[" + IntToStr(static_cast<int64_t>(Left)) + "]小于数据域长度[" + IntToStr(len) +
                           "],以下不解析,FN=" + IntToStr(Ctx.Fn) + " PN=" + IntToStr(Ctx.Pn));
        else if (!Class2)
            OutputShortData(Out, Ctx.Fn, Ctx.Pn);
        return 0;
    }
    if constexpr (Class2) {
        if (Ctx.OnClass2Unit) Ctx.OnClass2Unit(Ctx, *unit);
    } else {
        if (Ctx.OnClass1Unit) Ctx.OnClass1Unit(Ctx, *unit);
    }
    if (Ctx.ContentView) {
        SetColor(Ctx, "红色");
        unit->Display();
    }
    if constexpr (Class2) {
        if (Ctx.OnClass2Shown) Ctx.OnClass2Shown(Ctx, *unit);
    }
    return static_cast<size_t>(len);
}

}  // namespace

void WalkDataUnits(const TBasciFrameStream& Frame, int DataLen, TUnitWalkContext& Ctx, const TClassManager0C& Manager0C,
                   const TClassManager0D& Manager0D) {
    const uint8_t afn = Frame.GetAFN();
    if ((afn != 0x0C && afn != 0x0D && afn != 0x1D) || DataLen < 0 || Frame.Size() < FirstDADT + DADTSize) return;
    Ctx.Afn = afn;

    // The units see the frame's header through a copy whose DA/DT are those of the unit in
    // hand, so that the header reads the unit's Pn; their data come from the frame itself. The
    // copy is kept for the thread's next walk (a walk begun inside this one makes its own).
    thread_local std::unique_ptr<TBasciFrameStream> spare;
    std::unique_ptr<TBasciFrameStream> held = spare ? std::move(spare) : std::make_unique<TBasciFrameStream>();
    struct TGiveBack {
        std::unique_ptr<TBasciFrameStream>& Spare;
        std::unique_ptr<TBasciFrameStream>& Held;
        ~TGiveBack() { Spare = std::move(Held); }
    } giveBack{spare, held};
    TBasciFrameStream& view = *held;
    view.Assign(Frame.Memory(), FirstDADT + DADTSize);
    TGlobals& globals = Globals();
    TDebugOuputObject out;
    out.OnOutput = Ctx.Output;

    const uint8_t* base = Frame.Memory();
    size_t at = FirstDADT;
    size_t left = std::min(static_cast<size_t>(DataLen), Frame.Size() - FirstDADT - DADTSize);
    for (;;) {
        const uint8_t* dadt = base + at;
        std::memcpy(view.GetDADTArea(), dadt, DADTSize);
        Ctx.Pn = DecodePn(dadt[0], dadt[1]);
        Ctx.Fn = DecodeFn(dadt[2], dadt[3]);
        Ctx.DataLen = static_cast<int>(left);
        globals.CurPn = Ctx.Pn;
        globals.CurFn = Ctx.Fn;
        globals.CurDataLen = Ctx.DataLen;

        const uint8_t* data = dadt + DADTSize;
        if (Ctx.OnUnitBytes) Ctx.OnUnitBytes(Ctx, data, left);
        const size_t used = afn == 0x0C ? WalkUnit(Manager0C, view, data, left, Ctx, out)
                                        : WalkUnit(Manager0D, view, data, left, Ctx, out);
        if (used == 0) return;
        left -= used;
        if (left < DADTSize) return;
        at += DADTSize + used;
        left -= DADTSize;
    }
}
