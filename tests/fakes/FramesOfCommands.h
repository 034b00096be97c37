#pragma once
// A test's editor host: commands that send over time or after a dialog take terminal 1 (no
// address bytes, always listed) and send through the host's SendFrame, SendFrameDA and
// SendRequest, as does a frame to a received frame's sender, so the test records their frames
// as it records any other.
#include <memory>

#include "editors/EditorBase.h"
#include "platform/SendTarget.h"

inline void SendCommandsThroughSendFrame(TEditorHost& h) {
    h.TakeTarget = [] {
        TSendTarget t;
        t.Entry = 1;
        return t;
    };
    // A frame goes when the host's SendFrame, SendFrameDA or SendRequest takes it (a test that
    // binds its own send leaves every frame gone).
    const auto outcome = std::make_shared<TSendOutcome>(TSendOutcome::Went());
    const auto note = [outcome](bool went, const TSendTarget& to) {
        *outcome = went ? TSendOutcome::Went(to.Address) : TSendOutcome::NotSent({}, to.Address);
        return went;
    };
    h.Outcome = [outcome] { return *outcome; };
    h.SendFrameFor = [note](TSendFrameStream& s, uint8_t afn, uint16_t fn, uint16_t pn, TSendTarget& to) {
        return note(EditorHost().SendFrame(s, afn, fn, pn), to);
    };
    h.Listed = [](const TSendTarget&) { return true; };  // terminal 1 stays listed
    h.SendFrameDAFor = [note](TSendFrameStream& s, uint8_t afn, uint16_t fn, uint8_t da1, uint8_t da2,
                              TSendTarget& to) { return note(EditorHost().SendFrameDA(s, afn, fn, da1, da2), to); };
    h.SendRequestFor = [note](uint8_t afn, uint16_t fn, uint16_t pn, TSendTarget& to) {
        return note(EditorHost().SendRequest(afn, fn, pn), to);
    };
    h.SendFrameTo = [](TSendFrameStream& s, uint8_t afn, uint16_t fn, uint16_t pn, const TFrameSender&) {
        return EditorHost().SendFrame(s, afn, fn, pn);
    };
}
