#include "platform/ConfirmedSend.h"

#include <utility>

#include "platform/EditorHost.h"
#include "platform/WaitLoop.h"

TConfirmedSender::TConfirmedSender(IEditorHost& host, uint8_t answerAfn, int answerFn, TSendTarget target,
                                   const char* what)
    : host_(host), answerAfn_(answerAfn), answerFn_(answerFn), target_(std::move(target)), what_(what) {}

TConfirmedSender::TResult TConfirmedSender::Run(const std::vector<TSendFrameStream>& frames, uint8_t afn, uint16_t fn,
                                                uint16_t pn) {
    RefuseWhileWaiting();
    TResult result;
    stopped_ = false;
    confirmed_ = 0;
    ended_.reset();
    // Heard while the run lasts; an answer that came before it is not this run's.
    if (TReplySubscriptions* replies = host_.Replies())
        answers_ = replies->Subscribe(answerAfn_, answerFn_, [this](const TReplyEvent& event) {
            if (target_.Answered(event)) confirmed_ = 1;
        });
    // The run's frames go through its watch: its end (the terminal gone, a frame or call that
    // did not go) ends the wait under way and is told once; the run over, what it still had
    // queued is dropped.
    if (ICommandSends* engine = host_.Commands())
        watch_.Arm(*engine, {target_}, what_, [this](const TSendOutcome& why) {
            ended_ = why;
            confirmed_ = 1;
            return true;
        });
    struct TEnd {
        TReplySubscription& s;
        TCommandWatch& w;
        ~TEnd() {
            s.Reset();
            w.Disarm();
        }
    } end{answers_, watch_};
    const auto endedOnItsOwn = [&] {
        result.Stopped = true;
        result.Gone = !host_.Listed(target_);
        result.NotSent = ended_ ? ended_->Why : "报文未发出";
        return result;
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        bool confirmed = false;
        for (try_ = 0; try_ <= Resends && !confirmed; ++try_) {
            // The send completes the stream it is given; the kept original serves the resends.
            TSendFrameStream copy = frames[i];
            const TSendOutcome outcome = watch_.Send([&] { host_.SendFrameFor(copy, afn, fn, pn, target_); });
            if (!outcome.Left()) {
                if (!ended_) ended_ = outcome;
                return endedOnItsOwn();
            }
            confirmed = WaitFlag(confirmed_, WaitMs, what_) == 0;
            if (ended_) return endedOnItsOwn();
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
    confirmed_ = 1;
    watch_.Disarm();
}
