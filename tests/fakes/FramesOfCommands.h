#pragma once
// A test's editor host: commands that send over time take terminal 1 (no address bytes, always
// listed) and send through the host's SendFrame, so the test records their frames as it
// records any other.
#include "editors/EditorBase.h"
#include "platform/SendTarget.h"

inline void SendCommandsThroughSendFrame(TEditorHost& h) {
    h.TakeTarget = [] {
        TSendTarget t;
        t.Entry = 1;
        return t;
    };
    h.SendFrameFor = [](TSendFrameStream& s, uint8_t afn, uint16_t fn, uint16_t pn, TSendTarget&) {
        return EditorHost().SendFrame(s, afn, fn, pn);
    };
    h.Listed = [](const TSendTarget&) { return true; };  // terminal 1 stays listed
}
