#pragma once
// The AFN 0EH answer loops: the event records of an answer cut one by one, each decoded by the
// class its first byte names in the event registry of the answer's Fn and printed into the
// uplink pane. The reply dispatch runs them for every AFN 0EH unit it walks.
//
//   F1, F2      ShowEventAnswer: EC1, EC2, Pm, Pn, then the records Pm up to Pn (pointers wrap
//               at 256); a summary line at the end
//   F3          ShowEventAnswerCounted: the number of records, then the records
//   F130-F136   ShowExtEventAnswer: two bytes, Pm, Pn, then Pn - Pm records (none for Pn <= Pm)
//
// Each record is loaded as the other families' units are: the registry lends its object of the
// record's class (no object is made per record), the record reads the answer's bytes where they
// lie, and it explains itself only when the uplink pane shows its lines; no line is built for a
// pane that shows none.
//
// A code without a class ends the loop with "ERC%d处理过程未实现." in the downlink pane. No
// loop reads past the data it is given: a record that runs past the end stops it with the
// "报文长度不足…" or "剩余长度不足…" line.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "PubDef/Frame/DebugOutput.h"

struct TEventAnswerPanes {
    TDebugOuputEvent Uplink;
    TDebugOuputEvent Downlink;
    std::function<void(const std::string& Color)> SetPaneColor;
};

// The same panes where their owner keeps them (the reply dispatch's hooks): nothing is copied.
struct TEventAnswerPanesRef {
    TEventAnswerPanesRef(const TDebugOuputEvent& Up, const TDebugOuputEvent& Down,
                         const std::function<void(const std::string& Color)>& Color)
        : Uplink(Up), Downlink(Down), SetPaneColor(Color) {}
    TEventAnswerPanesRef(const TEventAnswerPanes& Panes)
        : Uplink(Panes.Uplink), Downlink(Panes.Downlink), SetPaneColor(Panes.SetPaneColor) {}
    const TDebugOuputEvent& Uplink;
    const TDebugOuputEvent& Downlink;
    const std::function<void(const std::string& Color)>& SetPaneColor;
};

void ShowEventAnswer(const uint8_t* Data, size_t DataLen, const TEventAnswerPanesRef& Panes);
void ShowEventAnswerCounted(const uint8_t* Data, size_t DataLen, const TEventAnswerPanesRef& Panes);
void ShowExtEventAnswer(int Fn, const uint8_t* Data, size_t DataLen, const TEventAnswerPanesRef& Panes);

// The loop of the Fn (none for other Fn). Data: the unit's first data byte; DataLen: the data
// bytes of the unit.
void DispatchAfn0EReply(int Fn, const uint8_t* Data, size_t DataLen, const TEventAnswerPanesRef& Panes);
