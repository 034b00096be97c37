#pragma once
// A form that sends by itself: frames go out one after another to the terminal the command was
// started for, each after that terminal confirmed the one before. A frame that stays
// unconfirmed is sent again from a kept copy of its stream, a given number of times. The waits
// keep the message loop running (WaitFlag), so the answer, a progress display and the stop
// button all work meanwhile. An answer of another terminal confirms nothing. Every frame goes
// through the run's command watch (platform/CommandWatch.h): a run whose terminal leaves the
// list ends at once; a run ends at its first frame that did not go (the terminal offline, the
// link down, the port not open, its web-service call failed or was dropped), told once
// ("<why>，<what>已停止。"): nothing more is sent or resent, and what it still had queued is
// dropped, as by its stop.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PubDef/Frame/PubFrmDef.h"
#include "PubDef/Receive/ReplySubscriptions.h"
#include "platform/CommandWatch.h"
#include "platform/SendOutcome.h"
#include "platform/SendTarget.h"

class IEditorHost;
class QString;

class TConfirmedSender {
public:
    // answerAfn, answerFn: the answer that confirms a frame (AFN 00H F1 for a set, the table's
    // own answer for a query); only target's answer counts. target: the terminal the command
    // took when it started (IEditorHost::TakeTarget); every frame and resend goes to it. what
    // names the run in the message that refuses another wait meanwhile.
    TConfirmedSender(IEditorHost& host, uint8_t answerAfn, int answerFn, TSendTarget target, const char* what);

    int WaitMs = 5000;  // per try; negative: without limit; 0: only an answer already there counts
    int Resends = 2;    // further tries of an unconfirmed frame
    // After each confirmed frame: how many of how many.
    std::function<void(size_t done, size_t total)> Progress;

    struct TResult {
        size_t Confirmed = 0;  // frames confirmed, from the first on
        bool Stopped = false;  // Stop() ended the run, its terminal left the list (Gone), or a frame did not go
        bool Gone = false;     // its terminal left the list (the refused send told the operator)
        std::string NotSent;   // why a frame did not go (told once as the run's stop)
        bool Ok() const { return !Stopped && Failed < 0; }
        long Failed = -1;  // index of the frame that stayed unconfirmed; -1 none
    };

    // Sends each stream with (afn, fn, pn) and waits for its confirmation. Ends at the first
    // frame that stays unconfirmed after its resends, or when stopped. While another wait
    // runs it is refused (RefuseWhileWaiting) before the first frame.
    TResult Run(const std::vector<TSendFrameStream>& frames, uint8_t afn, uint16_t fn, uint16_t pn);

    // Ends the running wait as confirmed and sends nothing more: the operator's stop, which
    // drops the run's calls still queued.
    void Stop();
    bool Stopped() const { return stopped_; }
    // The try of the frame in progress (0 first send, then 1 .. Resends).
    int Try() const { return try_; }
    const TSendTarget& Target() const { return target_; }

private:
    IEditorHost& host_;
    uint8_t answerAfn_;
    int answerFn_;
    TSendTarget target_;
    const char* what_;
    int confirmed_ = 0;  // set by the target's answer
    bool stopped_ = false;
    // Why the run ended on its own (its watch's end), while it runs.
    std::optional<TSendOutcome> ended_;
    int try_ = 0;
    TReplySubscription answers_;
    TCommandWatch watch_;
};
