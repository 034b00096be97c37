#include "platform/ConfirmedSend.h"

#include <utility>

#include "platform/EditorHost.h"
#include "platform/UiPrompt.h"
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
    // Heard while the run lasts; an answer that came before it is not this run's.
    if (TReplySubscriptions* replies = host_.Replies())
        answers_ = replies->Subscribe(answerAfn_, answerFn_, [this](const TReplyEvent& event) {
            if (target_.Answered(event)) confirmed_ = 1;
        });
    struct TEnd {
        TReplySubscription& s;
        ~TEnd() { s.Reset(); }
    } end{answers_};
    for (size_t i = 0; i < frames.size(); ++i) {
        bool confirmed = false;
        for (try_ = 0; try_ <= Resends && !confirmed; ++try_) {
            // The send completes the stream it is given; the kept original serves the resends.
            TSendFrameStream copy = frames[i];
            // The run stops at its first frame that did not go, told once: no resend, nothing
            // more sent.
            const TSendOutcome outcome =
                SendCommandFrame(host_, [&] { host_.SendFrameFor(copy, afn, fn, pn, target_); }, what_);
            if (!outcome.Left()) {
                result.Stopped = true;
                result.Gone = !host_.Listed(target_);
                result.NotSent = outcome.Why;
                return result;
            }
            confirmed = WaitFlag(confirmed_, WaitMs, what_) == 0;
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
}

TSendOutcome SendCommandFrame(IEditorHost& host, const std::function<void()>& send, const char* what,
                              const std::function<void(const QString& stopped)>& tell) {
    TSendOutcome outcome;
    {
        TToldHold hold;
        send();
        outcome = host.Outcome();
        if (outcome.Left()) return outcome;
        outcome.Why = NotSentWhy(outcome, hold);
    }
    const QString stopped = StoppedText(outcome.Why, QString::fromUtf8(what));
    if (tell) {
        tell(stopped);
    } else {
        // As every command that stops on its own: the notice's, never a box, about the terminal.
        const THandlerScope told;
        const TToldAbout about({.Terminal = QString::fromStdString(outcome.Terminal), .Tool = QString::fromUtf8(what)});
        Prompt().Message(stopped);
    }
    return outcome;
}
