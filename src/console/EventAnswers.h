#pragma once
// The AFN 0EH answer loops: the event records of an answer cut one by one, each decoded by the
// class its first byte names in the event registry of the answer's Fn and printed into the
// uplink pane.
//
//   F1, F2      ShowEventAnswer: EC1, EC2, Pm, Pn, then the records Pm up to Pn (pointers wrap
//               at 256); a summary line at the end
//   F3          ShowEventAnswerCounted: the number of records, then the records
//   F130-F136   ShowExtEventAnswer: two bytes, Pm, Pn, then Pn - Pm records (none for Pn <= Pm)
//
// A code without a class ends the loop with "ERC%d处理过程未实现." in the downlink pane. No
// loop reads past the data it is given: a record that runs past the end stops it with the
// "报文长度不足…" or "剩余长度不足…" line.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PubDef/Frame/DebugOutput.h"
#include "PubDef/Receive/ReplySubscriptions.h"

struct TEventAnswerPanes {
    TDebugOuputEvent Uplink;
    TDebugOuputEvent Downlink;
    std::function<void(const std::string& Color)> SetPaneColor;
};

void ShowEventAnswer(const uint8_t* Data, size_t DataLen, const TEventAnswerPanes& Panes);
void ShowEventAnswerCounted(const uint8_t* Data, size_t DataLen, const TEventAnswerPanes& Panes);
void ShowExtEventAnswer(int Fn, const uint8_t* Data, size_t DataLen, const TEventAnswerPanes& Panes);

// The loop of the Fn (none for other Fn).
void DispatchAfn0EReply(int Fn, const uint8_t* Data, size_t DataLen, const TEventAnswerPanes& Panes);

// The Fn the loops serve, and their subscriptions for AFN 0EH answers, with the panes taken
// at each answer; the caller keeps the subscriptions.
const std::vector<int>& EventAnswerFns();
std::vector<TReplySubscription> SubscribeEventAnswers(TReplySubscriptions& Replies,
                                                      std::function<TEventAnswerPanes()> Panes);
