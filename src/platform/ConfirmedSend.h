#pragma once
// A form that sends by itself: frames go out one after another, each after the terminal
// confirmed the one before. A frame that stays unconfirmed is sent again from a kept copy of
// its stream, a given number of times. The waits keep the message loop running (WaitFlag), so
// the answer that sets the flag, a progress display and the stop button all work meanwhile.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "PubDef/Frame/PubFrmDef.h"

class IEditorHost;

class TConfirmedSender {
public:
    // replyFlag: set to 1 by whoever sees the confirmation (a reply handler of the form).
    // what names the run in the message that refuses another wait meanwhile.
    TConfirmedSender(IEditorHost& host, int& replyFlag, const char* what)
        : host_(host), flag_(replyFlag), what_(what) {}

    int WaitMs = 5000;  // per try; negative: without limit; 0: only a flag already set counts
    int Resends = 2;    // further tries of an unconfirmed frame
    // After each confirmed frame: how many of how many.
    std::function<void(size_t done, size_t total)> Progress;

    struct TResult {
        size_t Confirmed = 0;  // frames confirmed, from the first on
        bool Stopped = false;  // Stop() ended the run
        bool Ok() const { return !Stopped && Failed < 0; }
        long Failed = -1;  // index of the frame that stayed unconfirmed; -1 none
    };

    // Sends each stream with (afn, fn, pn) and waits for its confirmation. Ends at the first
    // frame that stays unconfirmed after its resends, or when stopped. While another wait
    // runs it is refused (RefuseWhileWaiting) before the first frame.
    TResult Run(const std::vector<TSendFrameStream>& frames, uint8_t afn, uint16_t fn, uint16_t pn);

    // Ends the running wait as confirmed and sends nothing more.
    void Stop();
    bool Stopped() const { return stopped_; }
    // The try of the frame in progress (0 first send, then 1 .. Resends).
    int Try() const { return try_; }

private:
    IEditorHost& host_;
    int& flag_;
    const char* what_;
    bool stopped_ = false;
    int try_ = 0;
};
