#include "platform/ConfirmedSend.h"

#include "platform/EditorHost.h"
#include "platform/WaitLoop.h"

TConfirmedSender::TResult TConfirmedSender::Run(const std::vector<TSendFrameStream>& frames, uint8_t afn, uint16_t fn,
                                                uint16_t pn) {
    RefuseWhileWaiting();
    TResult result;
    stopped_ = false;
    for (size_t i = 0; i < frames.size(); ++i) {
        bool confirmed = false;
        for (try_ = 0; try_ <= Resends && !confirmed; ++try_) {
            // SendFrame completes the stream it is given; the kept original serves the resends.
            TSendFrameStream copy = frames[i];
            host_.SendFrame(copy, afn, fn, pn);
            confirmed = WaitFlag(flag_, WaitMs, what_) == 0;
            if (stopped_) {
                result.Stopped = true;
                return result;
            }
        }
        if (!confirmed) {
            result.Failed = static_cast<long>(i);
            return result;
        }
        ++result.Confirmed;
        if (Progress) Progress(result.Confirmed, frames.size());
    }
    return result;
}

void TConfirmedSender::Stop() {
    stopped_ = true;
    flag_ = 1;
}
