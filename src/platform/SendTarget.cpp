#include "platform/SendTarget.h"

#include "PubDef/Receive/ReplySubscriptions.h"

bool TSendTarget::Answered(const TReplyEvent& event) const {
    const TBasciFrameStream& f = event.Frame;
    return Sent(f.GetA1LowByte(), f.GetA1HighByte(), f.GetA2(), event.Socket);
}
