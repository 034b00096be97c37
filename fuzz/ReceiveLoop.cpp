// Arbitrary received bytes through the receive loop and the reply dispatch, as a read of any
// channel would bring them (or two reads joined through the connection's tail): frame search,
// filters, views, confirmations and every AFN branch of the dispatch, with the registries of
// every family. Nothing may read outside the frame;
// every unit must see a data length the frame holds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PubDef/AFN05/TClassManager05.h"
#include "PubDef/AFN06/TClassManager06.h"
#include "PubDef/AFN09/TClassManager09.h"
#include "PubDef/AFN0A/TClassManager0A.h"
#include "PubDef/AFN0F/TClassManager0F.h"
#include "PubDef/AFN10/TClassManager10.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Receive/ReceiveLoop.h"

namespace {

size_t sunk = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    // Byte 0: view (bits 0-1), no check (2), no MSA check (3), terminal filter (4), server (5),
    // frame parser (6), terminal type 1 (7). Byte 1: RanAFN02. Byte 2: noted AFN 08H length.
    const uint8_t ctl = data[0];
    const uint8_t ran = data[1];
    const int afn08 = data[2];
    data += 3;
    size -= 3;

    Globals().Reset();
    Globals().CurTermType = (ctl & 0x80) ? 1 : 0;
    static const TClassManager05 manager05;
    static const TClassManager06 manager06;
    static const TClassManager0F manager0F;
    static const TClassManager10 manager10;
    static const TClassManager09 manager09;
    static const TClassManager0A manager0A;
    static const TClassManager0AA manager0AA;
    static const TClassManager0C manager0C(nullptr);
    static const TClassManager0D manager0D(nullptr);

    TReplyDispatcher dispatch;
    const TDebugOuputEvent sink = [](const std::string& text, uint8_t) { sunk += text.size(); };
    dispatch.Hooks.Uplink = sink;
    dispatch.Hooks.Downlink = sink;
    dispatch.Hooks.SetPaneColor = [](const std::string& c) { sunk += c.size(); };
    dispatch.Hooks.MarkTerminalOnline = [](const std::string& a, uint64_t) { sunk += a.size(); };
    dispatch.Hooks.Expectation = [] {
        TTimeTagExpectation e;
        e.Afn = 0x0D;
        e.Fn = 1;
        e.Kind = 3;
        // Asked of 1234-0001 on the connection the input comes on, so its answers are judged.
        e.Asked = true;
        e.A1Low = 0x34;
        e.A1High = 0x12;
        e.A2 = 1;
        e.Socket = 1;
        return e;
    };
    dispatch.Settings.CheckDate = true;
    dispatch.Settings.AFN00Flag = 1;
    dispatch.Afn08DataLen = afn08;
    dispatch.Registries.Manager09 = ReplyUnitSource(manager09);
    dispatch.Registries.Manager0A = ReplyUnitSource(manager0A);
    dispatch.Registries.Manager0AA = ReplyUnitSource(manager0AA);
    dispatch.Registries.Manager0C = &manager0C;
    dispatch.Registries.Manager0D = &manager0D;
    dispatch.Registries.Manager05 = ReplyUnitSource(manager05);
    dispatch.Registries.Manager06 = ReplyUnitSource(manager06);
    dispatch.Registries.Manager0F = ReplyUnitSource(manager0F);
    dispatch.Registries.Manager10 = ReplyUnitSource(manager10);
    // Every unit reaches a subscriber, which reads all the bytes it was handed; 0FH F1 segment
    // answers are taken for every even Pn. Subscribed once; each run's dispatch shares them.
    static TReplySubscriptions replies;
    static std::vector<TReplySubscription> subs;
    if (subs.empty()) {
        auto touch = [](const TReplyEvent& e) {
            const uint8_t* d = e.Bytes();
            if (e.DataLen > 0 && !d) __builtin_trap();
            for (size_t i = 0; i < e.DataLen; ++i) sunk += d[i];
            if (e.Afn == 0x0F && e.Fn == 1 && e.Frame.GetPn() % 2 == 0) e.Taken = true;
        };
        for (uint8_t afn : {0x00, 0x05, 0x06, 0x09, 0x0A, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x1D, 0xAA})
            for (int fn = 0; fn <= 255; ++fn) {
                subs.push_back(replies.Subscribe(afn, fn, touch));
                if (afn == 0x0C) subs.push_back(replies.Subscribe(afn, fn, touch, TReplyStage::Received));
            }
    }
    dispatch.Replies = replies;

    TReceiveLoop loop(dispatch);
    loop.Hooks.Uplink = sink;
    loop.Hooks.Downlink = sink;
    loop.Hooks.TimeText = [] { return std::string("2025-01-01 00:00:00.000"); };
    // An answer leaves or not by the frame's sequence number: both ways are walked.
    loop.Hooks.SendFrame = [](const std::vector<uint8_t>& u, uint8_t, uint16_t, uint16_t, const TFrameSender& to) {
        sunk += u.size() + to.A2 + to.Address.size();
        return (to.A2 & 1) != 0;
    };
    loop.Hooks.SendAnswer = [](uint8_t, uint16_t, uint8_t, uint8_t seq, const TFrameSender& to) {
        sunk += seq + to.A1Low + to.Address.size();
        return (seq & 1) != 0;
    };
    loop.Hooks.SendRequest = [](uint8_t, uint16_t, uint16_t, const TFrameSender& to) {
        sunk += 1 + to.A1High;
        return true;
    };
    loop.Hooks.MarkTerminalOnline = dispatch.Hooks.MarkTerminalOnline;
    TReceiveSettings& s = loop.Settings;
    s.View = static_cast<TReceiveSettings::TView>((ctl & 3) % 3);
    s.NonCheck = (ctl & 0x04) != 0;
    s.NoMsaCheck = (ctl & 0x08) != 0;
    s.OtherTermFilter = (ctl & 0x10) != 0;
    s.ServerChannel = (ctl & 0x20) != 0;
    s.MSA = 1;
    s.RanAFN02 = ran;
    s.SelectedCaption = "*1234-0001";

    // Assertion failures of the data units are the system's own reports: the channel's read
    // event shows them (guarded), as here they are caught. An odd noted length reads the bytes
    // as two reads of one connection, joined through its tail (split after 4 × half of it).
    try {
        if (ctl & 0x40) {
            loop.ParseInBuf2(data, static_cast<int>(size), 1);
        } else if (afn08 & 1) {
            TFrameTail tail;
            const size_t cut = std::min(size, static_cast<size_t>(afn08 >> 1) * 4);
            loop.ParseInBuf(data, static_cast<int>(cut), 1, &tail, TFrameTail::TTime(0));
            if (tail.Size() >= TFrameTail::MaxFrame) __builtin_trap();
            loop.ParseInBuf(data + cut, static_cast<int>(size - cut), 1, &tail, TFrameTail::TTime(1));
            if (tail.Size() >= TFrameTail::MaxFrame) __builtin_trap();
            loop.DropTail(tail);
        } else {
            loop.ParseInBuf(data, static_cast<int>(size), 1);
        }
    } catch (const EAssertionFailed&) {}
    return 0;
}
