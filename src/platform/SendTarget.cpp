/*
 * Unpacks a reply event for Sent, so the address bytes and the socket must all match the target.
 */
#include "platform/SendTarget.h"

#include "PubDef/Receive/ReplySubscriptions.h"

bool TSendTarget::Answered(const TReplyEvent& event) const {
    const TBasciFrameStream& f = event.Frame;
    return Sent(f.GetA1LowByte(), f.GetA1HighByte(), f.GetA2(), event.Socket);
}

std::string NotListedText(const TSendTarget& Target) { return "终端" + Target.Address + "已不在列表中"; }
