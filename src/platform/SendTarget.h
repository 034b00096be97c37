#pragma once
// The terminal a command sends to. A command that sends over time (file segments, paced point
// lists, a test scheme, the groups of a confirmed sender, resends and retry rounds, the steps
// of a security sequence) or after a dialog or question (an editor's OK, the point and date
// dialogs of a query) takes its terminal once, when the operator starts it, and hands it to
// every send of it: its later frames go there whatever the list selects meanwhile (a frame
// that comes in moves the selection), and only that terminal's answer moves it on. What the
// operator sends meanwhile still goes to the selection.
//
// The terminal is the list entry (by the id that survives changes of the list), the address
// its frames carry, and the connection it was bound to when taken, then the one its last frame
// went out on. The connection is looked up at every frame, so a terminal that has reconnected
// is still reached; an entry that is gone or offline gets no frame, and the operator is told.
// A command whose entry has gone ends: its timers stop and nothing more is sent
// (TSendEngine::Listed, TTermList::WhenGone).
#include <cstdint>
#include <string>

struct TReplyEvent;

struct TSendTarget {
    // The list entry; 0: nothing was selected when the command started.
    uint64_t Entry = 0;
    // Its address as listed, without the online and answer marks ("1234-0001").
    std::string Address;
    // The address bytes its frames carry.
    uint8_t A1Low = 0;
    uint8_t A1High = 0;
    uint16_t A2 = 0;
    // The terminal-server connection it was bound to when taken, then the one its last frame
    // went out on; 0 on the other channels.
    uint64_t Connection = 0;

    bool Empty() const { return Entry == 0; }
    // Whether a received frame with these address bytes, on that connection (0 when it came
    // from the serial port, the front-end processor or the web service), is this terminal's.
    bool Sent(uint8_t a1Low, uint8_t a1High, uint16_t a2, uint64_t connection) const {
        return !Empty() && a1Low == A1Low && a1High == A1High && a2 == A2 && connection == Connection;
    }
    // The same for an answer as the reply dispatch hands it over.
    bool Answered(const TReplyEvent& event) const;
};

// "终端<address>已不在列表中": why a command whose terminal has gone ends.
std::string NotListedText(const TSendTarget& Target);
