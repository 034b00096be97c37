#pragma once
// The state that data units and handlers share across the program. One instance; tests reset it.
#include <cstdint>
#include <functional>
#include <string>

struct TGlobals {
    int CurTermType = 0;        // 0 collection terminal, 1 its Vavodo edition
    int CurArgQueryFn = 0;      // Fn of the counted parameter query in progress
    int CurFn = 0;              // Fn of the data unit being dispatched
    int CurPn = 0;              // Pn of the data unit being dispatched
    int CurDataLen = 0;         // bytes of data left in the frame being dispatched
    int DataConfigFn = 0;       // 38 or 39 while a data-configuration request is handled
    uint8_t Afn09F248Flag = 0;  // set by an AFN 09H F248 answer, cleared by the unit that reads it
    int Afn00Reply = 0;         // set by an AFN 00H F1 answer; awaited with WaitFlag
    int Afn0AReply = 0;         // set by an AFN 0AH F10 answer; awaited with WaitFlag
    // Set by the session editor while it is open: AFN 06H F12 and F13 answers hand it their
    // strings as one hex text.
    std::function<void(const std::string& HexText)> A6SignData;

    void Reset() { *this = TGlobals{}; }
};

TGlobals& Globals();
