#pragma once
// The answer handlers of AFN 06H: each takes the terminal's answer to a step of a security
// procedure, writes it into the open form through the form's variable, lets GridSec compute
// the master station's part where the step needs it, and calls the form's next step. A
// closed form takes nothing, and an open one only the answer of the terminal its sequence was
// started for (the dispatch shows the others'); F11 stores the chip information always.
//
// An answer shorter than its class's length is read no further than its bytes: a step that
// needs bytes that are missing is not taken.
#include <QObject>

#include "PubDef/Receive/ReplySubscriptions.h"

void HandleA6F7Answer(const TReplyEvent& event);
void HandleA6F9Answer(const TReplyEvent& event);
void HandleA6F10Answer(const TReplyEvent& event);
void HandleA6F11Answer(const TReplyEvent& event);
void HandleA6F12Answer(const TReplyEvent& event);
void HandleA6F13Answer(const TReplyEvent& event);
void HandleA6F15Answer(const TReplyEvent& event);
void HandleA6F17Answer(const TReplyEvent& event);
void HandleA6F18Answer(const TReplyEvent& event);

// The handlers into the AFN 06H dispatch, for as long as owner exists.
void SubscribeA6Answers(TReplySubscriptions& replies, QObject& owner);
