#pragma once
// The walk through the data units of a received AFN 0CH, 0DH or 1DH frame.
//
// Each unit is a DA/DT pair (Pn, Fn) followed by its data; the units' FrameStream is the
// frame's header with the DA/DT of the unit in hand. For each unit the walk finds the
// class of its Fn in the registry (0CH: TClassManager0C; 0DH and 1DH: TClassManager0D),
// borrows the registry's object of that class (no object is made per unit), loads it (always;
// bounded by the bytes left; its record reads the frame's bytes where they lie), takes its
// length once, tests it against the bytes left, hands it to the side fills, lets it explain
// itself when the content view is on, steps over it and gives it back.
//   - A Fn without class: a line of 50 "=", "无效FN:F<Fn> 以下无法被解析", the "=" line; the
//     rest of the frame is dropped.
//   - A length below 1 or beyond the bytes left: the short-data lines; the rest is dropped.
//   - Fewer than the four bytes of a DA/DT after a unit end the walk without a word.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "PubDef/AFN0C/PubClsMgr0C.h"
#include "PubDef/AFN0D/PubClsMgr0D.h"
#include "PubDef/Frame/DebugOutput.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "PubDef/Monitor/DataStatistics.h"

struct TUnitWalkContext {
    // The unit in hand, kept up to date by the walk (also in Globals(): CurFn, CurPn,
    // CurDataLen, which decoders read).
    uint8_t Afn = 0;
    int Pn = 0;
    int Fn = 0;
    int DataLen = 0;  // bytes left in the frame after the unit's DA/DT

    // "内容解析": with it off the units are still loaded, measured and stepped over, but not
    // explained.
    bool ContentView = true;
    // The uplink pane: the units' lines and the walk's reports.
    TDebugOuputEvent Output;
    // The colour name of the next uplink lines ("红色" before a unit is explained).
    std::function<void(const std::string& ColorName)> SetPaneColor;
    // The data statistics table while its form is open; not owned.
    IDataStatisticsSink* Statistics = nullptr;

    // Every unit as it stands (its data and the bytes left from them on), before its class is
    // looked up: answers whose class is missing or that did not come whole still reach it.
    std::function<void(const TUnitWalkContext& Ctx, const uint8_t* Data, size_t Left)> OnUnitBytes;
    // Every complete class-1 unit, before it is explained.
    std::function<void(const TUnitWalkContext& Ctx, const TAFNC_Basic_Class& Unit)> OnClass1Unit;
    // Every complete 0DH/1DH unit, before and after it is explained.
    std::function<void(const TUnitWalkContext& Ctx, const TAFND_Basic_Class& Unit)> OnClass2Unit;
    std::function<void(const TUnitWalkContext& Ctx, const TAFND_Basic_Class& Unit)> OnClass2Shown;
};

// Walks the data units of Frame. The first unit's DA/DT are the frame's bytes 14 to 17;
// DataLen counts the data bytes after them up to the end of the data area (before EC and Tp),
// as the structure analysis gives it; it is cut to the bytes the frame holds. A negative
// DataLen, or an AFN other than 0CH, 0DH and 1DH, walks nothing.
void WalkDataUnits(const TBasciFrameStream& Frame, int DataLen, TUnitWalkContext& Ctx, const TClassManager0C& Manager0C,
                   const TClassManager0D& Manager0D);
